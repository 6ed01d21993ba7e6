/*
 * Keeps one range of lines and character columns in a host code module and answers questions about
 * it from the module's current text. The range enters through the area fills, the position writes
 * or the screen-column writes, and leaves as text, names, positions or a selection in the pane.
 * Two pairs of conversions carry the work: host columns to character columns and back, and (line,
 * column) to one position in the text from a base line and back. The screen-column conversions
 * read a line of the module, so the module and the line fields must be set before them.
 */
#include "core/search/PositionInfo.h"

#include "core/addin/Globals.h"
#include "core/search/ResultCollection.h"
#include "core/search/TextPositions.h"
#include "core/search/VbFunctions.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ErrorManager.h"
#include "core/support/SystemErrors.h"
#include "core/support/Utilities.h"
#include "vbide/CodeModule.h"
#include "vbide/CodePane.h"
#include "vbide/VBComponent.h"
#include "vbide/VBComponents.h"
#include "vbide/VBE.h"
#include "vbide/VBProject.h"
#include "vbide/Window.h"
#include "vbrt/Conversions.h"
#include "vbrt/DoEvents.h"
#include "vbrt/Error.h"
#include "win32/Acp.h"

namespace {

using vbfn::Add32;
using vbfn::Left;
using vbfn::Mid;
using vbfn::Mul32;
using vbfn::Sub32;

// Integer arithmetic of the column conversions.
int16_t Add16(int16_t a, int b)
{
    // The sum is formed in 32 bits and then narrowed by CInt, so 32767 + 1 raises the overflow
    // error instead of wrapping to a negative column.
    return vb::CInt(static_cast<int32_t>(a) + b);
}

int32_t Len(const QString& s)
{
    return static_cast<int32_t>(s.size());
}

int CharWidth(QChar c)
{
    // ASCII characters take one byte, so the code page is asked about the others alone.
    return c.unicode() < 0x80 ? 1 : win32::AnsiByteWidth(c);
}

}  // namespace

const ObjStatKey& PositionInfo::StatKey()
{
    static const ObjStatKey key("PositionInfo");
    return key;
}

// ---- Columns ----

int32_t PositionInfo::HostColumnOf(const QString& s, int32_t characterColumn)
{
    // Walks the characters before the wanted column and adds up their widths. With a two-byte
    // character second in a three-character line, character column 3 gives 1 + 1 + 2 = 4. A column
    // past the end stops at the total width + 1.
    const int16_t c = vb::CInt(characterColumn);
    const int32_t n = Len(s);
    const QChar* d = s.constData();
    int16_t h = 1;
    for (int16_t i = 1; i <= n && i < c; i = Add16(i, 1))
        h = Add16(h, CharWidth(d[i - 1]));
    return h;
}

// The inverse walk: it steps until the host column is reached or passed. With widths 1, 2, 1, host
// column 4 gives character column 3, and so does host column 3, which falls inside the two-byte
// character and is rounded up to the next one.
int32_t PositionInfo::CharacterColumnOf(const QString& s, int32_t hostColumn)
{
    const int16_t h = vb::CInt(hostColumn);
    const int32_t n = Len(s);
    const QChar* d = s.constData();
    int16_t i = 1;
    int16_t x = 1;
    while (i <= n && x < h) {
        x = Add16(x, CharWidth(d[i - 1]));
        i = Add16(i, 1);
    }
    return i;
}

vbide::CodeModule& PositionInfo::Module()
{
    return vb::Obj(mobjCodeObject);
}

int32_t PositionInfo::ScreenX1()
{
    return HostColumnOf(Module().Lines(mlngY1, 1), mlngX1);
}

void PositionInfo::SetScreenX1(int32_t hostColumn)
{
    mlngX1 = CharacterColumnOf(Module().Lines(mlngY1, 1), hostColumn);
}

int32_t PositionInfo::ScreenX2()
{
    return HostColumnOf(Module().Lines(mlngY2, 1), mlngX2);
}

void PositionInfo::SetScreenX2(int32_t hostColumn)
{
    mlngX2 = CharacterColumnOf(Module().Lines(mlngY2, 1), hostColumn);
}

// ---- Text positions ----

