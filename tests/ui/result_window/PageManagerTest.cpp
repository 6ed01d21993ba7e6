// The page manager and its page collection on the result document's tab control: page names
// and their counter, the new-tab tab that is never a page, the removals and the events they
// raise, the tab control's clicks, and the re-entry of ActivePage from TabChange.
#include "ResultWindowFixture.h"

#include "core/support/ObjStat.h"

#include "forms/PictureBox.h"

#include <QWidget>

using namespace resultwintest;

namespace {

using PageManagerTest = ResultWindowTest;

struct Removal {
    QVariant key;
    bool bPassive;
};

}  // namespace

TEST_F(PageManagerTest, WithoutAPageNothingIsActiveAndOnlyTheSelectionRaisesTabChange)
{
    int changes = 0;
    auto con = pages->TabChange.Connect([&] { ++changes; });
    EXPECT_EQ(pages->ActivePage(), nullptr);
    pages->SelectLastTab();
    pages->mcolPages->RemoveAll();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(TabKeys(), QStringList{"AddNewTab"});

    // A selection change still raises TabChange, with no page to show.
    auto other = Tabs().Tabs().Add(QStringLiteral("Other"));
    other->SetSelected(true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Boxes(), 0) << BoxTexts();
    EXPECT_EQ(ObjStat::Count(QStringLiteral("PageCollection")), 1);
}

TEST_F(PageManagerTest, ALeftClickOnTheNewTabTabMakesNumberedPagesThatAreNeverRenumbered)
{
    ClickTab(QStringLiteral("AddNewTab"), Qt::LeftButton);
    ASSERT_EQ(PageKeys(), QStringList{"Search1"});
    auto first = pages->mcolPages->Item(1);
    EXPECT_EQ(first->mobjTab, Tabs().Tabs().Item(QStringLiteral("Search1")));
    EXPECT_EQ(first->mobjTab->Caption(), QStringLiteral("Search1"));
    EXPECT_EQ(first->mobjTab->IconIndex(), -1);
    EXPECT_TRUE(first->mobjTab->CanClose());
    EXPECT_TRUE(first->mobjTab->Selected());
    EXPECT_EQ(pages->ActivePage(), first);
    EXPECT_EQ(TabKeys(), (QStringList{"Search1", "AddNewTab"}));

    pages->mcolPages->Remove(QStringLiteral("Search1"), false);
    EXPECT_EQ(TabKeys(), QStringList{"AddNewTab"});
    ClickTab(QStringLiteral("AddNewTab"), Qt::LeftButton);
    EXPECT_EQ(PageKeys(), QStringList{"Search2"});

    // A change of language names only the pages made later.
    coretest::UseLanguage(0);
    pages->AddNewPage();
    EXPECT_EQ(PageKeys(), (QStringList{"Search2", QStringLiteral("搜索3")}));
    EXPECT_EQ(TabKeys(), (QStringList{"Search2", QStringLiteral("搜索3"), "AddNewTab"}));
    EXPECT_EQ(Boxes(), 0) << BoxTexts();

    // Other buttons on the new-tab tab make nothing.
    ClickTab(QStringLiteral("AddNewTab"), Qt::MiddleButton);
    EXPECT_EQ(pages->mcolPages->Count(), 2);
}

TEST_F(PageManagerTest, ThePageNumberOverflowsAfter32767AndStaysThere)
{
    pages->SetPageNumberForTesting(32766);
    pages->AddNewPage();
    EXPECT_EQ(PageKeys(), QStringList{"Search32767"});
    for (int i = 0; i < 2; ++i) {
        try {
            pages->AddNewPage();
            ADD_FAILURE() << "no overflow";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::rt::Overflow);
        }
        EXPECT_EQ(pages->PageNumber(), 32767);
        EXPECT_EQ(pages->mcolPages->Count(), 1);
        EXPECT_EQ(Tabs().Tabs().Count(), 2);
    }
}

TEST_F(PageManagerTest, ReadingActivePageOnTheNewTabTabSelectsTheLastPage)
{
    pages->AddNewPage();
    pages->AddNewPage();
    Tabs().Tabs().Item(QStringLiteral("AddNewTab"))->SetSelected(true);
    // Selecting the new-tab tab already moves on to the last page (the selection handler
    // reads ActivePage); put it back without the handler to see ActivePage do it.
    Tabs().Tabs().Item(QStringLiteral("Search1"))->SetSelected(true);
    EXPECT_EQ(pages->ActivePage(), pages->mcolPages->Item(QStringLiteral("Search1")));

    int changes = 0;
    std::shared_ptr<Page> seen;
    auto con = pages->TabChange.Connect([&] {
        ++changes;
        seen = pages->ActivePage();  // re-entry, as the result window and the search dialog do
    });
    Tabs().Tabs().Item(QStringLiteral("AddNewTab"))->SetSelected(true);
    EXPECT_TRUE(Tabs().Tabs().Item(QStringLiteral("Search2"))->Selected());
    EXPECT_EQ(seen, pages->mcolPages->Item(2));
    EXPECT_GE(changes, 1);
    changes = 0;
    EXPECT_EQ(pages->ActivePage(), pages->mcolPages->Item(2));
    EXPECT_EQ(changes, 0) << "a page tab already selected changes nothing";
    EXPECT_EQ(Boxes(), 0) << BoxTexts();
}

