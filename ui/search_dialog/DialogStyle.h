#pragma once
// The look of the search dialog's option buttons and check boxes: the gap between the box and
// its caption is the 3 pixels the system leaves, not the wider gap of the desktop style, so
// that the captions fit the widths the window gives its buttons.
#include <QProxyStyle>

class QWidget;

namespace searchdialog {

class DialogStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

    // Gives `w` the style (one shared object, alive as long as the process).
    static void ApplyTo(QWidget* w);
};

}  // namespace searchdialog
