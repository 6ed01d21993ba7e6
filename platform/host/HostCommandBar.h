#pragma once
#include "vbide/CommandBar.h"

namespace host {

class HostCommandBarControls;
class HostVBE;

// One command bar.
class HostCommandBar : public vbide::CommandBar, public std::enable_shared_from_this<HostCommandBar> {
public:
    static std::shared_ptr<HostCommandBar> Create(std::weak_ptr<HostVBE> vbe, const QString& name);

    QString Name() override;
    bool Visible() override;
    std::shared_ptr<vbide::CommandBarControls> Controls() override;

    const std::shared_ptr<HostCommandBarControls>& ControlList() const { return m_controls; }
    // Only stores the flag; the host is not notified.
    void SetVisible(bool visible) { m_visible = visible; }

private:
    // Private, so outside code goes through Create, which also fills m_controls.
    HostCommandBar(const QString& name) : m_name(name) {}

    QString m_name;
    bool m_visible = true;
    std::shared_ptr<HostCommandBarControls> m_controls;
};

}  // namespace host