TEST_F(PageManagerTest, AddRaisesTabChangeWithThePageCompleteAndItsPanelShown)
{
    std::vector<std::shared_ptr<Page>> active;
    auto con = pages->TabChange.Connect([&] { active.push_back(pages->ActivePage()); });
    auto page = pages->Add(QStringLiteral("Fixed"), false);
    ASSERT_FALSE(active.empty());
    EXPECT_EQ(active.back(), page);
    for (const auto& p : active)
        EXPECT_EQ(p, page);
    EXPECT_FALSE(page->mobjTab->CanClose());
    EXPECT_EQ(page->mstrKey, QStringLiteral("Fixed"));
    ASSERT_TRUE(page->mobjPanel);
    EXPECT_TRUE(page->mobjPanel->Visible());

    // A name already used fails in the collection and makes no second tab.
    EXPECT_THROW(pages->Add(QStringLiteral("Fixed"), true), vb::Error);
    EXPECT_EQ(TabKeys(), (QStringList{"Fixed", "AddNewTab"}));
}

TEST_F(PageManagerTest, RemoveRefusesTheNewTabTabAndUnknownKeys)
{
    pages->AddNewPage();
    std::vector<Removal> removed;
    auto con = pages->mcolPages->ItemRemoved.Connect([&](const QVariant& k, bool p) { removed.push_back({k, p}); });
    pages->mcolPages->Remove(QStringLiteral("AddNewTab"), false);
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(TabKeys(), (QStringList{"Search1", "AddNewTab"}));

    try {
        pages->mcolPages->Remove(QStringLiteral("search1"), false);
        ADD_FAILURE() << "an unknown key was removed";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::rt::InvalidProcedureCall);
    }
    EXPECT_THROW(pages->mcolPages->Item(2), vb::Error);
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(pages->mcolPages->Count(), 1);
    EXPECT_TRUE(pages->mcolPages->Item(1)->mobjTask) << "nothing was torn down";
}

TEST_F(PageManagerTest, CloseRequestMiddleClickAndDoubleClickRemoveClosablePagesOnly)
{
    for (int i = 0; i < 3; ++i)
        pages->AddNewPage();
    std::vector<Removal> removed;
    auto con = pages->mcolPages->ItemRemoved.Connect([&](const QVariant& k, bool p) { removed.push_back({k, p}); });

    // The close button: the page goes passively and the control takes the tab away itself.
    auto tab = Tabs().Tabs().Item(QStringLiteral("Search2"));
    QWidget* close = Tabs().CloseButton(*tab);
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].key, QVariant(QStringLiteral("Search2")));
    EXPECT_TRUE(removed[0].bPassive);
    EXPECT_EQ(PageKeys(), (QStringList{"Search1", "Search3"}));
    EXPECT_EQ(TabKeys(), (QStringList{"Search1", "Search3", "AddNewTab"}));

    ClickTab(QStringLiteral("Search1"), Qt::MiddleButton);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_FALSE(removed[1].bPassive);
    EXPECT_EQ(TabKeys(), (QStringList{"Search3", "AddNewTab"}));

    DoubleClickTab(QStringLiteral("Search3"));
    EXPECT_EQ(TabKeys(), QStringList{"AddNewTab"});
    EXPECT_EQ(pages->mcolPages->Count(), 0);

    // Neither works on the new-tab tab, nor on a page that may not be closed.
    pages->Add(QStringLiteral("Fixed"), false);
    EXPECT_EQ(Tabs().CloseButton(*Tabs().Tabs().Item(QStringLiteral("AddNewTab"))), nullptr);
    EXPECT_EQ(Tabs().CloseButton(*Tabs().Tabs().Item(QStringLiteral("Fixed"))), nullptr);
    ClickTab(QStringLiteral("AddNewTab"), Qt::MiddleButton);
    ClickTab(QStringLiteral("Fixed"), Qt::MiddleButton);
    DoubleClickTab(QStringLiteral("Fixed"));
    EXPECT_EQ(PageKeys(), QStringList{"Fixed"});
    EXPECT_TRUE(Tabs().Tabs().Exists(QStringLiteral("AddNewTab")));
    EXPECT_EQ(Boxes(), 0) << BoxTexts();
}

