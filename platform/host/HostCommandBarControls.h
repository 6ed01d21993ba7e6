#pragma once
#include "vbide/CommandBarControls.h"

#include <QString>

#include <vector>

namespace host {

class HostCommandBar;
class HostCommandBarControl;
class HostVBE;

// The controls of one bar, in order.
class HostCommandBarControls : public vbide::CommandBarControls,
                               public std::enable_shared_from_this<HostCommandBarControls> {
public:
    HostCommandBarControls(std::weak_ptr<HostVBE> vbe, std::weak_ptr<HostCommandBar> bar)
        : m_vbe(std::move(vbe)), m_bar(std::move(bar))
    {
    }

    int32_t Count() override;
    std::shared_ptr<vbide::CommandBarControl> Item(int32_t index) override;
    std::shared_ptr<vbide::CommandBarControl> Add(vbide::MsoControlType type = vbide::msoControlButton,
                                                  int32_t before = 0, bool temporary = false) override;
    std::shared_ptr<vbide::CommandBar> Parent() override;

    const std::vector<std::shared_ptr<HostCommandBarControl>>& List() const { return m_list; }
    std::shared_ptr<HostCommandBarControl> AddButton(const QString& caption, int32_t before = 0);
    // Gives the position counted from 1, or 0 when the control is not in the list.
    int32_t IndexOf(const HostCommandBarControl* control) const;
    void Remove(const HostCommandBarControl* control);

private:
    std::weak_ptr<HostVBE> m_vbe;
    std::weak_ptr<HostCommandBar> m_bar;
    // The vector order is the bar order: the element at offset i is Item(i + 1).
    std::vector<std::shared_ptr<HostCommandBarControl>> m_list;
};

}  // namespace host
