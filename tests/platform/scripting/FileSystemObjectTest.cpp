/*
 * Exercises path text handling and real file access through FileSystemObject and the text streams
 * it opens. Path tests work on strings alone, while the fixture gives each file test a fresh
 * directory named after it. Streams are mostly checked against raw bytes: a test writes through a
 * stream, closes it and compares the file, or writes bytes first and reads them back as text. The
 * ANSI code page is shared state outside the fixture object, so tests set it before using streams
 * and TearDown sets it again.
 */
#include "scripting/FileSystemObject.h"

#include "support/ErrorOf.h"

#include "vbrt/Error.h"
#include "win32/Acp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using testsupport::ErrorOf;

using scripting::FileSystemObject;

namespace {

QString TestDir()
{
    // The variable must name a writable directory. If it is unset the result is empty, and the
    // fixture's paths would start at the file system root.
    return qEnvironmentVariable("TROVEX_TEST_DIR");
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    // EXPECT is used because a fatal ASSERT returns without a value and cannot compile in a
    // function that returns one. After a failed open the result is an empty array, so the caller's
    // comparison normally fails too.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Replaces the whole content. The QFile destructor closes the file, so the bytes are there for
// other readers once this returns. A failed ASSERT leaves this helper but does not stop the
// calling test.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class FileSystemObjectFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = TestDir() + QStringLiteral("/fso-") +
              QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run left behind, since nothing is deleted after a test; stale
        // files would upset the checks for missing or newly created ones.
        QDir(dir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir));
    }
    // Runs even when a test body ends early on a failed ASSERT, so a code page of 936 or 1252 does
    // not stay set for the next test.
    void TearDown() override { win32::SetACPForTesting(0); }
    QString dir;
    FileSystemObject fso;
};

}  // namespace

TEST(FileSystemObject, PathTexts)
{
    FileSystemObject fso;
    struct Case {
        const char* path;
        const char* fileName;
        const char* baseName;
        const char* extension;
        const char* parent;
    } cases[] = {
        {"/home/u/ReadMe.txt", "ReadMe.txt", "ReadMe", "txt", "/home/u"},
        {"/home/u/archive.tar.gz", "archive.tar.gz", "archive.tar", "gz", "/home/u"},
        {"/home/u/dir/", "dir", "dir", "", "/home/u"},
        {"/home/u/dir.d//", "dir.d", "dir", "d", "/home/u"},
        {"/top", "top", "top", "", "/"},
        {"/", "", "", "", ""},
        {"plain", "plain", "plain", "", ""},
        {"name.", "name.", "name", "", ""},
        {".profile", ".profile", "", "profile", ""},
        {"rel/sub/f.ini", "f.ini", "f", "ini", "rel/sub"},
        {"C:\\Program Files\\Trovex\\config.ini", "config.ini", "config", "ini", "C:\\Program Files\\Trovex"},
        {"", "", "", "", ""},
    };
    // Trailing separators are dropped before the last name is taken, and the name splits at its
    // last dot. "/home/u/dir.d//" therefore gives name "dir.d", base "dir", extension "d" and
    // parent "/home/u". For ".profile" the last dot comes first, which leaves the base empty and
    // makes "profile" the extension.
    for (const auto& c : cases) {
        QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(fso.GetFileName(p), QString::fromUtf8(c.fileName)) << c.path;
        EXPECT_EQ(fso.GetBaseName(p), QString::fromUtf8(c.baseName)) << c.path;
        EXPECT_EQ(fso.GetExtensionName(p), QString::fromUtf8(c.extension)) << c.path;
        EXPECT_EQ(fso.GetParentFolderName(p), QString::fromUtf8(c.parent)) << c.path;
    }
}

TEST(FileSystemObject, BuildPathAddsOneSeparatorOnlyWhenNeeded)
{
    FileSystemObject fso;
    struct Case {
        const char* path;
        const char* name;
        const char* built;
    } cases[] = {
        {"/opt/trovex", "ReadMe.txt", "/opt/trovex/ReadMe.txt"},
        {"/opt/trovex/", "ReadMe.txt", "/opt/trovex/ReadMe.txt"},
        {"/opt/trovex", "/ReadMe.txt", "/opt/trovex/ReadMe.txt"},
        {"/opt/trovex/", "/ReadMe.txt", "/opt/trovex/ReadMe.txt"},
        {"", "ReadMe.txt", "ReadMe.txt"},
        {"/", "etc", "/etc"},
        {"rel", "sub/x", "rel/sub/x"},
    };
    // One separator results whether the path, the name, both or neither bring one, and an empty
    // path adds none, so the name stays relative.
    for (const auto& c : cases)
        EXPECT_EQ(fso.BuildPath(QString::fromUtf8(c.path), QString::fromUtf8(c.name)), QString::fromUtf8(c.built))
            << c.path << " + " << c.name;
}

