/*
 * Drives the hotkey editor as a user would, with key presses and mouse clicks, and checks the
 * result both in its list and in the manager it is bound to. A key pressed in the field is only a
 * proposal; the Add button or AddKey writes it to the selected hotkey, and the list then follows
 * the manager. Binding comes first: an unbound editor is empty and changes nothing. The manager
 * holds the state that Discard returns to, and each new binding sets that state afresh. The
 * fixture makes a manager with three hotkeys and an editor not yet bound.
 */
#include "keyloom/HotkeyEditor.h"

#include "forms/ControlCollection.h"
#include "keyloom/HotkeyManager.h"
#include "vbrt/Error.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using keyloom::HotkeyEditor;
using keyloom::HotkeyManager;

namespace {

// Target of the hotkeys. It publishes ShowSearchDialog only, so a press of the first hotkey is the
// one that can be counted; the other two hotkeys name methods it does not have.
class Calls : public com::IDispatchLike {
public:
    Calls()
    {
        PublishMethod(QStringLiteral("ShowSearchDialog"), std::function<void()>([this] { ++shown; }));
    }
    int shown = 0;
};

class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = std::make_shared<HotkeyManager>();
        auto& c = manager->Hotkeys();
        // The last two arguments are the key code and the modifier mask: 81 with 2 shows as
        // Ctrl+Q, 188 with 2 as Ctrl+comma. The third hotkey has 0 and 0, which means no key.
        c.Add(QStringLiteral("Open Trovex"), &calls, QStringLiteral("ShowSearchDialog"), 81, 2);
        c.Add(QStringLiteral("Locate last result"), &calls, QStringLiteral("LocatePrevResult"), 188, 2);
        c.Add(QStringLiteral("Show result list"), &calls, QStringLiteral("ShowResultList"), 0, 0);
        editor = std::make_shared<HotkeyEditor>();
        editor->Widget()->resize(400, 300);
        editor->Widget()->show();
    }
    void TearDown() override { editor.reset(); }

    // Gives each row as "function=key", read from the list widget itself; a hotkey without a key
    // ends in the equals sign.
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < editor->List()->topLevelItemCount(); ++i)
            rows << editor->List()->topLevelItem(i)->text(0) + u'=' + editor->List()->topLevelItem(i)->text(1);
        return rows;
    }

    // Declared first and so destroyed last: the hotkeys were given its address, and the manager
    // goes before it.
    Calls calls;
    std::shared_ptr<HotkeyManager> manager;
    std::shared_ptr<HotkeyEditor> editor;
};

}  // namespace

TEST_F(Editor, ShowsTheBoundManagersHotkeysAndFollowsTheirChanges)
{
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(editor->AddButton()->isEnabled());
    EXPECT_FALSE(editor->RemoveButton()->isEnabled());
    editor->Bind(manager);
    EXPECT_EQ(Rows(), (QStringList{"Open Trovex=Ctrl+Q", "Locate last result=Ctrl+,", "Show result list="}));
    EXPECT_EQ(editor->SelectedIndex(), 0);
    EXPECT_EQ(editor->KeyField()->text(), QStringLiteral("Ctrl+Q"));

    // The collection counts from 1 and the rows from 0, so Item(3) is row 2.
    manager->Hotkeys().Item(3)->SetKey(0x72, 0);  // changed elsewhere (a load)
    EXPECT_EQ(Rows().at(2), QStringLiteral("Show result list=F3"));
    EXPECT_EQ(editor->SelectedIndex(), 0) << "the selection stays";

    editor->Unbind();
    EXPECT_TRUE(Rows().isEmpty());
    // After Unbind the list must stay empty even when the manager changes, so the editor has to
    // let go of its change notifications, not just clear its rows.
    manager->Hotkeys().Item(1)->SetKey(0x73, 0);
    EXPECT_TRUE(Rows().isEmpty()) << "an unbound editor no longer follows the manager";
    EXPECT_FALSE(editor->AddButton()->isEnabled());
}

