#pragma once
// VB's Frame: a captioned container; the controls in it are placed relative to its top-left
// corner and go with it (moved, hidden, disabled).
#include "forms/Control.h"

class QGroupBox;

namespace vb::forms {

class Frame : public Control {
public:
    Frame();

    bool IsContainer() const override { return true; }
    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    int16_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int16_t style);  // 0 none, 1 fixed single

    QGroupBox* GroupBox() const;

private:
    int16_t m_borderStyle = 1;
};

}  // namespace vb::forms
