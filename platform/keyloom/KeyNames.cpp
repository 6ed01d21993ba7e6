/*
 * Translates keys between Qt events, Windows virtual-key codes with a shift mask, and stored text.
 * ShiftOf and VirtualKeyOf take an event to a code and a mask; KeyText and ParseKeyText go between
 * these and text, relying on NameOf and CodeOf for the key part. The functions hold no state, and
 * code 0 stands for no key. Text written for a code from 1 to 255 and a mask from 0 to 7 reads
 * back as the same pair, so a change in one direction needs its match in the other.
 */
#include "keyloom/KeyNames.h"

#include <QStringList>

namespace keyloom {
namespace {

struct Named {
    int32_t code;
    const char* name;
};

// Searched by code and by name, so neither may appear twice. A name must not contain "+", because
// ParseKeyText splits there; 0xBB is listed as "=".
constexpr Named kNames[] = {
    {0x08, "Backspace"}, {0x09, "Tab"},         {0x0D, "Enter"},       {0x13, "Pause"},      {0x1B, "Esc"},
    {0x20, "Space"},     {0x21, "PageUp"},      {0x22, "PageDown"},    {0x23, "End"},        {0x24, "Home"},
    {0x25, "Left"},      {0x26, "Up"},          {0x27, "Right"},       {0x28, "Down"},       {0x2C, "PrintScreen"},
    {0x2D, "Insert"},    {0x2E, "Delete"},      {0x5D, "Menu"},        {0x6A, "NumMultiply"}, {0x6B, "NumAdd"},
    {0x6D, "NumSubtract"}, {0x6E, "NumDecimal"}, {0x6F, "NumDivide"},  {0xBA, ";"},          {0xBB, "="},
    {0xBC, ","},         {0xBD, "-"},           {0xBE, "."},           {0xBF, "/"},          {0xC0, "`"},
    {0xDB, "["},         {0xDC, "\\"},          {0xDD, "]"},           {0xDE, "'"},
};

// 0x7B gives 0x7B - 0x70 + 1 = 12, so "F12"; 0x65 gives "Num5"; a code outside the ranges and the
// table, such as 146, gives "#146".
QString NameOf(int32_t code)
{
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return QString(QChar(code));
    if (code >= 0x70 && code <= 0x87)
        return QStringLiteral("F%1").arg(code - 0x70 + 1);
    if (code >= 0x60 && code <= 0x69)
        return QStringLiteral("Num%1").arg(code - 0x60);
    for (const auto& n : kNames)
        if (n.code == code)
            return QString::fromLatin1(n.name);
    return QStringLiteral("#%1").arg(code);
}

// Reverse of NameOf, in any letter case; 0 when nothing matches, also for an empty name.
int32_t CodeOf(const QString& name)
{
    if (name.size() == 1) {
        QChar c = name[0].toUpper();
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            return c.unicode();
    }
    // A lone "F" was already taken as the letter. "F13" gives 0x70 + 13 - 1 = 0x7C. The isDigit
    // test refuses a sign after the letter, which toInt would accept.
    if (name.size() >= 2 && (name[0] == u'F' || name[0] == u'f')) {
        bool ok = false;
        int n = name.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 24 && name[1].isDigit())
            return 0x70 + n - 1;
    }
    if (name.size() == 4 && name.startsWith(QStringLiteral("Num"), Qt::CaseInsensitive) && name[3].isDigit())
        return 0x60 + name[3].digitValue();
    if (name.size() >= 2 && name[0] == u'#') {
        bool ok = false;
        int n = name.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 255 && name[1].isDigit())
            return n;
    }
    for (const auto& n : kNames)
        if (name.compare(QString::fromLatin1(n.name), Qt::CaseInsensitive) == 0)
            return n.code;
    return 0;
}

}  // namespace

int32_t ShiftOf(Qt::KeyboardModifiers modifiers)
{
    int32_t shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= AltMask;
    return shift;
}

// Qt gives the same key value for both places a digit can be typed, so the keypad modifier
// decides: 5 gives 0x65 with it and 0x35 without.
int32_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;  // the same codes
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? 0x60 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 0x08;
    // Qt reports Shift+Tab as Key_Backtab, so both must give the Tab code.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Print: return 0x2C;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Menu: return 0x5D;
    // Off the keypad, "*" is on the 8 key and "+" on the "=" key, so they give those keys' codes.
    case Qt::Key_Asterisk: return keypad ? 0x6A : '8';
    case Qt::Key_Plus: return keypad ? 0x6B : 0xBB;
    case Qt::Key_Minus: return keypad ? 0x6D : 0xBD;
    case Qt::Key_Period: return keypad ? 0x6E : 0xBE;
    case Qt::Key_Slash: return keypad ? 0x6F : 0xBF;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal: return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 0xBC;
    case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Greater: return 0xBE;
    case Qt::Key_Question: return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 0xDE;
    // Shifted digits of the US layout.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    // The hotkey watcher passes over a key that gives 0.
    default: return 0;
    }
}

QString ModifierText(int32_t shift)
{
    QString out;
    if (shift & CtrlMask)
        out += QStringLiteral("Ctrl+");
    if (shift & ShiftMask)
        out += QStringLiteral("Shift+");
    if (shift & AltMask)
        out += QStringLiteral("Alt+");
    return out;
}

// Code 0x72 with mask 3 gives "Ctrl+Shift+F3". A code out of range gives empty text, which
// ParseKeyText reads as no key.
QString KeyText(int32_t keyCode, int32_t shift)
{
    if (keyCode <= 0 || keyCode > 255)
        return {};
    return ModifierText(shift) + NameOf(keyCode);
}

// The outputs are written only when the result is true, so the caller's values survive a bad text.
// " ctrl + q " gives code 81 and mask 2.
bool ParseKeyText(const QString& text, int32_t& keyCode, int32_t& shift)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        keyCode = 0;
        shift = 0;
        return true;
    }
    // The last part is the key, those before it are modifiers. "Ctrl+" ends in an empty part and
    // "Ctrl++" has one among the modifiers, so both are refused. A repeated modifier just sets its
    // bit again.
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
    const int32_t code = CodeOf(parts.back().trimmed());
    if (code == 0)
        return false;
    keyCode = code;
    shift = s;
    return true;
}

}  // namespace keyloom
