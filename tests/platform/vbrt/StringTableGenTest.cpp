// The string-table compiler: what it accepts, and the mistakes in a table it refuses with
// the file and line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Runs the string-table compiler as a separate process on small tables and checks its exit code,
// its error text and the C++ source it writes. Each test hands a table to Compile, which returns
// all three in one ToolRun. The input and output files have fixed names in the test directory, so
// two runs must not overlap there.
struct ToolRun {
    int exitCode = -1;
    QString errors;
    QByteArray output;
};

ToolRun Compile(const QByteArray& table)
{
    const QString dir = qEnvironmentVariable("TROVEX_TEST_DIR");
    const QString input = QDir(dir).filePath(QStringLiteral("table.txt"));
    const QString output = QDir(dir).filePath(QStringLiteral("table.cpp"));
    // Output left by the previous run would otherwise pass for the result of a table that is
    // refused.
    QFile::remove(output);
    QFile f(input);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(table);
    // Closing flushes the table to disk before the tool opens it.
    f.close();
    QProcess tool;
    // The tool takes the output path first, then the input.
    tool.start(QStringLiteral(TROVEX_STRTABLE_TOOL), {output, input});
    EXPECT_TRUE(tool.waitForFinished(60000));
    ToolRun run;
    run.exitCode = tool.exitCode();
    run.errors = QString::fromUtf8(tool.readAllStandardError());
    QFile out(output);
    // When the tool wrote no file, output stays empty, which is what the refusal test looks for.
    if (out.open(QIODevice::ReadOnly))
        run.output = out.readAll();
    return run;
}

TEST(StringTableGen, CompilesTextsWithEscapesCommentsBomAndCrLf)
{
    // The ids come out of order on purpose, and the line ends mix CR LF with LF. 65535 is the
    // largest id allowed, here with an empty text.
    ToolRun run = Compile("\xEF\xBB\xBF# comment\r\n"
                      "\r\n"
                      "7\ta\\tb\\\\c\\s\r\n"
                      "3\t\xE4\xBD\xA0 \"q\"?\n"
                      "65535\t\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Sorted by id, bytes exact (the CR of the CR LF line end is no part of the text).
    const QByteArray expected3 = "{3, \"\\344\\275\\240 \\042q\\042\\077\", 8},";
    // Six bytes: a, tab, b, backslash, c and the space from \s. The text of id 3 has eight, as its
    // Chinese character takes three.
    const QByteArray expected7 = "{7, \"a\\011b\\134c \", 6},";
    EXPECT_TRUE(run.output.contains(expected3)) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(expected7)) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("{65535, \"\", 0},"));
    EXPECT_LT(run.output.indexOf("{3,"), run.output.indexOf("{7,"));
}

TEST(StringTableGen, RefusesMistakesNamingTheLine)
{
    struct Case {
        QByteArray table;
        const char* message;
    };
    const Case cases[] = {
        {"1\ta\n2\tb\n1\tc\n", "table.txt:3: error: the id 1 was given before, at "},
        {"1\tbad \\q escape\n", "table.txt:1: error: unknown escape \\q"},
        {"# ok\n1\tends in \\\n", "table.txt:2: error: a backslash ends the text"},
        {"1 no tab\n", "table.txt:1: error: expected an id, a TAB and the text"},
        {"\tno id\n", "table.txt:1: error: expected an id"},
        {"x1\ttext\n", "table.txt:1: error: the id 'x1' is not a number"},
        {"65536\ttext\n", "table.txt:1: error: the id 65536 is greater than 65535"},
        {"1\t\xFF\xFE\n", "table.txt:1: error: the text is not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ToolRun run = Compile(c.table);
        EXPECT_EQ(run.exitCode, 1);
        // Matched as a part of the output, since a directory may stand before the file name.
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.message))) << run.errors.toStdString();
        EXPECT_TRUE(run.output.isEmpty());
    }
}

}  // namespace
