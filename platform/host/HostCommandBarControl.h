#pragma once
#include "vbide/CommandBarControl.h"

#include <functional>
#include <vector>

namespace host {

class HostCommandBarControls;
class HostCommandBarEvents;
class HostVBE;

// A button of a command bar. A click raises Click on every event object made for it; the
// host's own buttons also run their action unless a handler cancels the default.
class HostCommandBarControl : public vbide::CommandBarControl,
                              public std::enable_shared_from_this<HostCommandBarControl> {
public:
    HostCommandBarControl(std::weak_ptr<HostVBE> vbe, std::weak_ptr<HostCommandBarControls> controls,
                          vbide::MsoControlType type, bool temporary);

    QString Caption() override;
    void SetCaption(const QString& caption) override;
    bool Visible() override;
    void SetVisible(bool visible) override;
    bool Enabled() override;
    void SetEnabled(bool enabled) override;
    QString Tag() override;
    void SetTag(const QString& tag) override;
    vbide::MsoControlType Type() override;
    int32_t Index() override;
    std::shared_ptr<vbide::CommandBar> Parent() override;
    void Delete(bool temporary = false) override;
    void Execute() override;

    // A click of the user: does nothing when the button is hidden, disabled or deleted.
    // Returns whether the click ran.
    bool Click();
    bool Deleted() const { return m_deleted; }
    bool Temporary() const { return m_temporary; }
    void SetAction(std::function<void()> action) { m_action = std::move(action); }
    void AddEvents(const std::shared_ptr<HostCommandBarEvents>& events);

private:
    void CheckAlive() const;
    void Notify(int change);
    void RaiseClick();

    std::weak_ptr<HostVBE> m_vbe;
    std::weak_ptr<HostCommandBarControls> m_controls;
    vbide::MsoControlType m_type;
    bool m_temporary;
    QString m_caption;
    QString m_tag;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_deleted = false;
    std::function<void()> m_action;
    std::vector<std::weak_ptr<HostCommandBarEvents>> m_events;
};

}  // namespace host
