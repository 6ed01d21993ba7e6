/*
 * Keeps the chosen item in m_listIndex, apart from Qt's own current index, and makes Qt follow it.
 * Operations that change the list run inside Quietly, which holds back the Qt box's signals and
 * restores the edit text; adding, removing and clearing then correct m_listIndex and call
 * ShowIndex. A choice from the list arrives through activated and Chosen and ends in Click, typing
 * arrives through textEdited and Edited and ends in Change. The setters for text and index bring
 * all state up to date first and raise their event last, under KeepAlive, because a handler may
 * remove the control.
 */
#include "forms/ComboBox.h"

#include "forms/Constants.h"
#include "forms/ControlCollection.h"
#include "vbrt/Error.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace vb::forms {

static const ControlClassRegistration registration(QStringLiteral("VB.ComboBox"),
                                                   [] { return std::make_shared<ComboBox>(); });

namespace {

// Puts a veto in front of Qt's popup: the list opens only when beforePopup is unset or returns
// true.
class VbComboBox : public QComboBox {
public:
    std::function<bool()> beforePopup;

    void showPopup() override
    {
        if (beforePopup && !beforePopup())
            return;
        QComboBox::showPopup();
    }
};

}  // namespace

ComboBox::ComboBox(int16_t style) : Control(new VbComboBox, QStringLiteral("ThunderRT6ComboBox"))
{
    // The downcast holds because this constructor has just made the widget as a VbComboBox.
    auto* c = static_cast<VbComboBox*>(Combo());
    c->setFocusPolicy(Qt::StrongFocus);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setDuplicatesEnabled(true);
    c->setMaxVisibleItems(8);
    // A locked box neither opens nor raises DropDown. The handler runs before Qt shows the list,
    // so items it adds are in the popup; if it removes the control, Widget() is null and the popup
    // is dropped.
    c->beforePopup = [this] {
        if (m_locked)
            return false;
        Alive keep = KeepAlive();
        DropDown();
        return Widget() != nullptr;
    };
    // Qt sends activated for a user's choice, even of the item already chosen, but not for
    // setCurrentIndex, so index changes made by code do not come back through Chosen.
    QObject::connect(c, &QComboBox::activated, c, [this](int index) { Chosen(index); });
    SetStyle(style);
}

QComboBox* ComboBox::Combo() const
{
    return static_cast<QComboBox*>(Widget());
}

QLineEdit* ComboBox::Edit() const
{
    return Combo() ? Combo()->lineEdit() : nullptr;
}

void ComboBox::SetStyle(int16_t style)
{
    // Checked before anything changes, so a rejected style leaves the box as it was.
    if (style < vbComboDropdown || style > vbComboDropdownList)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_style = style;
    QComboBox* c = Combo();
    if (Editable()) {
        MakeEditable();
    } else {
        c->setEditable(false);
        ShowIndex();
    }
}

void ComboBox::MakeEditable()
{
    QComboBox* c = Combo();
    // Only an existing edit field has text to carry over; a box that was a plain list starts with
    // an empty field.
    QString text = c->isEditable() ? c->lineEdit()->text() : QString();
    c->setEditable(true);
    // Has to follow setEditable(true), which creates the line edit together with Qt's default
    // completer.
    c->setCompleter(nullptr);
    QLineEdit* e = c->lineEdit();
    e->setAcceptDrops(OLEDropMode() != vbOLEDropNone);
    e->setReadOnly(m_locked);
    // The mark sits on the line edit itself: setting the style again on the same editor must not
    // connect twice, or one keystroke would raise Change twice, while a newly made editor has no
    // mark and gets connected.
    if (!e->property("vbWatched").toBool()) {
        e->setProperty("vbWatched", true);
        WatchInput(e);
        QObject::connect(e, &QLineEdit::textEdited, e, [this] { Edited(); });
    }
    Quietly([&] { c->setCurrentIndex(-1); });
    e->setText(text);
}

// Qt may alter the current index and the edit text when its list changes, for example when the
// first item is inserted or the current item is renamed. This puts text and cursor back but not
// the index, so callers that shift items call ShowIndex afterwards.
template <class F>
void ComboBox::Quietly(F&& op)
{
    QComboBox* c = Combo();
    QLineEdit* e = Edit();
    QString text = e ? e->text() : QString();
    int cursor = e ? e->cursorPosition() : 0;
    // The earlier value is put back rather than false, so a nested call does not end the quiet
    // state of the outer one.
    bool wasQuiet = m_quiet;
    m_quiet = true;
    {
        QSignalBlocker block(c);
        op();
    }
    m_quiet = wasQuiet;
    if (e && e->text() != text) {
        QSignalBlocker blockEdit(e);
        e->setText(text);
        e->setCursorPosition(cursor);
    }
}