// The length of Lines(a, count), read line by line so that no text is joined: the host hands
// out its stored lines. Outside the module the host's own answer for the whole read counts.
static int32_t LengthOfLines(vbide::CodeModule& m, int32_t a, int32_t count)
{
    const int32_t total = m.CountOfLines();
    if (count < 1 || a < 1 || a > total)
        return Len(m.Lines(a, count));
    // The sum is taken in 64 bits because a + count - 1 may exceed 32 bits before it is cut back
    // to the module's last line.
    const int32_t last = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(a) + count - 1, total));
    int32_t length = 0;
    for (int32_t i = a; i <= last; ++i) {
        // The CR LF counts between lines, not after the last: lines of 3 and 5 characters give 3 +
        // 2 + 5 = 10.
        if (i > a)
            length = Add32(length, 2);
        length = Add32(length, Len(m.Lines(i, 1)));
    }
    return length;
}

int32_t PositionInfo::PositionOf(int32_t a, int32_t y, int32_t x)
{
    if (y <= a)
        return x;
    return Add32(Add32(LengthOfLines(Module(), a, Sub32(y, a)), 2), x);
}

int32_t PositionInfo::StartPos(int32_t a)
{
    return PositionOf(a, mlngY1, mlngX1);
}

int32_t PositionInfo::EndPos(int32_t a)
{
    return PositionOf(a, mlngY2, mlngX2);
}

// The inverse of PositionOf, walking down from line a until the position falls within a line or
// its break.
void PositionInfo::Locate(int32_t a, int32_t p, int32_t& y, int32_t& x)
{
    vbide::CodeModule& m = Module();
    const int32_t total = m.CountOfLines();
    const int32_t count = Add32(Sub32(total, a), 1);
    if (p < 0)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
    if (a < 1 || count < 1) {
        // Outside the module: whatever the host gives for the read decides.
        const QString t = Left(m.Lines(a, count), p);
        TextPositions(a, t).Locate(p, y, x);
        return;
    }
    // base: the position just before column 1 of line i. The LF after line i is at
    // base + length + 2 and still belongs to line i.
    int32_t base = 0;
    for (int32_t i = a;; ++i) {
        const int32_t length = Len(m.Lines(i, 1));
        // The last line takes whatever is left, so a position past the module's end becomes a
        // column past that line's end. If the first line has 3 characters, position 5 (its LF)
        // stays there as column 5 and position 6 is column 1 of the next line.
        if (i == total || p <= Add32(Add32(base, length), 2)) {
            y = i;
            x = p - base;
            return;
        }
        base = Add32(Add32(base, length), 2);
    }
}

void PositionInfo::SetStartPos(int32_t a, int32_t p)
{
    // Locals take the answer, so an error in Locate leaves the old start in place.
    int32_t y = 0, x = 0;
    Locate(a, p, y, x);
    mlngY1 = y;
    mlngX1 = x;
}

void PositionInfo::SetEndPos(int32_t a, int32_t p)
{
    int32_t y = 0, x = 0;
    Locate(a, p, y, x);
    mlngY2 = y;
    mlngX2 = x;
}

void PositionInfo::SetStartPos(const TextPositions& map, int32_t p)
{
    int32_t y = 0, x = 0;
    map.Locate(p, y, x);
    mlngY1 = y;
    mlngX1 = x;
}

void PositionInfo::SetEndPos(const TextPositions& map, int32_t p)
{
    int32_t y = 0, x = 0;
    map.Locate(p, y, x);
    mlngY2 = y;
    mlngX2 = x;
}

// ---- The range's text ----

QString PositionInfo::MatchStr()
{
    // Positions here are relative to line mlngY1, so the start is simply mlngX1. For lines "abc"
    // and "defgh" with columns 2 and 3, the end is 10 - 5 + 3 = 8 and the result takes 6
    // characters from position 2.
    vbide::CodeModule& m = Module();
    const QString b = m.Lines(mlngY1, Add32(Sub32(mlngY2, mlngY1), 1));
    const int32_t start = StartPos(mlngY1);
    // The text just read holds the lines before the last one and their line breaks: the end
    // is found from it, without reading those lines again.
    const int32_t end = mlngY2 > mlngY1 && mlngY2 <= m.CountOfLines()
                            ? Add32(Sub32(Len(b), Len(m.Lines(mlngY2, 1))), mlngX2)
                            : EndPos(mlngY1);
    return Mid(b, start, Sub32(end, start));
}

