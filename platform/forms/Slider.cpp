#include "forms/Slider.h"

#include "forms/ControlCollection.h"
#include "vbrt/Error.h"

#include <QHelpEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace vb::forms {

namespace {

const ControlClassRegistration registration(u"MSComctlLib.Slider.2"_s, [] { return std::make_shared<Slider>(); });
const ControlClassRegistration registrationUnversioned(u"MSComctlLib.Slider"_s,
                                                       [] { return std::make_shared<Slider>(); });

}  // namespace

Slider::Slider()
    : Control(new QSlider(Qt::Horizontal), u"SliderWndClass"_s), m_slider(static_cast<QSlider*>(Widget())),
      m_context(std::make_unique<QObject>())
{
    m_slider->setRange(m_min, m_max);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(5);
    m_slider->setTracking(true);
    ApplyTicks();
    SetClickOnMouseUp(true);

    QObject::connect(m_slider, &QSlider::valueChanged, m_context.get(), [this](int v) {
        if (m_settingByCode)
            return;
        m_value = v;
        Scroll();
        if (m_slider->isSliderDown())
            m_movedWhileDragging = true;
        else
            Change();
    });
    QObject::connect(m_slider, &QSlider::sliderPressed, m_context.get(), [this] {
        m_movedWhileDragging = false;
        ShowTip();
    });
    QObject::connect(m_slider, &QSlider::sliderMoved, m_context.get(), [this](int) { ShowTip(); });
    QObject::connect(m_slider, &QSlider::sliderReleased, m_context.get(), [this] {
        QToolTip::hideText();
        if (m_movedWhileDragging) {
            m_movedWhileDragging = false;
            Change();
        }
    });
}

Slider::~Slider() = default;

QSlider& Slider::S() const
{
    if (!m_slider)
        RaiseRuntime(rt::ObjectNotSet);  // the control was removed
    return *m_slider;
}

// Min may equal Max but not pass it, so the order of calls matters when the range moves up: from
// 0..10 to 20..30, Max has to be set first, because Min 20 is refused while Max is 10.
void Slider::SetMin(int32_t min)
{
    if (min > m_max)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_min = min;
    // QSlider pulls its value into the new range and emits valueChanged; the guard keeps that from
    // raising Scroll. The field is then adjusted by hand: value 2 with a new minimum of 5 becomes
    // 5 and raises one Change.
    ++m_settingByCode;
    S().setMinimum(min);
    --m_settingByCode;
    if (m_value < min) {
        m_value = min;
        Change();
    }
}

void Slider::SetMax(int32_t max)
{
    if (max < m_min)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_max = max;
    ++m_settingByCode;
    S().setMaximum(max);
    --m_settingByCode;
    if (m_value > max) {
        m_value = max;
        Change();
    }
}

void Slider::SetValue(int32_t value)
{
    if (value < m_min || value > m_max)
        RaiseRuntime(rt::InvalidPropertyValue);
    if (value == m_value)
        return;
    // Stored before the push and before Change, so a handler reads the new value. Setting the
    // value it already has raises nothing.
    m_value = value;
    ++m_settingByCode;
    S().setValue(value);
    --m_settingByCode;
    Change();
}

// Read from the widget, so unlike Value this raises ObjectNotSet once the control is removed.
int32_t Slider::SmallChange() const
{
    return S().singleStep();
}

void Slider::SetSmallChange(int32_t step)
{
    if (step < 0)
        RaiseRuntime(rt::InvalidPropertyValue);
    S().setSingleStep(step);
}

int32_t Slider::LargeChange() const
{
    return S().pageStep();
}

void Slider::SetLargeChange(int32_t step)
{
    if (step < 0)
        RaiseRuntime(rt::InvalidPropertyValue);
    S().setPageStep(step);
}

// Zero is accepted and leaves the choice of interval to QSlider, which takes it from its step
// sizes.
void Slider::SetTickFrequency(int32_t frequency)
{
    if (frequency < 0)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_tickFrequency = frequency;
    ApplyTicks();
}

void Slider::SetTickStyle(int16_t style)
{
    if (style < 0 || style > 3)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_tickStyle = style;
    ApplyTicks();
}

void Slider::SetOrientation(int16_t orientation)
{
    if (orientation != 0 && orientation != 1)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_orientation = orientation;
    S().setOrientation(orientation == 0 ? Qt::Horizontal : Qt::Vertical);
    ApplyTicks();
}

void Slider::ApplyTicks()
{
    S().setTickInterval(m_tickFrequency);
    switch (m_tickStyle) {
    case 0: S().setTickPosition(QSlider::TicksBelow); break;  // below, or right when vertical
    case 1: S().setTickPosition(QSlider::TicksAbove); break;
    case 2: S().setTickPosition(QSlider::TicksBothSides); break;
    default: S().setTickPosition(QSlider::NoTicks); break;
    }
}

void Slider::SetText(const QString& text)
{
    m_text = text;
    // A Scroll handler can set Text in the middle of a drag and the visible tip follows at once.
    // At other times the text waits for the next press or hover.
    if (S().isSliderDown())
        ShowTip();
}

void Slider::ShowTip()
{
    if (m_text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QStyleOptionSlider option;
    option.initFrom(m_slider);
    option.orientation = S().orientation();
    option.minimum = S().minimum();
    option.maximum = S().maximum();
    option.sliderPosition = S().sliderPosition();
    option.sliderValue = S().value();
    option.tickPosition = S().tickPosition();
    const QRect handle = S().style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, m_slider);
    const QPoint at = S().orientation() == Qt::Horizontal ? handle.bottomLeft() : handle.topRight();
    QToolTip::showText(S().mapToGlobal(at), m_text, m_slider);
}

bool Slider::FilterEvent(QObject* watched, QEvent* event)
{
    // Returning true consumes the event, so the usual tool tip handling does not run after this
    // one. With a ToolTipText set, or with no Text, the event passes on.
    if (watched == m_slider && event->type() == QEvent::ToolTip && ToolTipText().isEmpty() && !m_text.isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), m_text, m_slider);
        return true;
    }
    return false;
}

}  // namespace vb::forms
