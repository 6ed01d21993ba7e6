#include "forms/DTabBarWidget.h"

#include <QMouseEvent>
#include <QPointer>

namespace vb::forms {

void DTabBarWidget::mousePressEvent(QMouseEvent* event)
{
    QPointer<DTabBarWidget> self = this;
    QTabBar::mousePressEvent(event);
    if (self && onPress)
        onPress(*event);
    event->accept();
}

void DTabBarWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QPointer<DTabBarWidget> self = this;
    QTabBar::mouseReleaseEvent(event);
    if (self && onRelease)
        onRelease(*event);
    event->accept();
}

void DTabBarWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt's tab bar turns a double click into a press; the control wants to see it as such.
    QPointer<DTabBarWidget> self = this;
    if (onDoubleClick)
        onDoubleClick(*event);
    if (self)
        QTabBar::mousePressEvent(event);
    event->accept();
}

}  // namespace vb::forms