TEST_F(FileSystemObjectFiles, ExistenceOfFilesAndFolders)
{
    WriteBytes(dir + "/a.txt", "x");
    EXPECT_TRUE(fso.FileExists(dir + "/a.txt"));
    EXPECT_FALSE(fso.FileExists(dir + "/b.txt"));
    EXPECT_FALSE(fso.FileExists(dir));  // a folder is no file
    EXPECT_TRUE(fso.FolderExists(dir));
    EXPECT_TRUE(fso.FolderExists(dir + "/"));
    EXPECT_FALSE(fso.FolderExists(dir + "/a.txt"));
    EXPECT_FALSE(fso.FileExists(QString()));
    EXPECT_FALSE(fso.FolderExists(QString()));
}

TEST_F(FileSystemObjectFiles, TextFilesRoundTripInTheAnsiCodePage)
{
    // Must come before the stream is used, because the text is encoded and decoded with the
    // current code page.
    win32::SetACPForTesting(936);
    const QString text = QStringLiteral("搜索结果 Search\r\n第二行");
    auto out = fso.CreateTextFile(dir + "/cn.txt");
    out->Write(text);
    out->Close();
    EXPECT_EQ(FileBytes(dir + "/cn.txt"), win32::ToAnsi(text));
    EXPECT_EQ(FileBytes(dir + "/cn.txt").size(), 4 * 2 + 7 + 2 + 3 * 2);  // two bytes per Chinese character
    auto in = fso.OpenTextFile(dir + "/cn.txt");
    EXPECT_EQ(in->ReadAll(), text);
    EXPECT_TRUE(in->AtEndOfStream());
    // Once the text is used up, a further ReadAll raises 62 instead of returning an empty string.
    EXPECT_EQ(ErrorOf([&] { in->ReadAll(); }), 62);
}

TEST_F(FileSystemObjectFiles, Windows1252BytesAreReadAsThatCodePage)
{
    win32::SetACPForTesting(1252);
    // In Windows-1252 byte E9 is é and 80 is the euro sign. Neither byte forms valid UTF-8 here,
    // so reading the file as UTF-8 would not give this text.
    WriteBytes(dir + "/w.txt", QByteArray("caf\xE9 \x80", 6));
    EXPECT_EQ(fso.OpenTextFile(dir + "/w.txt")->ReadAll(), QStringLiteral("café €"));
}

TEST_F(FileSystemObjectFiles, UnicodeFilesCarryAByteOrderMark)
{
    auto out = fso.CreateTextFile(dir + "/u.txt", true, true);
    out->Write(QStringLiteral("Aé"));
    out->Close();
    // The mark FF FE is followed by two little-endian bytes per character. The literal is split
    // because the A would otherwise be read as another hex digit of \xFE, and the explicit length
    // 6 keeps the embedded zero bytes.
    EXPECT_EQ(FileBytes(dir + "/u.txt"), QByteArray("\xFF\xFE"
                                                    "A\0\xE9\0",
                                                    6));
    // Appending must not write a second mark, which would show up as an extra character between é
    // and 中 in the text read below.
    auto app = fso.OpenTextFile(dir + "/u.txt", scripting::ForAppending, false, scripting::TristateTrue);
    app->Write(QStringLiteral("中"));
    app->Close();
    EXPECT_EQ(fso.OpenTextFile(dir + "/u.txt", scripting::ForReading, false, scripting::TristateTrue)->ReadAll(),
              QStringLiteral("Aé中"));
}

TEST_F(FileSystemObjectFiles, LinesAndStreamPositions)
{
    WriteBytes(dir + "/l.txt", "one\r\ntwo\nthree\rfour\r\n");
    // CR LF, a lone LF and a lone CR each end one line. The final CR LF yields no empty fifth
    // string, yet Line then reports 5, as four line ends have been passed.
    auto in = fso.OpenTextFile(dir + "/l.txt");
    QStringList lines;
    while (!in->AtEndOfStream())
        lines << in->ReadLine();
    EXPECT_EQ(lines, (QStringList{"one", "two", "three", "four"}));
    EXPECT_EQ(in->Line(), 5);
    EXPECT_EQ(ErrorOf([&] { in->ReadLine(); }), 62);

    auto again = fso.OpenTextFile(dir + "/l.txt");
    EXPECT_EQ(again->Read(2), QStringLiteral("on"));
    // Columns count from 1, so after two characters the next one is in column 3. SkipLine then
    // drops the rest, "e" and its line end, and ReadAll returns what remains with its mixed line
    // ends unchanged.
    EXPECT_EQ(again->Column(), 3);
    again->SkipLine();
    EXPECT_EQ(again->Line(), 2);
    EXPECT_EQ(again->ReadAll(), QStringLiteral("two\nthree\rfour\r\n"));
}

