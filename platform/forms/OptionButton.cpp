/*
 * Wraps a radio button whose exclusive choice is made here, among the option buttons with the same
 * container, and not by Qt. A mouse click, an arrow key and SetValue(true) all end in Select,
 * which clears the others, checks this one, moves the group's tab stop and then raises Click.
 * Clearing goes straight to the widgets, so the buttons that lose the selection raise no Click.
 */
#include "forms/OptionButton.h"

#include "forms/AccessKeyButton.h"
#include "forms/ControlCollection.h"
#include "forms/FormBase.h"

#include <QRadioButton>
#include <QKeyEvent>

#include <algorithm>

namespace vb::forms {

static const ControlClassRegistration registration(QStringLiteral("VB.OptionButton"),
                                                   [] { return std::make_shared<OptionButton>(); });

namespace {

// The group is kept by the buttons themselves (per container), so a click never clears.
class VbRadioButton : public AccessKeyButton<QRadioButton> {
public:
    std::function<void()> userSelect;
    std::function<void(int)> arrow;  // -1 the previous button of the group, +1 the next

protected:
    // The base is not called, so a click checks nothing by itself; Select sets the state, and
    // clicking the selected button leaves it selected.
    void nextCheckState() override
    {
        if (userSelect)
            userSelect();
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    // The arrow keys move through the group and select as they go.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (arrow && e->modifiers() == Qt::NoModifier) {
            switch (e->key()) {
            case Qt::Key_Up:
            case Qt::Key_Left: arrow(-1); return;
            case Qt::Key_Down:
            case Qt::Key_Right: arrow(1); return;
            default: break;
            }
        }
        QRadioButton::keyPressEvent(e);
    }
};

}  // namespace

OptionButton::OptionButton() : Control(new VbRadioButton, QStringLiteral("ThunderRT6OptionButton"))
{
    auto* b = static_cast<VbRadioButton*>(Button());
    // With Qt's own exclusion on, buttons would be grouped by parent widget, and setChecked(false)
    // could not clear the checked one of a group.
    b->setAutoExclusive(false);
    b->setFocusPolicy(Qt::StrongFocus);
    b->userSelect = [this] { Select(true); };
    b->arrow = [this](int step) { Step(step); };
}

std::vector<OptionButton*> OptionButton::Group() const
{
    std::vector<OptionButton*> group;
    if (FormBase* form = Parent())
        for (Control* c : form->TabOrder())
            if (auto* o = dynamic_cast<OptionButton*>(c); o && o->Container() == Container() && o->Button())
                group.push_back(o);
    return group;
}

void OptionButton::Step(int step)
{
    std::vector<OptionButton*> group = Group();
    auto self = std::find(group.begin(), group.end(), this);
    if (self == group.end())
        return;
    std::ptrdiff_t n = static_cast<std::ptrdiff_t>(group.size());
    std::ptrdiff_t at = self - group.begin();
    for (std::ptrdiff_t k = 1; k < n; ++k) {
        // Wraps at both ends: from place 0 of 3 with step -1, (-1 % 3 + 3) % 3 gives 2. As k stays
        // below n, the search does not come back to this button.
        OptionButton* next = group[static_cast<std::size_t>(((at + step * k) % n + n) % n)];
        QRadioButton* b = next->Button();
        if (b->isVisible() && b->isEnabled()) {
            // Moving the focus can run handlers that remove the button, so it is held until Select
            // is done.
            std::shared_ptr<Control> keep = next->weak_from_this().lock();
            b->setFocus(Qt::TabFocusReason);
            next->Select(true);
            return;
        }
    }
}

void OptionButton::UpdateTabStops()
{
    // As in Windows, the group is one stop of the tab order: its selected button (every
    // button while none is selected).
    std::vector<OptionButton*> group = Group();
    bool any = std::any_of(group.begin(), group.end(), [](OptionButton* o) { return o->Value(); });
    // ClickFocus takes a button out of the Tab order but still lets the mouse focus it.
    for (OptionButton* o : group)
        o->Button()->setFocusPolicy(!o->TabStop()          ? Qt::ClickFocus
                                    : (!any || o->Value()) ? Qt::StrongFocus
                                                           : Qt::ClickFocus);
}

void OptionButton::Attached()
{
    UpdateTabStops();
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
    if (value) {
        Select(true);
    } else if (Button()) {
        // Clearing raises no Click. If it leaves the group without a selection, the group's
        // buttons with TabStop set all become stops again.
        Button()->setChecked(false);
        UpdateTabStops();
    }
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
    UpdateTabStops();
    if (raise) {
        // The handler may remove this control, so it is kept until Click returns.
        Alive keep = KeepAlive();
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
