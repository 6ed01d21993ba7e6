#pragma once
// The owner-drawn list: a single-selection list box whose lines the program draws. Every
// line has a text and a 32-bit item data. The list draws nothing of a line itself: for every
// line it shows it raises DrawItem with a device context (win32 GDI) over its painter, and
// the handler paints background, text and focus rectangle.
//
// Its window is a list box: hWnd answers LB_ITEMFROMPOINT and LB_SETHORIZONTALEXTENT (and
// LB_GETHORIZONTALEXTENT, LB_GETCOUNT) through SendMessageA. The horizontal scroll bar
// appears when the horizontal extent is wider than the client area.
//
// Mouse positions in MouseDown, MouseMove and MouseUp are pixels of the list's client area,
// as LB_ITEMFROMPOINT takes them. A left press selects the line under the mouse (MouseDown,
// then Click); dragging with the left button down moves the selection; the arrow, page,
// Home and End keys move it after KeyDown (a handler that sets KeyCode to 0 stops them).
// Setting ListIndex by code raises Click when it changes.
#include "forms/Control.h"
#include "forms/OwnerDrawListView.h"
#include "win32/ListBoxWindow.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace vb::forms {

class OwnerDrawComboList : public Control, public win32::ListBoxWindow {
public:
    OwnerDrawComboList();
    ~OwnerDrawComboList() override;

    // --- lines ---
    // Adds a line at the end, or before line `index` (0 ... ListCount).
    void AddItem(const QString& text, int32_t itemData = 0, std::optional<int32_t> index = {});
    void RemoveItem(int32_t index);
    // Removes every line; nothing is selected and the first line is at the top. The
    // horizontal extent stays.
    void Clear();
    int32_t ListCount() const { return static_cast<int32_t>(m_items.size()); }
    // The text of a line ("" past the end; a negative index raises 381).
    QString List(int32_t index) const;
    void SetList(int32_t index, const QString& text);
    int32_t ItemData(int32_t index) const;  // 381 outside the lines
    void SetItemData(int32_t index, int32_t data);

    // --- selection and scrolling ---
    int32_t ListIndex() const { return m_listIndex; }  // -1: nothing selected
    void SetListIndex(int32_t index);                  // -1 ... ListCount - 1, else 380
    int32_t TopIndex() const { return m_topIndex; }
    void SetTopIndex(int32_t index);
    // The height of a line in pixels (from the font).
    int ItemHeight() const { return m_itemHeight; }
    // 0 no border, 1 a fixed single border.
    int16_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int16_t style);

    void SetFont(const QFont& font) override;

    // The rectangle of line `index` in client pixels (it may lie outside the client area).
    QRect ItemRect(int32_t index) const;

    // --- events ---
    // (ItemIndex, hDC, bSelected, bEnabled, LeftPixels, TopPixels, RightPixels, BottomPixels,
    // bHasFocus): one line to draw. ItemIndex is -1 for the focus of an empty list. The
    // device context is valid only during the call; it starts with the list's font selected.
    Event<int32_t, win32::HDC, bool, bool, int32_t, int32_t, int32_t, int32_t, bool> DrawItem;
    Event<> Scroll;

    // --- the list-box window ---
    int ListBoxCount() const override;
    QSize ListBoxClientSize() const override;
    int ListBoxItemAt(QPoint clientPos) const override;
    void ListBoxSetHorizontalExtent(int pixels) override;
    int ListBoxHorizontalExtent() const override;

    // The Qt view, for tests.
    OwnerDrawListView* View() const { return m_view.data(); }

protected:
    bool FilterEvent(QObject* watched, QEvent* event) override;

private:
    friend class OwnerDrawListView;
    struct Item {
        QString text;
        int32_t data = 0;
    };

    // From the view.
    void Paint(QPainter& painter, const QRect& area);
    void ViewMousePress(QMouseEvent& event);
    void ViewMouseRelease(QMouseEvent& event);
    void ViewMouseMove(QMouseEvent& event);
    void ViewDoubleClick(QMouseEvent& event);
    bool ViewKey(QKeyEvent& event);  // true when it moved the selection
    void ViewScrolled();
    void UpdateScrollBars();

    void SelectByUser(int32_t index);
    void EnsureVisible(int32_t index);
    int FullyVisibleLines() const;
    void UpdateItemHeight();
    void CheckIndex(int32_t index) const;

    OwnerDrawListView& V() const;

    QPointer<OwnerDrawListView> m_view;
    std::vector<Item> m_items;
    int32_t m_listIndex = -1;
    int32_t m_topIndex = 0;
    int m_horizontalExtent = 0;
    int m_itemHeight = 16;
    int16_t m_borderStyle = 1;
    bool m_dragging = false;
    int m_updatingScrollBars = 0;
    int m_painting = 0;
};

}  // namespace vb::forms
