// Saving a module when the process dies or the disk refuses: the old file or the new one is
// on disk, never a mix, and a refused save says so.
#include "HostTestSupport.h"
#include "support/FaultInjection.h"

#include "host/HostVBComponents.h"
#include "host/ProjectFiles.h"

using namespace hosttest;

namespace {

// Two versions of a big module, of different lengths, each line telling which one it is.
QStringList Version(char which, int lines, int width = 40)
{
    QStringList code;
    for (int i = 0; i < lines; ++i)
        code << QStringLiteral("Public Const %1%2 = \"%3\"").arg(QChar(which)).arg(i).arg(QString(width, QChar(which)));
    return code;
}

QByteArray FileOf(const QStringList& code)
{
    return "Attribute VB_Name = \"modBig\"\r\n" + code.join("\r\n").toLatin1() + "\r\n";
}

struct BigModule {
    QString dir;
    std::shared_ptr<host::HostVBE> vbe;
    std::shared_ptr<host::HostVBComponent> module;
};

BigModule LoadBigModule(const QString& name, const QStringList& code)
{
    BigModule m;
    m.dir = TestDir(name);
    WriteBytes(m.dir + "/Big.vbp", "Name=\"Big\"\r\nModule=modBig; modBig.bas\r\n");
    WriteBytes(m.dir + "/modBig.bas", FileOf(code));
    m.vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    auto project = m.vbe->LoadProject(m.dir + "/Big.vbp");
    m.module = std::static_pointer_cast<host::HostVBComponent>(project->VBComponents()->Item("modBig"));
    return m;
}

}  // namespace

TEST(ProjectFilesFaults, AModuleSaveKilledAtAnyMomentLeavesTheOldFileOrTheNew)
{
    // Long lines: most of a save's time goes into writing, where a kill does harm.
    const QStringList a = Version('A', 300, 10000);
    const QStringList b = Version('B', 220, 10000);
    const QByteArray fileA = FileOf(a), fileB = FileOf(b);
    BigModule m = LoadBigModule("killsave", a);
    const QString path = m.dir + "/modBig.bas";
    faults::KillWhileSaving(
        40,
        [&](int n) {
            // The first save of every child writes the version that is not on disk.
            const bool onDiskIsA = n == 0 ? ReadBytes(path) == fileA : n % 2 == 0;
            m.module->Module()->SetLines(onDiskIsA ? b : a);
            host::ProjectFiles::SaveComponent(*m.module);
        },
        [&](int) {
            const QByteArray now = ReadBytes(path);
            ASSERT_TRUE(now == fileA || now == fileB) << "a file of " << now.size() << " bytes is neither version";
        },
        true);
    // A save after the kills works as ever.
    m.module->Module()->SetLines(b);
    host::ProjectFiles::SaveComponent(*m.module);
    EXPECT_EQ(ReadBytes(path), fileB);
}

TEST(ProjectFilesFaults, ASaveTheDiskRefusesFailsNamingTheFileAndKeepsTheOld)
{
    struct Case {
        int addedLines;  // what the save adds: less than the file buffer holds, or more
        rlim_t limit;
    };
    for (const Case& c : {Case{30, 1024}, Case{400, 4096}}) {
        SCOPED_TRACE(c.addedLines);
        const QStringList small = Version('A', 1);
        BigModule m = LoadBigModule("fullsave", small);
        const QString path = m.dir + "/modBig.bas";
        const QByteArray old = ReadBytes(path);
        const QStringList added = Version('B', c.addedLines);
        m.module->Module()->InsertLines(2, added.join("\r\n"));
        {
            faults::FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.Active());
            EXPECT_EQ(ErrorOf([&] { m.module->Save(); }, "modBig.bas"), 75);
        }
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_FALSE(m.module->Saved());
        // Nothing of the refused save is left beside the module.
        EXPECT_EQ(QDir(m.dir).entryList(QDir::Files | QDir::Hidden), (QStringList{"Big.vbp", "modBig.bas"}));

        // With room again, the same save goes through.
        m.module->Save();
        EXPECT_EQ(ReadBytes(path), FileOf(small + added));
        EXPECT_TRUE(m.module->Saved());
    }
}
