#pragma once
// The hotkey editor control of the component (see IHotkeyEditor), a control of the forms
// toolkit ("Keyloom.HotkeyEditor" for Controls.Add).
//
// It shows a list with one row per hotkey of the bound manager (its function and its key),
// a key field under a caption, and the Add and Remove buttons. Selecting a row puts its key
// into the field; pressing a key combination in the field puts that key there (the field
// takes every key but Tab, which moves on); Add gives the field's key to the selected
// function (a function that had the same key loses it), Remove takes the selected function's
// key away. Every change goes to the manager at once, through its EditKey, so that the
// manager's Discard can drop it. Unbound, the list is empty and the buttons are disabled.
#include "keyloom/IHotkeyEditor.h"
#include "keyloom/HotkeyManager.h"

#include "forms/Control.h"
#include "vbrt/Event.h"

#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace keyloom {

class HotkeyEditor : public vb::forms::Control, public IHotkeyEditor {
public:
    HotkeyEditor();
    ~HotkeyEditor() override;

    void Bind(const std::shared_ptr<IHotkeyManager>& Manager) override;
    void Unbind() override;
    std::shared_ptr<HotkeyManager> Manager() const { return m_manager; }

    QString FunctionCaption() const override { return m_functionCaption; }
    void SetFunctionCaption(const QString& caption) override;
    QString HotkeyCaption() const override { return m_hotkeyCaption; }
    void SetHotkeyCaption(const QString& caption) override;
    QString AddCaption() const override { return m_addCaption; }
    void SetAddCaption(const QString& caption) override;
    QString RemoveCaption() const override { return m_removeCaption; }
    void SetRemoveCaption(const QString& caption) override;

    // The selected row, 0-based; -1 when none.
    int SelectedIndex() const;
    void SetSelectedIndex(int index);
    // The key in the field.
    int32_t FieldKeyCode() const { return m_fieldCode; }
    int32_t FieldShift() const { return m_fieldShift; }

    // The parts, for the toolkit's own tests and for layout by the dialog.
    QTreeWidget* List() const { return m_list; }
    QLineEdit* KeyField() const;
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }

    // Add and Remove as the buttons do them.
    void AddKey();
    void RemoveKey();

private:
    class KeyCapture;

    void Refresh();
    void ShowSelection();
    void UpdateButtons();
    void SetFieldKey(int32_t keyCode, int32_t shift);
    void FieldKeyPressed(int32_t keyCode, int32_t shift);
    std::shared_ptr<IHotkey> SelectedHotkey() const;
    void ApplyCaptions();

    QTreeWidget* m_list;
    QLabel* m_label;
    KeyCapture* m_field;
    QPushButton* m_add;
    QPushButton* m_remove;

    std::shared_ptr<HotkeyManager> m_manager;
    vb::Connection m_changed;
    bool m_refreshing = false;
    int32_t m_fieldCode = 0;
    int32_t m_fieldShift = 0;
    QString m_functionCaption = QStringLiteral("Function");
    QString m_hotkeyCaption = QStringLiteral("Hotkey");
    QString m_addCaption = QStringLiteral("Add");
    QString m_removeCaption = QStringLiteral("Remove");
};

}  // namespace keyloom
