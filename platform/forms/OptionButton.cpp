#include "forms/OptionButton.h"

#include "forms/ControlCollection.h"
#include "forms/FormBase.h"

#include <QRadioButton>
#include <QShortcutEvent>

namespace vb::forms {

static const ControlClassRegistration registration(QStringLiteral("VB.OptionButton"),
                                                   [] { return std::make_shared<OptionButton>(); });

namespace {

// The group is kept by the buttons themselves (per container), so a click never clears.
class VbRadioButton : public QRadioButton {
public:
    std::function<void()> userSelect;

protected:
    void nextCheckState() override
    {
        if (userSelect)
            userSelect();
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    // An access key (Alt+letter) clicks at once, as VB does, rather than after an animation.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
            if (isEnabled() && isVisible()) {
                setFocus(Qt::ShortcutFocusReason);
                click();
            }
            return true;
        }
        return QRadioButton::event(e);
    }

};

}  // namespace

OptionButton::OptionButton() : Control(new VbRadioButton, QStringLiteral("ThunderRT6OptionButton"))
{
    auto* b = static_cast<VbRadioButton*>(Button());
    b->setAutoExclusive(false);
    b->setFocusPolicy(Qt::StrongFocus);
    b->userSelect = [this] { Select(true); };
}

QRadioButton* OptionButton::Button() const
{
    return static_cast<QRadioButton*>(Widget());
}

QString OptionButton::Caption() const
{
    return Button() ? Button()->text() : Control::Caption();
}

void OptionButton::SetCaption(const QString& caption)
{
    Control::SetCaption(caption);
    if (Button())
        Button()->setText(caption);
}

bool OptionButton::Value() const
{
    return Button() && Button()->isChecked();
}

void OptionButton::SetValue(bool value)
{
    if (value)
        Select(true);
    else if (Button())
        Button()->setChecked(false);
}

void OptionButton::Select(bool raise)
{
    if (!Button() || Value())
        return;
    if (FormBase* form = Parent())
        for (const auto& c : form->Controls)
            if (auto* other = dynamic_cast<OptionButton*>(c.get());
                other && other != this && other->Container() == Container() && other->Button())
                other->Button()->setChecked(false);
    Button()->setChecked(true);
    if (raise) {
        std::shared_ptr<Control> keep = weak_from_this().lock();
        Click();
    }
}

void OptionButton::SetAlignment(int16_t alignment)
{
    m_alignment = alignment;
    if (Button())
        Button()->setLayoutDirection(alignment == 1 ? Qt::RightToLeft : Qt::LeftToRight);
}

}  // namespace vb::forms
