#pragma once
// The search dialog in the stand-in host with the add-in connected: the settings, the page
// manager, the result document and its tool window come from the real start-up; the dialog is
// shown as the menu button shows it, and helpers use it as a user does: typing, clicking,
// dropping. Shut-down unloads the dialog after every test.
#include "support/Screenshots.h"
#include "addin/AddinFixture.h"

#include "core/settings/LanguageManager.h"

#include "ui/result_window/Page.h"
#include "ui/result_window/PageCollection.h"
#include "ui/result_window/PageManager.h"
#include "ui/result_window/ResultDialog.h"

#include "forms/DTab.h"
#include "forms/DTabs.h"
#include "forms/Menu.h"
#include "forms/vbalDTabControl.h"
#include "host/HostCodeModule.h"
#include "host/HostCodePane.h"
#include "host/HostVBComponent.h"
#include "host/HostVBProject.h"

#include "core/search/ResultCollection.h"
#include "core/search/TaskManager.h"
#include "core/settings/StringCollection.h"
#include "ui/search_dialog/frmSearchDialog.h"

#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Constants.h"
#include "forms/Label.h"
#include "forms/OptionButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace searchdialogtest {

inline QStringList Entries(const StringCollection& c)
{
    QStringList list;
    for (const QString& s : c)
        list << s;
    return list;
}

inline QStringList ListOf(const vb::forms::ComboBox& combo)
{
    QStringList list;
    for (int16_t i = 0; i < combo.ListCount(); ++i)
        list << combo.List(i);
    return list;
}

class SearchDialogTest : public addintest::AddinTest {
protected:
    void SetUp() override
    {
        AddinTest::SetUp();
        ConnectAddin();
        gobjLanguage()->Language = lngEnglish;
        gobjSetting->menumAutoHideSearchDlg = ahNever;
        pages = gobjPageManager;
        project = vbe->AddProject(QStringLiteral("Project1"));
    }

    void TearDown() override
    {
        vb::forms::SetPopupMenuHook({});
        project.reset();
        pages.reset();
        AddinTest::TearDown();
    }

    ResultDialog& Document() const { return *std::dynamic_pointer_cast<ResultDialog>(gobjResultDoc); }
    vb::forms::vbalDTabControl& Tabs() const { return *Document().TabControl(); }
    static int Boxes() { return static_cast<int>(vb::MsgBoxSeam::Shown().size()); }

    // A standard module of the project holding the lines.
    std::shared_ptr<host::HostCodeModule> AddModule(const QStringList& lines,
                                                    const QString& name = QStringLiteral("Module1"))
    {
        auto component = project->AddComponent(name, vbide::vbext_ct_StdModule);
        component->Module()->SetLines(lines);
        return component->Module();
    }

    // Shows the module's pane (the active one from then on) with a selection in host columns.
    static void Select(const std::shared_ptr<host::HostCodeModule>& m, int32_t y1, int32_t x1, int32_t y2, int32_t x2)
    {
        auto pane = m->Pane();
        pane->Show();
        pane->SetSelection(y1, x1, y2, x2);
    }

    frmSearchDialog& Show()
    {
        dialog.ShowEx();
        QCoreApplication::processEvents();
        return dialog;
    }

    // Typing replaces the whole text of the combo's edit field.
    static void Type(vb::forms::ComboBox& combo, const QString& text)
    {
        combo.Edit()->selectAll();
        QTest::keyClick(combo.Edit(), Qt::Key_Delete);
        QTest::keyClicks(combo.Edit(), text);
    }

    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2)); }
    void ClickOption(vb::forms::ControlArray<vb::forms::OptionButton>& array, int16_t index)
    {
        Click(array(index).Button());
    }

    // A real drop of `mime` onto the combo's edit field.
    static void Drop(vb::forms::ComboBox& combo, QMimeData& mime)
    {
        QWidget* target = combo.Edit();
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }

    // The error boxes shown so far, for failure messages.
    static std::string ShownBoxes()
    {
        std::string text;
        for (const auto& box : vb::MsgBoxSeam::Shown())
            text += box.prompt.toStdString() + "\n";
        return text;
    }

    frmSearchDialog& dialog = frmSearchDialog::Instance();
    std::shared_ptr<PageManager> pages;
    std::shared_ptr<host::HostVBProject> project;
};

}  // namespace searchdialogtest