TEST_F(FileSystemObjectFiles, WritingModes)
{
    auto w = fso.OpenTextFile(dir + "/m.txt", scripting::ForWriting, true);
    w->WriteLine(QStringLiteral("first"));
    w->WriteBlankLines(2);
    w->Close();
    EXPECT_EQ(FileBytes(dir + "/m.txt"), QByteArray("first\r\n\r\n\r\n"));
    auto a = fso.OpenTextFile(dir + "/m.txt", scripting::ForAppending);
    a->Write(QStringLiteral("more"));
    a->Close();
    EXPECT_EQ(FileBytes(dir + "/m.txt"), QByteArray("first\r\n\r\n\r\nmore"));
    // Opening for writing discards the old 15 bytes, so "new" is the entire content afterwards.
    auto t = fso.OpenTextFile(dir + "/m.txt", scripting::ForWriting);
    t->Write(QStringLiteral("new"));
    t = nullptr;  // released without Close: the text is still written
    EXPECT_EQ(FileBytes(dir + "/m.txt"), QByteArray("new"));
}

TEST_F(FileSystemObjectFiles, ErrorsKeepTheirNumbers)
{
    WriteBytes(dir + "/exists.txt", "x");
    // One stream per state is prepared here, outside the table, so that the lambdas test only the
    // failing call and not the opening.
    auto reader = fso.OpenTextFile(dir + "/exists.txt");
    auto writer = fso.CreateTextFile(dir + "/w.txt");
    auto closed = fso.OpenTextFile(dir + "/exists.txt");
    closed->Close();
    struct Case {
        const char* what;
        std::function<void()> f;
        int number;
    } cases[] = {
        {"read a missing file", [&] { fso.OpenTextFile(dir + "/none.txt"); }, 53},
        {"append to a missing file", [&] { fso.OpenTextFile(dir + "/none.txt", scripting::ForAppending); }, 53},
        {"write a missing file without create", [&] { fso.OpenTextFile(dir + "/none.txt", scripting::ForWriting); },
         53},
        {"read in a missing folder", [&] { fso.OpenTextFile(dir + "/no/such.txt"); }, 76},
        {"create in a missing folder", [&] { fso.CreateTextFile(dir + "/no/such.txt"); }, 76},
        {"create over a file without overwrite", [&] { fso.CreateTextFile(dir + "/exists.txt", false); }, 58},
        {"open a folder", [&] { fso.OpenTextFile(dir); }, 70},
        {"unknown mode", [&] { fso.OpenTextFile(dir + "/exists.txt", 3); }, 5},
        {"write on a reading stream", [&] { reader->Write(QStringLiteral("x")); }, 54},
        {"read on a writing stream", [&] { writer->ReadAll(); }, 54},
        {"use after Close", [&] { closed->ReadAll(); }, 52},
        {"delete a missing file", [&] { fso.DeleteFile(dir + "/none.txt"); }, 53},
        {"create an existing folder", [&] { fso.CreateFolder(dir); }, 58},
        {"create a folder in a missing folder", [&] { fso.CreateFolder(dir + "/no/sub"); }, 76},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.f), c.number) << c.what;
    // The failed opens in the table, including the one for writing without create, must not leave
    // an empty file behind. The next check shows that the refused CreateTextFile did not truncate
    // the existing one.
    EXPECT_FALSE(QFile::exists(dir + "/none.txt"));
    EXPECT_EQ(FileBytes(dir + "/exists.txt"), QByteArray("x"));
}

TEST_F(FileSystemObjectFiles, CreateOnOpenAndDelete)
{
    // With the create flag even a read open makes the missing file, which is empty and so starts
    // at its end.
    auto in = fso.OpenTextFile(dir + "/new.txt", scripting::ForReading, true);
    EXPECT_TRUE(in->AtEndOfStream());
    EXPECT_TRUE(fso.FileExists(dir + "/new.txt"));
    // The reading stream has not been closed at this point, so deletion has to work while it still
    // exists.
    fso.DeleteFile(dir + "/new.txt");
    EXPECT_FALSE(fso.FileExists(dir + "/new.txt"));
    fso.CreateFolder(dir + "/sub");
    EXPECT_TRUE(fso.FolderExists(dir + "/sub"));
}
