/*
 * Shows the current error in a message box, builds its text and raises errors anew, all through
 * the error manager. The current error is the one held by vb::Err(): a test places it there, calls
 * the manager and looks at the boxes that MsgBoxSeam has recorded instead of opening. Raise and
 * RaiseAgain answer by throwing vb::Error, so their tests catch it and compare its fields. The
 * seam and the current error are shared by all tests, and the fixture clears both when a test
 * ends.
 */
#include "CoreTest.h"

#include "core/addin/Globals.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ErrorManager.h"
#include "core/support/SystemErrors.h"
#include "vbrt/App.h"
#include "vbrt/Error.h"
#include "vbrt/MsgBox.h"
#include "vbrt/MsgBoxSeam.h"

#include <gtest/gtest.h>

namespace {

class ErrorManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts below are the English ones; a test that needs another language
        // changes it itself.
        coretest::UseLanguage(1);
        vb::MsgBoxSeam::Activate();
        vb::Err().Clear();
    }
    void TearDown() override
    {
        vb::MsgBoxSeam::Reset();
        vb::Err().Clear();
    }

    // Places the error without throwing it, as if a handler had just caught it.
    static void SetCurrentError(int32_t number, const QString& source, const QString& description)
    {
        vb::Err().Set(vb::Error(number, source, description));
    }

    ErrorManager manager;
};

TEST_F(ErrorManagerTest, ShowErrStaysSilentForNoErrorAndTheTwoCancelErrors)
{
    // 0 has to come first: it stands for the state after SetUp, and the loop does not clear the
    // error between the numbers.
    for (int32_t number : {0, SystemErrors::ErrUserCancel, vb::rt::CancelSelected}) {
        SCOPED_TRACE(number);
        if (number != 0)
            SetCurrentError(number, QStringLiteral("VBTrovex"), QStringLiteral("cancelled"));
        manager.ShowErr();
        EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty());
        EXPECT_EQ(vb::Err().Number, number);  // the current error stays as it is
    }
}

TEST_F(ErrorManagerTest, ShowErrShowsThreeLinesWithOkOnlyAndTheApplicationTitle)
{
    vb::App().SetTitle(QStringLiteral("Trovex add-in"));
    SetCurrentError(SystemErrors::ErrCommonReplace, QStringLiteral("VBTrovex"),
                    gobjLanguage()->GetString(SystemErrors::TextCommonReplace));
    manager.ShowErr();
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
    const auto& box = vb::MsgBoxSeam::Shown().front();
    // Label and value follow each other without a blank, and the lines are joined by \r\n with
    // none after the last.
    EXPECT_EQ(box.prompt, QStringLiteral("Error:-2147220992\r\nDescription:Common/Pattern replace\r\nSource:VBTrovex"));
    EXPECT_EQ(box.buttons, vb::vbOKOnly);
    EXPECT_EQ(box.title, QStringLiteral("Trovex add-in"));
    // Showing an error does not clear it, so the caller can still read it afterwards.
    EXPECT_EQ(vb::Err().Number, SystemErrors::ErrCommonReplace);
    // An error of the host is shown the same way, with its own number and source (32754 lies
    // next to the file dialog's silent 32755).
    SetCurrentError(32754, QStringLiteral("VBIDE"), QStringLiteral("Module is read-only"));
    manager.ShowErr();
    // The seam goes on collecting, so the second box is added behind the first.
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 2u);
    EXPECT_EQ(vb::MsgBoxSeam::Shown().back().prompt,
              QStringLiteral("Error:32754\r\nDescription:Module is read-only\r\nSource:VBIDE"));
}

