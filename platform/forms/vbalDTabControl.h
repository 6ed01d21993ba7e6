#pragma once
// The result window's tab control: a row of tabs (DTab) kept by key in Tabs(), each with a
// caption, an icon from an image list, a tool tip, a close button when it may be closed, and
// a panel shown in the client area below the row while the tab is selected. There is always
// a selected tab while there are tabs.
//
// Events:
//   TabSelected(tab)                       the selected tab changed (by the user or by code)
//   TabClick(tab, button, shift, x, y)     a click (press and release) of any button on a tab
//   TabBarClick(button, shift, x, y)       a click on the control outside the tabs
//   TabDoubleClick(tab)                    a double click with the left button on a tab
//   TabClose(tab, cancel)                  the close button of a tab was clicked; unless a
//                                          handler sets cancel, the control then removes the tab
// x and y are twips from the control's top-left corner; button and shift are VB's codes.
// A left or right press selects the tab under it before the click is reported (so that a
// menu a right click opens acts on that tab). While the control is
// disabled (Enabled false) the user can neither select, click nor close tabs; the panels stay
// usable.
#include "forms/Control.h"
#include "forms/DTabBarWidget.h"
#include "forms/DTabs.h"

#include <QFrame>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <memory>

class QMouseEvent;

namespace vb::forms {

class DTab;
class ImageList;

class vbalDTabControl : public Control {
public:
    vbalDTabControl();
    ~vbalDTabControl() override;

    DTabs& Tabs() { return m_tabs; }
    const DTabs& Tabs() const { return m_tabs; }
    // The selected tab; nullptr only while there is no tab.
    std::shared_ptr<DTab> SelectedTab() const;

    std::shared_ptr<vb::forms::ImageList> ImageList() const { return m_imageList.lock(); }
    void SetImageList(const std::shared_ptr<vb::forms::ImageList>& list);

    void SetFont(const QFont& font) override;

    // The client area below the tab row, in pixels of the control.
    QRect ClientRect() const;
    // The Qt tab row, for tests.
    DTabBarWidget* Bar() const { return m_bar.data(); }
    // The close button of a tab (nullptr when it may not be closed), for tests.
    QWidget* CloseButton(const DTab& tab) const;

    Event<std::shared_ptr<DTab>> TabSelected;
    Event<std::shared_ptr<DTab>, int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/> TabClick;
    Event<int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/> TabBarClick;
    Event<std::shared_ptr<DTab>> TabDoubleClick;
    Event<std::shared_ptr<DTab>, bool& /*Cancel*/> TabClose;

protected:
    void Resized() override;
    bool FilterEvent(QObject* watched, QEvent* event) override;

private:
    friend class DTab;
    friend class DTabs;

    // From the tabs collection and the tabs.
    void Inserted(int position);
    void Removed(int position, const std::shared_ptr<DTab>& tab);
    void Select(const DTab& tab);
    void Refresh(const DTab& tab);
    void RefreshToolTip(const DTab& tab);
    void LayoutPanels();

    void CurrentChanged(int index);
    void CloseClicked(QWidget* button);
    void UpdateCloseButton(int position);
    void RefreshIcons();
    void Layout();
    std::shared_ptr<DTab> TabAt(const QPoint& barPos) const;
    QPointF TwipsOf(const QWidget* from, const QPointF& pos) const;

    void BarPress(QMouseEvent& event);
    void BarRelease(QMouseEvent& event);
    void BarDoubleClick(QMouseEvent& event);

    DTabs m_tabs;
    QPointer<DTabBarWidget> m_bar;
    QPointer<QFrame> m_client;
    const QObject* m_clientObject;  // for telling events apart, also while it is destroyed
    std::unique_ptr<QObject> m_context;
    std::weak_ptr<vb::forms::ImageList> m_imageList;
    int m_imageListener = 0;
    std::weak_ptr<DTab> m_selected;
    std::weak_ptr<DTab> m_pressedTab;
    std::weak_ptr<DTab> m_clickedTab;  // of the last left click, for the double click after it
    Qt::MouseButton m_pressedButton = Qt::NoButton;
    Qt::MouseButton m_outsidePressButton = Qt::NoButton;
    int m_changingTabs = 0;
};

}  // namespace vb::forms
