#pragma once
// VB's ComboBox.
//  Style 0 (vbComboDropdown, and 1 vbComboSimple shown the same way): an edit field with a
//   drop-down list. Text is the edit field; Change comes on every change of the text by the
//   user or by code (not when a choice from the list or ListIndex changes it); Click comes on a
//   choice from the list and when code changes ListIndex. ListIndex is -1 as soon as the user
//   types, and while nothing is chosen.
//  Style 2 (vbComboDropdownList): a list only; Text is the chosen item ("" for ListIndex -1).
// The list: AddItem (at an index or at the end), RemoveItem, Clear, List, ListCount, ItemData,
// NewIndex. Items are not sorted. The edit field has no completion, and Enter never picks an
// item: it goes to the window's default button.
#include "forms/Control.h"

#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;

namespace vb::forms {

constexpr int16_t vbComboDropdown = 0;
constexpr int16_t vbComboSimple = 1;
constexpr int16_t vbComboDropdownList = 2;

class ComboBox : public Control {
public:
    explicit ComboBox(int16_t style = vbComboDropdown);

    int16_t Style() const { return m_style; }
    void SetStyle(int16_t style);

    QString Text() const;
    void SetText(const QString& text);
    QString Caption() const override { return Text(); }
    void SetCaption(const QString& caption) override { SetText(caption); }

    void AddItem(const QString& item, std::optional<int16_t> index = {});
    void RemoveItem(int16_t index);
    void Clear();
    QString List(int16_t index) const;  // "" outside the list
    void SetList(int16_t index, const QString& text);
    int16_t ListCount() const;
    int16_t ListIndex() const { return m_listIndex; }
    void SetListIndex(int16_t index);
    int32_t ItemData(int16_t index) const;
    void SetItemData(int16_t index, int32_t data);
    int16_t NewIndex() const { return m_newIndex; }

    int32_t SelStart() const;
    void SetSelStart(int32_t start);
    int32_t SelLength() const;
    void SetSelLength(int32_t length);
    QString SelText() const;
    void SetSelText(const QString& text);
    bool Locked() const { return m_locked; }
    void SetLocked(bool on);

    void SetOLEDropMode(int16_t mode) override;

    Event<> Change;
    Event<> DropDown;

    QComboBox* Combo() const;
    QLineEdit* Edit() const;  // nullptr for a drop-down list

private:
    bool Editable() const { return m_style != vbComboDropdownList; }
    void MakeEditable();
    // Runs an operation on the Qt list that must not touch the text or the chosen item.
    template <class F>
    void Quietly(F&& op);
    void Chosen(int index);
    void Edited();
    void ShowIndex();

    int16_t m_style = vbComboDropdown;
    int16_t m_listIndex = -1;
    int16_t m_newIndex = -1;
    bool m_locked = false;
    bool m_quiet = false;
};

}  // namespace vb::forms
