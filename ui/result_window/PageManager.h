#pragma once
// Keeps the result pages and the result window's tab control in step. From Setup to TearDown
// it drives the tab control of the result document.
#include "core/support/ILib.h"
#include "core/support/ObjStat.h"

#include "vbrt/Event.h"

#include <memory>

namespace vb::forms {
class vbalDTabControl;
}

class PageManager : public ILib {
    ObjStatEntry mobjStat{"PageManager"};

public:
    PageManager();
    ~PageManager() override;

    // The tab bar's enabled state. Writing it also keeps the new-tab tab from being closed.
    bool BarEnabled();
    void SetBarEnabled(bool enabled);

    // ILib: Setup takes the result document's tab control, TearDown lets go of it.
    void Setup() override { ILib_Setup(); }
    void TearDown() override { ILib_TearDown(); }

    // The tab control while set up; nothing otherwise.
    const std::shared_ptr<vb::forms::vbalDTabControl>& TabControl() const { return mobjTabCtrl; }

    // Raised when the active page may have changed.
    vb::Event<> TabChange;

    // The key of the permanent last tab that makes a new page.
    static const QString NewTabKey;  // "AddNewTab"

private:
    void ILib_Setup();
    void ILib_TearDown();

    std::shared_ptr<vb::forms::vbalDTabControl> mobjTabCtrl;
};
