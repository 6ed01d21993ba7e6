/*
 * Translates keys between three forms: Qt key events, virtual-key codes with a shift mask, and
 * text such as "Ctrl+Q". VirtualKeyOf and ShiftOf turn a Qt key and its modifiers into the numeric
 * pair; KeyText writes that pair as text and ParseKeyText reads it back. NameOf and CodeOf share
 * one name table and must stay each other's inverse, or stored keys would not load again. Nothing
 * here keeps state, and code 0 stands for no key or an unknown one throughout.
 */
#include "keyloom/KeyNames.h"

#include <QStringList>

namespace keyloom {
namespace {

struct Named {
    int32_t code;
    const char* name;
};

// Names are matched without regard to case, and none may contain "+", because ParseKeyText splits
// there. That is why 0xBB is written "=" and the keypad plus "NumAdd".
constexpr Named kNames[] = {
    {0x08, "Backspace"},   {0x09, "Tab"},        {0x0D, "Enter"},     {0x13, "Pause"},       {0x1B, "Esc"},
    {0x20, "Space"},       {0x21, "PageUp"},     {0x22, "PageDown"},  {0x23, "End"},         {0x24, "Home"},
    {0x25, "Left"},        {0x26, "Up"},         {0x27, "Right"},     {0x28, "Down"},        {0x2C, "PrintScreen"},
    {0x2D, "Insert"},      {0x2E, "Delete"},     {0x5D, "Menu"},      {0x6A, "NumMultiply"}, {0x6B, "NumAdd"},
    {0x6D, "NumSubtract"}, {0x6E, "NumDecimal"}, {0x6F, "NumDivide"}, {0xBA, ";"},           {0xBB, "="},
    {0xBC, ","},           {0xBD, "-"},          {0xBE, "."},         {0xBF, "/"},           {0xC0, "`"},
    {0xDB, "["},           {0xDC, "\\"},         {0xDD, "]"},         {0xDE, "'"},
};

QString NameOf(int32_t code)
{
    // Letters and digits have their ASCII values as virtual-key codes, so 81 is simply "Q".
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return QString(QChar(code));
    if (code >= 0x70 && code <= 0x87)
        return QStringLiteral("F%1").arg(code - 0x70 + 1);
    if (code >= 0x60 && code <= 0x69)
        return QStringLiteral("Num%1").arg(code - 0x60);
    for (const auto& n : kNames)
        if (n.code == code)
            return QString::fromLatin1(n.name);
    // A code without a name still survives a round trip: 200 becomes "#200", which CodeOf reads as
    // 200.
    return QStringLiteral("#%1").arg(code);
}

int32_t CodeOf(const QString& name)
{
    // Other single characters, such as ";", fall through to the table.
    if (name.size() == 1) {
        QChar c = name[0].toUpper();
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            return c.unicode();
    }
    if (name.size() >= 2 && (name[0] == u'F' || name[0] == u'f')) {
        bool ok = false;
        int n = name.mid(1).toInt(&ok);
        // "F12" gives 0x70 + 11 = 123. The digit check refuses forms that toInt alone would
        // accept, such as "F 5" with its blank. "F25" is out of range and ends as 0.
        if (ok && n >= 1 && n <= 24 && name[1].isDigit())
            return 0x70 + n - 1;
    }
    if (name.size() == 4 && name.startsWith(QStringLiteral("Num"), Qt::CaseInsensitive) && name[3].isDigit())
        return 0x60 + name[3].digitValue();
    if (name.size() >= 2 && name[0] == u'#') {
        bool ok = false;
        int n = name.mid(1).toInt(&ok);
        // Codes that do have a name are accepted too: "#65" is read as 65 and written back as "A".
        if (ok && n >= 1 && n <= 255 && name[1].isDigit())
            return n;
    }
    for (const auto& n : kNames)
        if (name.compare(QString::fromLatin1(n.name), Qt::CaseInsensitive) == 0)
            return n.code;
    return 0;
}

// The virtual keys of the Qt keys that are neither letters, digits nor function keys, on
// the main keyboard.
struct QtKeyCode {
    int qt;
    int32_t code;
};

// Qt reports the character a key produces, so with Shift held the same physical key arrives under
// another Qt key. Both map to one code, following the US layout: Ctrl+Shift+; arrives as
// Key_Colon, becomes 0xBA and is written "Ctrl+Shift+;". The asterisk is therefore the 8 key here.
constexpr QtKeyCode kVirtualKeys[] = {
    {Qt::Key_Backspace, 0x08},
    {Qt::Key_Tab, 0x09},
    {Qt::Key_Backtab, 0x09},
    {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},
    {Qt::Key_Pause, 0x13},
    {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},
    {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},
    {Qt::Key_Menu, 0x5D},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_Plus, 0xBB},
    {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},
    {Qt::Key_Slash, 0xBF},
    {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Colon, 0xBA},
    {Qt::Key_Equal, 0xBB},
    {Qt::Key_Comma, 0xBC},
    {Qt::Key_Less, 0xBC},
    {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Greater, 0xBE},
    {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},
    {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
    // Shifted digits of the US layout.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// The keypad's own keys besides its digits; 0 for a key the keypad does not have.
int32_t KeypadKeyOf(int qtKey)
{
    // Qt uses the same key values for the keypad as for the main keyboard and tells them apart
    // only by KeypadModifier, so these need a table of their own.
    switch (qtKey) {
    case Qt::Key_Asterisk: return 0x6A;
    case Qt::Key_Plus: return 0x6B;
    case Qt::Key_Minus: return 0x6D;
    case Qt::Key_Period: return 0x6E;
    case Qt::Key_Slash: return 0x6F;
    default: return 0;
    }
}

}  // namespace

int32_t ShiftOf(Qt::KeyboardModifiers modifiers)
{
    // Other modifier bits, such as the keypad and Meta ones, have no place in the mask and are
    // dropped.
    int32_t shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= AltMask;
    return shift;
}

int32_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;  // the same codes
    // Keypad 5 becomes 0x65, the 5 of the main row stays 0x35, so the two can be different
    // hotkeys.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? 0x60 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    // Must come before the general table, which would turn the keypad's asterisk into the 8 key.
    // Keypad keys without an entry, such as Enter or the arrows, go on to that table and share the
    // code of their main-keyboard twins.
    if (keypad)
        if (const int32_t code = KeypadKeyOf(qtKey))
            return code;
    for (const auto& k : kVirtualKeys)
        if (k.qt == qtKey)
            return k.code;
    // Pure modifier keys end here as well, so pressing Ctrl on its way to Ctrl+Q is not taken for
    // a key.
    return 0;
}

QString ModifierText(int32_t shift)
{
    // The order is fixed, so one mask has exactly one text; ParseKeyText accepts the modifiers in
    // any order.
    QString out;
    if (shift & CtrlMask)
        out += QStringLiteral("Ctrl+");
    if (shift & ShiftMask)
        out += QStringLiteral("Shift+");
    if (shift & AltMask)
        out += QStringLiteral("Alt+");
    return out;
}

QString KeyText(int32_t keyCode, int32_t shift)
{
    // No key gives an empty text whatever the shift, and ParseKeyText turns that back into (0, 0).
    if (keyCode <= 0 || keyCode > 255)
        return {};
    return ModifierText(shift) + NameOf(keyCode);
}

bool ParseKeyText(const QString& text, int32_t& keyCode, int32_t& shift)
{
    const QString t = text.trimmed();
    // Empty is a valid answer meaning no key, not a failure; the caller tells the two apart by the
    // result.
    if (t.isEmpty()) {
        keyCode = 0;
        shift = 0;
        return true;
    }
    // The last part is the key and the ones before it are modifiers. "ctrl + shift + f3" gives
    // both modifier bits and 0x72; "Ctrl++" fails because its middle part is empty.
    const QStringList parts = t.split(u'+');
    int32_t s = 0;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        const QString m = parts[i].trimmed();
        if (m.compare(QStringLiteral("Ctrl"), Qt::CaseInsensitive) == 0 ||
            m.compare(QStringLiteral("Control"), Qt::CaseInsensitive) == 0)
            s |= CtrlMask;
        else if (m.compare(QStringLiteral("Shift"), Qt::CaseInsensitive) == 0)
            s |= ShiftMask;
        else if (m.compare(QStringLiteral("Alt"), Qt::CaseInsensitive) == 0)
            s |= AltMask;
        else
            return false;
    }
    // A modifier alone, such as "Shift", is no key name and fails here.
    const int32_t code = CodeOf(parts.back().trimmed());
    if (code == 0)
        return false;
    // The outputs are written only on success, so after a false result the caller's values are
    // untouched.
    keyCode = code;
    shift = s;
    return true;
}

}  // namespace keyloom
