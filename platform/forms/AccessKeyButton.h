#pragma once
// A Qt button whose access key (Alt+letter) clicks it at once, as VB's buttons do, rather than
// after Qt's press animation. CommandButton, CheckBox and OptionButton build on it.
#include <QEvent>
#include <QShortcutEvent>

namespace vb::forms {

template <class Button>
class AccessKeyButton : public Button {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
            if (this->isEnabled() && this->isVisible()) {
                this->setFocus(Qt::ShortcutFocusReason);
                this->click();
            }
            return true;
        }
        return Button::event(e);
    }
};

}  // namespace vb::forms