TEST_F(ErrorManagerTest, GetErrStrUsesTheChineseLabels)
{
    // The labels are read at the time of the call, so changing the language on the existing object
    // is enough.
    gobjLanguage()->Language = lngChinese;
    SetCurrentError(SystemErrors::ErrNoActiveCodePane, QStringLiteral("VBTrovex"),
                    gobjLanguage()->GetString(SystemErrors::TextNoActiveCodePane));
    EXPECT_EQ(manager.GetErrStr(), QStringLiteral("错误:-2147220990\r\n描述:找不到活动的代码窗口!\r\n源:VBTrovex"));
}

TEST_F(ErrorManagerTest, ShowErrFailsWhenTheTextsCannotBeRead)
{
    gobjLanguage()->Language = 7;  // no such table
    // A number other than that of the failed lookup, so the check below can tell which of the two
    // errors came out.
    SetCurrentError(5, QStringLiteral("VBTrovex"), QStringLiteral("x"));
    try {
        manager.ShowErr();
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::rt::ResourceNotFound);
    }
    // The text is built before the box is opened, so a failed label lookup leaves no half-filled
    // box behind.
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty());
}

// The order is the reverse of Globals::FormatString, which starts at the last argument. The two
// give different results as soon as there are ten or more arguments or an argument contains a
// placeholder.
TEST_F(ErrorManagerTest, RaiseFillsPlaceholdersFromTheFirstArgumentOn)
{
    struct Case {
        QString msg;
        QVariantList args;
        QString description;
    };
    QVariantList eleven;
    // Eleven arguments, so that there really is one for %10 and the unexpected result comes from
    // the order alone.
    for (int i = 0; i < 11; ++i)
        eleven.push_back(QStringLiteral("<%1>").arg(i));
    const Case cases[] = {
        {QStringLiteral("a%0b%1"), {QStringLiteral("x"), QStringLiteral("y")}, QStringLiteral("axby")},
        {QStringLiteral("no placeholders %"), {}, QStringLiteral("no placeholders %")},
        {QStringLiteral("%0%0"), {QStringLiteral("z")}, QStringLiteral("zz")},
        // Ascending order: %1 is replaced before %10 could be, leaving argument 1 and a 0.
        {QStringLiteral("%10"), eleven, QStringLiteral("<1>0")},
        // A placeholder inside an earlier argument is filled by a later one.
        {QStringLiteral("%0"), {QStringLiteral("%1"), QStringLiteral("q")}, QStringLiteral("q")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg.toStdString());
        try {
            manager.Raise(SystemErrors::ErrCommonReplace, c.msg, c.args);
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), SystemErrors::ErrCommonReplace);
            EXPECT_EQ(e.Source(), QStringLiteral("VBTrovex"));
            EXPECT_EQ(e.Description(), c.description);
            EXPECT_TRUE(e.HelpFile().isEmpty());
            EXPECT_EQ(e.HelpContext(), 0);
            // Skips the failure below, which is reached only when Raise returns without throwing.
            continue;
        }
        ADD_FAILURE() << "nothing raised";
    }
    try {
        // The values can also be given one by one, and they are turned into text as in the list
        // form.
        manager.Raise(1, QStringLiteral("%0 of %1"), 3, true);
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Description(), QStringLiteral("3 of True"));
    }
}

TEST_F(ErrorManagerTest, RaiseAgainRaisesTheCurrentErrorOrNothing)
{
    // SetUp has cleared the current error, so there is nothing to raise and the call simply
    // returns.
    EXPECT_NO_THROW(manager.RaiseAgain());
    // All five fields are set to values of their own, so a field dropped on the way shows up.
    vb::Err().Set(vb::Error(1004, QStringLiteral("Host"), QStringLiteral("Refused"), QStringLiteral("h.chm"), 42));
    try {
        manager.RaiseAgain();
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 1004);
        EXPECT_EQ(e.Source(), QStringLiteral("Host"));
        EXPECT_EQ(e.Description(), QStringLiteral("Refused"));
        EXPECT_EQ(e.HelpFile(), QStringLiteral("h.chm"));
        EXPECT_EQ(e.HelpContext(), 42);
    }
}

}  // namespace
