#include "forms/UserDocument.h"

#include <QEvent>
#include <QWidget>

namespace vb::forms {

UserDocument::UserDocument(const QString& name) : FormBase(QStringLiteral("ThunderRT6UserDocument")), m_name(name)
{
}

UserDocument::~UserDocument() = default;

void UserDocument::EnsureWindow()
{
    if (HasWindow())
        return;
    auto* w = new QWidget(nullptr);
    w->setWindowTitle(m_name);
    InstallWindow(w);
    if (m_creating)
        return;
    // With the window already installed, a handler that needs it again returns early.
    m_creating = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_creating};
    Initialize();
    CreateControls();
    InitProperties();
}

bool UserDocument::WindowEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show: Show(); return false;
    case QEvent::Hide: Hide(); return false;
    default: return false;
    }
}

}  // namespace vb::forms