TEST_F(Editor, SettingAKeyByPressingIt)
{
    editor->Bind(manager);
    editor->SetSelectedIndex(2);
    EXPECT_EQ(editor->KeyField()->text(), QString());
    EXPECT_FALSE(editor->RemoveButton()->isEnabled()) << "no key to remove";

    QTest::keyClick(editor->KeyField(), Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->KeyField()->text(), QStringLiteral("Ctrl+Shift+F5"));
    EXPECT_EQ(manager->Hotkeys().Item(3)->KeyCode(), 0) << "pressing alone does not change the hotkey";
    ASSERT_TRUE(editor->AddButton()->isEnabled());

    QTest::mouseClick(editor->AddButton(), Qt::LeftButton);
    EXPECT_EQ(manager->Hotkeys().Item(3)->KeyCode(), 0x74);
    // The mask adds up: 1 for Shift and 2 for Ctrl give 3.
    EXPECT_EQ(manager->Hotkeys().Item(3)->Shift(), 3);
    EXPECT_EQ(Rows().at(2), QStringLiteral("Show result list=Ctrl+Shift+F5"));
    EXPECT_TRUE(editor->RemoveButton()->isEnabled());

    // Another function's key moves over: the first one loses it.
    QTest::keyClick(editor->KeyField(), Qt::Key_Q, Qt::ControlModifier);
    QTest::mouseClick(editor->AddButton(), Qt::LeftButton);
    // A key belongs to one hotkey at most. Row 2 is still selected, so it swaps Ctrl+Shift+F5 for
    // Ctrl+Q, and row 0, which had Ctrl+Q, is left without a key.
    EXPECT_EQ(Rows(), (QStringList{"Open Trovex=", "Locate last result=Ctrl+,", "Show result list=Ctrl+Q"}));

    editor->SetSelectedIndex(1);
    QTest::mouseClick(editor->RemoveButton(), Qt::LeftButton);
    EXPECT_EQ(manager->Hotkeys().Item(2)->KeyCode(), 0);
    EXPECT_EQ(editor->KeyField()->text(), QString());
}

