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
    // Qt runs a deferred delete asked for at the caller's own level only on explicit
    // request; deletes asked for by an outer handler before a nested loop started are at
    // another level and stay, whatever is requested here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace vb
