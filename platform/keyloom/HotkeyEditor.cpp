/*
 * Shows a manager's hotkeys in a two-column list with a key field and two buttons below it, and
 * changes keys through the manager. Rows stand in the order of the manager's collection, so a row
 * index is also the index of its hotkey. A key pressed in the field is only held in m_fieldCode
 * and m_fieldShift until the add button passes it to EditKey. Bind connects the manager's Changed
 * to Refresh, which rebuilds the rows and sets the field back to the selected hotkey's key.
 */
#include "keyloom/HotkeyEditor.h"

#include "forms/AccessKey.h"
#include "forms/ControlCollection.h"
#include "keyloom/KeyNames.h"
#include "vbrt/Error.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace keyloom {

// The key field: shows a key and takes the next key combination pressed in it.
class HotkeyEditor::KeyCapture : public QLineEdit {
public:
    KeyCapture(QWidget* parent, std::function<void(int32_t, int32_t)> pressed)
        : QLineEdit(parent), m_pressed(std::move(pressed))
    {
        setReadOnly(true);
        setProperty("keyloomKeyField", true);  // the manager leaves keys typed here alone
    }

    void Show(const QString& text)
    {
        // Kept apart from the visible text, so that the preview of held modifiers can be taken
        // back.
        m_shown = text;
        setText(text);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const int32_t shift = ShiftOf(e->modifiers());
        const int32_t code = VirtualKeyOf(e->key(), e->modifiers());
        // Accepted in both cases, so that the key does not travel on to a parent widget.
        e->accept();
        if (code == 0) {
            // A modifier alone: show what is held until the key comes.
            setText(shift ? ModifierText(shift) : m_shown);
            return;
        }
        m_pressed(code, shift);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        e->accept();
        // The text comes back only when the last modifier is up: with two held, letting go of one
        // leaves the preview as it is.
        if (VirtualKeyOf(e->key(), e->modifiers()) == 0 && ShiftOf(e->modifiers()) == 0)
            setText(m_shown);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        // Once the focus is gone the key release may go to another widget, and the preview would
        // stay.
        setText(m_shown);
        QLineEdit::focusOutEvent(e);
    }

private:
    std::function<void(int32_t, int32_t)> m_pressed;
    QString m_shown;
};

namespace {

// Ties the class name to a function that makes the editor, during static initialisation.
const vb::forms::ControlClassRegistration kRegistration(QStringLiteral("Keyloom.HotkeyEditor"),
                                                        [] { return std::make_shared<HotkeyEditor>(); });

}  // namespace

HotkeyEditor::HotkeyEditor() : Control(new QWidget(), QStringLiteral("KeyloomHotkeyEditor"))
{
    QWidget* w = Widget();
    m_list = new QTreeWidget(w);
    m_list->setColumnCount(2);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    // The function column takes the room a description needs; the key column fits its keys.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->header()->setSectionsMovable(false);
    m_label = new QLabel(w);
    m_field = new KeyCapture(w, [this](int32_t code, int32_t shift) { FieldKeyPressed(code, shift); });
    // As the label's buddy, the field gets the focus when the label's access key is pressed.
    m_label->setBuddy(m_field);
    m_add = new QPushButton(w);
    m_remove = new QPushButton(w);

    auto* row = new QHBoxLayout();
    row->addWidget(m_label);
    row->addWidget(m_field, 1);
    row->addWidget(m_add);
    row->addWidget(m_remove);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    layout->addLayout(row);

    QObject::connect(m_list, &QTreeWidget::itemSelectionChanged, m_list, [this] {
        // Clearing the list can change the selection too; Refresh shows the selection itself once
        // the rows are complete.
        if (!m_refreshing)
            ShowSelection();
    });
    QObject::connect(m_add, &QPushButton::clicked, m_add, [this] { AddKey(); });
    QObject::connect(m_remove, &QPushButton::clicked, m_remove, [this] { RemoveKey(); });
    ApplyCaptions();
    UpdateButtons();
}

HotkeyEditor::~HotkeyEditor()
{
    // The callback captures this, and the manager may live longer than the editor.
    m_changed.Disconnect();
}

void HotkeyEditor::Bind(const std::shared_ptr<IHotkeyManager>& Manager)
{
    if (!Manager)
        vb::RaiseRuntime(vb::rt::ObjectNotSet);
    auto manager = std::dynamic_pointer_cast<HotkeyManager>(Manager);
    if (!manager)
        vb::RaiseRuntime(vb::rt::TypeMismatch);
    // Both checks come before this, so a Bind that raises there leaves the present binding as it
    // was.
    Unbind();
    m_manager = manager;
    m_manager->BeginEditing();
    m_changed = m_manager->Changed().Connect([this] { Refresh(); });
    Refresh();
    if (m_list->topLevelItemCount() > 0)
        SetSelectedIndex(0);
}

