#pragma once
// Keeps the result pages and the result window's tab control in step: owns the pages, makes
// new ones (each with a tab inserted before the permanent new-tab tab), answers which page is
// active and tells its listeners when that may have changed (TabChange). From Setup to
// TearDown it drives, and handles the events of, the tab control of the result document.
//
// Re-entry is ordinary here: TabChange is raised from inside ActivePage and Add, and its
// listeners read ActivePage again at once; the tab control raises its selection event from
// inside Add, SelectLastTab and the removal of tabs.
#include "core/support/ILib.h"
#include "core/support/ObjStat.h"

#include "vbrt/Event.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace vb::forms {
class DTab;
class vbalDTabControl;
}  // namespace vb::forms

class Page;
class PageCollection;

class PageManager : public ILib {
    ObjStatEntry mobjStat{"PageManager"};

public:
    PageManager();
    ~PageManager() override;
    PageManager(const PageManager&) = delete;
    PageManager& operator=(const PageManager&) = delete;

    // The pages; the n-th page owns the n-th tab.
    std::shared_ptr<PageCollection> mcolPages;

    // The tab bar's enabled state. Writing it also keeps the new-tab tab from being closed.
    bool BarEnabled();
    void SetBarEnabled(bool enabled);

    // The page of the selected tab; nothing while there is no page. While the new-tab tab is
    // selected it first selects the last page's tab (raising TabChange) and answers that page.
    std::shared_ptr<Page> ActivePage();
    // Makes a page named `name` (its key and first caption) whose tab may be closed as
    // `CanClose` says, selects its tab and raises TabChange.
    std::shared_ptr<Page> Add(const QString& name, bool CanClose);
    // Makes a closable page named text NewPageNamePrefix followed by the next number (Search1,
    // Search2, ...); the numbers are never reused. Fails with overflow once the number 32767
    // has been used.
    void AddNewPage();
    // Selects the last page's tab and raises TabChange; nothing without a page.
    void SelectLastTab();

    // ILib: Setup takes the result document's tab control, TearDown removes every page and
    // lets go of the control.
    void Setup() override { ILib_Setup(); }
    void TearDown() override { ILib_TearDown(); }

    // The tab control while set up; nothing otherwise.
    const std::shared_ptr<vb::forms::vbalDTabControl>& TabControl() const { return mobjTabCtrl; }

    // Raised when the active page may have changed.
    vb::Event<> TabChange;

    // The last number AddNewPage used (0 before the first), and a way for tests to move it
    // without making thousands of pages.
    int16_t PageNumber() const { return mintPageNumber; }
    void SetPageNumberForTesting(int16_t number) { mintPageNumber = number; }

    // The key of the permanent last tab that makes a new page.
    static const QString NewTabKey;  // "AddNewTab"

private:
    void ILib_Setup();
    void ILib_TearDown();

    void mcolPages_ItemRemoved(const QVariant& key, bool bPassive);
    void mobjTabCtrl_TabSelected();
    void mobjTabCtrl_TabClick(const std::shared_ptr<vb::forms::DTab>& theTab, int16_t Button);
    void mobjTabCtrl_TabDoubleClick(const std::shared_ptr<vb::forms::DTab>& theTab);
    void mobjTabCtrl_TabClose(const std::shared_ptr<vb::forms::DTab>& theTab);

    std::shared_ptr<vb::forms::vbalDTabControl> mobjTabCtrl;
    std::vector<vb::Connection> mobjTabEvents;
    vb::Connection mconItemRemoved;
    int16_t mintPageNumber = 0;
};
