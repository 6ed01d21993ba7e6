#pragma once
// VB's OptionButton: Value true selects the button and clears every other option button of
// the same container (frame, picture box or the window itself). Selecting one, by the user or
// by code, raises its Click; a button that is already selected raises nothing when set again.
// The buttons of a container are one stop of the tab order (the selected one), and the arrow
// keys select the previous or next button of the group.
#include "forms/Control.h"

#include <vector>

class QRadioButton;

namespace vb::forms {

class OptionButton : public Control {
public:
    OptionButton();

    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    bool Value() const;
    void SetValue(bool value);
    int16_t Alignment() const { return m_alignment; }
    void SetAlignment(int16_t alignment);

    QRadioButton* Button() const;

protected:
    void Attached() override;

private:
    void Select(bool raise);
    // The option buttons of the same container, in tab order.
    std::vector<OptionButton*> Group() const;
    void Step(int step);
    void UpdateTabStops();

    int16_t m_alignment = 0;
};

}  // namespace vb::forms