// Brings Qt's current index in line with m_listIndex without touching the edit field.
// setCurrentIndex writes the item's text into the editor, or empties it for -1, so text, selection
// and cursor are saved first and restored with signals blocked.
void ComboBox::ShowIndex()
{
    QComboBox* c = Combo();
    if (!c || c->currentIndex() == m_listIndex)
        return;
    QLineEdit* e = Edit();
    QString text = e ? e->text() : QString();
    int start = e ? e->selectionStart() : -1;
    int length = e ? static_cast<int>(e->selectedText().size()) : 0;
    int cursor = e ? e->cursorPosition() : 0;
    {
        QSignalBlocker block(c);
        c->setCurrentIndex(m_listIndex);
    }
    if (e && e->text() != text) {
        QSignalBlocker block(e);
        e->setText(text);
        if (start >= 0)
            e->setSelection(start, length);
        else
            e->setCursorPosition(cursor);
    }
}

QString ComboBox::Text() const
{
    if (!Combo())
        return QString();
    if (Editable())
        return Edit()->text();
    return m_listIndex >= 0 ? Combo()->itemText(m_listIndex) : QString();
}

void ComboBox::SetText(const QString& text)
{
    if (!Combo())
        return;
    if (!Editable()) {
        // MatchFixedString ignores case, so "red" finds "Red"; the first match wins, and
        // SetListIndex raises Click if the index changes.
        int i = Combo()->findText(text, Qt::MatchFixedString);
        if (i < 0)
            throw Error(rt::PropertyReadOnly, QStringLiteral("ComboBox"),
                        QStringLiteral("'Text' property is read-only"));
        SetListIndex(static_cast<int16_t>(i));
        return;
    }
    QLineEdit* e = Edit();
    if (e->text() == text)
        return;
    // QLineEdit::setText does not emit textEdited, so Edited stays out of it and Change is raised
    // once, at the end.
    e->setText(text);
    Widget()->setWindowTitle(text);
    // The choice survives only while the text still equals the chosen item's.
    if (m_listIndex >= 0 && Combo()->itemText(m_listIndex) != text) {
        m_listIndex = -1;
        ShowIndex();
    }
    Alive keep = KeepAlive();
    Change();
}

void ComboBox::Edited()
{
    if (!Combo())
        return;
    // Typing ends the choice even if the text happens to match an item. ShowIndex then keeps what
    // was typed, which Qt would clear on going to index -1.
    m_listIndex = -1;
    ShowIndex();
    Widget()->setWindowTitle(Edit()->text());
    Alive keep = KeepAlive();
    Change();
}

void ComboBox::Chosen(int index)
{
    if (m_quiet || index < 0 || !Combo())
        return;
    m_listIndex = static_cast<int16_t>(index);
    if (Editable()) {
        QLineEdit* e = Edit();
        if (e->text() != Combo()->itemText(index))
            e->setText(Combo()->itemText(index));
        e->selectAll();
    }
    Widget()->setWindowTitle(Text());
    Alive keep = KeepAlive();
    Click();
}

void ComboBox::AddItem(const QString& item, std::optional<int16_t> index)
{
    int16_t count = ListCount();
    int16_t at = index ? *index : count;
    if (at < 0 || at > count)
        RaiseRuntime(rt::InvalidProcedureCall);
    // Indexes and counts are int16_t, so 32767 items is the most the list can hold.
    if (count == 32767)
        RaiseRuntime(rt::OutOfMemory);
    Quietly([&] { Combo()->insertItem(at, item); });
    // Keeps the same item chosen: with item 2 chosen, inserting at 1 makes it 3. An index of -1 is
    // below any valid position and stays.
    if (m_listIndex >= at)
        ++m_listIndex;
    m_newIndex = at;
    ShowIndex();
}

void ComboBox::RemoveItem(int16_t index)
{
    if (index < 0 || index >= ListCount())
        RaiseRuntime(rt::InvalidProcedureCall);
    Quietly([&] { Combo()->removeItem(index); });
    // Removing the chosen item leaves nothing chosen; removing one before it shifts it down, so 3
    // becomes 2 after removing item 1. No Click is raised.
    if (m_listIndex == index)
        m_listIndex = -1;
    else if (m_listIndex > index)
        --m_listIndex;
    ShowIndex();
}