TEST_F(Editor, KeysTypedIntoTheFieldAreNotHotkeys)
{
    // Hotkeys react only once the manager is started; without this the count of 0 below would
    // prove nothing.
    manager->Start();
    editor->Bind(manager);
    QTest::keyClick(editor->KeyField(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(calls.shown, 0);
    EXPECT_EQ(editor->KeyField()->text(), QStringLiteral("Ctrl+Q"));
    // The same key on the list runs the method, so the exception holds for the key field alone and
    // not for the whole editor.
    QTest::keyClick(editor->List(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(calls.shown, 1) << "elsewhere in the editor the hotkey works";
}

TEST_F(Editor, DiscardDropsTheEditorsChangesEvenAfterUnbinding)
{
    editor->Bind(manager);
    editor->SetSelectedIndex(1);
    QTest::keyClick(editor->KeyField(), Qt::Key_Q, Qt::ControlModifier);
    editor->AddKey();  // takes Ctrl+Q from "Open Trovex"
    editor->SetSelectedIndex(2);
    QTest::keyClick(editor->KeyField(), Qt::Key_F7);
    editor->AddKey();
    EXPECT_EQ(Rows(), (QStringList{"Open Trovex=", "Locate last result=Ctrl+Q", "Show result list=F7"}));

    // The options dialog unbinds first, then discards.
    editor->Unbind();
    // The editor is already unbound here, so the state to return to has to be kept by the manager.
    // It brings back both the keys set and the one that was taken from "Open Trovex".
    manager->Discard();
    editor->Bind(manager);
    EXPECT_EQ(Rows(), (QStringList{"Open Trovex=Ctrl+Q", "Locate last result=Ctrl+,", "Show result list="}));

    // Kept edits (the dialog's OK) survive the next binding's discard.
    editor->SetSelectedIndex(2);
    QTest::keyClick(editor->KeyField(), Qt::Key_F8);
    editor->AddKey();
    editor->Unbind();
    // Binding again makes the current keys, F8 included, the state that Discard returns to, so
    // edits kept from the earlier binding are not undone.
    editor->Bind(manager);
    manager->Discard();
    EXPECT_EQ(Rows().at(2), QStringLiteral("Show result list=F8"));
}

TEST_F(Editor, FourCaptions)
{
    editor->SetFunctionCaption(QStringLiteral("功能"));
    editor->SetHotkeyCaption(QStringLiteral("热键"));
    editor->SetAddCaption(QStringLiteral("添加"));
    editor->SetRemoveCaption(QStringLiteral("删除"));
    EXPECT_EQ(editor->List()->headerItem()->text(0), QStringLiteral("功能"));
    EXPECT_EQ(editor->List()->headerItem()->text(1), QStringLiteral("热键"));
    // The hotkey caption is used twice, as the second column's header and as the label beside the
    // field.
    EXPECT_EQ(editor->Widget()->findChild<QLabel*>()->text(), QStringLiteral("热键"));
    EXPECT_EQ(editor->AddButton()->text(), QStringLiteral("添加"));
    EXPECT_EQ(editor->RemoveButton()->text(), QStringLiteral("删除"));
    EXPECT_EQ(editor->FunctionCaption(), QStringLiteral("功能"));
    EXPECT_EQ(editor->HotkeyCaption(), QStringLiteral("热键"));
    EXPECT_EQ(editor->AddCaption(), QStringLiteral("添加"));
    EXPECT_EQ(editor->RemoveCaption(), QStringLiteral("删除"));

    // The field's caption keeps its access key; the column header shows none.
    editor->SetFunctionCaption(QStringLiteral("Find && replace"));
    editor->SetHotkeyCaption(QStringLiteral("热键(&K)"));
    // A header does not interpret access keys, so the marks are resolved first: a doubled
    // ampersand becomes one, and "(&K)" becomes "(K)". The label and the getter keep the raw text.
    EXPECT_EQ(editor->List()->headerItem()->text(0), QStringLiteral("Find & replace"));
    EXPECT_EQ(editor->List()->headerItem()->text(1), QStringLiteral("热键(K)"));
    EXPECT_EQ(editor->Widget()->findChild<QLabel*>()->text(), QStringLiteral("热键(&K)"));
    EXPECT_EQ(editor->HotkeyCaption(), QStringLiteral("热键(&K)"));
}

TEST_F(Editor, BindingNeedsAManager)
{
    try {
        editor->Bind(nullptr);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 91);
    }
    // Implements the interface but is not a HotkeyManager. Bind refuses it with 13, where null
    // gives 91: the editor needs the concrete class, not just any implementation.
    class Foreign : public keyloom::IHotkeyManager {
    public:
        keyloom::IHotkeyCollection& Hotkeys() override { return m_c; }
        void Start() override {}
        void Stop() override {}
        bool Started() const override { return false; }
        void LoadAll(keyloom::IHotkeyKeeper&, const QVariant&) override {}
        void SaveAll(keyloom::IHotkeyKeeper&, const QVariant&) override {}
        void Discard() override {}
        keyloom::HotkeyCollection m_c;
    };
    try {
        editor->Bind(std::make_shared<Foreign>());
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 13);
    }
}

// The control is made by name alone, written in lower case here, and has its default captions and
// a window handle right away, with no manager bound.
TEST(EditorControl, IsCreatedByItsProgID)
{
    auto control = vb::forms::CreateControl(QStringLiteral("keyloom.hotkeyeditor"));
    auto editor = std::dynamic_pointer_cast<keyloom::IHotkeyEditor>(control);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->AddCaption(), QStringLiteral("Add"));
    EXPECT_NE(control->hWnd(), 0);
}
