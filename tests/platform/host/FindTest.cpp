// The host's find operation, in host columns.
#include "HostTestSupport.h"

using namespace hosttest;

namespace {

// One search with the result it must give. Lines and columns count from 1, and the end column is
// the one after the last character: "name" in "Dim strName As String" fills columns 8 to 11, so
// its row expects 8 and 12.
struct FindCase {
    const char* what;
    QStringList lines;
    QString target;
    // The range to search, start line and column first, then end. A match must fit into it whole:
    // "World" ends at column 12 of "Hello World", so a range end of 12 finds it and 11 does not.
    int32_t sl, sc, el, ec;
    bool wholeWord, matchCase, pattern;
    bool found;
    // Rows that expect no match put zeros here, and those are not compared.
    int32_t fsl, fsc, fel, fec;  // the match, when found
    // The code page decides how many columns a character takes. It stands last with a default, so
    // a row names it only when it matters.
    unsigned acp = 1252;
};

// Runs one row on a module of its own. The checks are EXPECTs carrying the row's text, so a
// failing row is named and the rows after it still run.
void RunCase(const FindCase& c)
{
    // Must stay in scope until the search is done, because the columns that Find takes and gives
    // depend on the code page.
    AcpScope acp(c.acp);
    auto f = MakeModule(c.lines);
    // Find takes the four positions by reference and writes the match over them, so it gets copies
    // and the row stays as it is.
    int32_t sl = c.sl, sc = c.sc, el = c.el, ec = c.ec;
    const bool found = f.module->Find(c.target, sl, sc, el, ec, c.wholeWord, c.matchCase, c.pattern);
    EXPECT_EQ(found, c.found) << c.what;
    // When the two answers differ, the check above has already reported it, and comparing
    // positions would only add noise.
    if (found && c.found) {
        EXPECT_EQ(sl, c.fsl) << c.what;
        EXPECT_EQ(sc, c.fsc) << c.what;
        EXPECT_EQ(el, c.fel) << c.what;
        EXPECT_EQ(ec, c.fec) << c.what;
    }
}

}  // namespace

