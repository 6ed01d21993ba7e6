/*
 * Keeps the list of windows, finds them by position or caption, and creates tool windows for
 * add-ins. CreateToolWindow checks its input, has the IDE's document factory make the document,
 * and only then builds and lists the window. Each failure raises an error before the list changes.
 */
#include "host/HostWindows.h"

#include "vbide/AddIn.h"
#include "host/HostError.h"
#include "host/HostVBE.h"
#include "host/HostWindow.h"

#include <algorithm>

namespace host {

int32_t HostWindows::Count()
{
    return static_cast<int32_t>(m_list.size());
}

std::shared_ptr<vbide::Window> HostWindows::Item(int32_t index)
{
    // Positions count from 1: with three windows, 1 to 3 are valid, and 3 reads m_list[2]. An
    // empty list rejects every index.
    if (index < 1 || index > Count())
        RaiseHostError(vb::rt::SubscriptOutOfRange,
                       QStringLiteral("there is no window %1 (the host has %2)").arg(index).arg(Count()));
    return m_list[static_cast<size_t>(index - 1)];
}

std::shared_ptr<vbide::Window> HostWindows::Item(const QString& caption)
{
    // Case is ignored, and when captions repeat the earliest window in the list wins.
    for (const auto& w : m_list)
        if (w->Caption().compare(caption, Qt::CaseInsensitive) == 0)
            return w;
    RaiseHostError(vb::rt::SubscriptOutOfRange, QStringLiteral("there is no window captioned \"%1\"").arg(caption));
}

std::shared_ptr<vbide::Window> HostWindows::CreateToolWindow(const std::shared_ptr<vbide::AddIn>& addInInst,
                                                             const QString& progId, const QString& caption,
                                                             const QString& guidPosition, std::shared_ptr<void>& docObj)
{
    if (!addInInst)
        RaiseHostError(vb::rt::InvalidProcedureCall, QStringLiteral("a tool window needs the add-in that owns it"));
    if (progId.trimmed().isEmpty())
        RaiseHostError(vb::rt::InvalidProcedureCall, QStringLiteral("a tool window needs the class of its document"));
    auto vbe = m_vbe.lock();
    // Without the IDE or a document factory there is nothing that could create the document.
    if (!vbe || !vbe->GetDocumentFactory())
        RaiseHostError(vb::rt::CantCreateObject,
                       QStringLiteral("no class factory is available for \"%1\"").arg(progId));
    ToolDocument doc = vbe->GetDocumentFactory()(addInInst, progId);
    if (!doc.object)
        RaiseHostError(vb::rt::CantCreateObject, QStringLiteral("the class \"%1\" could not be created").arg(progId));
    auto window = std::make_shared<HostWindow>(m_vbe, vbide::vbext_wt_ToolWindow, caption);
    window->SetDocument(doc);
    window->SetGuidPosition(guidPosition);
    Append(window);
    // Set only on success and before the Opened event; on an error the caller's pointer is left
    // untouched.
    docObj = doc.object;
    vbe->WindowChanged(window, WindowChange::Opened);
    return window;
}

std::shared_ptr<vbide::VBE> HostWindows::VBE()
{
    return m_vbe.lock();
}

void HostWindows::Append(const std::shared_ptr<HostWindow>& window)
{
    // Keeps each window in the list once, so counts and positions stay right.
    if (Contains(window))
        return;
    // Gives the window its way back to this list; it works only while a shared_ptr owns the list.
    window->SetCollection(weak_from_this());
    m_list.push_back(window);
}

void HostWindows::Remove(const std::shared_ptr<HostWindow>& window)
{
    // Removing a window that is not listed changes nothing.
    m_list.erase(std::remove(m_list.begin(), m_list.end(), window), m_list.end());
}

bool HostWindows::Contains(const std::shared_ptr<HostWindow>& window) const
{
    return std::find(m_list.begin(), m_list.end(), window) != m_list.end();
}

}  // namespace host
