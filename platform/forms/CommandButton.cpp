/*
 * Brings the mouse, the keyboard and code together in RaiseClick, where m_pressed serves both as
 * Value and as the guard against nested clicks. The default and cancel roles belong to the parent;
 * m_default and m_cancel hold the request until Attached can pass it on.
 */
#include "forms/CommandButton.h"

#include "forms/AccessKeyButton.h"
#include "forms/ControlCollection.h"
#include "forms/FormBase.h"

#include <QPushButton>

namespace vb::forms {

static const ControlClassRegistration registration(QStringLiteral("VB.CommandButton"),
                                                   [] { return std::make_shared<CommandButton>(); });

CommandButton::CommandButton() : Control(new AccessKeyButton<QPushButton>, QStringLiteral("ThunderRT6CommandButton"))
{
    QPushButton* b = Button();
    // An auto-default button in a dialog becomes the default when it gets focus; here only
    // SetDefault gives that role.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(b, &QPushButton::clicked, b, [this] { RaiseClick(); });
}

QPushButton* CommandButton::Button() const
{
    return static_cast<QPushButton*>(Widget());
}

QString CommandButton::Caption() const
{
    return Button() ? Button()->text() : Control::Caption();
}

void CommandButton::SetCaption(const QString& caption)
{
    Control::SetCaption(caption);
    if (Button())
        Button()->setText(caption);
}

bool CommandButton::Default() const
{
    // With a parent its record decides, so a button that lost the role reads False although its
    // m_default is still true.
    return Parent() ? Parent()->DefaultButton() == this : m_default;
}

void CommandButton::SetDefault(bool on)
{
    m_default = on;
    if (Parent())
        Parent()->SetDefaultButton(this, on);
    if (Button())
        Button()->setDefault(on);
}

bool CommandButton::Cancel() const
{
    return Parent() ? Parent()->CancelButton() == this : m_cancel;
}

void CommandButton::SetCancel(bool on)
{
    m_cancel = on;
    if (Parent())
        Parent()->SetCancelButton(this, on);
}

void CommandButton::Attached()
{
    if (m_default)
        Parent()->SetDefaultButton(this, true);
    if (m_cancel)
        Parent()->SetCancelButton(this, true);
}

void CommandButton::SetValue(bool value)
{
    if (value)
        PressByKey();
}

void CommandButton::PressByKey()
{
    if (m_pressed)
        return;
    RaiseClick();
}

void CommandButton::RaiseClick()
{
    if (m_pressed)
        return;  // a click of the button while its own Click runs (a nested message loop)
    Alive self = KeepAlive();
    QPushButton* b = Button();
    m_pressed = true;
    if (b)
        b->setDown(true);
    // The destructor also runs when an error leaves Click(). It holds its own copy of the
    // keep-alive because it writes to the button after the handler, and asks for Button() again
    // because the widget may be gone by then.
    struct Release {
        CommandButton* button;
        Alive keep;
        ~Release()
        {
            button->m_pressed = false;
            if (QPushButton* w = button->Button())
                w->setDown(false);
        }
    } release{this, self};
    Click();
}

}  // namespace vb::forms
