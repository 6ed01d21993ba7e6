// Private-profile files: reading and writing with Windows' rules, as tables of cases.
#include "win32/Acp.h"
#include "win32/PrivateProfile.h"
#include "support/FaultInjection.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <string>
#include <sys/stat.h>
#include <vector>

using namespace win32;

namespace {

// Gives each test a folder of its own, named after the test, so that files of different tests
// cannot mix. The helpers work on raw bytes in that folder, and the file name defaults to the one
// most tests use.
class PrivateProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = qEnvironmentVariable("TROVEX_TEST_DIR", QDir::tempPath()) + "/ini-" + info->name();
        // Remains of an earlier run go first. Several tests list the folder and expect exactly one
        // file in it.
        QDir(m_dir).removeRecursively();
        QDir().mkpath(m_dir);
    }
    // The code page is state of the whole process; without this a test that sets 936 would change
    // the ones after it.
    void TearDown() override { SetACPForTesting(0); }

    std::string File(const char* name = "config.ini") const { return (m_dir + "/" + name).toStdString(); }
    void Put(const std::string& content, const char* name = "config.ini") const
    {
        QFile f(QString::fromStdString(File(name)));
        // The file is opened without text translation, so the line ends given in a case are
        // exactly those on disk. It is closed when Put returns, before the functions under test
        // open it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content.data(), static_cast<qint64>(content.size()));
    }
    std::string Content(const char* name = "config.ini") const
    {
        QFile f(QString::fromStdString(File(name)));
        // A missing file gets a text of its own, so that it can be told from an empty one, which
        // gives "".
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll().toStdString();
    }

    QString m_dir;
};

// For arguments where the null itself is the case: a null section or key asks for a list or a
// deletion, and a null file content means no file.
constexpr const char* kNull = nullptr;

// One read and its result. For a list that was cut, expected is longer than answer, because it
// also holds the closing NULs that the answer does not count.
struct ReadCase {
    const char* label;
    const char* content;  // null: no file
    const char* section;
    const char* key;
    const char* fallback;
    DWORD size;
    std::string expected;  // buffer contents up to the answer's length
    DWORD answer;
};

}  // namespace

