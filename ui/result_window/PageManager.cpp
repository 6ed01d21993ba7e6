/*
 * Ties each result page to one tab. Both carry the same key, and pages stand in the order of their
 * tabs with the new-tab tab last, so a 1-based position means the same on both sides. Clicks on
 * tabs become additions to or removals from the collection, whose ItemRemoved event then takes the
 * matching tab away. ILib_Setup has to run before a page is added, because it fetches the tab
 * control from the result document.
 */
#include "ui/result_window/PageManager.h"

#include "core/addin/Globals.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ErrorManager.h"
#include "core/support/IResultListDoc.h"
#include "resources/StringIds.h"
#include "ui/result_window/Page.h"
#include "ui/result_window/PageCollection.h"

#include "forms/Constants.h"
#include "forms/DTab.h"
#include "forms/PictureBox.h"
#include "forms/vbalDTabControl.h"
#include "vbrt/Conversions.h"
#include "vbrt/Error.h"

#include <functional>

const QString PageManager::NewTabKey = QStringLiteral("AddNewTab");

PageManager::PageManager() : mcolPages(std::make_shared<PageCollection>())
{
    mconItemRemoved = mcolPages->ItemRemoved.Connect(
        [this](const QVariant& key, bool bPassive) { ShowingErrors([&] { mcolPages_ItemRemoved(key, bPassive); }); });
}

PageManager::~PageManager()
{
    // Disconnected first: the handler captures this, and the collection is shared, so it may
    // outlive the manager.
    vb::Try([this] {
        mconItemRemoved.Disconnect();
        mobjTabEvents.clear();
        mcolPages.reset();
    });
}

bool PageManager::BarEnabled()
{
    return vb::Obj(mobjTabCtrl).Enabled();
}

void PageManager::SetBarEnabled(bool enabled)
{
    vb::Obj(mobjTabCtrl).SetEnabled(enabled);
    vb::Obj(mobjTabCtrl->Tabs().Item(NewTabKey)).SetCanClose(false);
}

std::shared_ptr<Page> PageManager::ActivePage()
{
    if (vb::Obj(mcolPages).Count() == 0)
        return nullptr;
    // SelectLastTab raises TabChange before it returns, so listeners may call back in here. By
    // then a page's tab is selected, and the nested call goes straight to the lookup.
    if (vb::Obj(vb::Obj(mobjTabCtrl).SelectedTab()).Key() == NewTabKey)
        SelectLastTab();
    return mcolPages->Item(vb::Obj(vb::Obj(mobjTabCtrl).SelectedTab()).Key());
}

std::shared_ptr<Page> PageManager::Add(const QString& name, bool CanClose)
{
    auto page = std::make_shared<Page>();
    // The page enters the collection before its tab exists, and Setup runs before the tab is
    // selected: selection leads to mobjTabCtrl_TabSelected, which finds the page by the tab's key
    // and shows its mobjPanel.
    vb::Obj(mcolPages).Add(page, name);
    std::shared_ptr<vb::forms::DTab> tab =
        vb::Obj(mobjTabCtrl).Tabs().Add(name, NewTabKey, name, vb::forms::DTabs::NoIcon);
    page->Setup(tab);
    vb::Obj(tab).SetSelected(true);
    tab->SetCanClose(CanClose);
    TabChange();
    return page;
}

void PageManager::AddNewPage()
{
    // The number is checked before anything is made; at 32767 it stays there.
    const int16_t number = vb::CInt(static_cast<int32_t>(mintPageNumber) + 1);
    mintPageNumber = number;
    Add(gobjLanguage()->GetString(strings::NewPageNamePrefix) + QString::number(number), true);
}

void PageManager::SelectLastTab()
{
    const int32_t n = vb::Obj(mcolPages).Count();
    if (n < 1)
        return;
    vb::Obj(vb::Obj(mcolPages->Item(n)).mobjTab).SetSelected(true);
    TabChange();
}

void PageManager::mcolPages_ItemRemoved(const QVariant& key, bool bPassive)
{
    // A close request: the tab control removes that tab itself.
    if (bPassive)
        return;
    // The type inside the variant picks the overload: a QString removes by key, an int32_t by
    // position. RemoveAll reports position 1 each time, which is the tab of the page just removed.
    if (key.typeId() == QMetaType::QString)
        vb::Obj(mobjTabCtrl).Tabs().Remove(key.toString());
    else
        vb::Obj(mobjTabCtrl).Tabs().Remove(key.value<int32_t>());
}

void PageManager::mobjTabCtrl_TabSelected()
{
    // With no page left there is no panel to show, but TabChange is still raised so that listeners
    // can let go of the old page.
    if (std::shared_ptr<Page> page = ActivePage())
        vb::Obj(page->mobjPanel).SetVisible(true);
    TabChange();
}

void PageManager::mobjTabCtrl_TabClick(const std::shared_ptr<vb::forms::DTab>& theTab, int16_t Button)
{
    vb::forms::DTab& tab = vb::Obj(theTab);
    if (Button == vb::forms::vbLeftButton && tab.Key() == NewTabKey)
        AddNewPage();
    else if (Button == vb::forms::vbMiddleButton && tab.CanClose())
        vb::Obj(mcolPages).Remove(tab.Key(), false);
}

void PageManager::mobjTabCtrl_TabDoubleClick(const std::shared_ptr<vb::forms::DTab>& theTab)
{
    vb::forms::DTab& tab = vb::Obj(theTab);
    if (tab.CanClose())
        vb::Obj(mcolPages).Remove(tab.Key(), false);
}

void PageManager::mobjTabCtrl_TabClose(const std::shared_ptr<vb::forms::DTab>& theTab)
{
    vb::Obj(mcolPages).Remove(vb::Obj(theTab).Key(), true);
}

void PageManager::ILib_Setup()
{
    mobjTabCtrl = vb::Obj(gobjResultDoc).TabControl();
    vb::forms::vbalDTabControl& tabs = vb::Obj(mobjTabCtrl);
    // Dropping the old connections first keeps a repeated Setup from handling each event twice.
    mobjTabEvents.clear();
    mobjTabEvents.push_back(tabs.TabSelected.Connect(
        [this](const std::shared_ptr<vb::forms::DTab>&) { ShowingErrors([this] { mobjTabCtrl_TabSelected(); }); }));
    mobjTabEvents.push_back(
        tabs.TabClick.Connect([this](const std::shared_ptr<vb::forms::DTab>& tab, int16_t Button, int16_t, float,
                                     float) { ShowingErrors([&] { mobjTabCtrl_TabClick(tab, Button); }); }));
    mobjTabEvents.push_back(tabs.TabDoubleClick.Connect([this](const std::shared_ptr<vb::forms::DTab>& tab) {
        ShowingErrors([&] { mobjTabCtrl_TabDoubleClick(tab); });
    }));
    mobjTabEvents.push_back(tabs.TabClose.Connect([this](const std::shared_ptr<vb::forms::DTab>& tab, bool&) {
        ShowingErrors([&] { mobjTabCtrl_TabClose(tab); });
    }));
}

void PageManager::ILib_TearDown()
{
    // Has to come before the reset: mcolPages_ItemRemoved takes the tabs out through mobjTabCtrl.
    vb::Obj(mcolPages).RemoveAll();
    mobjTabEvents.clear();
    mobjTabCtrl.reset();
}
