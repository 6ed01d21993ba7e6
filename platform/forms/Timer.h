#pragma once
// VB's Timer: raises its timer event every Interval milliseconds while Enabled; an Interval of
// 0 stops it (Enabled keeps its value). A tick that comes while the previous tick's handler is
// still running (it yielded to the message loop) is skipped. The event is named TimerEvent
// here, since a member cannot carry its class's name.
#include "forms/Control.h"

#include <memory>

class QTimer;

namespace vb::forms {

class Timer : public Control {
public:
    Timer();
    ~Timer() override;

    int32_t Interval() const { return m_interval; }
    void SetInterval(int32_t milliseconds);
    bool Enabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override;
    bool Visible() const override { return false; }
    void SetVisible(bool) override {}

    Event<> TimerEvent;

protected:
    void Detached() override;

private:
    void Apply();
    void Tick();

    std::unique_ptr<QTimer> m_timer;
    int32_t m_interval = 0;
    bool m_enabled = true;
    bool m_ticking = false;
};

}  // namespace vb::forms
