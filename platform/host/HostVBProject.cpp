/*
 * Manages one project's name, components and saving. Adding, removing or renaming updates the
 * project and then raises ProjectsChanged on the IDE, if it still exists. Components are created
 * here with a link to the project's list, and their code windows are closed through the IDE when
 * they are removed. Whether the project is saved is worked out from its components' dirty flags.
 */
#include "host/HostVBProject.h"

#include "host/HostCodeModule.h"
#include "host/HostVBComponent.h"
#include "host/HostVBComponents.h"
#include "host/HostVBE.h"
#include "host/HostVBProjects.h"
#include "host/HostWindow.h"
#include "host/HostCodePane.h"
#include "host/ProjectFiles.h"

namespace host {

HostVBProject::HostVBProject(std::weak_ptr<HostVBE> vbe, std::weak_ptr<HostVBProjects> collection, const QString& name)
    : m_vbe(std::move(vbe)), m_collection(std::move(collection)), m_name(name)
{
}

std::shared_ptr<HostVBProject> HostVBProject::Create(std::weak_ptr<HostVBE> vbe,
                                                     std::weak_ptr<HostVBProjects> collection, const QString& name)
{
    std::shared_ptr<HostVBProject> p(new HostVBProject(std::move(vbe), std::move(collection), name));
    // The list needs a pointer to its project, which exists only once p owns the object.
    p->m_components = std::make_shared<HostVBComponents>(p);
    return p;
}

QString HostVBProject::Name()
{
    return m_name;
}

void HostVBProject::SetName(const QString& name)
{
    // Stored before the captions are refreshed, so whoever reads the name in response gets the new
    // one.
    m_name = name;
    if (auto vbe = m_vbe.lock()) {
        // Code window captions carry the project's name.
        for (const auto& c : m_components->List())
            if (c->Module())
                if (const auto& pane = c->Module()->ExistingPane())
                    pane->CodeWindow()->NotifyCaption();
        vbe->ProjectsChanged();
    }
}

QString HostVBProject::FileName()
{
    return m_fileName;
}

std::shared_ptr<vbide::VBComponents> HostVBProject::VBComponents()
{
    return m_components;
}

std::shared_ptr<vbide::VBProjects> HostVBProject::Collection()
{
    return m_collection.lock();
}

bool HostVBProject::Saved()
{
    for (const auto& c : m_components->List())
        if (c->IsDirty())
            return false;
    return true;
}

std::shared_ptr<HostVBComponent> HostVBProject::AddComponent(const QString& name, vbide::vbext_ComponentType type,
                                                             const QString& code)
{
    auto c = HostVBComponent::Create(m_vbe, m_components, name, type);
    // The code goes in before the component joins the list, so ProjectsChanged handlers find it
    // complete. For types without a module the code is ignored.
    if (c->Module() && !code.isEmpty())
        c->Module()->SetText(code);
    m_components->Append(c);
    if (auto vbe = m_vbe.lock())
        vbe->ProjectsChanged();
    return c;
}

void HostVBProject::RemoveComponent(const std::shared_ptr<HostVBComponent>& component)
{
    if (!component)
        return;
    auto vbe = m_vbe.lock();
    // The window closes while the component is still in the project.
    if (vbe && component->Module())
        if (const auto& pane = component->Module()->ExistingPane())
            vbe->CloseCodeWindow(pane);
    m_components->Remove(component);
    if (vbe)
        vbe->ProjectsChanged();
}

void HostVBProject::Save()
{
    // Components that are clean or have no file skip themselves. An exception from one ends the
    // loop, and the project file below is then not written.
    for (const auto& c : m_components->List())
        c->Save();
    // Empty unless SetProjectFileText was called, in which case there is no project file to write.
    if (m_projectFile)
        ProjectFiles::SaveProjectFile(*this);
}

}  // namespace host
