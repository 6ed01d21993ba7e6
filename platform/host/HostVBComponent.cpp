/*
 * Holds one component's name, type, code module and unsaved mark, and tells the IDE when the name
 * changes. Create builds the component first and then the module that refers back to it. SetName
 * sets the unsaved mark, and Save clears it after the file is written. The IDE and the collection
 * are held weakly, so either may be gone when a method needs it.
 */
#include "host/HostVBComponent.h"

#include "host/HostCodeModule.h"
#include "host/HostCodePane.h"
#include "host/HostVBComponents.h"
#include "host/HostVBE.h"
#include "host/HostWindow.h"
#include "host/ProjectFiles.h"

namespace host {

HostVBComponent::HostVBComponent(std::weak_ptr<HostVBE> vbe, std::weak_ptr<HostVBComponents> collection,
                                 const QString& name, vbide::vbext_ComponentType type)
    : m_vbe(std::move(vbe)), m_collection(std::move(collection)), m_name(name), m_type(type)
{
}

std::shared_ptr<HostVBComponent> HostVBComponent::Create(std::weak_ptr<HostVBE> vbe,
                                                         std::weak_ptr<HostVBComponents> collection,
                                                         const QString& name, vbide::vbext_ComponentType type)
{
    std::shared_ptr<HostVBComponent> c(new HostVBComponent(vbe, std::move(collection), name, type));
    // These two types keep a null module, which is why callers test Module() before using it.
    if (type != vbide::vbext_ct_ResFile && type != vbide::vbext_ct_RelatedDocument)
        c->m_codeModule = std::make_shared<HostCodeModule>(vbe, c);
    return c;
}

QString HostVBComponent::Name()
{
    return m_name;
}

void HostVBComponent::SetName(const QString& name)
{
    // Setting the same name again must not mark the component dirty or raise events.
    if (name == m_name)
        return;
    m_name = name;
    m_dirty = true;
    if (m_codeModule)
        if (const auto& pane = m_codeModule->ExistingPane())
            pane->CodeWindow()->NotifyCaption();
    if (auto vbe = m_vbe.lock())
        vbe->ProjectsChanged();
}

vbide::vbext_ComponentType HostVBComponent::Type()
{
    return m_type;
}

std::shared_ptr<vbide::CodeModule> HostVBComponent::CodeModule()
{
    return m_codeModule;
}

std::shared_ptr<vbide::VBComponents> HostVBComponent::Collection()
{
    return m_collection.lock();
}

bool HostVBComponent::Saved()
{
    return !m_dirty;
}

void HostVBComponent::Save()
{
    if (!m_dirty || !m_file)
        return;
    if (m_codeModule)  // a resource file or a related document has no code to write
        ProjectFiles::SaveComponent(*this);
    // An exception from SaveComponent skips this line, so the component stays dirty and a later
    // Save tries again.
    m_dirty = false;
}

}  // namespace host
