// The command lines of the two programs: the IDE's options, and the registration tool run
// as a process, as a user runs it.
#include "IdeTestSupport.h"

#include "apps/host/RegSvr.h"
#include "com/Registration.h"

#include <QProcess>

using namespace idetest;

// Checks option parsing for the IDE, then registration and removal of an add-in library by the
// registration tool. Parsing is tested in-process from a table of argument lists. The tool is run
// as a child process where its effect on the registry or its exit code matters, and the test then
// reads the same registry store to see what the child wrote. Its failure messages are checked
// in-process through RegSvr::Run.
TEST(IdeOptions, CommandLines)
{
    struct Case {
        QStringList args;
        bool ok;
        host::HostFlavour flavour;
        QStringList paths;
        QStringList connect;
    };
    // Paths and add-in names must come out in the order given, with options and paths mixed
    // freely. In the rows that fail, only ok counts; the other fields are fillers that the loop
    // does not compare.
    const std::vector<Case> cases = {
        {{}, true, host::HostFlavour::VB6, {}, {}},
        {{"--host", "vba", "a.vbp"}, true, host::HostFlavour::VBA, {"a.vbp"}, {}},
        {{"--host=VB6", "dir", "b.vbp", "--connect", "X.Connect", "--connect=Y.Connect"},
         true,
         host::HostFlavour::VB6,
         {"dir", "b.vbp"},
         {"X.Connect", "Y.Connect"}},
        {{"--host", "vbx"}, false, host::HostFlavour::VB6, {}, {}},
        {{"--host"}, false, host::HostFlavour::VB6, {}, {}},
        {{"--connect"}, false, host::HostFlavour::VB6, {}, {}},
        {{"--frobnicate"}, false, host::HostFlavour::VB6, {}, {}},
    };
    for (const Case& c : cases) {
        // Fresh options for each row keep the lists of one case out of the next.
        ide::IdeOptions o;
        QString error;
        const bool ok = ide::IdeOptions::Parse(c.args, o, error);
        EXPECT_EQ(ok, c.ok) << c.args.join(' ').toStdString();
        if (!ok) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(o.flavour, c.flavour);
        EXPECT_EQ(o.paths, c.paths);
        EXPECT_EQ(o.connect, c.connect);
    }
}

namespace {

struct ProcessRun {
    int exitCode;
    QString out;
};

ProcessRun RunRegSvr(const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());  // the test's registry file
    p.start(TROVEX_TEST_REGSVR, args);
    // This is an EXPECT because the ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError())};
}

}  // namespace

TEST(IdeRegSvr, RegistersAndUnregistersLikeRegsvr32)
{
    auto& store = win32::RegistryStore::Instance();
    // A registration left by another test would let the checks below pass without the tool doing
    // anything, so it is removed first.
    com::UnregisterServer(TROVEX_TEST_IDE_ADDIN);
    ASSERT_TRUE(com::ClsidFromProgId(TEST_ADDIN_PROGID).isEmpty());

    ProcessRun r = RunRegSvr({TROVEX_TEST_IDE_ADDIN});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("DllRegisterServer")) << r.out.toStdString();
    EXPECT_EQ(com::ClsidFromProgId(TEST_ADDIN_PROGID), TEST_ADDIN_CLSID);
    // The server is registered under its full path with symbolic links resolved, so the expected
    // path is made canonical too.
    EXPECT_EQ(com::InprocServerOf(TEST_ADDIN_CLSID), QFileInfo(TROVEX_TEST_IDE_ADDIN).canonicalFilePath());
    EXPECT_EQ(store.GetString(win32::HKEY_CURRENT_USER, AddinKey(), "FriendlyName"),
              std::optional<QString>(QString::fromUtf8(TEST_ADDIN_NAME)));

    r = RunRegSvr({"/u", TROVEX_TEST_IDE_ADDIN});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(com::ClsidFromProgId(TEST_ADDIN_PROGID).isEmpty());
    EXPECT_FALSE(store.KeyExists(win32::HKEY_CURRENT_USER, AddinKey()));

    r = RunRegSvr({"/s", TROVEX_TEST_IDE_ADDIN});
    EXPECT_EQ(r.exitCode, 0);
    // The output joins both streams, so a message on standard error would fail this as well.
    EXPECT_TRUE(r.out.isEmpty()) << "silent";
    com::UnregisterServer(TROVEX_TEST_IDE_ADDIN);
}

TEST(IdeRegSvr, FailuresHaveTheirExitCodes)
{
    const QString missing = QDir(qEnvironmentVariable("TROVEX_TEST_DIR")).filePath("missing.so");
    struct Case {
        QStringList args;
        int exitCode;
        const char* says;
    };
    // Code 1 is for a bad command line and 3 for a library that cannot be used. The file a.so is
    // not expected to exist, yet its rows give 1: the arguments are judged before the library is
    // looked for.
    const std::vector<Case> cases = {
        {{}, 1, "Usage"},
        {{"a.so", "b.so"}, 1, "Only one library"},
        {{"--bogus", "a.so"}, 1, "Unrecognized flag"},
        {{missing}, 3, "does not exist"},
        // A library without the entry points: the platform's runtime.
        {{QFileInfo(TROVEX_TEST_REGSVR).dir().filePath("libtrovex_vbrt.so")}, 3, "DllRegisterServer"},
    };
    for (const Case& c : cases) {
        const ide::RegSvr::Result r = ide::RegSvr::Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.message.contains(c.says)) << r.message.toStdString();
    }
    // One run as a process shows that the result's code really becomes the program's exit code.
    EXPECT_EQ(RunRegSvr({missing}).exitCode, 3);
}
