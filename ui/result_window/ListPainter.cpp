#include "ui/result_window/ListPainter.h"

#include "core/search/VbFunctions.h"
#include "ui/filter/FilterManager.h"
#include "ui/result_window/Page.h"

#include "forms/OwnerDrawComboList.h"
#include "msxml/IXMLDOMElement.h"
#include "vbrt/Conversions.h"
#include "vbrt/Error.h"
#include "win32/Acp.h"
#include "win32/WindowFunctions.h"

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr int32_t LeftMargin = 5;
constexpr int32_t ExtentMargin = 5;
// The part of a line before its code line, on an unselected line (red 0, green 64, blue 64).
constexpr win32::COLORREF PrefixColor = 0x404000;

// InStrRev: the 1-based position of the last occurrence of `find` in `text`, 0 when absent.
int32_t InStrRev(const QString& text, const QString& find)
{
    return static_cast<int32_t>(text.lastIndexOf(find, -1, Qt::CaseSensitive)) + 1;
}

// An attribute read into a variable: a missing one is VB's Null.
QString Attribute(const msxml::IXMLDOMElement& element, const QString& name)
{
    QString value = element.getAttribute(name);
    if (value.isNull())
        vb::RaiseRuntime(vb::rt::InvalidUseOfNull);
    return value;
}

}  // namespace

ListPainter::ListPainter()
{
    mlngHighlight = win32::GetSysColor(win32::COLOR_HIGHLIGHT);
    mlngHighlightText = win32::GetSysColor(win32::COLOR_HIGHLIGHTTEXT);
    mlngWindow = win32::GetSysColor(win32::COLOR_WINDOW);
    mlngWindowText = win32::GetSysColor(win32::COLOR_WINDOWTEXT);
    mlngHighlightBrush = win32::CreateSolidBrush(mlngHighlight);
    mlngWindowBrush = win32::CreateSolidBrush(mlngWindow);
}

ListPainter::~ListPainter()
{
    vb::IgnoreErrors({
        [this] { mconDrawItem.Disconnect(); },
        [this] {
            if (mlngBoldFont)
                win32::DeleteObject(mlngBoldFont);
        },
        [this] {
            if (mlngNormalFont)
                win32::DeleteObject(mlngNormalFont);
        },
        [this] { win32::DeleteObject(mlngHighlightBrush); },
        [this] { win32::DeleteObject(mlngWindowBrush); },
    });
}

void ListPainter::Setup(const std::shared_ptr<Page>& page)
{
    mobjParent = page;
    mobjList = vb::Obj(page).mlstResultList;
    vb::forms::OwnerDrawComboList& list = vb::Obj(mobjList);
    mconDrawItem =
        list.DrawItem.Connect([this](int32_t ItemIndex, win32::HDC hDC, bool bSelected, bool, int32_t LeftPixels,
                                     int32_t TopPixels, int32_t RightPixels, int32_t BottomPixels, bool) {
            mobjList_DrawItem(ItemIndex, hDC, bSelected, LeftPixels, TopPixels, RightPixels, BottomPixels);
        });
    mobjFontTemplate = vb::forms::StdFont::FromFont(list.Font());
}

void ListPainter::ResetScroll()
{
    mlngWidestExtent = 0;
    int16_t zero = 0;
    win32::SendMessageA(vb::Obj(mobjList).hWnd(), win32::LB_SETHORIZONTALEXTENT, 0,
                        reinterpret_cast<win32::LPARAM>(&zero));
}

void ListPainter::TearDown()
{
    vb::IgnoreErrors({
        [this] { mobjParent.reset(); },
        [this] {
            mconDrawItem.Disconnect();
            mobjList.reset();
        },
        [this] { mobjFontTemplate = vb::forms::StdFont(); },
    });
}

void ListPainter::mobjList_DrawItem(int32_t ItemIndex, win32::HDC hDC, bool bSelected, int32_t LeftPixels,
                                    int32_t TopPixels, int32_t RightPixels, int32_t BottomPixels)
{
    if (ItemIndex == -1)
        return;
    win32::DRAWITEMSTRUCT dis;
    vb::Try([&] {
        dis.itemID = static_cast<win32::UINT>(ItemIndex);
        dis.hDC = hDC;
        dis.rcItem = win32::RECT{LeftPixels, TopPixels, RightPixels, BottomPixels};
        dis.itemData = static_cast<uintptr_t>(static_cast<uint32_t>(vb::Obj(mobjList).ItemData(ItemIndex)));
    });
    if (bSelected) {
        vb::Try([&] { win32::FillRect(dis.hDC, &dis.rcItem, mlngHighlightBrush); });
        vb::Try([&] { win32::SetBkColor(dis.hDC, mlngHighlight); });
        vb::Try([&] { DrawItemText(dis, true); });
        vb::Try([&] {
            if (win32::GetFocus() == vb::Obj(mobjList).hWnd())
                win32::DrawFocusRect(dis.hDC, &dis.rcItem);
        });
    } else {
        vb::Try([&] { win32::SetBkColor(dis.hDC, mlngWindow); });
        vb::Try([&] { win32::FillRect(dis.hDC, &dis.rcItem, mlngWindowBrush); });
        vb::Try([&] { DrawItemText(dis, false); });
    }
}

