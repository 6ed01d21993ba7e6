/*
 * Narrows the label gap of option buttons and check boxes and leaves the other metrics to the
 * proxied style.
 */
#include "ui/search_dialog/DialogStyle.h"

#include <QApplication>
#include <QWidget>

namespace searchdialog {

int DialogStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_RadioButtonLabelSpacing:
    case PM_CheckBoxLabelSpacing: return 3;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void DialogStyle::ApplyTo(QWidget* w)
{
    static DialogStyle* style = [] {
        auto* s = new DialogStyle;
        s->setParent(qApp);  // goes with the application
        return s;
    }();
    // QWidget::setStyle takes no ownership, so one object can serve many widgets.
    w->setStyle(style);
}

}  // namespace searchdialog
