#pragma once
// What a list box control offers to the list-box messages (LB_ITEMFROMPOINT,
// LB_SETHORIZONTALEXTENT, ...). A list control implements it and hands it to
// win32::SetListBox for its window handle; SendMessageA then answers those messages
// with Windows' semantics from what the control tells here.
#include <QPoint>
#include <QSize>

namespace win32 {

class ListBoxWindow {
public:
    virtual ~ListBoxWindow() = default;
    // Number of items.
    virtual int ListBoxCount() const = 0;
    // Size of the client area, in pixels (the area the items are drawn in).
    virtual QSize ListBoxClientSize() const = 0;
    // Index of the item drawn at `clientPos` (a point inside the client area), -1 when no
    // item is drawn there (below the last item).
    virtual int ListBoxItemAt(QPoint clientPos) const = 0;
    // The width in pixels by which the list can scroll horizontally (0: no scrolling).
    virtual void ListBoxSetHorizontalExtent(int pixels) = 0;
    virtual int ListBoxHorizontalExtent() const = 0;
};

}  // namespace win32
