#include "forms/Timer.h"

#include "forms/ControlCollection.h"
#include "vbrt/Error.h"

#include <QTimer>

namespace vb::forms {

static const ControlClassRegistration registration(QStringLiteral("VB.Timer"),
                                                   [] { return std::make_shared<Timer>(); });

Timer::Timer() : Control(nullptr, QString()), m_timer(std::make_unique<QTimer>())
{
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { Tick(); });
}

Timer::~Timer()
{
    m_timer->stop();
}

void Timer::Detached()
{
    m_enabled = false;
    m_timer->stop();
}

void Timer::SetInterval(int32_t milliseconds)
{
    if (milliseconds < 0 || milliseconds > 65535)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_interval = milliseconds;
    Apply();
}

void Timer::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    Apply();
}

void Timer::Apply()
{
    if (m_enabled && m_interval > 0)
        m_timer->start(m_interval);  // restarts the count, as VB does on every change
    else
        m_timer->stop();
}

void Timer::Tick()
{
    if (m_ticking)
        return;
    // The handler may drop the last reference to this timer. Done is destroyed before keep, so the
    // flag is cleared while the object still exists.
    Alive keep = KeepAlive();
    m_ticking = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_ticking};
    TimerEvent();
}

}  // namespace vb::forms
