#pragma once
// Draws the lines of a result page's owner-drawn list: the background of a selected or an
// unselected line, the rendered text in up to four segments (the part before the code line in
// its own colour, the code line up to the match, the match in bold, the rest), the focus
// rectangle, and the list's horizontal scroll extent, which only grows.
//
// The painter finds the code line in a line's rendered text through the line's MatchItem
// element (its "Line", "StartPos" and "EndPos"), which the page's filter gives for the line's
// item data. Text goes to the device context as bytes of the ANSI code page.
#include "core/support/ObjStat.h"
#include "forms/StdFont.h"
#include "vbrt/Event.h"
#include "win32/Gdi.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace vb::forms {
class OwnerDrawComboList;
}

class Page;

class ListPainter {
    ObjStatEntry mobjStat{"ListPainter"};

public:
    ListPainter();
    ~ListPainter();
    ListPainter(const ListPainter&) = delete;
    ListPainter& operator=(const ListPainter&) = delete;

    // The page it paints for.
    std::weak_ptr<Page> mobjParent;

    // Paints the page's result list from now on, with a copy of the list's font.
    void Setup(const std::shared_ptr<Page>& page);
    // Forgets the widest line: the list cannot scroll sideways until a line is drawn again.
    void ResetScroll();
    // Lets go of the page, its list and the font copy; every step ignores its errors.
    void TearDown();

private:
    void mobjList_DrawItem(int32_t ItemIndex, win32::HDC hDC, bool bSelected, int32_t LeftPixels, int32_t TopPixels,
                           int32_t RightPixels, int32_t BottomPixels);
    void DrawItemText(const win32::DRAWITEMSTRUCT& dis, bool bSelected);
    int32_t DrawSegment(const win32::DRAWITEMSTRUCT& dis, const QString& segment, int32_t x, win32::HFONT font);
    win32::HFONT CreateTemplateFont(win32::HDC hDC) const;
    void SetHorizontalExtent(int32_t extent);

    std::shared_ptr<vb::forms::OwnerDrawComboList> mobjList;
    vb::Connection mconDrawItem;

    win32::HBRUSH mlngHighlightBrush = 0;
    win32::HBRUSH mlngWindowBrush = 0;
    vb::forms::StdFont mobjFontTemplate;
    int32_t mlngWidestExtent = 0;
    win32::HFONT mlngBoldFont = 0;
    win32::HFONT mlngNormalFont = 0;

    win32::COLORREF mlngHighlight = 0;
    win32::COLORREF mlngHighlightText = 0;
    win32::COLORREF mlngWindow = 0;
    win32::COLORREF mlngWindowText = 0;
};
