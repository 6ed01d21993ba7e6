/*
 * Declares a project component that pairs a code module with an optional file and a dirty flag.
 * Instances come from Create, because the constructor is private and the module needs a shared
 * pointer to its component.
 */
#pragma once
#include "vbide/VBComponent.h"
#include "host/ComponentFile.h"

#include <optional>

namespace host {

class HostCodeModule;
class HostVBComponents;
class HostVBE;

// One component of a project.
class HostVBComponent : public vbide::VBComponent, public std::enable_shared_from_this<HostVBComponent> {
public:
    static std::shared_ptr<HostVBComponent> Create(std::weak_ptr<HostVBE> vbe,
                                                   std::weak_ptr<HostVBComponents> collection, const QString& name,
                                                   vbide::vbext_ComponentType type);

    QString Name() override;
    void SetName(const QString& name) override;
    vbide::vbext_ComponentType Type() override;
    std::shared_ptr<vbide::CodeModule> CodeModule() override;
    std::shared_ptr<vbide::VBComponents> Collection() override;
    bool Saved() override;

    // Null for a resource file or a related document.
    const std::shared_ptr<HostCodeModule>& Module() const { return m_codeModule; }
    bool IsDirty() const { return m_dirty; }
    // Changes the flag alone and raises no event.
    void SetDirty(bool dirty) { m_dirty = dirty; }
    const std::optional<ComponentFile>& File() const { return m_file; }
    void SetFile(ComponentFile file) { m_file = std::move(file); }
    // Writes the component back to its file when it has changes (and a file).
    void Save();

private:
    HostVBComponent(std::weak_ptr<HostVBE> vbe, std::weak_ptr<HostVBComponents> collection, const QString& name,
                    vbide::vbext_ComponentType type);

    // Weak, so a component does not keep the IDE alive.
    std::weak_ptr<HostVBE> m_vbe;
    std::weak_ptr<HostVBComponents> m_collection;
    QString m_name;
    vbide::vbext_ComponentType m_type;
    std::shared_ptr<HostCodeModule> m_codeModule;
    // Empty until SetFile is called; until then Save returns early and leaves the dirty flag as it
    // is.
    std::optional<ComponentFile> m_file;
    bool m_dirty = false;
};

}  // namespace host
