#pragma once
// The result window on its own: the search core's setting (a stand-in host, the settings, the
// error reporter), the result document with its tab control shown in a top-level window, and
// the page manager set up on it, as start-up wires them. Error boxes go to the message-box
// seam; popup menus to the popup seam.
#include "CoreTest.h"
#include "core/search/SearchFixture.h"

#include "core/addin/Globals.h"
#include "ui/result_window/Page.h"
#include "ui/result_window/PageCollection.h"
#include "ui/result_window/PageManager.h"
#include "ui/result_window/ResultDialog.h"

#include "forms/DTab.h"
#include "forms/Menu.h"
#include "forms/vbalDTabControl.h"
#include "vbrt/MsgBoxSeam.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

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

    std::shared_ptr<ResultDialog> doc;
    std::shared_ptr<PageManager> pages;
};

}  // namespace resultwintest
