/*
 * Checks that a key code with a shift mask turns into text and back without loss, and that Qt key
 * events map to the same codes and masks. The first two tests go through KeyText and ParseKeyText,
 * the last through VirtualKeyOf and ShiftOf. Each test is table-driven and keeps no state for the
 * others.
 */
#include "keyloom/KeyNames.h"

#include <gtest/gtest.h>

using namespace keyloom;

TEST(KeyNames, TextFormRoundTrips)
{
    // The shift mask adds 1 for Shift, 2 for Ctrl and 4 for Alt, so 7 reads "Ctrl+Shift+Alt+7". A
    // code without a name is written as # and its decimal value, as with 146.
    struct Case {
        int32_t code, shift;
        const char* text;
    } cases[] = {
        {81, 2, "Ctrl+Q"},   {188, 2, "Ctrl+,"},           {190, 2, "Ctrl+."},      {0x72, 3, "Ctrl+Shift+F3"},
        {0x87, 0, "F24"},    {'7', 7, "Ctrl+Shift+Alt+7"}, {0x6B, 4, "Alt+NumAdd"}, {0x65, 2, "Ctrl+Num5"},
        {0x2E, 0, "Delete"}, {0xDC, 2, "Ctrl+\\"},         {0xBB, 1, "Shift+="},    {146, 2, "Ctrl+#146"},
        {0, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyText(c.code, c.shift), QString::fromUtf8(c.text)) << c.text;
        // Starting at -1 shows that the parser writes both outputs, even for the empty text, which
        // must give 0 and 0.
        int32_t code = -1, shift = -1;
        ASSERT_TRUE(ParseKeyText(QString::fromUtf8(c.text), code, shift)) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(shift, c.shift) << c.text;
    }
}

TEST(KeyNames, ReadingIsLenientAboutOrderAndCaseButNotAboutNonsense)
{
    int32_t code = 0, shift = 0;
    ASSERT_TRUE(ParseKeyText(QStringLiteral(" shift + control + q "), code, shift));
    EXPECT_EQ(code, 81);
    EXPECT_EQ(shift, 3);
    ASSERT_TRUE(ParseKeyText(QStringLiteral("alt+pageup"), code, shift));
    EXPECT_EQ(code, 0x21);
    EXPECT_EQ(shift, 4);
    for (const char* bad : {"Ctrl+", "Ctrl+Banana", "Hyper+Q", "F25", "F0", "#0", "#256", "QQ", "+", "Ctrl++"}) {
        code = 55;
        shift = 5;
        EXPECT_FALSE(ParseKeyText(QString::fromUtf8(bad), code, shift)) << bad;
        EXPECT_EQ(code, 55) << "a failed reading changes nothing: " << bad;
        EXPECT_EQ(shift, 5) << bad;
    }
}

TEST(KeyNames, QtKeysBecomeVirtualKeys)
{
    const auto none = Qt::NoModifier;
    const auto pad = Qt::KeypadModifier;
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers mods;
        int32_t code;
    } cases[] = {
        {Qt::Key_Q, none, 81},
        {Qt::Key_Comma, none, 188},
        {Qt::Key_Less, Qt::ShiftModifier, 188},  // Shift+comma arrives as "<"
        {Qt::Key_Period, none, 190},
        {Qt::Key_Greater, Qt::ShiftModifier, 190},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
        {Qt::Key_5, none, '5'},
        {Qt::Key_5, pad, 0x65},
        {Qt::Key_Plus, pad, 0x6B},
        {Qt::Key_Plus, Qt::ShiftModifier, 0xBB},
        {Qt::Key_F3, none, 0x72},
        {Qt::Key_Return, none, 0x0D},
        {Qt::Key_Enter, pad, 0x0D},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0x09},
        {Qt::Key_Control, Qt::ControlModifier, 0},
        {Qt::Key_Shift, Qt::ShiftModifier, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyOf(c.qtKey, c.mods), c.code) << std::hex << c.qtKey;
    EXPECT_EQ(ShiftOf(Qt::ControlModifier | Qt::ShiftModifier), 3);
    // The keypad flag adds nothing to the mask, so Alt with it stays 4.
    EXPECT_EQ(ShiftOf(Qt::AltModifier | Qt::KeypadModifier), 4);
}
