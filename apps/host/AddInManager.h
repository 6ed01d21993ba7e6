#pragma once
// The Add-In Manager: the add-ins registered for this host with their display names, whether
// each is loaded and whether it loads at start-up, and the description of the selected one.
// OK applies the choices: add-ins unchecked are disconnected (remove mode 1), add-ins checked
// are connected (connect mode 0), and the start-up choice is written to the registry.
#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QTreeWidget;

namespace ide {

class AddinLoader;

class AddInManager : public QDialog {
    Q_OBJECT
public:
    AddInManager(AddinLoader& loader, QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_list; }
    QCheckBox* LoadedBox() const { return m_loaded; }
    QCheckBox* StartupBox() const { return m_startup; }
    QLabel* DescriptionLabel() const { return m_description; }
    // Selects the row of an add-in; false when it is not listed.
    bool Select(const QString& progId);

    void accept() override;

private:
    struct Row {
        QString progId;
        bool wasLoaded = false;
        bool loaded = false;
        bool wasStartup = false;
        bool startup = false;
    };

    // The steps of the constructor: the list, the description and the check boxes; a row per
    // registered add-in; the user's changes to the rows.
    void BuildWidgets();
    void FillList();
    void ConnectInput();
    void ShowRow(int row);
    void ShowSelection();
    int CurrentRow() const;

    AddinLoader& m_loader;
    std::vector<Row> m_rows;
    QTreeWidget* m_list = nullptr;
    QLabel* m_description = nullptr;
    QCheckBox* m_loaded = nullptr;
    QCheckBox* m_startup = nullptr;
    bool m_showing = false;
};

}  // namespace ide