TEST_F(PageManagerTest, RemoveExceptKeepsOnlyThePageWithThatKey)
{
    for (int i = 0; i < 4; ++i)
        pages->AddNewPage();
    pages->mcolPages->RemoveExcept(QStringLiteral("Search2"));
    EXPECT_EQ(PageKeys(), QStringList{"Search2"});
    EXPECT_EQ(TabKeys(), (QStringList{"Search2", "AddNewTab"}));
    pages->mcolPages->RemoveExcept(QStringLiteral("NoSuchPage"));
    EXPECT_EQ(pages->mcolPages->Count(), 0);
    EXPECT_EQ(TabKeys(), QStringList{"AddNewTab"});
    EXPECT_EQ(Boxes(), 0) << BoxTexts();
}

TEST_F(PageManagerTest, RemoveAllRemovesFirstToLastByPositionOne)
{
    for (int i = 0; i < 3; ++i)
        pages->AddNewPage();
    std::vector<Removal> removed;
    QStringList remaining;
    auto con = pages->mcolPages->ItemRemoved.Connect([&](const QVariant& k, bool p) {
        removed.push_back({k, p});
        remaining << PageKeys().join(u',');
    });
    pages->mcolPages->RemoveAll();
    ASSERT_EQ(removed.size(), 3u);
    for (const auto& r : removed) {
        EXPECT_EQ(r.key, QVariant(int32_t(1)));
        EXPECT_FALSE(r.bPassive);
    }
    EXPECT_EQ(remaining, (QStringList{"Search2,Search3", "Search3", ""}));
    EXPECT_EQ(TabKeys(), QStringList{"AddNewTab"});
    EXPECT_EQ(ObjStat::Count(QStringLiteral("Page")), 0);
}

TEST_F(PageManagerTest, AFailingTabRemovalIsShownAfterThePageIsGone)
{
    pages->AddNewPage();
    pages->AddNewPage();
    // The tab went away behind the manager's back: removing its page cannot remove it.
    Tabs().Tabs().Remove(QStringLiteral("Search1"));
    pages->mcolPages->Remove(QStringLiteral("Search1"), false);
    EXPECT_EQ(Boxes(), 1);
    EXPECT_EQ(PageKeys(), QStringList{"Search2"});
    EXPECT_EQ(TabKeys(), (QStringList{"Search2", "AddNewTab"}));
}

TEST_F(PageManagerTest, WritingBarEnabledKeepsTheNewTabTabUnclosableAndTearDownRemovesEveryPage)
{
    pages->AddNewPage();
    auto newTab = Tabs().Tabs().Item(QStringLiteral("AddNewTab"));
    newTab->SetCanClose(true);
    pages->SetBarEnabled(false);
    EXPECT_FALSE(pages->BarEnabled());
    EXPECT_FALSE(newTab->CanClose());
    // A click on the disabled bar makes nothing.
    ClickTab(QStringLiteral("AddNewTab"), Qt::LeftButton);
    EXPECT_EQ(pages->mcolPages->Count(), 1);
    newTab->SetCanClose(true);
    pages->SetBarEnabled(true);
    EXPECT_TRUE(pages->BarEnabled());
    EXPECT_FALSE(newTab->CanClose());

    pages->AddNewPage();
    pages->TearDown();
    EXPECT_EQ(pages->mcolPages->Count(), 0);
    EXPECT_EQ(TabKeys(), QStringList{"AddNewTab"});
    EXPECT_FALSE(pages->TabControl());
    EXPECT_THROW(pages->BarEnabled(), vb::Error) << "no tab control after TearDown";
}

TEST_F(PageManagerTest, ADoubleClickOnTheNewTabTabMakesAPageThatStays)
{
    // The user's double click: a click (which makes a page whose tab takes the new-tab tab's
    // place under the mouse), then the double click itself on the same spot.
    auto* bar = Tabs().Bar();
    const QPoint at = bar->tabRect(0).center();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(PageKeys(), QStringList{"Search1"});
    ASSERT_EQ(Tabs().Tabs().Item(1)->Key(), QStringLiteral("Search1"));
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(PageKeys(), QStringList{"Search1"}) << "the double click was meant for the new-tab tab";
    EXPECT_EQ(TabKeys(), (QStringList{"Search1", "AddNewTab"}));
    // A double click on the page's own tab still closes it.
    DoubleClickTab(QStringLiteral("Search1"));
    EXPECT_EQ(pages->mcolPages->Count(), 0);
    EXPECT_EQ(Boxes(), 0) << BoxTexts();
}
