#pragma once
// The slider: a thumb the user moves along a scale from Min to Max, with tick marks.
//
// Setting Value by code raises Change inside the setting call. While the user drags the thumb
// every move raises Scroll, and Change follows once the thumb is let go (when the value
// moved); a move by key or by a click on the track raises Scroll and then Change. Text is the
// tip shown beside the thumb while the user drags it; it is also the slider's hover tip when
// ToolTipText is empty. Values outside Min..Max raise 380.
#include "forms/Control.h"

#include <QPointer>
#include <QSlider>

#include <cstdint>
#include <memory>

namespace vb::forms {

class Slider : public Control {
public:
    Slider();
    ~Slider() override;

    int32_t Min() const { return m_min; }
    void SetMin(int32_t min);
    int32_t Max() const { return m_max; }
    void SetMax(int32_t max);
    int32_t Value() const { return m_value; }
    void SetValue(int32_t value);
    int32_t SmallChange() const;
    void SetSmallChange(int32_t step);
    int32_t LargeChange() const;
    void SetLargeChange(int32_t step);
    int32_t TickFrequency() const { return m_tickFrequency; }
    void SetTickFrequency(int32_t frequency);
    // sldBottomRight 0, sldTopLeft 1, sldBoth 2, sldNoTicks 3.
    int16_t TickStyle() const { return m_tickStyle; }
    void SetTickStyle(int16_t style);
    // ccOrientationHorizontal 0, ccOrientationVertical 1.
    int16_t Orientation() const { return m_orientation; }
    void SetOrientation(int16_t orientation);
    const QString& Text() const { return m_text; }
    void SetText(const QString& text);

    // The Qt slider, for tests and for layouts.
    QSlider* SliderWidget() const { return m_slider.data(); }

    Event<> Scroll;
    Event<> Change;

protected:
    bool FilterEvent(QObject* watched, QEvent* event) override;

private:
    void ApplyTicks();
    void ShowTip();

    QSlider& S() const;

    QPointer<QSlider> m_slider;
    std::unique_ptr<QObject> m_context;
    int32_t m_min = 0;
    int32_t m_max = 10;
    int32_t m_value = 0;
    int32_t m_tickFrequency = 1;
    int16_t m_tickStyle = 0;
    int16_t m_orientation = 0;
    QString m_text;
    int m_settingByCode = 0;
    bool m_movedWhileDragging = false;
};

}  // namespace vb::forms
