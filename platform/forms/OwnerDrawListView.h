#pragma once
// The Qt widget of the owner-drawn list: a scroll area whose viewport is the list box's
// client area. It paints nothing itself; it hands painting, mouse, key and scroll input to
// the list control that owns it (OwnerDrawComboList).
#include <QAbstractScrollArea>

namespace vb::forms {

class OwnerDrawComboList;

class OwnerDrawListView : public QAbstractScrollArea {
public:
    explicit OwnerDrawListView(OwnerDrawComboList* owner);
    // The control is going; from now on the view only paints its background.
    void Detach() { m_owner = nullptr; }
    // Brings the scroll bars up to date once the current event (a paint) is done.
    void UpdateScrollBarsLater();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    OwnerDrawComboList* m_owner;
};

}  // namespace vb::forms
