#pragma once
// The progress bar: a bar filled in proportion to Value between Min and Max.
// Min < Max is required (380 otherwise); a Value outside Min..Max raises 380.
#include "forms/Control.h"

#include <QPointer>
#include <QProgressBar>

namespace vb::forms {

class ProgressBar : public Control {
public:
    ProgressBar();
    ~ProgressBar() override;

    float Min() const { return m_min; }
    void SetMin(float min);
    float Max() const { return m_max; }
    void SetMax(float max);
    float Value() const { return m_value; }
    void SetValue(float value);
    // ccOrientationHorizontal 0, ccOrientationVertical 1.
    int16_t Orientation() const { return m_orientation; }
    void SetOrientation(int16_t orientation);

    // The share of the bar that is filled, 0 to 1.
    double Fraction() const;

private:
    void Apply();

    QPointer<QProgressBar> m_bar;
    float m_min = 0;
    float m_max = 100;
    float m_value = 0;
    int16_t m_orientation = 0;
};

}  // namespace vb::forms
