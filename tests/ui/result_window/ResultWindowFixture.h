#pragma once
// The result window on its own: the search core's setting (a stand-in host, the settings, the
// error reporter), the result document with its tab control shown in a top-level window, and
// the page manager set up on it, as start-up wires them. Error boxes go to the message-box
// seam; popup menus to the popup seam.
#include "CoreTest.h"
#include "core/search/SearchFixture.h"

#include "assembly/GlobalsStartup.h"
#include "core/addin/Globals.h"
#include "ui/result_window/Page.h"
#include "ui/result_window/PageCollection.h"
#include "ui/result_window/PageManager.h"
#include "ui/result_window/ResultDialog.h"

#include "com/IDispatchLike.h"
#include "vbide/Window.h"
#include "forms/DTab.h"
#include "forms/Menu.h"
#include "forms/vbalDTabControl.h"
#include "host/HostAddIn.h"
#include "host/HostAddins.h"
#include "host/HostWindows.h"
#include "vbrt/MsgBoxSeam.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace resultwintest {

class ResultWindowTest : public searchtest::SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        vb::MsgBoxSeam::Activate();
        doc = std::make_shared<ResultDialog>();
        doc->Widget()->resize(600, 300);
        doc->Widget()->show();
        gobjResultDoc = doc;
        // The host's tool window that shows the document, as start-up makes it.
        vbe->SetDocumentFactory([this](const std::shared_ptr<vbide::AddIn>&, const QString&) {
            host::ToolDocument made;
            made.object = std::static_pointer_cast<com::IDispatchLike>(doc);
            made.widget = doc->Widget();
            return made;
        });
        addIn = vbe->AddinList()->Add(QStringLiteral("TrovexForVB6.Connect"), QStringLiteral("Trovex"));
        std::shared_ptr<void> made;
        gobjResultWindow =
            vbe->Windows()->CreateToolWindow(addIn, QStringLiteral("TrovexForVB6.ResultDialog"),
                                             QStringLiteral("Search result"), Globals::ResultWindowPosition, made);
        gobjPageManager = std::make_shared<PageManager>();
        pages = gobjPageManager;
        pages->Setup();
        doc->Setup();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        vb::forms::SetPopupMenuHook({});
        if (doc->PageMgr())
            doc->TearDown();
        if (pages->TabControl())
            pages->TearDown();
        pages.reset();
        gobjPageManager.reset();
        gobjResultDoc.reset();
        gobjResultWindow.reset();
        addIn.reset();
        doc.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vb::MsgBoxSeam::Reset();
        SearchTest::TearDown();
    }

    vb::forms::vbalDTabControl& Tabs() { return *doc->TabControl(); }

    // The keys of the tab bar, in order.
    QStringList TabKeys()
    {
        QStringList keys;
        for (const auto& tab : Tabs().Tabs())
            keys << tab->Key();
        return keys;
    }

    // The keys of the pages, in order.
    QStringList PageKeys()
    {
        QStringList keys;
        for (const auto& page : pages->mcolPages->Pages())
            keys << page->mstrKey;
        return keys;
    }

    // A click of `button` on the tab with `key`, as the user gives it.
    void ClickTab(const QString& key, Qt::MouseButton button)
    {
        auto* bar = Tabs().Bar();
        const int index = Tabs().Tabs().PositionOf(Tabs().Tabs().Item(key).get());
        QTest::mouseClick(bar, button, Qt::NoModifier, bar->tabRect(index).center());
    }

    void DoubleClickTab(const QString& key)
    {
        auto* bar = Tabs().Bar();
        const QPoint at = bar->tabRect(Tabs().Tabs().PositionOf(Tabs().Tabs().Item(key).get())).center();
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, at);
    }

    static int Boxes() { return static_cast<int>(vb::MsgBoxSeam::Shown().size()); }
    // The texts of the boxes shown, for failure messages.
    static std::string BoxTexts()
    {
        QStringList texts;
        for (const auto& box : vb::MsgBoxSeam::Shown())
            texts << box.prompt;
        return texts.join(QStringLiteral(" | ")).toStdString();
    }

    // Opens the popup menus through the popup seam: `answer` looks at the popup (its opening
    // handler has run) and names the item to choose, or nullptr to dismiss it.
    void AnswerPopups(std::function<vb::forms::Menu*(vb::forms::Menu& menu, QMenu& popup)> answer)
    {
        vb::forms::SetPopupMenuHook([this, answer](vb::forms::Menu& menu, QMenu& popup) {
            ++popups;
            return answer(menu, popup);
        });
    }

    // Chooses `item` from the result-options menu, as a right click on a page opens it.
    void ChooseResultOption(const std::shared_ptr<vb::forms::Menu>& item)
    {
        AnswerPopups([item](vb::forms::Menu&, QMenu&) { return item.get(); });
        doc->PopupMenu();
    }

    // Chooses `item` from the tab menu, as a right click on the tab `key` opens it.
    void ChooseTabOption(const QString& key, const std::shared_ptr<vb::forms::Menu>& item)
    {
        AnswerPopups([item](vb::forms::Menu&, QMenu&) { return item.get(); });
        ClickTab(key, Qt::RightButton);
    }

    // The action a popup shows for `item`; nullptr when it shows none.
    static QAction* ActionOf(QMenu& popup, const std::shared_ptr<vb::forms::Menu>& item)
    {
        for (QAction* action : popup.actions())
            if (vb::forms::Menu::ItemOf(action) == item.get())
                return action;
        return nullptr;
    }

    std::shared_ptr<ResultDialog> doc;
    std::shared_ptr<PageManager> pages;
    std::shared_ptr<host::HostAddIn> addIn;
    int popups = 0;
};

}  // namespace resultwintest