void PositionInfo::SetMatchStr(const QString& v)
{
    vbide::CodeModule& m = Module();
    const int32_t count = Add32(Sub32(mlngY2, mlngY1), 1);
    const QString b = m.Lines(mlngY1, count);
    const QString prefix = Left(b, Sub32(mlngX1, 1));
    // Taken before the delete, because EndPos measures the lines still in the module.
    const QString suffix = Mid(b, EndPos(mlngY1));
    m.DeleteLines(mlngY1, count);
    m.InsertLines(mlngY1, prefix + v + suffix);
    // The new range is worked out from the lengths, as the new text may have another number of
    // lines: a prefix of 4 and a text of 3 characters give start 5 and end 8. The prefix lies on
    // the first line, so mlngY1 keeps its value for the second call.
    SetStartPos(mlngY1, Add32(Len(prefix), 1));
    SetEndPos(mlngY1, Add32(Add32(Len(prefix), Len(v)), 1));
}

int32_t PositionInfo::GetLineCount(const QString& text)
{
    if (text.isEmpty())
        return 1;
    // A break at the end counts one more line: "a" followed by LF gives 2.
    return Add32(static_cast<int32_t>(text.count(QLatin1Char('\n'))), 1);
}

// ---- Comments ----

// Whether s holds the start of a comment: "rem " at column 1 in any letter case, or an
// apostrophe with an even number of double quotes before it (outside a string literal).
static bool LineHasComment(const QString& s)
{
    if (s.size() >= 4 && s.left(4).toLower() == QLatin1String("rem "))
        return true;
    // A quote doubled inside a literal adds two and leaves the parity as it was. In x = "it's" one
    // quote precedes the apostrophe, so it is text, not a comment.
    int quotes = 0;
    for (QChar c : s) {
        if (c == QLatin1Char('"'))
            ++quotes;
        else if (c == QLatin1Char('\'') && quotes % 2 == 0)
            return true;
    }
    return false;
}

// Walks upward from the range's last line, first over the range's own lines and then over the
// lines that continue into it.
bool PositionInfo::HaveComment()
{
    vbide::CodeModule& m = Module();
    int32_t y = mlngY2;
    // Cut at the range's end, so that a comment starting after the range on the same line does not
    // count.
    QString s = Left(m.Lines(y, 1), Sub32(mlngX2, 1));
    for (;;) {
        if (LineHasComment(s))
            return true;
        y = Sub32(y, 1);
        if (y < 1)
            return false;
        s = m.Lines(y, 1);
        // This test also guards the read of the last character below.
        if (s.isEmpty())
            return false;
        if (y < mlngY1 && s.back() != QLatin1Char('_'))
            return false;
    }
}

// ---- Names ----

std::shared_ptr<vbide::VBComponent> PositionInfo::component()
{
    return Module().Parent();
}

std::shared_ptr<vbide::VBProject> PositionInfo::project()
{
    return vb::Obj(vb::Obj(component()).Collection()).Parent();
}

QString PositionInfo::ProcType()
{
    // ProcOfLine hands the kind back through its second argument; the name it returns is not
    // needed here.
    vbide::vbext_ProcKind kind = vbide::vbext_pk_Proc;
    Module().ProcOfLine(mlngY1, kind);
    switch (kind) {
    case vbide::vbext_pk_Proc: return QStringLiteral("Proc");
    case vbide::vbext_pk_Let: return QStringLiteral("Let");
    case vbide::vbext_pk_Set: return QStringLiteral("Set");
    case vbide::vbext_pk_Get: return QStringLiteral("Get");
    }
    return QString();
}

QString PositionInfo::ProcName()
{
    vbide::vbext_ProcKind kind = vbide::vbext_pk_Proc;
    const QString name = Module().ProcOfLine(mlngY1, kind);
    return name.isEmpty() ? QStringLiteral("(Declarations)") : name;
}

QString PositionInfo::line()
{
    return Module().Lines(mlngY1, 1);
}

// ---- Locating ----

void PositionInfo::Show()
{
    const std::shared_ptr<vbide::CodePane> pane = Module().CodePane();
    vbide::CodePane& p = vb::Obj(pane);
    // The host selects by host columns, so the stored character columns are converted against the
    // lines as they are now.
    p.SetSelection(mlngY1, ScreenX1(), mlngY2, ScreenX2());
    p.Show();
    if (vb::Obj(gobjSetting).mblnMaximizeWhenLocate)
        vb::Obj(p.Window()).SetWindowState(vbide::vbext_ws_Maximize);
    vb::Obj(gobjUtilities).ActivateCodeWindow(p.Window());
    vb::DoEvents();
}

// ---- Context ----

int32_t PositionInfo::RelativeFirst(std::optional<int16_t> rlc, int32_t& n)
{
    n = rlc ? *rlc : vb::Obj(gobjSetting).mintRelativeLineCount;
    const int32_t first = Sub32(mlngY1, n);
    return first < 1 ? 1 : first;
}