// The rows for code page 936 count a wide character as two columns. In the line with two wide
// characters before x, these fill columns 1 to 4 and x is at 5; under 1252 the same x is at 3. A
// start on a second half skips that character, and an end on a second half leaves it out. A range
// end past the line or the module is allowed. A star takes as much as it can within one line and
// the range: D*m on "Dim x As Dim" ends at 13, but at 4 when the range ends at 12.
TEST(Find, Table)
{
    // clang-format off
    const FindCase cases[] = {
        {"plain ignores case", {"Dim strName As String"}, "name", 1, 1, 1, 100, false, false, false, true, 1, 8, 1, 12},
        {"match case skips other cases", {"Name name"}, "name", 1, 1, 1, 100, false, true, false, true, 1, 6, 1, 10},
        {"match case finds none", {"NAME"}, "name", 1, 1, 1, 100, false, true, false, false, 0, 0, 0, 0},
        {"whole word skips a part of a word", {"strName Name"}, "Name", 1, 1, 1, 100, true, false, false, true, 1, 9, 1, 13},
        {"underscore belongs to a word", {"a_b a"}, "a", 1, 1, 1, 100, true, false, false, true, 1, 5, 1, 6},
        {"whole word next to punctuation", {"x=(Name)"}, "name", 1, 1, 1, 100, true, false, false, true, 1, 4, 1, 8},
        {"later line", {"nothing", "here x"}, "x", 1, 1, 2, 100, false, false, false, true, 2, 6, 2, 7},
        {"end column past the line", {"a", "bx"}, "x", 1, 1, 2, 999, false, false, false, true, 2, 2, 2, 3},
        {"end line past the module", {"a", "bx"}, "x", 1, 1, 9, 1, false, false, false, true, 2, 2, 2, 3},
        {"match ending at the range end", {"Hello World"}, "World", 1, 1, 1, 12, false, false, false, true, 1, 7, 1, 12},
        {"match ending past the range end", {"Hello World"}, "World", 1, 1, 1, 11, false, false, false, false, 0, 0, 0, 0},
        {"match before the start", {"abab"}, "ab", 1, 2, 1, 100, false, false, false, true, 1, 3, 1, 5},
        {"adjacent match 1", {"aaaa"}, "aa", 1, 1, 1, 100, false, false, false, true, 1, 1, 1, 3},
        {"adjacent match 2", {"aaaa"}, "aa", 1, 3, 1, 100, false, false, false, true, 1, 3, 1, 5},
        {"adjacent match 3", {"aaaa"}, "aa", 1, 5, 1, 100, false, false, false, false, 0, 0, 0, 0},
        {"never across lines", {"a", "b"}, "a\r\nb", 1, 1, 2, 100, false, false, false, false, 0, 0, 0, 0},
        {"range of one line on a later line", {"x", "y x", "x"}, "x", 2, 1, 2, 100, false, false, false, true, 2, 3, 2, 4},
        // Patterns.
        {"star is greedy", {"Dim x As Dim"}, "D*m", 1, 1, 1, 100, false, false, true, true, 1, 1, 1, 13},
        {"star stays in the range", {"Dim x As Dim"}, "D*m", 1, 1, 1, 12, false, false, true, true, 1, 1, 1, 4},
        {"question mark", {"xy2 xz1"}, "x?1", 1, 1, 1, 100, false, false, true, true, 1, 5, 1, 8},
        {"hash is a digit", {"xa1 x12"}, "x##", 1, 1, 1, 100, false, false, true, true, 1, 5, 1, 8},
        {"list", {"rat cat"}, "[bc]at", 1, 1, 1, 100, false, false, true, true, 1, 5, 1, 8},
        {"negated list", {"cat bat"}, "[!c]at", 1, 1, 1, 100, false, false, true, true, 1, 5, 1, 8},
        {"range", {"z1 b2"}, "[a-c]#", 1, 1, 1, 100, false, false, true, true, 1, 4, 1, 6},
        {"range ignores case", {"Z1 B2"}, "[a-c]#", 1, 1, 1, 100, false, false, true, true, 1, 4, 1, 6},
        {"range with match case", {"B2 b3"}, "[a-c]#", 1, 1, 1, 100, false, true, true, true, 1, 4, 1, 6},
        {"negated range", {"abc1"}, "[!a-c]", 1, 1, 1, 100, false, false, true, true, 1, 4, 1, 5},
        {"pattern literal chars", {"a.b axb"}, "a.b", 1, 1, 1, 100, false, false, true, true, 1, 1, 1, 4},
        {"pattern whole word", {"Sub1 Sub"}, "S?b", 1, 1, 1, 100, true, false, true, true, 1, 6, 1, 9},
        {"star at the line end matches on the next line", {"ab", ""}, "*", 1, 3, 2, 100, false, false, true, true, 2, 1, 2, 1},
        {"star from a column", {"abcd"}, "*", 1, 3, 1, 100, false, false, true, true, 1, 3, 1, 5},
        {"pattern never across lines", {"ab", "cd"}, "b*c", 1, 1, 2, 100, false, false, true, false, 0, 0, 0, 0},
        // Double-width characters.
        {"936: columns after wide characters", {"中文x中x"}, "x", 1, 1, 1, 100, false, false, false, true, 1, 5, 1, 6, 936},
        {"1252: the same line", {"中文x中x"}, "x", 1, 1, 1, 100, false, false, false, true, 1, 3, 1, 4, 1252},
        {"936: start on a wide character's second half", {"中文x中x"}, "x", 1, 7, 1, 100, false, false, false, true, 1, 8, 1, 9, 936},
        {"936: start inside skips the wide character", {"中x中"}, "中", 1, 2, 1, 100, false, false, false, true, 1, 4, 1, 6, 936},
        {"936: end on a second half excludes it", {"a中"}, "中", 1, 1, 1, 3, false, false, false, false, 0, 0, 0, 0, 936},
        {"936: wide match", {"ab中文"}, "中文", 1, 1, 1, 100, false, false, false, true, 1, 3, 1, 7, 936},
        {"936: pattern over wide characters", {"a中文"}, "中?", 1, 1, 1, 100, false, false, true, true, 1, 2, 1, 6, 936},
        {"1252: pattern over wide characters", {"a中文"}, "中?", 1, 1, 1, 100, false, false, true, true, 1, 2, 1, 4, 1252},
        {"936: whole word beside an ideograph", {"中x x"}, "x", 1, 1, 1, 100, true, false, false, true, 1, 5, 1, 6, 936},
        // Long lines: the text is looked for many characters at a time.
        {"936: long line, columns after wide characters", {"中文中文中文中文abcdefghij Needle"}, "needle", 1, 1, 1, 100,
         false, false, false, true, 1, 28, 1, 34, 936},
        {"1252: the same long line", {"中文中文中文中文abcdefghij Needle"}, "needle", 1, 1, 1, 100, false, false, false, true,
         1, 20, 1, 26, 1252},
        {"936: a later line's match past the range end", {"needle..........", "中中 needle........"}, "needle", 1, 2, 2,
         11, false, true, false, false, 0, 0, 0, 0, 936},
        {"936: a later line's match at the range end", {"needle..........", "中中 needle........"}, "needle", 1, 2, 2,
         12, false, true, false, true, 2, 6, 2, 12, 936},
        {"whole word across a line break", {"..........xneedle", "needlex.........", "needle"}, "needle", 1, 1, 3,
         100, true, true, false, true, 3, 1, 3, 7},
    };
    // clang-format on
    for (const FindCase& c : cases)
        RunCase(c);
}

