// Err, raised errors, runtime error texts, the catch helpers and the Nothing check.
#include "vbrt/Error.h"

#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

using testsupport::ErrorOf;

namespace {

// Clears Err around each test. Err is shared state that outlives a Try or CatchAll, so an error
// left by one test could otherwise satisfy or spoil the checks of the next.
class ErrorTest : public ::testing::Test {
protected:
    void SetUp() override { vb::Err().Clear(); }
    void TearDown() override { vb::Err().Clear(); }
};

TEST_F(ErrorTest, RuntimeErrorsKeepTheirNumbersAndEnglishTexts)
{
    struct Case {
        int32_t number;
        const char* text;
    };
    const Case cases[] = {
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {91, "Object variable or With block variable not set"},
        {424, "Object required"},
        {438, "Object doesn't support this property or method"},
        {450, "Wrong number of arguments or invalid property assignment"},
        {457, "This key is already associated with an element of this collection"},
        {32755, "Cancel was selected."},
        {12345, "Application-defined or object-defined error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        try {
            vb::RaiseRuntime(c.number);
            ADD_FAILURE() << "nothing raised";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_EQ(e.Description(), QString::fromLatin1(c.text));
            EXPECT_EQ(e.Source(), QStringLiteral("VBRuntime"));
        }
    }
    try {
        vb::RaiseRuntime(326, QStringLiteral("1243"));
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Description(), QStringLiteral("Resource with identifier '1243' not found"));
    }
}

TEST_F(ErrorTest, ErrRaiseCarriesEveryFieldAndTryMakesItTheCurrentError)
{
    // Try returns false when the body raises, and leaves the error's fields in Err.
    EXPECT_FALSE(vb::Try([] {
        vb::Err().Raise(-2147220992, QStringLiteral("VBTrovex"), QStringLiteral("Common/Pattern replace"),
                        QStringLiteral("help.chm"), 42);
    }));
    EXPECT_EQ(vb::Err().Number, -2147220992);
    EXPECT_EQ(vb::Err().Source, QStringLiteral("VBTrovex"));
    EXPECT_EQ(vb::Err().Description, QStringLiteral("Common/Pattern replace"));
    EXPECT_EQ(vb::Err().HelpFile, QStringLiteral("help.chm"));
    EXPECT_EQ(vb::Err().HelpContext, 42);

    // Raised again from Err, the error is the same (what ErrBuffer relies on).
    const vb::Error again = vb::Err().ToError();
    // Emptied first, so the values checked after the rethrow can only come from the saved error.
    // ToError must therefore hold its own copy and not refer to Err.
    vb::Err().Clear();
    EXPECT_EQ(vb::Err().Number, 0);
    EXPECT_TRUE(vb::Err().Description.isEmpty());
    EXPECT_FALSE(vb::Try([&] { throw again; }));
    EXPECT_EQ(vb::Err().Number, -2147220992);
    EXPECT_EQ(vb::Err().HelpContext, 42);

    // An empty description takes the runtime text of the number.
    vb::Try([] { vb::Err().Raise(9); });
    EXPECT_EQ(vb::Err().Description, QStringLiteral("Subscript out of range"));
    // A body that raises nothing returns true.
    EXPECT_TRUE(vb::Try([] {}));
}

TEST_F(ErrorTest, ForeignExceptionsBecomeRuntimeErrors)
{
    EXPECT_FALSE(vb::Try([] { throw std::runtime_error("disk on fire"); }));
    EXPECT_EQ(vb::Err().Number, 51);
    EXPECT_TRUE(vb::Err().Description.contains(QStringLiteral("disk on fire")));
    vb::Err().Clear();
    EXPECT_FALSE(vb::Try([] { throw 17; }));
    EXPECT_EQ(vb::Err().Number, 51);

    QStringList reported;
    vb::CatchAll([] { throw std::out_of_range("index"); }, [&] { reported << QString::number(vb::Err().Number); });
    EXPECT_EQ(reported, QStringList({"51"}));
}

TEST_F(ErrorTest, CatchAllReportsOnlyAFailureAndPassesTheReportersErrorOn)
{
    QStringList log;
    vb::CatchAll([&] { log << "body"; }, [&] { log << "report"; });
    EXPECT_EQ(log, QStringList({"body"}));

    log.clear();
    vb::CatchAll(
        [&] {
            log << "body";
            vb::RaiseRuntime(13);
            log << "after";  // the failed operation is abandoned at the failing step
        },
        [&] { log << QStringLiteral("report %1").arg(vb::Err().Number); });
    EXPECT_EQ(log, QStringList({"body", "report 13"}));

    EXPECT_EQ(ErrorOf([] { vb::CatchAll([] { vb::RaiseRuntime(5); }, [] { vb::RaiseRuntime(326, "1"); }); }), 326);
}

TEST_F(ErrorTest, IgnoreErrorsRunsEveryStep)
{
    QStringList log;
    // Each step is guarded by itself, so a failure ends that step and the next one still starts.
    // Steps 2 and 4 fail in different ways, with a VB error and with a foreign exception.
    vb::IgnoreErrors({
        [&] { log << "1"; },
        [&] {
            log << "2";
            vb::RaiseRuntime(91);
        },
        [&] { log << "3"; },
        [&] {
            log << "4";
            throw std::logic_error("x");
        },
        [&] { log << "5"; },
    });
    EXPECT_EQ(log, QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(vb::Err().Number, 51);  // the last step's error stays in Err
}

TEST_F(ErrorTest, NothingRaises91)
{
    std::shared_ptr<QString> nothing;
    QString* none = nullptr;
    EXPECT_EQ(ErrorOf([&] { vb::Obj(nothing); }), 91);
    EXPECT_EQ(ErrorOf([&] { vb::Obj(none); }), 91);
    auto something = std::make_shared<QString>(QStringLiteral("x"));
    vb::Obj(something) += QStringLiteral("y");
    EXPECT_EQ(*something, QStringLiteral("xy"));
    EXPECT_EQ(&vb::Obj(something.get()), something.get());
}

}  // namespace
