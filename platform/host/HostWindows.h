/*
 * Declares the collection that holds the windows in order and creates tool windows. The IDE
 * appends a code window when it is first shown and removes it on closing, so being in this list is
 * what marks a code window as open.
 */
#pragma once
#include "vbide/Windows.h"

#include <vector>

namespace host {

class HostVBE;
class HostWindow;

// The host's windows: its own windows, the open code windows and the add-ins' tool windows.
class HostWindows : public vbide::Windows, public std::enable_shared_from_this<HostWindows> {
public:
    explicit HostWindows(std::weak_ptr<HostVBE> vbe) : m_vbe(std::move(vbe)) {}

    int32_t Count() override;
    std::shared_ptr<vbide::Window> Item(int32_t index) override;
    std::shared_ptr<vbide::Window> Item(const QString& caption) override;
    // Returns the window and hands the add-in's document object back through docObj.
    std::shared_ptr<vbide::Window> CreateToolWindow(const std::shared_ptr<vbide::AddIn>& addInInst,
                                                    const QString& progId, const QString& caption,
                                                    const QString& guidPosition,
                                                    std::shared_ptr<void>& docObj) override;
    std::shared_ptr<vbide::VBE> VBE() override;

    // A reference to the live list; Append and Remove can invalidate iterators into it.
    const std::vector<std::shared_ptr<HostWindow>>& List() const { return m_list; }
    void Append(const std::shared_ptr<HostWindow>& window);
    void Remove(const std::shared_ptr<HostWindow>& window);
    bool Contains(const std::shared_ptr<HostWindow>& window) const;

private:
    // Weak, since the IDE owns this collection.
    std::weak_ptr<HostVBE> m_vbe;
    std::vector<std::shared_ptr<HostWindow>> m_list;
};

}  // namespace host