// Runs each case on a file of its own and checks the returned length, the bytes, the closing NULs
// and that nothing is written past the given size. A null section asks for the section names, a
// null key for the keys of a section.
TEST_F(PrivateProfileTest, ReadingFollowsWindowsRules)
{
    // A text may fill all but one byte: size 4 cuts abcdef to abc. A list keeps two bytes for its
    // end: with size 6 the answer is 4, the name abc and its NUL, and with size 7 one letter of
    // the next name fits and the answer is 5.
    const std::vector<ReadCase> cases = {
        {"plain value", "[Language Setting]\r\nLanguage=1\r\n", "Language Setting", "Language", "0", 1024, "1", 1},
        {"names ignore case", "[language SETTING]\r\nLANGUAGE=1\r\n", "Language Setting", "language", "0", 1024, "1",
         1},
        {"no file gives the default", kNull, "Language Setting", "Language", "0", 1024, "0", 1},
        {"no section gives the default", "[Other]\r\nLanguage=1\r\n", "Language Setting", "Language", "0", 1024, "0",
         1},
        {"no key gives the default", "[S]\r\nk=1\r\n", "S", "j", "dflt", 1024, "dflt", 4},
        {"a null default is empty", "[S]\r\n", "S", "j", kNull, 1024, "", 0},
        {"the default loses trailing blanks only", "", "S", "j", "  d  ", 1024, "  d", 3},
        {"blanks around the value go", "[S]\r\nk=  \t x y \t \r\n", "S", "k", "", 1024, "x y", 3},
        {"blanks around names go", "[ S ]\r\n   k   =v\r\n", "S", "k", "", 1024, "v", 1},
        {"double quotes go, blanks inside stay", "[S]\r\nk= \"  q  \" \r\n", "S", "k", "", 1024, "  q  ", 5},
        {"single quotes go", "[S]\r\nk='q'\r\n", "S", "k", "", 1024, "q", 1},
        {"only one pair of quotes goes", "[S]\r\nk=\"\"q\"\"\r\n", "S", "k", "", 1024, "\"q\"", 3},
        {"unmatched quotes stay", "[S]\r\nk=\"q'\r\n", "S", "k", "", 1024, "\"q'", 3},
        {"a lone quote stays", "[S]\r\nk=\"\r\n", "S", "k", "", 1024, "\"", 1},
        {"an empty value is no default", "[S]\r\nk=\r\n", "S", "k", "d", 1024, "", 0},
        {"a value is cut to the buffer", "[S]\r\nk=abcdef\r\n", "S", "k", "", 4, "abc", 3},
        {"a default is cut too", "", "S", "k", "abcdef", 3, "ab", 2},
        {"the first of two keys counts", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "", 1024, "1", 1},
        {"keys of another section do not count", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n", "B", "k", "-", 1024, "-", 1},
        {"comments are no keys", "[S]\r\n;k=1\r\n", "S", ";k", "-", 1024, "-", 1},
        {"lines without = are no keys", "[S]\r\nk 1\r\n", "S", "k 1", "-", 1024, "-", 1},
        {"lines before any section belong to none", "k=1\r\n[S]\r\n", "S", "k", "-", 1024, "-", 1},
        {"LF line ends", "[S]\nk=lf\n", "S", "k", "", 1024, "lf", 2},
        {"no line end after the last line", "[S]\r\nk=last", "S", "k", "", 1024, "last", 4},
        {"= inside the value", "[S]\r\nk=a=b\r\n", "S", "k", "", 1024, "a=b", 3},
        {"section names", "[a]\r\nx=1\r\n[b]\r\n[A]\r\n", kNull, kNull, "", 1024, std::string("a\0b\0", 4), 4},
        {"key names", "[a]\r\n x =1\r\n;c\r\ny=2\r\n[b]\r\nz=3\r\n", "A", kNull, "", 1024, std::string("x\0y\0", 4), 4},
        {"a list that does not fit", "[abc]\r\n[def]\r\n", kNull, kNull, "", 6, std::string("abc\0\0", 5), 4},
        {"a list cut inside a name", "[abc]\r\n[def]\r\n", kNull, kNull, "", 7, std::string("abc\0d\0", 6), 5},
        {"the key list of a missing section", "[a]\r\n", "b", kNull, "", 1024, "", 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this, a case that wants no file would read the one left by the case before.
        QFile::remove(QString::fromStdString(File()));
        if (c.content)
            Put(c.content);
        // Eight extra bytes follow the size passed to the call, all filled with #, so that a write
        // past the end shows.
        std::vector<char> buffer(c.size + 8, '#');
        const DWORD n = GetPrivateProfileStringA(c.section, c.key, c.fallback, buffer.data(), c.size, File().c_str());
        EXPECT_EQ(n, c.answer);
        // Compared by length and not as a C string, since lists have NULs between their names.
        EXPECT_EQ(std::string(buffer.data(), c.expected.size()), c.expected);
        const bool list = !c.section || !c.key;
        // A text ends with its NUL; a list with two: its last name's and its own, or, when
        // cut, two after the answer.
        EXPECT_EQ(buffer[n], '\0');
        if (list) {
            // For the names a and b the answer is 4, so bytes 3 and 4 must be NUL. A cut list has
            // its pair at n and n + 1, and an empty one at 0 and 1.
            const bool cut = n == c.size - 2;
            EXPECT_EQ(buffer[cut ? n + 1 : n == 0 ? 1 : n - 1], '\0');
        }
        EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
    }
}

TEST_F(PrivateProfileTest, DoubleByteValuesAreNotSplit)
{
    SetACPForTesting(936);
    const QByteArray value = ToAnsi(QStringLiteral("中文"));
    Put("[S]\r\nk=" + value.toStdString() + "\r\n");
    char buffer[8];
    // Size 4 has room for three bytes, but the third would be half of the second character, so
    // only two are returned. Size 5 holds both characters and the NUL.
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, 4, File().c_str()), 2u);
    EXPECT_EQ(FromAnsi(QByteArray(buffer)), QStringLiteral("中"));
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, 5, File().c_str()), 4u);
    EXPECT_EQ(FromAnsi(QByteArray(buffer)), QStringLiteral("中文"));

    // A section name whose second byte is ']' is read whole (0x5D is a trail byte in GBK).
    const QByteArray section = ToAnsi(QStringLiteral("乚"));  // 0x81 0x5D
    ASSERT_EQ(section, QByteArray("\x81\x5d"));
    Put("[" + section.toStdString() + "]\r\nk=v\r\n");
    EXPECT_EQ(GetPrivateProfileStringA(section.constData(), "k", "-", buffer, 8, File().c_str()), 1u);
    EXPECT_STREQ(buffer, "v");
}

