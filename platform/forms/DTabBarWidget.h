#pragma once
// The tab row of the tab control: a QTabBar that reports every press, release and double
// click to its control after handling it itself, and keeps them from reaching the widgets
// beneath.
#include <QTabBar>

#include <functional>

namespace vb::forms {

class DTabBarWidget : public QTabBar {
public:
    explicit DTabBarWidget(QWidget* parent) : QTabBar(parent) {}

    std::function<void(QMouseEvent&)> onPress;
    std::function<void(QMouseEvent&)> onRelease;
    std::function<void(QMouseEvent&)> onDoubleClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace vb::forms
