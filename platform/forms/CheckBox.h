#pragma once
// VB's CheckBox: Value 0 (clear), 1 (ticked) or 2 (grey). Setting Value by code raises Click
// inside the setting call when the value changes; a user's click (mouse or Space) ticks a box
// that is not ticked and clears a ticked one, so only code makes a box grey.
#include "forms/Control.h"

class QCheckBox;

namespace vb::forms {

class CheckBox : public Control {
public:
    CheckBox();

    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    int16_t Value() const;
    void SetValue(int16_t value);
    int16_t Alignment() const { return m_alignment; }
    void SetAlignment(int16_t alignment);  // 0 box left of the caption, 1 right of it

    QCheckBox* Box() const;

private:
    void UserClicked();

    int16_t m_alignment = 0;
};

}  // namespace vb::forms