// Guards the loop a caller builds on Find: going on from the end position it returned must neither
// skip a neighbouring match nor give one twice.
TEST(Find, WalkingFromMatchToMatchFindsEveryOccurrence)
{
    // The way a search walks a module: each search starts at the end of the last match.
    AcpScope acp(936);
    // Under 936 the second line has its a's at columns 3, 6 and 7, as each wide character before
    // them takes two. The empty third line must not stop the walk.
    auto f = MakeModule({"aaa", "中a中aa", "", "a"});
    // The list [a] matches just what the plain a does, so both rounds share one expected result.
    for (bool pattern : {false, true}) {
        std::vector<std::pair<int32_t, int32_t>> starts;
        int32_t sl = 1, sc = 1;
        const int32_t lastLine = 4, lastCol = 2;
        while (true) {
            // Fresh copies for each search, since Find overwrites them while the old start is
            // still needed for the check below.
            int32_t l1 = sl, c1 = sc, l2 = lastLine, c2 = lastCol;
            if (!f.module->Find(pattern ? "[a]" : "a", l1, c1, l2, c2, false, false, pattern))
                break;
            // An empty match, or one that ends at or before the start, would make this loop run
            // forever. The ASSERT leaves the test instead.
            ASSERT_TRUE(l2 > sl || (l2 == sl && c2 > sc)) << "a match must end after the start";
            starts.emplace_back(l1, c1);
            sl = l2;
            sc = c2;
            // The match at 4, 1 ends at 4, 2, which is the range end, so nothing is left to
            // search.
            if (sl == lastLine && sc == lastCol)
                break;
        }
        const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 1}, {1, 2}, {1, 3}, {2, 3},
                                                                   {2, 6}, {2, 7}, {4, 1}};
        EXPECT_EQ(starts, expected) << (pattern ? "pattern" : "plain");
    }
}

TEST(Find, BadArgumentsAndPatterns)
{
    auto f = MakeModule({"abc"});
    int32_t sl = 0, sc = 1, el = 1, ec = 10;
    EXPECT_EQ(ErrorOf([&] { f.module->Find("a", sl, sc, el, ec); }), 9);
    sl = 1;
    // The start line is valid again, so the error comes from the pattern, whose list is never
    // closed.
    EXPECT_EQ(ErrorOf([&] { f.module->Find("[ab", sl, sc, el, ec, false, false, true); }, "[ab"), 93);
    // A range inside a list must run upwards.
    EXPECT_EQ(ErrorOf([&] { f.module->Find("[c-a]", sl, sc, el, ec, false, false, true); }), 93);
    // Brackets mean nothing without pattern search.
    EXPECT_FALSE(f.module->Find("[ab", sl, sc, el, ec));
    // A start past the module, an end before the start and an empty text find nothing.
    sl = 5;
    EXPECT_FALSE(f.module->Find("a", sl, sc, el, ec));
    sl = 1;
    // The b fills column 2 of "abc". The start at 3 and the end at 2 are in the wrong order, and
    // the result is no match rather than an error.
    sc = 3;
    el = 1;
    ec = 2;
    EXPECT_FALSE(f.module->Find("b", sl, sc, el, ec));
    // The range covers the whole line again, so only the empty text can be the reason for finding
    // nothing.
    sc = 1;
    ec = 10;
    EXPECT_FALSE(f.module->Find("", sl, sc, el, ec));
    // The start position is still the one passed in after a search without a match.
    EXPECT_EQ(sl, 1);
    EXPECT_EQ(sc, 1);
}