void HotkeyEditor::Unbind()
{
    m_changed.Disconnect();
    m_manager = nullptr;
    Refresh();
}

void HotkeyEditor::Refresh()
{
    // The row index is kept, not the hotkey. With index 2 of three rows selected and one hotkey
    // removed, 2 is past the end, so nothing is selected and the field is emptied.
    const int selected = SelectedIndex();
    m_refreshing = true;
    m_list->clear();
    if (m_manager) {
        for (const auto& h : m_manager->Collection().Items())
            new QTreeWidgetItem(m_list, QStringList{h->Description(), h->KeyText()});
    }
    m_refreshing = false;
    if (selected >= 0 && selected < m_list->topLevelItemCount())
        SetSelectedIndex(selected);
    else
        ShowSelection();
}

QLineEdit* HotkeyEditor::KeyField() const
{
    return m_field;
}

int HotkeyEditor::SelectedIndex() const
{
    const auto items = m_list->selectedItems();
    return items.isEmpty() ? -1 : m_list->indexOfTopLevelItem(items.front());
}

void HotkeyEditor::SetSelectedIndex(int index)
{
    if (index < 0 || index >= m_list->topLevelItemCount()) {
        m_list->clearSelection();
        m_list->setCurrentItem(nullptr);
    } else {
        m_list->setCurrentItem(m_list->topLevelItem(index));
        m_list->topLevelItem(index)->setSelected(true);
    }
    // Called directly because selecting the row that is already selected emits no signal, and the
    // field must still return to that hotkey's key.
    ShowSelection();
}

std::shared_ptr<IHotkey> HotkeyEditor::SelectedHotkey() const
{
    const int i = SelectedIndex();
    // Until Refresh has run, the collection can already be shorter than the list.
    if (!m_manager || i < 0 || i >= m_manager->Collection().Count())
        return nullptr;
    return m_manager->Collection().Items()[static_cast<size_t>(i)];
}

void HotkeyEditor::ShowSelection()
{
    auto h = SelectedHotkey();
    if (h)
        SetFieldKey(h->KeyCode(), h->Shift());
    else
        SetFieldKey(0, 0);
}

void HotkeyEditor::SetFieldKey(int32_t keyCode, int32_t shift)
{
    m_fieldCode = keyCode;
    m_fieldShift = keyCode ? shift : 0;
    m_field->Show(KeyText(m_fieldCode, m_fieldShift));
    UpdateButtons();
}

void HotkeyEditor::FieldKeyPressed(int32_t keyCode, int32_t shift)
{
    SetFieldKey(keyCode, shift);
}

void HotkeyEditor::UpdateButtons()
{
    auto h = SelectedHotkey();
    m_field->setEnabled(static_cast<bool>(m_manager));
    // Only a key other than the hotkey's own can be added: with code 65 and shift 2 stored,
    // pressing the same leaves the button off, and 65 with shift 3 turns it on.
    m_add->setEnabled(h && m_fieldCode != 0 && (h->KeyCode() != m_fieldCode || h->Shift() != m_fieldShift));
    m_remove->setEnabled(h && h->KeyCode() != 0);
}

void HotkeyEditor::AddKey()
{
    auto h = SelectedHotkey();
    if (!h || m_fieldCode == 0)
        return;
    // A selected hotkey implies a manager, so m_manager is not null here.
    m_manager->EditKey(h, m_fieldCode, m_fieldShift);
}

void HotkeyEditor::RemoveKey()
{
    auto h = SelectedHotkey();
    if (!h)
        return;
    m_manager->EditKey(h, 0, 0);
}

void HotkeyEditor::ApplyCaptions()
{
    // A header has no access key: it shows the caption without its marks.
    m_list->setHeaderLabels(
        QStringList{vb::forms::WithoutAccessKey(m_functionCaption), vb::forms::WithoutAccessKey(m_hotkeyCaption)});
    // The label keeps the marks, as it needs them for its access key.
    m_label->setText(m_hotkeyCaption);
    m_add->setText(m_addCaption);
    m_remove->setText(m_removeCaption);
}

void HotkeyEditor::SetFunctionCaption(const QString& caption)
{
    m_functionCaption = caption;
    ApplyCaptions();
}

void HotkeyEditor::SetHotkeyCaption(const QString& caption)
{
    m_hotkeyCaption = caption;
    ApplyCaptions();
}

void HotkeyEditor::SetAddCaption(const QString& caption)
{
    m_addCaption = caption;
    ApplyCaptions();
}

void HotkeyEditor::SetRemoveCaption(const QString& caption)
{
    m_removeCaption = caption;
    ApplyCaptions();
}

}  // namespace keyloom