void ComboBox::Clear()
{
    Quietly([&] { Combo()->clear(); });
    m_listIndex = -1;
    m_newIndex = -1;
    // Emptying the list empties the edit field too.
    if (QLineEdit* e = Edit())
        e->clear();
    ShowIndex();
}

QString ComboBox::List(int16_t index) const
{
    if (!Combo() || index < 0 || index >= ListCount())
        return QString();
    return Combo()->itemText(index);
}

void ComboBox::SetList(int16_t index, const QString& text)
{
    if (index < 0 || index >= ListCount())
        throw Error(rt::InvalidPropertyArrayIndex, QStringLiteral("ComboBox"),
                    QStringLiteral("Invalid property array index"));
    Quietly([&] { Combo()->setItemText(index, text); });
}

int16_t ComboBox::ListCount() const
{
    return Combo() ? static_cast<int16_t>(Combo()->count()) : 0;
}

void ComboBox::SetListIndex(int16_t index)
{
    if (index < -1 || index >= ListCount())
        RaiseRuntime(rt::InvalidPropertyValue);
    if (index == m_listIndex)
        return;
    m_listIndex = index;
    ShowIndex();
    // ShowIndex has just preserved the old text, so the new item's text must be written after it.
    if (Editable())
        Edit()->setText(index >= 0 ? Combo()->itemText(index) : QString());
    Widget()->setWindowTitle(Text());
    Alive keep = KeepAlive();
    Click();
}

int32_t ComboBox::ItemData(int16_t index) const
{
    if (index < 0 || index >= ListCount())
        throw Error(rt::InvalidPropertyArrayIndex, QStringLiteral("ComboBox"),
                    QStringLiteral("Invalid property array index"));
    // An item that was never given data holds an empty QVariant, which reads as 0.
    return Combo()->itemData(index).toInt();
}

void ComboBox::SetItemData(int16_t index, int32_t data)
{
    if (index < 0 || index >= ListCount())
        throw Error(rt::InvalidPropertyArrayIndex, QStringLiteral("ComboBox"),
                    QStringLiteral("Invalid property array index"));
    Combo()->setItemData(index, data);
}

int32_t ComboBox::SelStart() const
{
    QLineEdit* e = Edit();
    if (!e)
        return 0;
    // selectionStart is -1 without a selection, so the cursor position stands in.
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void ComboBox::SetSelStart(int32_t start)
{
    QLineEdit* e = Edit();
    if (start < 0)
        RaiseRuntime(rt::InvalidPropertyValue);
    if (!e)
        return;
    // A start past the end goes to the end: 10 in a four-letter text gives 4. Moving the cursor
    // also drops the selection, so SelLength must be set after SelStart.
    e->setCursorPosition(std::min<int32_t>(start, static_cast<int32_t>(e->text().size())));
}

int32_t ComboBox::SelLength() const
{
    QLineEdit* e = Edit();
    return e && e->hasSelectedText() ? static_cast<int32_t>(e->selectedText().size()) : 0;
}

void ComboBox::SetSelLength(int32_t length)
{
    QLineEdit* e = Edit();
    if (length < 0)
        RaiseRuntime(rt::InvalidPropertyValue);
    if (!e)
        return;
    int32_t start = SelStart();
    int32_t size = static_cast<int32_t>(e->text().size());
    // The length is cut at the end of the text: start 3, length 10 in a five-letter text selects
    // 2.
    e->setSelection(start, std::min(length, size - start));
}

QString ComboBox::SelText() const
{
    QLineEdit* e = Edit();
    return e ? e->selectedText() : QString();
}

void ComboBox::SetSelText(const QString& text)
{
    QLineEdit* e = Edit();
    if (!e)
        return;
    e->insert(text);
    m_listIndex = -1;
    ShowIndex();
    Alive keep = KeepAlive();
    Change();
}

void ComboBox::SetLocked(bool on)
{
    m_locked = on;
    if (QLineEdit* e = Edit())
        e->setReadOnly(on);
}

void ComboBox::SetOLEDropMode(int16_t mode)
{
    // The base class checks the mode and raises on a bad one before the edit field, a separate
    // widget with its own drop setting, is touched.
    Control::SetOLEDropMode(mode);
    if (QLineEdit* e = Edit())
        e->setAcceptDrops(mode != vbOLEDropNone);
}

}  // namespace vb::forms
