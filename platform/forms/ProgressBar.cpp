/*
 * Maps a float value between two float limits onto an integer Qt bar. The setters check their
 * argument, store it and then call Apply, which recomputes the bar from all three fields. Min
 * stays below Max and Value stays between them, and Fraction relies on that to divide.
 */
#include "forms/ProgressBar.h"

#include "forms/ControlCollection.h"
#include "vbrt/Error.h"

#include <QProgressBar>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vb::forms {

namespace {

// The Qt bar works in whole steps; this many make the whole range.
constexpr int Steps = 10000;

const ControlClassRegistration registration(u"MSComctlLib.ProgCtrl.2"_s,
                                            [] { return std::make_shared<ProgressBar>(); });
const ControlClassRegistration registrationUnversioned(u"MSComctlLib.ProgCtrl"_s,
                                                       [] { return std::make_shared<ProgressBar>(); });

}  // namespace

ProgressBar::ProgressBar()
    : Control(new QProgressBar, u"ProgressBarWndClass"_s), m_bar(static_cast<QProgressBar*>(Widget()))
{
    m_bar->setRange(0, Steps);
    m_bar->setTextVisible(false);
    m_bar->setFocusPolicy(Qt::NoFocus);
    SetTabStop(false);
    Apply();
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::SetMin(float min)
{
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(min < m_max))
        RaiseRuntime(rt::InvalidPropertyValue);
    m_min = min;
    // Raising Min above Value pulls Value up: with Value 10, a new Min of 20 makes Value 20.
    // SetMax pulls it down in the same way.
    m_value = std::max(m_value, m_min);
    Apply();
}

void ProgressBar::SetMax(float max)
{
    if (!(max > m_min))
        RaiseRuntime(rt::InvalidPropertyValue);
    m_max = max;
    m_value = std::min(m_value, m_max);
    Apply();
}

void ProgressBar::SetValue(float value)
{
    // Both limits are allowed values. NaN would pass the two comparisons, hence the separate test.
    if (value < m_min || value > m_max || std::isnan(value))
        RaiseRuntime(rt::InvalidPropertyValue);
    m_value = value;
    Apply();
}

void ProgressBar::SetOrientation(int16_t orientation)
{
    if (orientation != 0 && orientation != 1)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_orientation = orientation;
    if (m_bar)
        m_bar->setOrientation(orientation == 0 ? Qt::Horizontal : Qt::Vertical);
}

double ProgressBar::Fraction() const
{
    return (double(m_value) - m_min) / (double(m_max) - m_min);
}

void ProgressBar::Apply()
{
    // With Min 0, Max 200 and Value 50 the fraction is 0.25 and the bar stands at step 2500. Once
    // the widget is gone the fields still change and the bar is skipped.
    if (m_bar)
        m_bar->setValue(static_cast<int>(std::lround(Fraction() * Steps)));
}

}  // namespace vb::forms
