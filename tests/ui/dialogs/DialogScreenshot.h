#pragma once
// Grabs a window of the dialogs to build/screenshots/<name>.png, for a person to look at.
#include <gtest/gtest.h>

#include "support/Screenshots.h"

#include <QImage>
#include <QString>
#include <QWidget>

namespace dialogtest {

inline QImage SaveScreenshot(QWidget* window, const QString& name)
{
    EXPECT_NE(window, nullptr);
    if (!window)
        return {};
    const QImage image = window->grab().toImage();
    const QString path = ScreenshotPath(name);
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
    return image;
}

}  // namespace dialogtest