namespace {

// One write with the whole file before and after it, compared byte for byte, so that a change to
// unrelated lines fails the case.
struct WriteCase {
    const char* label;
    const char* before;  // null: no file
    const char* section;
    const char* key;
    const char* value;
    int answer;
    const char* after;  // null: no file
};

}  // namespace

// A change touches only its own lines. Existing names keep the case they have in the file, a new
// key goes in front of the blank line that closes its section, and a last line without an end gets
// one only when something is added after it.
TEST_F(PrivateProfileTest, WritingKeepsEverythingElse)
{
    const char* const sample = "; top comment\r\n[S]\r\nK=old\r\nother=1\r\n\r\n[T]\r\nx=1\r\n";
    const std::vector<WriteCase> cases = {
        {"a new file", kNull, "Language Setting", "Language", "1", 1, "[Language Setting]\r\nLanguage=1\r\n"},
        {"an existing key in another case", sample, "s", "k", "new", 1,
         "; top comment\r\n[S]\r\nK=new\r\nother=1\r\n\r\n[T]\r\nx=1\r\n"},
        {"a new key goes after the section's last entry", sample, "S", "z", "9", 1,
         "; top comment\r\n[S]\r\nK=old\r\nother=1\r\nz=9\r\n\r\n[T]\r\nx=1\r\n"},
        {"a new section goes at the end", "[S]\r\na=1", "T", "b", "2", 1, "[S]\r\na=1\r\n[T]\r\nb=2\r\n"},
        {"the value is written as given", "[S]\r\n", "S", "k", "  spaced  ", 1, "[S]\r\nk=  spaced  \r\n"},
        {"a null value deletes the key", "[S]\r\na=1\r\nb=2\r\n", "S", "A", kNull, 1, "[S]\r\nb=2\r\n"},
        {"a null key deletes the section", sample, "s", kNull, kNull, 1, "; top comment\r\n[T]\r\nx=1\r\n"},
        {"a null key with a value deletes it too", "[S]\r\na=1\r\n[T]\r\n", "S", kNull, "", 1, "[T]\r\n"},
        {"deleting a missing key changes nothing", "[S]\r\na=1", "S", "b", kNull, 1, "[S]\r\na=1"},
        {"deleting a missing section creates no file", kNull, "S", kNull, kNull, 1, kNull},
        {"LF files stay LF", "[S]\na=1\n", "S", "b", "2", 1, "[S]\na=1\nb=2\n"},
        {"a null section fails", "[S]\r\n", kNull, "k", "v", 0, "[S]\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from its own content, or from no file when before is null.
        QFile::remove(QString::fromStdString(File()));
        if (c.before)
            Put(c.before);
        EXPECT_EQ(WritePrivateProfileStringA(c.section, c.key, c.value, File().c_str()), c.answer);
        EXPECT_EQ(Content(), c.after ? c.after : "<missing>");
    }
    // Nothing is left behind but the file.
    EXPECT_EQ(QDir(m_dir).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
}

// Double-byte names and values go through writing and reading unchanged, while the Latin letters
// of a section name still match in another case.
TEST_F(PrivateProfileTest, WhatIsWrittenReadsBack)
{
    SetACPForTesting(936);
    const QByteArray section = ToAnsi(QStringLiteral("语言 Setting"));
    const QByteArray value = ToAnsi(QStringLiteral("中文"));
    ASSERT_TRUE(WritePrivateProfileStringA(section.constData(), "Language", value.constData(), File().c_str()));
    // The second write has to find the section the first one made; a second section of the same
    // name would show in the content check below.
    ASSERT_TRUE(WritePrivateProfileStringA(section.constData(), "Second", "2", File().c_str()));
    const QByteArray otherCase = ToAnsi(QStringLiteral("语言 SETTING"));
    char buffer[64];
    EXPECT_EQ(GetPrivateProfileStringA(otherCase.constData(), "LANGUAGE", "", buffer, sizeof buffer, File().c_str()),
              4u);
    EXPECT_EQ(QByteArray(buffer), value);
    // The file holds the code page's bytes.
    EXPECT_EQ(Content(), "[" + section.toStdString() + "]\r\nLanguage=" + value.toStdString() + "\r\nSecond=2\r\n");
}

TEST_F(PrivateProfileTest, TheFileIsReplacedNotRewrittenInPlace)
{
    Put("[S]\r\nk=old\r\n");
    struct stat before {};
    ASSERT_EQ(::stat(File().c_str(), &before), 0);
    // Besides reading later, the open file keeps the old inode in use, so its number cannot be
    // given to the new file and the comparison below means something.
    QFile reader(QString::fromStdString(File()));
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));

    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "new", File().c_str()));
    struct stat after {};
    ASSERT_EQ(::stat(File().c_str(), &after), 0);
    // A different inode number means that another file now stands under the name. Writing in place
    // would have kept the number.
    EXPECT_NE(before.st_ino, after.st_ino);
    // A reader that had the old file open still reads the old file whole.
    EXPECT_EQ(reader.readAll().toStdString(), "[S]\r\nk=old\r\n");
    EXPECT_EQ(Content(), "[S]\r\nk=new\r\n");
}