QString PositionInfo::RelativeText(std::optional<int16_t> rlc)
{
    // Assigned by the last step alone, so a failure there leaves the empty text.
    QString result;
    int32_t n = 0;
    int32_t first = 0;
    int32_t count = 0;
    vb::IgnoreErrors({
        [&] { n = rlc ? *rlc : vb::Obj(gobjSetting).mintRelativeLineCount; },
        [&] {
            // The same first line as RelativeFirst finds; if the two differed, the relative match
            // positions would no longer fit this text.
            first = Sub32(mlngY1, n);
            if (first < 1)
                first = 1;
        },
        [&] { count = Add32(Mul32(2, n), Add32(Sub32(mlngY2, mlngY1), 1)); },
        [&] { result = Module().Lines(first, count); },
    });
    return result;
}

int32_t PositionInfo::RelativeMatchStartPos(std::optional<int16_t> rlc)
{
    int32_t n = 0;
    return StartPos(RelativeFirst(rlc, n));
}

int32_t PositionInfo::RelativeMatchEndPos(std::optional<int16_t> rlc)
{
    int32_t n = 0;
    return EndPos(RelativeFirst(rlc, n));
}

// ---- Area fills ----

void PositionInfo::GetSelection(const std::shared_ptr<vbide::CodePane>& pane)
{
    vbide::CodePane& p = vb::Obj(pane);
    mobjCodeObject = p.CodeModule();
    int32_t startColumn = 0;
    int32_t endColumn = 0;
    // Fills both line fields before the columns are converted, since each conversion reads its
    // line from the module.
    p.GetSelection(mlngY1, startColumn, mlngY2, endColumn);
    SetScreenX1(startColumn);
    SetScreenX2(endColumn);
}

void PositionInfo::GetProcedure(const std::shared_ptr<vbide::CodePane>& pane)
{
    GetSelection(pane);
    vbide::CodeModule& m = Module();
    // The line where the selection starts decides; where it ends plays no part.
    if (mlngY1 > m.CountOfDeclarationLines()) {
        vbide::vbext_ProcKind kind = vbide::vbext_pk_Proc;
        // The kind is needed along with the name, because the Get, Let and Set procedures of a
        // property share one name.
        const QString name = m.ProcOfLine(mlngY1, kind);
        mlngY1 = m.ProcStartLine(name, kind);
        mlngX1 = 1;
        mlngY2 = Sub32(Add32(mlngY1, m.ProcCountLines(name, kind)), 1);
        mlngX2 = Add32(Len(m.Lines(mlngY2, 1)), 2);
    } else {
        mlngY1 = 1;
        mlngX1 = 1;
        mlngY2 = m.CountOfDeclarationLines();
        mlngX2 = Add32(Len(m.Lines(mlngY2, 1)), 2);
    }
}

// Overwrites the module and the four range fields, which lets a caller reuse one record for module
// after module.
void PositionInfo::GetAllCode(const std::shared_ptr<vbide::CodeModule>& module)
{
    mobjCodeObject = module;
    vbide::CodeModule& m = Module();
    mlngY1 = 1;
    mlngX1 = 1;
    mlngY2 = m.CountOfLines();
    mlngX2 = Add32(Len(m.Lines(mlngY2, 1)), 2);
}

void PositionInfo::GetSelInfo(gsArea Area)
{
    // The pane is checked inside the three cases that need it, so the other areas work with no
    // code window open.
    switch (Area) {
    case gsCurModule:
        CheckActiveCodePane();
        GetAllCode(vb::Obj(vb::Obj(gobjVBE).ActiveCodePane()).CodeModule());
        break;
    case gsCurProcedure:
        CheckActiveCodePane();
        GetProcedure(vb::Obj(gobjVBE).ActiveCodePane());
        break;
    case gsSelection:
        CheckActiveCodePane();
        GetSelection(vb::Obj(gobjVBE).ActiveCodePane());
        break;
    default: break;
    }
}

void PositionInfo::CheckActiveCodePane()
{
    if (!vb::Obj(gobjVBE).ActiveCodePane())
        vb::Obj(gobjErrorManager)
            .Raise(SystemErrors::ErrNoActiveCodePane,
                   vb::Obj(gobjLanguage()).GetString(SystemErrors::TextNoActiveCodePane));
}

void PositionInfo::Setup()
{
}

void PositionInfo::TearDown()
{
    // The line and column fields and the number keep their values; what goes is the hold on the
    // module and the link to the collection.
    mobjCodeObject.reset();
    mobjParent = nullptr;
}
