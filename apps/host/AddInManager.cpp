#include "apps/host/AddInManager.h"

#include "apps/host/AddinLoader.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ide {

AddInManager::AddInManager(AddinLoader& loader, QWidget* parent) : QDialog(parent), m_loader(loader)
{
    setObjectName(QStringLiteral("AddInManager"));
    setWindowTitle(tr("Add-In Manager"));
    resize(560, 400);
    BuildWidgets();
    FillList();
    ConnectInput();
    if (!m_rows.empty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    ShowSelection();
}

void AddInManager::BuildWidgets()
{
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("AddInList"));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({tr("Available Add-Ins"), tr("Load Behavior")});
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("Description"));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_description->setMinimumHeight(90);
    m_description->setFrameShape(QFrame::StyledPanel);
    auto* descriptionBox = new QGroupBox(tr("Description"), this);
    (new QVBoxLayout(descriptionBox))->addWidget(m_description);

    m_loaded = new QCheckBox(tr("&Loaded/Unloaded"), this);
    m_loaded->setObjectName(QStringLiteral("Loaded"));
    m_startup = new QCheckBox(tr("Load on &Startup"), this);
    m_startup->setObjectName(QStringLiteral("LoadOnStartup"));
    auto* behaviourBox = new QGroupBox(tr("Load Behavior"), this);
    auto* behaviour = new QVBoxLayout(behaviourBox);
    behaviour->addWidget(m_loaded);
    behaviour->addWidget(m_startup);
    behaviour->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &AddInManager::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AddInManager::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addWidget(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(descriptionBox, 1);
    bottom->addWidget(behaviourBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
}

void AddInManager::FillList()
{
    m_loader.Refresh();
    for (const auto& e : m_loader.Entries()) {
        Row r;
        r.progId = e.progId;
        r.wasLoaded = r.loaded = m_loader.IsConnected(e.progId);
        r.wasStartup = r.startup = (e.loadBehavior & AddinLoader::LoadAtStartup) != 0;
        m_rows.push_back(r);
        auto* item = new QTreeWidgetItem(m_list, {e.friendlyName, QString()});
        item->setToolTip(0, e.progId);
        ShowRow(static_cast<int>(m_rows.size()) - 1);
    }
}

void AddInManager::ConnectInput()
{
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { ShowSelection(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        const int row = CurrentRow();
        if (row < 0)
            return;
        m_rows[static_cast<size_t>(row)].loaded = !m_rows[static_cast<size_t>(row)].loaded;
        ShowRow(row);
        ShowSelection();
    });
    connect(m_loaded, &QCheckBox::toggled, this, [this](bool on) {
        const int row = CurrentRow();
        if (m_showing || row < 0)
            return;
        m_rows[static_cast<size_t>(row)].loaded = on;
        ShowRow(row);
    });
    connect(m_startup, &QCheckBox::toggled, this, [this](bool on) {
        const int row = CurrentRow();
        if (m_showing || row < 0)
            return;
        m_rows[static_cast<size_t>(row)].startup = on;
        ShowRow(row);
    });
}

// Ignores case, as AddinLoader::Find does. Making the item current updates the description and
// boxes through currentItemChanged.
bool AddInManager::Select(const QString& progId)
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].progId.compare(progId, Qt::CaseInsensitive) == 0) {
            m_list->setCurrentItem(m_list->topLevelItem(static_cast<int>(i)));
            return true;
        }
    return false;
}

void AddInManager::accept()
{
    // Unloading first, so that an add-in loaded in the same go finds the others gone.
    for (const Row& r : m_rows)
        if (r.wasLoaded && !r.loaded)
            m_loader.Disconnect(r.progId, vbide::ext_dm_UserClosed);
    // SetLoadAtStartup refreshes the loader and replaces its entries. The loop is unaffected
    // because m_rows holds copies of the ProgIDs.
    for (const Row& r : m_rows)
        if (r.startup != r.wasStartup)
            m_loader.SetLoadAtStartup(r.progId, r.startup);
    // Connect shows its own message on failure, so its result is not used here and the dialog
    // closes either way.
    for (const Row& r : m_rows)
        if (!r.wasLoaded && r.loaded)
            m_loader.Connect(r.progId, vbide::ext_cm_AfterStartup);
    QDialog::accept();
}

// Column 1 shows the pending choice, not the loader's state. With start-up ticked and loaded
// unticked it reads "Startup / Unloaded"; with neither it stays empty.
void AddInManager::ShowRow(int row)
{
    const Row& r = m_rows[static_cast<size_t>(row)];
    QString behaviour;
    if (r.startup)
        behaviour = r.loaded ? tr("Startup / Loaded") : tr("Startup / Unloaded");
    else if (r.loaded)
        behaviour = tr("Loaded");
    m_list->topLevelItem(row)->setText(1, behaviour);
}

void AddInManager::ShowSelection()
{
    const int row = CurrentRow();
    m_showing = true;
    m_loaded->setEnabled(row >= 0);
    m_startup->setEnabled(row >= 0);
    if (row >= 0) {
        const Row& r = m_rows[static_cast<size_t>(row)];
        const auto* e = m_loader.Find(r.progId);
        m_description->setText(e ? QString(e->description).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                 : QString());
        m_loaded->setChecked(r.loaded);
        m_startup->setChecked(r.startup);
    } else {
        m_description->clear();
        m_loaded->setChecked(false);
        m_startup->setChecked(false);
    }
    m_showing = false;
}

// Gives -1 when no item is current; callers must test for that before using it as an index into
// m_rows.
int AddInManager::CurrentRow() const
{
    QTreeWidgetItem* item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}

}  // namespace ide
