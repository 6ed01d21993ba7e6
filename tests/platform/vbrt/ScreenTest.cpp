// Screen measures in twips: fifteen to the pixel.
#include "vbrt/Screen.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace {

// Checks that the screen's size is its pixel geometry times fifteen, so 1920 pixels read as 28800,
// after making sure that there is a primary screen to measure.
TEST(Screen, MeasuresThePrimaryScreenInTwips)
{
    EXPECT_EQ(vb::Screen().TwipsPerPixelX(), 15);
    EXPECT_EQ(vb::Screen().TwipsPerPixelY(), 15);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(vb::Screen().Width(), screen->geometry().width() * 15);
    EXPECT_EQ(vb::Screen().Height(), screen->geometry().height() * 15);
    EXPECT_GT(vb::Screen().Width(), 0);
}

}  // namespace
