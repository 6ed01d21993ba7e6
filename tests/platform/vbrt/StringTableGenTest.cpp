// The string-table compiler: what it accepts, the header of names it writes, and the mistakes
// in a table it refuses with the file and line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// What one run of the compiler left behind: its exit code, its standard error and the file it
// wrote, empty if there was none.
struct ToolRun {
    int exitCode = -1;
    QString errors;
    QByteArray output;
};

// Writes the table to a file, runs the compiler on it as a separate process and collects the
// results. With names set it asks for the header of constants, otherwise for the source with the
// texts.
ToolRun Compile(const QByteArray& table, bool names = false)
{
    const QString dir = qEnvironmentVariable("TROVEX_TEST_DIR");
    const QString input = QDir(dir).filePath(QStringLiteral("table.txt"));
    const QString output = QDir(dir).filePath(QStringLiteral("table.cpp"));
    // Removes the result of the previous call, so that an empty output afterwards proves that this
    // run wrote nothing.
    QFile::remove(output);
    QFile f(input);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(table);
    // Closing flushes the table to disk before the tool reads it.
    f.close();
    QProcess tool;
    QStringList arguments{output, input};
    if (names)
        arguments.prepend(QStringLiteral("--names"));
    tool.start(QStringLiteral(TROVEX_STRTABLE_TOOL), arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    ToolRun run;
    run.exitCode = tool.exitCode();
    run.errors = QString::fromUtf8(tool.readAllStandardError());
    QFile out(output);
    // A missing file is not a failure here, since the tests of refused tables expect it.
    if (out.open(QIODevice::ReadOnly))
        run.output = out.readAll();
    return run;
}

TEST(StringTableGen, CompilesTextsWithEscapesCommentsBomAndCrLf)
{
    ToolRun run = Compile(
        "\xEF\xBB\xBF# comment\r\n"
        "\r\n"
        "7\tEscapes\ta\\tb\\\\c\\s\r\n"
        "3\tChinese\t\xE4\xBD\xA0 \"q\"?\n"
        "65535\tEmpty\t\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Sorted by id, bytes exact (the CR of the CR LF line end is no part of the text).
    const QByteArray expected3 = "{3, \"\\344\\275\\240 \\042q\\042\\077\", 8},";
    // Here the escapes are resolved first: a, tab, b, backslash, c and space are 6 bytes.
    const QByteArray expected7 = "{7, \"a\\011b\\134c \", 6},";
    EXPECT_TRUE(run.output.contains(expected3)) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(expected7)) << run.output.toStdString();
    // An empty text is allowed as long as the id, the name and both tabs are there.
    EXPECT_TRUE(run.output.contains("{65535, \"\", 0},"));
    EXPECT_LT(run.output.indexOf("{3,"), run.output.indexOf("{7,"));
}

TEST(StringTableGen, NamesEachTextOnceAtItsLowestIdAndAllowsTabsInTheText)
{
    // Ids 1000 apart are the same text in two languages and share a name. MenuCaption comes first
    // at 1002, but its constant is the lower id, 2.
    const QByteArray table =
        "1002\tMenuCaption\tMenu\n"
        "2\tMenuCaption\t\xE8\x8F\x9C\xE5\x8D\x95\n"
        "5\tTitle_2\ta\tb\n"
        "1005\tTitle_2\tc\n"
        "70\t_private\tonly one language\n";
    ToolRun header = Compile(table, true);
    ASSERT_EQ(header.exitCode, 0) << header.errors.toStdString();
    EXPECT_TRUE(
        header.output.contains("namespace strings {\n"
                               "inline constexpr int32_t MenuCaption = 2;\n"
                               "inline constexpr int32_t Title_2 = 5;\n"
                               "inline constexpr int32_t _private = 70;\n"
                               "}"))
        << header.output.toStdString();
    ToolRun source = Compile(table);
    ASSERT_EQ(source.exitCode, 0) << source.errors.toStdString();
    // Only the first two tabs separate fields; the third belongs to the text, which makes "a\tb"
    // three bytes long.
    EXPECT_TRUE(source.output.contains("{5, \"a\\011b\", 3},")) << source.output.toStdString();
    // Names go into the header only, so the source does not mention them.
    EXPECT_FALSE(source.output.contains("MenuCaption"));
}

TEST(StringTableGen, RefusesMistakesNamingTheLine)
{
    struct Case {
        QByteArray table;
        const char* message;
    };
    // Each message is looked for as a part of the error output, so those ending in "at " leave
    // open the place that follows. In the last row 1001 is the translation of 1 and must therefore
    // be named A, not B.
    const Case cases[] = {
        {"1\tA\ta\n2\tB\tb\n1\tC\tc\n", "table.txt:3: error: the id 1 was given before, at "},
        {"1\tA\tbad \\q escape\n", "table.txt:1: error: unknown escape \\q"},
        {"# ok\n1\tA\tends in \\\n", "table.txt:2: error: a backslash ends the text"},
        {"1 no tab\n", "table.txt:1: error: expected an id, a TAB, a name, a TAB and the text"},
        {"1\tno name, one tab\n", "table.txt:1: error: expected an id, a TAB, a name, a TAB and the text"},
        {"\tA\tno id\n", "table.txt:1: error: expected an id"},
        {"x1\tA\ttext\n", "table.txt:1: error: the id 'x1' is not a number"},
        {"65536\tA\ttext\n", "table.txt:1: error: the id 65536 is greater than 65535"},
        {"1\tA\t\xFF\xFE\n", "table.txt:1: error: the text is not UTF-8"},
        {"1\tA\ta\n2\t\tb\n", "table.txt:2: error: the text 2 has no name"},
        {"1\t2nd\ttext\n", "table.txt:1: error: the name '2nd' is not a C++ identifier"},
        {"1\tSave-As\ttext\n", "table.txt:1: error: the name 'Save-As' is not a C++ identifier"},
        {"1\tnew\ttext\n", "table.txt:1: error: the name 'new' is not a C++ identifier"},
        {"1\t\xE6\x90\x9C\ttext\n", "is not a C++ identifier"},
        {"1\tA\ta\n2\tA\tb\n", "table.txt:2: error: the name A was given before, at "},
        {"1\tA\ta\n1001\tB\tb\n", "table.txt:2: error: the text 1001 is named B but its translation at "},
    };
    for (const auto& c : cases) {
        // Both kinds of output must refuse the same tables, even where the mistake concerns only
        // names or only texts.
        for (bool names : {false, true}) {
            SCOPED_TRACE(std::string(c.message) + (names ? " (header)" : " (source)"));
            ToolRun run = Compile(c.table, names);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.message))) << run.errors.toStdString();
            // Nothing is written even when valid lines come before the faulty one.
            EXPECT_TRUE(run.output.isEmpty());
        }
    }
}

}  // namespace