TEST_F(PrivateProfileTest, BackslashesSeparateFolders)
{
    // Every separator is turned round, the leading one too, so the whole path has to be translated
    // before the file can be found.
    std::string windowsStyle = File();
    for (char& c : windowsStyle)
        if (c == '/')
            c = '\\';
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", windowsStyle.c_str()));
    EXPECT_EQ(Content(), "[S]\r\nk=v\r\n");
}

// Writing does not create missing folders: it returns 0 and leaves nothing behind. Reading from
// the same path is no error and gives the default.
TEST_F(PrivateProfileTest, AFolderThatDoesNotExistFails)
{
    const std::string missing = (m_dir + "/no/such/folder/config.ini").toStdString();
    EXPECT_EQ(WritePrivateProfileStringA("S", "k", "v", missing.c_str()), 0);
    EXPECT_FALSE(QDir(m_dir + "/no").exists());
    char buffer[8];
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", buffer, sizeof buffer, missing.c_str()), 1u);
    EXPECT_STREQ(buffer, "d");
}

// --- Two processes writing one file at once.

namespace {

constexpr int kKeysPerProcess = 40;

// Writes its keys one call at a time, each with its own name as the value. Every call has to keep
// what the other process wrote in the meantime, so an update that gets lost shows up later as a
// missing key.
void WriteKeys(const std::string& file, const QString& who)
{
    for (int i = 0; i < kKeysPerProcess; ++i) {
        const QByteArray key = (who + "_" + QString::number(i)).toUtf8();
        ASSERT_TRUE(WritePrivateProfileStringA("Shared", key.constData(), key.constData(), file.c_str()));
    }
}

}  // namespace

// The other process's half of TwoProcessesWritingAtOnceLoseNothing; run only by it.
TEST(PrivateProfileWriterProcess, DISABLED_Writer)
{
    const QString file = qEnvironmentVariable("TROVEX_INI_WRITER_FILE");
    // The path comes through the environment, so running this test without it fails here and
    // writes nothing.
    ASSERT_FALSE(file.isEmpty());
    WriteKeys(file.toStdString(), "child");
}

// Starts this same test program a second time to run only the writer above, while this process
// writes its own keys into the same file and section. Afterwards all 80 keys must be there.
TEST_F(PrivateProfileTest, TwoProcessesWritingAtOnceLoseNothing)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TROVEX_INI_WRITER_FILE", QString::fromStdString(File()));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The writer is a disabled test, which the filter alone would not run; the second option is
    // needed too.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=PrivateProfileWriterProcess.DISABLED_Writer", "--gtest_also_run_disabled_tests"});
    // The parent begins only once the child process has started, so that the two series of writes
    // can overlap.
    ASSERT_TRUE(child.waitForStarted());
    WriteKeys(File(), "parent");
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // An exit code of 0 is not enough, as a run whose filter matches no test can also end with it.
    // The output has to say that one test passed.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();

    for (const char* who : {"parent", "child"}) {
        for (int i = 0; i < kKeysPerProcess; ++i) {
            const std::string key = std::string(who) + "_" + std::to_string(i);
            char buffer[64];
            // The default is no key's name, so a key that was overwritten by the other process
            // fails the comparison.
            GetPrivateProfileStringA("Shared", key.c_str(), "lost", buffer, sizeof buffer, File().c_str());
            EXPECT_EQ(std::string(buffer), key);
        }
    }
    // Neither process may leave a lock or a temporary file beside the real one.
    EXPECT_EQ(QDir(m_dir).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
}

