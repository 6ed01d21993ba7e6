// The result window's controls together on a form, made by ProgID as the program makes them:
// the tab control with its image list, and per page a picture box holding the owner-drawn list.
#include "forms/ControlCollection.h"
#include "forms/DTab.h"
#include "forms/Form.h"
#include "forms/ImageList.h"
#include "forms/OwnerDrawComboList.h"
#include "forms/vbalDTabControl.h"
#include "vbrt/Error.h"
#include "win32/WindowFunctions.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

using namespace Qt::StringLiterals;
using namespace vb::forms;

TEST(ResultWindowControls, PagesOnTheTabControlAndTheirRemoval)
{
    Form form(u"frmResults"_s);
    std::shared_ptr<vbalDTabControl> tabs;
    auto load = form.Load.Connect([&] {
        tabs = std::dynamic_pointer_cast<vbalDTabControl>(
            form.Controls.Add(u"vbalDTab6TVX.vbalDTabControl"_s, u"vbalDTabControl1"_s));
        auto images =
            std::dynamic_pointer_cast<ImageList>(form.Controls.Add(u"MSComctlLib.ImageListCtrl.2"_s, u"ImageList1"_s));
        QPixmap plus(16, 16);
        plus.fill(Qt::white);
        images->ListImages().Add({}, {}, plus);
        tabs->SetImageList(images);
        tabs->Tabs().Add(u"AddNewTab"_s, {}, u" "_s, 0)->SetCanClose(false);
        tabs->Move(0, 0, form.ScaleWidth(), form.ScaleHeight());
        tabs->SetVisible(true);
    });
    form.Show();
    ASSERT_TRUE(tabs);
    form.SetClientSize(6000, 4500);
    tabs->Move(0, 0, form.ScaleWidth(), form.ScaleHeight());

    // A page, as the result page builds itself.
    auto panel = form.Controls.Add(u"VB.PictureBox"_s, u"mobjPanelSearch1"_s);
    panel->SetVisible(true);
    auto list = std::dynamic_pointer_cast<OwnerDrawComboList>(
        form.Controls.Add(u"ODCboLst6TVX.OwnerDrawComboList"_s, u"mlstResultListSearch1"_s, panel.get()));
    ASSERT_TRUE(list);
    list->SetVisible(true);
    list->Move(0, 285, 3000, 2000);
    list->AddItem(u"Module1: x = 1"_s, 1);
    auto tab = tabs->Tabs().Add(u"Search1"_s, u"AddNewTab"_s, u"Search1"_s, -1);
    tab->SetPanel(panel);
    tab->SetSelected(true);

    EXPECT_TRUE(panel->Widget()->isVisible());
    EXPECT_TRUE(list->Widget()->isVisible());
    EXPECT_EQ(panel->Widget()->geometry(), tabs->ClientRect());
    EXPECT_EQ(win32::GetParent(list->hWnd()), panel->hWnd());
    EXPECT_EQ(win32::SendMessageA(list->hWnd(), win32::LB_GETCOUNT, 0, 0), 1);

    tabs->Tabs().Item(u"AddNewTab"_s)->SetSelected(true);
    EXPECT_FALSE(panel->Widget()->isVisible());
    tab->SetSelected(true);

    // The page goes: its controls leave the form first, the objects later.
    const win32::HWND listWindow = list->hWnd();
    form.Controls.Remove(u"mlstResultListSearch1"_s);
    form.Controls.Remove(u"mobjPanelSearch1"_s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(win32::IsWindow(listWindow), 0);
    EXPECT_EQ(win32::SendMessageA(listWindow, win32::LB_GETCOUNT, 0, 0), 0);
    try {
        list->AddItem(u"late"_s, 2);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 91);
    }
    list.reset();
    // The tab whose panel went still selects and removes.
    tabs->Tabs().Item(u"AddNewTab"_s)->SetSelected(true);
    tabs->Tabs().Remove(u"Search1"_s);
    panel.reset();
    EXPECT_EQ(tabs->Tabs().Count(), 1);

    form.UnloadForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A tab kept past its control's window keeps its values.
    EXPECT_EQ(tab->Caption(), u"Search1"_s);
    EXPECT_EQ(tab->Owner(), nullptr);
}
