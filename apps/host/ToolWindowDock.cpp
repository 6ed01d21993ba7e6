/*
 * Ties one dock to one window object in both directions. ShowModel brings caption and visibility
 * from the object to the dock, and closeEvent carries the user's closing back; m_fromModel is set
 * while the model drives the change, so that it is not reported back. The document widget is only
 * borrowed until Release takes it out.
 */
#include "apps/host/ToolWindowDock.h"

#include "host/HostWindow.h"
#include "win32/WindowTable.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>

namespace ide {

ToolWindowDock::ToolWindowDock(std::shared_ptr<host::HostWindow> window, QWidget* parent)
    : QDockWidget(parent), m_window(std::move(window))
{
    // QMainWindow's saveState and restoreState recognise a dock by its object name.
    setObjectName(QStringLiteral("ToolWindow ") + m_window->GuidPosition());
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_document = m_window->Document().widget;
    if (m_document) {
        setWidget(m_document);
        m_document->show();
    } else {
        auto* empty = new QLabel(tr("(this document has no view)"), this);
        empty->setAlignment(Qt::AlignCenter);
        setWidget(empty);
    }
    win32::RegisterWindow(this, QString::fromLatin1(WindowClass));
    hide();
    ShowModel();
}

ToolWindowDock::~ToolWindowDock()
{
    // The base destructor deletes child widgets, so the document has to be out of the dock before
    // it runs.
    Release();
}

QSize ToolWindowDock::sizeHint() const
{
    return QDockWidget::sizeHint().expandedTo(QSize(StartWidth, StartHeight));
}

void ToolWindowDock::GiveStartSize()
{
    // Once, the first time it is shown docked; later the user's size stays.
    auto* frame = qobject_cast<QMainWindow*>(parentWidget());
    // A floating dock returns with m_sized still false, which keeps the start size for when it is
    // docked.
    if (m_sized || !frame || isFloating())
        return;
    m_sized = true;
    const Qt::DockWidgetArea area = frame->dockWidgetArea(this);
    if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) {
        if (height() < StartHeight)
            frame->resizeDocks({this}, {StartHeight}, Qt::Vertical);
    } else if (area != Qt::NoDockWidgetArea && width() < StartWidth) {
        frame->resizeDocks({this}, {StartWidth}, Qt::Horizontal);
    }
}

void ToolWindowDock::ShowModel()
{
    setWindowTitle(m_window->Caption());
    const bool visible = m_window->Visible();
    // isHidden, unlike isVisible, does not depend on the frame being on screen yet.
    if (visible == !isHidden())
        return;
    m_fromModel = true;
    if (visible) {
        show();
        raise();
        GiveStartSize();
    } else {
        hide();
    }
    m_fromModel = false;
}

// May run twice: the pointer is cleared at the end, and QPointer is already null if the document
// was deleted first.
void ToolWindowDock::Release()
{
    // The document belongs to the add-in's object, which deletes it when it goes.
    if (m_document && m_document->parentWidget()) {
        m_document->hide();
        m_document->setParent(nullptr);
    }
    m_document = nullptr;
}

void ToolWindowDock::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    // The base class runs first because it settles whether the close is accepted.
    if (event->isAccepted() && !m_fromModel && m_window->Visible()) {
        // The user closed it.
        m_window->SetVisible(false);
    }
}

}  // namespace ide
