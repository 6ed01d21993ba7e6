// Whether a range lies in a comment.
#include "SearchFixture.h"

#include "core/search/PositionInfo.h"

using namespace searchtest;

namespace {

// One row of the table: a module's text, a range in it and the answer expected for that range.
struct CommentCase {
    const char* what;
    QStringList lines;
    // Lines and columns count from 1, and x2 is the column just after the range: in "x = abc" the
    // word fills columns 5 to 7, so x1 is 5 and x2 is 8.
    int32_t y1, x1, y2, x2;
    // An apostrophe counts only after an even number of quotes: one quote precedes it in "it's",
    // giving false, while four precede the one after "a""b", giving true.
    bool comment;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommentCase; otherwise a case prints as raw bytes.
void PrintTo(const CommentCase& c, std::ostream* os)
{
    *os << c.what;
}

// WithParamInterface rather than TestWithParam, because SearchTest already derives from
// testing::Test and a second copy of that base would be ambiguous.
class PositionCommentTable : public SearchTest, public ::testing::WithParamInterface<CommentCase> {};

TEST_P(PositionCommentTable, HaveComment)
{
    const CommentCase& c = GetParam();
    // Each list entry becomes one module line, so y1 = 1 names the first entry.
    auto m = AddModule(c.lines);
    PositionInfo pi;
    pi.mobjCodeObject = m;
    pi.mlngY1 = c.y1;
    pi.mlngX1 = c.x1;
    pi.mlngY2 = c.y2;
    pi.mlngX2 = c.x2;
    EXPECT_EQ(pi.HaveComment(), c.comment) << c.what;
}

// Column helpers for the cases: the range is the word "abc" wherever the line holds it.
INSTANTIATE_TEST_SUITE_P(
    Comments, PositionCommentTable,
    ::testing::Values(
        CommentCase{"no apostrophe", {"x = abc"}, 1, 5, 1, 8, false},
        CommentCase{"after an apostrophe", {"x = 1 ' abc"}, 1, 9, 1, 12, true},
        CommentCase{"before the apostrophe", {"abc = 1 ' note"}, 1, 1, 1, 4, false},
        CommentCase{"apostrophe inside a string literal", {"s = \"it's\" & abc"}, 1, 14, 1, 17, false},
        CommentCase{"apostrophe after a closed literal", {"s = \"x\" ' abc"}, 1, 11, 1, 14, true},
        CommentCase{"doubled quote keeps the parity", {"s = \"a\"\"b\" ' abc"}, 1, 14, 1, 17, true},
        CommentCase{"an apostrophe in a literal, another outside", {"s = \"'\" ' abc"}, 1, 11, 1, 14, true},
        CommentCase{"a literal opened before the apostrophe and not closed", {"s = \"a ' abc"}, 1, 10, 1, 13, false},
        CommentCase{"Rem at column 1", {"Rem abc"}, 1, 5, 1, 8, true},
        CommentCase{"REM in capitals", {"REM abc"}, 1, 5, 1, 8, true},
        CommentCase{"rem in small letters", {"rem abc"}, 1, 5, 1, 8, true},
        CommentCase{"Rem indented is not seen", {"    Rem abc"}, 1, 9, 1, 12, false},
        CommentCase{"Rem needs its blank", {"Remark = abc"}, 1, 10, 1, 13, false},
        CommentCase{"Rem itself when the range ends inside it", {"Rem abc"}, 1, 1, 1, 3, false},
        CommentCase{"continued from a commented line", {"x = 1 ' note _", "abc"}, 2, 1, 2, 4, true},
        CommentCase{"continued twice", {"' note _", "more _", "abc"}, 3, 1, 3, 4, true},
        CommentCase{"the line above does not continue", {"x = 1 ' note", "abc"}, 2, 1, 2, 4, false},
        CommentCase{
            "continued from a line whose apostrophe lies in a literal", {"s = \"'\" & _", "abc"}, 2, 1, 2, 4, false},
        CommentCase{"an empty line ends the test", {"' note _", "", "abc"}, 3, 1, 3, 4, false},
        CommentCase{"inside the range the earlier lines are tested whole", {"abc ' note", "def"}, 1, 1, 2, 4, true},
        CommentCase{"inside the range no continuation is needed", {"x ' note", "y", "abc"}, 1, 1, 3, 4, true},
        CommentCase{"an empty line inside the range ends it", {"x ' note", "", "abc"}, 1, 1, 3, 4, false},
        CommentCase{"the last line counts up to the range's end only", {"abc ' note"}, 1, 1, 1, 4, false},
        CommentCase{"first line of the module", {"abc"}, 1, 1, 1, 4, false}));

}  // namespace
