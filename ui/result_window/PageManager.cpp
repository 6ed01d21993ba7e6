/*
 * Borrows the result document's tab control between Setup and TearDown and switches the tab bar
 * through it.
 */
#include "ui/result_window/PageManager.h"

#include "core/addin/Globals.h"
#include "core/support/IResultListDoc.h"

#include "forms/DTab.h"
#include "forms/vbalDTabControl.h"
#include "vbrt/Error.h"

const QString PageManager::NewTabKey = QStringLiteral("AddNewTab");

PageManager::PageManager() = default;

PageManager::~PageManager() = default;

bool PageManager::BarEnabled()
{
    return vb::Obj(mobjTabCtrl).Enabled();
}

void PageManager::SetBarEnabled(bool enabled)
{
    vb::Obj(mobjTabCtrl).SetEnabled(enabled);
    // The tab is looked up by key, so ResultDialog must have added it in
    // UserDocument_InitProperties before this call.
    vb::Obj(mobjTabCtrl->Tabs().Item(NewTabKey)).SetCanClose(false);
}

void PageManager::ILib_Setup()
{
    mobjTabCtrl = vb::Obj(gobjResultDoc).TabControl();
}

void PageManager::ILib_TearDown()
{
    mobjTabCtrl.reset();
}
