#pragma once
// The search dialog over the result window: the result window's setting (a stand-in host, the
// settings, the error reporter, the result document and the page manager), the dialog shown
// as the menu button shows it, and helpers that use it as a user does: typing, clicking,
// dropping. The dialog is unloaded after every test.
#include "ui/result_window/ResultWindowFixture.h"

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

class SearchDialogTest : public resultwintest::ResultWindowTest {
protected:
    void SetUp() override
    {
        ResultWindowTest::SetUp();
        gobjSetting->mintRelativeLineCount = gobjSetting->DefaultRelativeLineCount();
        gobjSetting->menumAutoHideSearchDlg = 2;
    }

    void TearDown() override
    {
        if (dialog.IsLoaded())
            dialog.UnloadForm(vb::forms::vbFormCode);
        ResultWindowTest::TearDown();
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

    // Where screenshots go: the build's screenshot folder.
    static QString ScreenshotPath(const QString& name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
        QDir().mkpath(folder);
        return folder + QStringLiteral("/") + name + QStringLiteral(".png");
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
};

}  // namespace searchdialogtest
