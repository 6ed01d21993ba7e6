/*
 * Checks that ErrBuffer holds its own copy of the current error from Save on, so that Raise can
 * throw it after clean-up code has cleared or replaced the live one.
 */
#include "CoreTest.h"

#include "core/support/ErrBuffer.h"
#include "core/support/ObjStat.h"
#include "vbrt/Error.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrBuffer, KeepsTheErrorAcrossCodeThatClearsOrReplacesIt)
{
    EXPECT_EQ(ObjStat::Count(QStringLiteral("ErrBuffer")), 0);
    ErrBuffer buffer;
    EXPECT_EQ(ObjStat::Count(QStringLiteral("ErrBuffer")), 1);
    vb::Err().Set(vb::Error(0x80040201, QStringLiteral("VBTrovex"), QStringLiteral("User canceled!"),
                            QStringLiteral("help.chm"), 7));
    vb::Err().LastDllError = 1450;
    buffer.Save();
    vb::Err().Clear();
    // Clean-up code that meets an error of its own and ignores it.
    vb::Try([] { vb::RaiseRuntime(vb::rt::ObjectNotSet); });
    // Proves the live error really was replaced; the values checked below can then come only from
    // the buffer.
    ASSERT_EQ(vb::Err().Number, vb::rt::ObjectNotSet);
    EXPECT_EQ(buffer.LastDllError(), 1450);
    try {
        buffer.Raise();
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        // The cast wraps the unsigned literal to the signed number an error carries, -2147220991.
        EXPECT_EQ(e.Number(), static_cast<int32_t>(0x80040201));
        EXPECT_EQ(e.Source(), QStringLiteral("VBTrovex"));
        EXPECT_EQ(e.Description(), QStringLiteral("User canceled!"));
        EXPECT_EQ(e.HelpFile(), QStringLiteral("help.chm"));
        EXPECT_EQ(e.HelpContext(), 7);
    }
    vb::Err().Clear();
}

}  // namespace
