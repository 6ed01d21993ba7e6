/*
 * Builds the project tree from the host's object model: projects at the top, folders by component
 * kind beneath them, components as leaves. The constructor hooks two model events. A change in the
 * projects runs Rebuild, which discards the whole tree and makes it again; a change of active pane
 * runs ShowActive, which only sets fonts and the selection. Two maps keyed by item pointer lead
 * from the tree back to the model through weak references, so the tree keeps no project or
 * component alive. The maps and the items have to be emptied and refilled together.
 */
#include "apps/host/ProjectExplorer.h"

#include "apps/host/ComponentIcons.h"
#include "host/HostCodeModule.h"
#include "host/HostCodePane.h"
#include "host/HostVBComponent.h"
#include "host/HostVBComponents.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "host/HostVBProjects.h"
#include "vbrt/Error.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QSet>

namespace ide {
namespace {

// The folder a component is listed under, and the folders' order.
QString FolderOf(vbide::vbext_ComponentType type, host::HostFlavour flavour)
{
    switch (type) {
    case vbide::vbext_ct_VBForm:
    case vbide::vbext_ct_VBMDIForm:
    case vbide::vbext_ct_MSForm: return QStringLiteral("Forms");
    case vbide::vbext_ct_StdModule: return QStringLiteral("Modules");
    case vbide::vbext_ct_ClassModule: return QStringLiteral("Class Modules");
    case vbide::vbext_ct_UserControl: return QStringLiteral("User Controls");
    case vbide::vbext_ct_PropPage: return QStringLiteral("Property Pages");
    case vbide::vbext_ct_DocObject: return QStringLiteral("User Documents");
    case vbide::vbext_ct_ActiveXDesigner: return QStringLiteral("Designers");
    // The one type whose folder depends on the flavour; the others ignore that argument.
    case vbide::vbext_ct_Document:
        return flavour == host::HostFlavour::VBA ? QStringLiteral("Microsoft Office Objects")
                                                 : QStringLiteral("User Documents");
    case vbide::vbext_ct_ResFile:
    case vbide::vbext_ct_RelatedDocument: return QStringLiteral("Related Documents");
    }
    // A type not named above still gets a folder, which FolderRank places after the nine it lists.
    return QStringLiteral("Other");
}

// The result is both the sort position and Rebuild's key for a folder, so the strings here must
// match those of FolderOf exactly. "Modules" gives 2 and "Other", which is not in the list, gives
// 9. A second unlisted name would also give 9 and share the folder of the first.
int FolderRank(const QString& folder)
{
    static const QStringList order = {QStringLiteral("Microsoft Office Objects"),
                                      QStringLiteral("Forms"),
                                      QStringLiteral("Modules"),
                                      QStringLiteral("Class Modules"),
                                      QStringLiteral("User Controls"),
                                      QStringLiteral("Property Pages"),
                                      QStringLiteral("User Documents"),
                                      QStringLiteral("Designers"),
                                      QStringLiteral("Related Documents")};
    const auto i = order.indexOf(folder);
    return i < 0 ? static_cast<int>(order.size()) : static_cast<int>(i);
}

}  // namespace

ProjectExplorer::ProjectExplorer(const std::shared_ptr<host::HostVBE>& vbe, QWidget* parent)
    : QTreeWidget(parent), m_vbe(vbe)
{
    setObjectName(QStringLiteral("ProjectExplorer"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    // The handler below toggles projects and folders itself. With Qt's own expansion left on, a
    // double-click would toggle twice and end where it began.
    setExpandsOnDoubleClick(false);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
        if (ComponentOf(item))
            Open(item);
        else if (item)
            item->setExpanded(!item->isExpanded());
    });
    m_projectsChanged = vbe->ProjectsChanged.Connect([this] { Rebuild(); });
    m_activePaneChanged =
        vbe->ActiveCodePaneChanged.Connect([this](std::shared_ptr<host::HostCodePane>) { ShowActive(); });
    Rebuild();
}

ProjectExplorer::~ProjectExplorer() = default;

QTreeWidgetItem* ProjectExplorer::ItemOf(const std::shared_ptr<host::HostVBComponent>& component) const
{
    // The map is keyed by item, so finding a component means scanning the values.
    for (const auto& [item, weak] : m_components)
        if (weak.lock() == component)
            return item;
    return nullptr;
}

// Gives nullptr for a project, a folder or a null item, since none of them is a key, and also for
// a component that has since been destroyed.
std::shared_ptr<host::HostVBComponent> ProjectExplorer::ComponentOf(QTreeWidgetItem* item) const
{
    auto it = m_components.find(item);
    return it == m_components.end() ? nullptr : it->second.lock();
}

void ProjectExplorer::Open(QTreeWidgetItem* item)
{
    auto component = ComponentOf(item);
    if (!component || !component->Module())
        return;
    // A vb::Error raised while the pane is fetched or shown ends here: the window does not open,
    // and the exception does not travel out through Qt's signal delivery.
    try {
        component->Module()->Pane()->Show();
    } catch (const vb::Error&) {
    }
}

void ProjectExplorer::Rebuild()
{
    auto vbe = m_vbe.lock();
    if (!vbe)
        return;
    // Keep what the user collapsed.
    QSet<QString> collapsed;
    // Collapsed entries are remembered by their text because every item is about to be replaced.
    // With Forms collapsed under "Demo (Demo.vbp)" the key is "Demo (Demo.vbp)/Forms". An entry
    // whose text changes matches no key and comes back expanded.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* p = topLevelItem(i);
        if (!p->isExpanded())
            collapsed.insert(p->text(0));
        for (int j = 0; j < p->childCount(); ++j)
            if (!p->child(j)->isExpanded())
                collapsed.insert(p->text(0) + u'/' + p->child(j)->text(0));
    }
    // clear() deletes the items that serve as keys, so the maps are emptied first.
    m_components.clear();
    m_projects.clear();
    clear();
    for (const auto& project : vbe->Projects()->List()) {
        QString text = project->Name();
        if (!project->FileName().isEmpty())
            text += QStringLiteral(" (%1)").arg(QFileInfo(project->FileName()).fileName());
        auto* projectItem = new QTreeWidgetItem(this, {text});
        projectItem->setIcon(0, ComponentIcons::Project());
        m_projects[projectItem] = project;
        // Ordered by rank, so the folders come out in the host's order whatever order the
        // components arrive in: a class module (3) followed by a form (1) still lists Forms first.
        std::map<int, std::pair<QString, QTreeWidgetItem*>> folders;
        for (const auto& c : project->Components()->List()) {
            const QString folder = FolderOf(c->Type(), vbe->Flavour());
            auto& slot = folders[FolderRank(folder)];
            if (!slot.second)
                slot = {folder, nullptr};
            QString label = c->Name();
            if (c->File())
                label += QStringLiteral(" (%1)").arg(QFileInfo(c->File()->path).fileName());
            // Made without a parent; the folder takes ownership in addChild below, as the project
            // item does for the folder.
            auto* item = new QTreeWidgetItem({label});
            item->setIcon(0, ComponentIcons::ForType(c->Type()));
            item->setToolTip(0, c->File() ? c->File()->path : c->Name());
            m_components[item] = c;
            if (!slot.second) {
                slot.second = new QTreeWidgetItem({folder});
                slot.second->setIcon(0, ComponentIcons::Folder());
            }
            slot.second->addChild(item);
        }
        for (auto& [rank, entry] : folders) {
            // The folder has to be in the tree before setExpanded, which has no effect on an item
            // that belongs to no view.
            projectItem->addChild(entry.second);
            entry.second->setExpanded(!collapsed.contains(projectItem->text(0) + u'/' + entry.first));
        }
        projectItem->setExpanded(!collapsed.contains(projectItem->text(0)));
    }
    // The new items carry neither the bold font nor the selection, so both are applied again.
    ShowActive();
}

void ProjectExplorer::ShowActive()
{
    auto vbe = m_vbe.lock();
    if (!vbe)
        return;
    auto active = std::dynamic_pointer_cast<host::HostVBProject>(vbe->ActiveVBProject());
    for (const auto& [item, weak] : m_projects) {
        QFont f = item->font(0);
        f.setBold(weak.lock() == active);
        item->setFont(0, f);
    }
    // Without an active pane, or when its component is not listed, the current item stays.
    // setCurrentItem does not emit itemActivated, so following the active pane does not call Open
    // in return.
    if (auto pane = vbe->ActivePane())
        if (auto module = pane->Module())
            if (QTreeWidgetItem* item = ItemOf(module->Component()))
                setCurrentItem(item);
}

}  // namespace ide
