#include "vbrt/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace vb {

int ScreenObject::Width() const
{
    const QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->geometry().width() * TwipsPerPixelX() : 0;
}

int ScreenObject::Height() const
{
    const QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->geometry().height() * TwipsPerPixelY() : 0;
}

const ScreenObject& Screen()
{
    static const ScreenObject screen;
    return screen;
}

}  // namespace vb
