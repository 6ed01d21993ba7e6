#pragma once
// VB's CommandButton: Click by mouse, Space, Enter (focused or the default button) or Esc
// (the cancel button); Value is true while the Click handler runs, and setting it to true by
// code clicks the button.
#include "forms/Control.h"

class QPushButton;

namespace vb::forms {

class CommandButton : public Control {
public:
    CommandButton();

    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    // The window's default button answers Enter anywhere on the window; setting it takes the
    // role from the button that had it.
    bool Default() const;
    void SetDefault(bool on);
    // The cancel button answers Esc.
    bool Cancel() const;
    void SetCancel(bool on);
    // True while the button's Click handler runs. Setting true clicks the button.
    bool Value() const { return m_pressed; }
    void SetValue(bool value);
    bool Pressed() const { return m_pressed; }

    // The button pressed by the keyboard (Enter, Esc): shown down while Click runs.
    void PressByKey();

    QPushButton* Button() const;

protected:
    void Attached() override;

private:
    void RaiseClick();

    bool m_pressed = false;
    bool m_default = false;
    bool m_cancel = false;
};

}  // namespace vb::forms