void ListPainter::DrawItemText(const win32::DRAWITEMSTRUCT& dis, bool bSelected)
{
    // Whatever fails ends this line's text where it failed; nothing is reported.
    vb::Try([&] {
        if (!mlngBoldFont) {
            mobjFontTemplate.Bold = true;
            mlngBoldFont = CreateTemplateFont(dis.hDC);
        }
        if (!mlngNormalFont) {
            mobjFontTemplate.Bold = false;
            mlngNormalFont = CreateTemplateFont(dis.hDC);
        }

        const std::shared_ptr<Page> page = mobjParent.lock();
        const std::shared_ptr<msxml::IXMLDOMElement> element =
            vb::Obj(vb::Obj(page).mobjFilter).Item(static_cast<int32_t>(dis.itemData));
        const QString text = vb::Obj(mobjList).List(static_cast<int32_t>(dis.itemID));
        const QString line = Attribute(vb::Obj(element), u"Line"_s);

        // The code line is the last occurrence of its text: whatever the style sheet puts
        // before it may hold the same text.
        const int16_t h = vb::CInt(InStrRev(text, line) - 1);
        int32_t x = vbfn::Add32(dis.rcItem.left, LeftMargin);
        if (h == -1) {
            win32::SetTextColor(dis.hDC, bSelected ? mlngHighlightText : mlngWindowText);
            DrawSegment(dis, text, x, mlngNormalFont);
            return;
        }
        const int16_t s = vb::CInt(vb::CDbl(Attribute(*element, u"StartPos"_s)) + h);
        const int16_t e = vb::CInt(vb::CDbl(Attribute(*element, u"EndPos"_s)) + h);

        win32::SetTextColor(dis.hDC, bSelected ? mlngHighlightText : PrefixColor);
        x = DrawSegment(dis, vbfn::Left(text, h), x, mlngNormalFont);
        win32::SetTextColor(dis.hDC, bSelected ? mlngHighlightText : mlngWindowText);
        x = DrawSegment(dis, vbfn::Mid(text, h + 1, vb::CInt(s - 1 - h)), x, mlngNormalFont);
        x = DrawSegment(dis, vbfn::Mid(text, s, vb::CInt(e - s)), x, mlngBoldFont);
        x = DrawSegment(dis, vbfn::Mid(text, e), x, mlngNormalFont);

        // The extent is the line's width from the list's own left edge: a list scrolled to
        // the right hands its lines a rectangle that starts left of the client area, and a line
        // first drawn so must still widen the list by all of its width, or its end could never
        // be scrolled into view.
        const int32_t extent = vbfn::Add32(vbfn::Sub32(x, dis.rcItem.left), ExtentMargin);
        if (extent > mlngWidestExtent)
            SetHorizontalExtent(extent);
    });
}

int32_t ListPainter::DrawSegment(const win32::DRAWITEMSTRUCT& dis, const QString& segment, int32_t x, win32::HFONT font)
{
    if (segment.isEmpty())
        return x;
    const win32::HGDIOBJ previous = win32::SelectObject(dis.hDC, font);
    const QByteArray bytes = win32::ToAnsi(segment);
    win32::TextOutA(dis.hDC, x, dis.rcItem.top, bytes.constData(), static_cast<int>(bytes.size()));
    win32::SIZE size;
    win32::GetTextExtentPoint32A(dis.hDC, bytes.constData(), static_cast<int>(bytes.size()), &size);
    win32::SelectObject(dis.hDC, previous);
    return vbfn::Add32(x, size.cx);
}

win32::HFONT ListPainter::CreateTemplateFont(win32::HDC hDC) const
{
    win32::LOGFONTA lf;
    const int16_t points = vb::CInt(mobjFontTemplate.Size);
    lf.lfHeight = -win32::MulDiv(points, win32::GetDeviceCaps(hDC, win32::LOGPIXELSY), 72);
    lf.lfWeight = mobjFontTemplate.Bold ? win32::FW_BOLD : win32::FW_NORMAL;
    lf.lfItalic = mobjFontTemplate.Italic ? 1 : 0;
    lf.lfUnderline = mobjFontTemplate.Underline ? 1 : 0;
    lf.lfStrikeOut = mobjFontTemplate.Strikethrough ? 1 : 0;
    lf.lfCharSet = static_cast<win32::BYTE>(mobjFontTemplate.Charset);
    const QByteArray face = win32::ToAnsi(mobjFontTemplate.Name);
    std::memcpy(lf.lfFaceName, face.constData(), std::min<std::size_t>(face.size(), win32::LF_FACESIZE));
    return win32::CreateFontIndirectA(&lf);
}

void ListPainter::SetHorizontalExtent(int32_t extent)
{
    mlngWidestExtent = extent;
    const win32::HWND hwnd = vb::Obj(mobjList).hWnd();
    int16_t zero = 0;
    win32::SendMessageA(hwnd, win32::LB_SETHORIZONTALEXTENT, static_cast<win32::WPARAM>(mlngWidestExtent),
                        reinterpret_cast<win32::LPARAM>(&zero));
    win32::PostMessageA(hwnd, win32::WM_PAINT, 0, 0);
}