// --- Faults while writing.

namespace {

// What a reader of the file finds for a key ("<missing>" when it is not there).
std::string ValueOf(const std::string& file, const char* section, const char* key)
{
    // One mebibyte, well above the longest value used here (300000 bytes), so that a value is not
    // cut by the buffer.
    std::vector<char> buffer(1 << 20);
    GetPrivateProfileStringA(section, key, "<missing>", buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    return buffer.data();
}

}  // namespace

// A write is cut off at different moments, and after each the file must hold one whole version.
// The two values differ in letter and length, so a mixture of them or a shortened one equals
// neither.
TEST_F(PrivateProfileTest, AWriteKilledAtAnyMomentLeavesTheOldFileOrTheNew)
{
    const std::string a(300000, 'a'), b(200000, 'b');
    // The big value stands between two small ones. A file cut short would lose After, and a
    // damaged start would lose Language.
    Put("; kept\r\n[Language Setting]\r\nLanguage=1\r\n[Big]\r\nValue=" + a + "\r\nAfter=yes\r\n");
    const std::string file = File();
    faults::KillWhileSaving(
        30,
        [&](int n) {
            // The first call looks at the file and writes the other value. Later ones go by their
            // number: odd writes a, even writes b, so the content keeps changing between them.
            const bool onDiskIsA = n == 0 ? ValueOf(file, "Big", "Value") == a : n % 2 == 0;
            // A write that reports failure ends the process at once with code 4, without running
            // exit handlers.
            if (!WritePrivateProfileStringA("Big", "Value", onDiskIsA ? b.c_str() : a.c_str(), file.c_str()))
                _exit(4);
        },
        [&](int) {
            const std::string value = ValueOf(file, "Big", "Value");
            ASSERT_TRUE(value == a || value == b) << "a value of " << value.size() << " bytes is neither version";
            ASSERT_EQ(ValueOf(file, "Language Setting", "Language"), "1");
            ASSERT_EQ(ValueOf(file, "Big", "After"), "yes");
        },
        true);
    // The lock of a writer that was killed does not stop the next one.
    ASSERT_TRUE(WritePrivateProfileStringA("Language Setting", "Language", "0", file.c_str()));
    EXPECT_EQ(ValueOf(file, "Language Setting", "Language"), "0");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file) + ".lock"));
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // file begins with this text, the comment line included.
    EXPECT_TRUE(Content().rfind("; kept\r\n[Language Setting]\r\nLanguage=0\r\n[Big]\r\nValue=", 0) == 0);
}

// The same write is made twice, first under a file size limit and then without it, so its failure
// can only come from the limit.
TEST_F(PrivateProfileTest, AWriteTheDiskRefusesFailsAndKeepsTheOldFile)
{
    const std::string old = "[Language Setting]\r\nLanguage=1\r\n";
    Put(old);
    const std::string big(8192, 'x');
    {
        // The limit of 1024 bytes leaves room for the old file but not for the 8192-byte value. It
        // applies only inside this block, so the checks and the second write run without it.
        faults::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.Active());
        EXPECT_EQ(WritePrivateProfileStringA("History", "Search", big.c_str(), File().c_str()), 0);
    }
    EXPECT_EQ(Content(), old);
    // Nothing of the refused write is left beside the file.
    EXPECT_EQ(QDir(m_dir).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
    // The refused write must not have left anything that blocks the next one.
    EXPECT_EQ(WritePrivateProfileStringA("History", "Search", big.c_str(), File().c_str()), 1);
    EXPECT_EQ(ValueOf(File(), "History", "Search"), big);
}
