#include "vbrt/DoEvents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace vb {

void DoEvents()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace vb
