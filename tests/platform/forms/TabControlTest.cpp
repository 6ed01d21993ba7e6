/*
 * Drives a tab control inside a shown window and checks its tabs, selection, clicks, close buttons
 * and panels. The fixture's handlers write selection and click events as text into one log; a test
 * clears it, acts through code or simulated mouse input, and compares the texts in their order.
 * Pages go in before the permanent tab, each with a panel that is a sibling of the control in the
 * host window. Positions count from 1 in the tab collection and from 0 in the bar, so lookups
 * between the two shift by one.
 */
#include "forms/Constants.h"
#include "forms/ControlCollection.h"
#include "forms/DTab.h"
#include "forms/DTabBarWidget.h"
#include "forms/ImageList.h"
#include "forms/vbalDTabControl.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

// GoogleTest finds this by argument-dependent lookup, QString being in the global namespace, so a
// failed comparison shows the text in quotes.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
using testsupport::ErrorOf;
using vb::forms::DTab;
using vb::forms::vbalDTabControl;

namespace {

// A container window for the panels.
class TestPanel : public vb::forms::Control {
public:
    // The widget starts without a parent; AddPage puts it into the host window.
    TestPanel() : Control(new QWidget, u"TestPanel"_s) {}
};

// The result window's arrangement: a window holding the tab control and, beside it, the
// panels of the tabs; the last tab is the permanent "AddNewTab".
class TabControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(400, 300);
        tabs = std::dynamic_pointer_cast<vbalDTabControl>(vb::forms::CreateControl(u"vbalDTab6TVX.vbalDTabControl"_s));
        // A fatal failure in SetUp keeps the test body from running, so the tests use the control
        // without checking it again.
        ASSERT_TRUE(tabs);
        tabs->Widget()->setParent(host.get());
        // At the host's origin the control's coordinates and those of its sibling panels coincide,
        // which lets a panel's geometry be compared with ClientRect directly.
        tabs->Widget()->setGeometry(0, 0, 400, 300);
        images = std::make_shared<vb::forms::ImageList>();
        QPixmap plus(16, 16);
        plus.fill(Qt::white);
        images->ListImages().Add({}, {}, plus);
        tabs->SetImageList(images);
        // A null tab is logged as "-", so a selection event without a tab shows up in the
        // comparison instead of crashing the handler.
        conns.push_back(tabs->TabSelected.Connect(
            [this](std::shared_ptr<DTab> t) { log.push_back(u"selected "_s + (t ? t->Key() : u"-"_s)); }));
        // The text holds key, button and shift state: "click Search2 1 0" is the left button
        // without Shift. The position is left out.
        conns.push_back(tabs->TabClick.Connect([this](std::shared_ptr<DTab> t, int16_t b, int16_t s, float, float) {
            log.push_back(u"click %1 %2 %3"_s.arg(t->Key()).arg(b).arg(s));
        }));
        conns.push_back(tabs->TabBarClick.Connect(
            [this](int16_t b, int16_t, float, float) { log.push_back(u"bar click %1"_s.arg(b)); }));
        conns.push_back(
            tabs->TabDoubleClick.Connect([this](std::shared_ptr<DTab> t) { log.push_back(u"double "_s + t->Key()); }));
        // The handlers are connected by now, so the selection of this first tab becomes the first
        // entry of the log. Its icon is image 0, the pixmap added above.
        auto newTab = tabs->Tabs().Add(u"AddNewTab"_s, {}, u" "_s, 0);
        newTab->SetCanClose(false);
        host->show();
        // A child widget counts as visible only while its parents are shown, so the panel checks
        // need the host on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    // Inserts a page without an icon (-1) before AddNewTab, which must therefore still exist; the
    // key serves as caption too. The panel is made visible before the tab gets it, so that a
    // hidden panel afterwards is the control's doing. The panels vector keeps the order of
    // creation, not of the tabs.
    std::shared_ptr<DTab> AddPage(const QString& key)
    {
        auto tab = tabs->Tabs().Add(key, u"AddNewTab"_s, key, -1);
        auto panel = std::make_shared<TestPanel>();
        panel->Widget()->setParent(host.get());
        panel->SetVisible(true);
        panels.push_back(panel);
        tab->SetPanel(panel);
        return tab;
    }
    QStringList Keys() const
    {
        QStringList k;
        for (const auto& t : tabs->Tabs())
            k << t->Key();
        return k;
    }
    // The point is in the bar's coordinates, as mouseClick on the bar needs it. A tab with Index 3
    // is tabRect(2).
    QPoint CentreOf(const DTab& tab) const { return tabs->Bar()->tabRect(tab.Index() - 1).center(); }

    // Declared first and so destroyed last: the pointers to the control and the panels let go
    // before the host window does.
    std::unique_ptr<QWidget> host;
    std::shared_ptr<vbalDTabControl> tabs;
    std::shared_ptr<vb::forms::ImageList> images;
    std::vector<std::shared_ptr<TestPanel>> panels;
    std::vector<vb::Connection> conns;
    QStringList log;
};

}  // namespace

TEST_F(TabControlTest, TabsAreInsertedBeforeTheNamedTab)
{
    AddPage(u"Search1"_s);
    AddPage(u"Search2"_s);
    // The second argument names the tab to insert before, so First lands at 1 and pushes the
    // others back.
    tabs->Tabs().Add(u"First"_s, u"Search1"_s, u"First"_s);
    EXPECT_EQ(Keys(), (QStringList{u"First"_s, u"Search1"_s, u"Search2"_s, u"AddNewTab"_s}));
    ASSERT_EQ(tabs->Tabs().Count(), 4);
    EXPECT_EQ(tabs->Bar()->count(), 4);
    for (int i = 1; i <= 4; ++i) {
        auto t = tabs->Tabs().Item(i);
        EXPECT_EQ(t->Index(), i);
        EXPECT_EQ(tabs->Bar()->tabText(i - 1), t->Caption());
    }
    // Index is the present position, not a fixed number: Search2 stood at 2 until First came in
    // ahead of it.
    EXPECT_EQ(tabs->Tabs().Item(u"Search2"_s)->Index(), 3);
    // The new-tab tab has its icon from the image list; the pages have none.
    EXPECT_FALSE(tabs->Bar()->tabIcon(3).isNull());
    EXPECT_TRUE(tabs->Bar()->tabIcon(1).isNull());

    // A key in use gives 457, an unknown key 35601 whether it is looked up or named as the place
    // to insert, and a position past the end 9.
    EXPECT_EQ(ErrorOf([&] { tabs->Tabs().Add(u"Search1"_s); }), 457);
    EXPECT_EQ(ErrorOf([&] { tabs->Tabs().Add(u"X"_s, u"Nowhere"_s); }), 35601);
    EXPECT_EQ(ErrorOf([&] { tabs->Tabs().Item(u"search1"_s); }), 35601);  // keys are exact
    EXPECT_EQ(ErrorOf([&] { tabs->Tabs().Item(5); }), 9);

    // Remove takes a position or a key. Position 1 is First here; the tabs behind it move up, in
    // the bar as well.
    tabs->Tabs().Remove(1);
    tabs->Tabs().Remove(u"Search2"_s);
    EXPECT_EQ(Keys(), (QStringList{u"Search1"_s, u"AddNewTab"_s}));
    EXPECT_EQ(tabs->Bar()->tabText(0), u"Search1"_s);
}

TEST_F(TabControlTest, SelectionChangesRaiseTabSelectedOnce)
{
    // The first tab of the empty control was selected as it came.
    EXPECT_EQ(log, QStringList{u"selected AddNewTab"_s});
    EXPECT_EQ(tabs->SelectedTab()->Key(), u"AddNewTab"_s);
    auto one = AddPage(u"Search1"_s);
    auto two = AddPage(u"Search2"_s);
    // Adding before the selected tab keeps the selection and raises nothing.
    EXPECT_EQ(log.size(), 1);
    log.clear();
    one->SetSelected(true);
    // The tab is selected already, so this call must add no second entry.
    one->SetSelected(true);
    EXPECT_TRUE(one->Selected());
    EXPECT_FALSE(two->Selected());
    EXPECT_EQ(log, QStringList{u"selected Search1"_s});
    log.clear();
    // Removing a tab before the selected one keeps the selection.
    two->SetSelected(true);
    // Drops the entry for selecting Search2, so that whatever is logged next comes from the
    // removal.
    log.clear();
    tabs->Tabs().Remove(u"Search1"_s);
    EXPECT_TRUE(log.isEmpty());
    // Removing the selected tab selects a neighbour.
    tabs->Tabs().Remove(u"Search2"_s);
    EXPECT_EQ(log, QStringList{u"selected AddNewTab"_s});
    // The test's own pointer keeps the removed tab alive, but it has no owner any more and does
    // not count as selected.
    EXPECT_EQ(two->Owner(), nullptr);
    EXPECT_FALSE(two->Selected());
}

TEST_F(TabControlTest, UserClicksReportTabButtonAndShift)
{
    auto one = AddPage(u"Search1"_s);
    auto two = AddPage(u"Search2"_s);
    log.clear();
    QTest::mouseClick(tabs->Bar(), Qt::LeftButton, {}, CentreOf(*two));
    // Button 1 is the left one. The selection is reported ahead of the click that caused it, so a
    // click handler finds the tab already selected.
    EXPECT_EQ(log, (QStringList{u"selected Search2"_s, u"click Search2 1 0"_s}));
    log.clear();
    // The middle button reports the tab without selecting it; the right button selects it
    // first, so that the menu it opens acts on that tab.
    QTest::mouseClick(tabs->Bar(), Qt::MiddleButton, {}, CentreOf(*one));
    EXPECT_TRUE(two->Selected());
    QTest::mouseClick(tabs->Bar(), Qt::RightButton, Qt::ShiftModifier, CentreOf(*one));
    // The middle button is 4, the right one 2, and Shift gives the final 1. The middle click adds
    // a single entry, the right click two.
    EXPECT_EQ(log, (QStringList{u"click Search1 4 0"_s, u"selected Search1"_s, u"click Search1 2 1"_s}));
    EXPECT_TRUE(one->Selected());
    log.clear();
    // Right of the last tab and in the client area: the bar outside the tabs.
    const QRect last = tabs->Bar()->tabRect(2);
    // Tab 2 is the last of three, so 40 pixels beyond its right edge is bar without a tab. The
    // next click goes to the control's own widget, near the bottom of its 300 pixels.
    QTest::mouseClick(tabs->Bar(), Qt::RightButton, {}, QPoint(last.right() + 40, last.center().y()));
    QTest::mouseClick(tabs->Widget(), Qt::RightButton, {}, QPoint(5, 290));
    EXPECT_EQ(log, (QStringList{u"bar click 2"_s, u"bar click 2"_s}));
    log.clear();
    QTest::mouseDClick(tabs->Bar(), Qt::LeftButton, {}, CentreOf(*one));
    // Only the double entry is required and click entries are ruled out; other entries are left
    // open.
    EXPECT_TRUE(log.contains(u"double Search1"_s));
    // A double click is no click.
    EXPECT_TRUE(log.filter(QRegularExpression(u"^click"_s)).isEmpty()) << log.join(u", "_s).toStdString();
}

TEST_F(TabControlTest, ATabsToolTipReachesTheBarWithoutMovingTheTabs)
{
    auto one = AddPage(u"Search1"_s);
    auto two = AddPage(u"Search2"_s);
    // Kept to compare with: a text this long would widen the tab if it took part in the layout.
    const QRect before = tabs->Bar()->tabRect(1);
    two->SetToolTipText(u"module:1 match:20 show:20 a long description of the search condition"_s);
    EXPECT_EQ(tabs->Bar()->tabToolTip(1), two->ToolTipText());
    EXPECT_EQ(tabs->Bar()->tabToolTip(0), QString());
    EXPECT_EQ(tabs->Bar()->tabRect(1), before);
    two->SetCaption(u"A longer caption than before"_s);
    EXPECT_GT(tabs->Bar()->tabRect(1).width(), before.width()) << "a caption still lays the bar out again";
    // The new layout caused by the caption must not lose the tool tip.
    EXPECT_EQ(tabs->Bar()->tabToolTip(1), two->ToolTipText());
    (void)one;
}

TEST_F(TabControlTest, DisabledBarIgnoresTheUser)
{
    auto one = AddPage(u"Search1"_s);
    auto two = AddPage(u"Search2"_s);
    two->SetSelected(true);
    tabs->SetEnabled(false);
    log.clear();
    QTest::mouseClick(tabs->Bar(), Qt::LeftButton, {}, CentreOf(*one));
    EXPECT_TRUE(two->Selected());
    EXPECT_TRUE(log.isEmpty());
    // A disabled control keeps the button and greys it, whereas a tab that can't be closed has
    // none at all.
    EXPECT_FALSE(tabs->CloseButton(*one)->isEnabled());
    // Code still selects.
    one->SetSelected(true);
    EXPECT_EQ(log, QStringList{u"selected Search1"_s});
    tabs->SetEnabled(true);
    EXPECT_TRUE(tabs->CloseButton(*one)->isEnabled());
}

TEST_F(TabControlTest, CloseButtonAsksAndThenRemovesTheTab)
{
    auto one = AddPage(u"Search1"_s);
    auto two = AddPage(u"Search2"_s);
    // A null pointer stands for "no close button". The button follows CanClose at once in both
    // directions, so it is asked for again after each change.
    EXPECT_EQ(tabs->CloseButton(*tabs->Tabs().Item(u"AddNewTab"_s)), nullptr);
    ASSERT_NE(tabs->CloseButton(*one), nullptr);
    two->SetCanClose(false);
    EXPECT_EQ(tabs->CloseButton(*two), nullptr);
    two->SetCanClose(true);
    ASSERT_NE(tabs->CloseButton(*two), nullptr);

    one->SetSelected(true);
    bool cancel = true;
    std::vector<QString> asked;
    // The handler answers through its reference parameter: true keeps the tab, false lets it go.
    // It reads the local variable at each call, so one handler serves both clicks below.
    auto c = tabs->TabClose.Connect([&](std::shared_ptr<DTab> t, bool& Cancel) {
        asked.push_back(t->Key());
        Cancel = cancel;
    });
    log.clear();
    QTest::mouseClick(static_cast<QAbstractButton*>(tabs->CloseButton(*one)), Qt::LeftButton);
    EXPECT_EQ(asked, std::vector<QString>{u"Search1"_s});
    EXPECT_EQ(Keys(), (QStringList{u"Search1"_s, u"Search2"_s, u"AddNewTab"_s}));
    // A refused close leaves the selection alone, and pressing the button is not reported as a
    // click on the tab.
    EXPECT_TRUE(log.isEmpty());

    cancel = false;
    QTest::mouseClick(static_cast<QAbstractButton*>(tabs->CloseButton(*one)), Qt::LeftButton);
    EXPECT_EQ(Keys(), (QStringList{u"Search2"_s, u"AddNewTab"_s}));
    // Search1 was selected, so its removal hands the selection to Search2, the tab that followed
    // it, with one event.
    EXPECT_EQ(log, QStringList{u"selected Search2"_s});
    // The fixture still holds the removed tab's panel, so the control has to hide it; it would not
    // vanish by itself.
    EXPECT_FALSE(panels[0]->Visible());
    EXPECT_TRUE(panels[1]->Visible());
}

TEST_F(TabControlTest, OnlyTheSelectedTabsPanelShowsInTheClientArea)
{
    auto one = AddPage(u"Search1"_s);
    auto two = AddPage(u"Search2"_s);
    // Neither page is selected yet: both panels hidden even though they were made visible.
    EXPECT_FALSE(panels[0]->Visible());
    EXPECT_FALSE(panels[1]->Visible());
    two->SetSelected(true);
    EXPECT_FALSE(panels[0]->Widget()->isVisible());
    EXPECT_TRUE(panels[1]->Widget()->isVisible());
    const QRect client = tabs->ClientRect();
    EXPECT_EQ(panels[1]->Widget()->geometry(), client);
    // Loose bounds, since the bar's height depends on font and style: a bar of more than 10
    // pixels, and over 200 of the 300 left for the panel.
    EXPECT_GT(client.top(), 10);
    EXPECT_GT(client.height(), 200);
    one->SetSelected(true);
    EXPECT_TRUE(panels[0]->Widget()->isVisible());
    EXPECT_FALSE(panels[1]->Widget()->isVisible());
    // The panel follows the control's size.
    tabs->Widget()->resize(300, 200);
    EXPECT_EQ(panels[0]->Widget()->geometry(), tabs->ClientRect());
    EXPECT_EQ(panels[0]->Widget()->width(), tabs->ClientRect().width());
    // Squeezed to nothing (a docked window pulled shut): the panel gets an empty area, no error.
    EXPECT_NO_THROW(tabs->Widget()->resize(1, 1));
    EXPECT_TRUE(tabs->ClientRect().isEmpty());
    // QRect::isEmpty also holds for negative sides, so both are checked apart. A widget can't take
    // a negative size, and the panel would then no longer match the rectangle.
    EXPECT_GE(tabs->ClientRect().width(), 0);
    EXPECT_GE(tabs->ClientRect().height(), 0);
    EXPECT_EQ(panels[0]->Widget()->size(), tabs->ClientRect().size());
    // This tab has no panel, so selecting it must leave both pages hidden.
    tabs->Tabs().Item(u"AddNewTab"_s)->SetSelected(true);
    EXPECT_FALSE(panels[0]->Widget()->isVisible());
    EXPECT_FALSE(panels[1]->Widget()->isVisible());
}

TEST_F(TabControlTest, HandlerMayMoveTheSelectionWhileItIsBeingSelected)
{
    // As the page manager does: the new-tab tab, once selected, hands the selection on to the
    // last page; the click is still reported for the tab that was clicked.
    auto one = AddPage(u"Search1"_s);
    one->SetSelected(true);
    // The inner SetSelected raises TabSelected again while the outer event is still running. The
    // test on the key ends the chain, as the inner event comes for Search1.
    auto c = tabs->TabSelected.Connect([&](std::shared_ptr<DTab> t) {
        if (t && t->Key() == u"AddNewTab"_s)
            one->SetSelected(true);
    });
    log.clear();
    auto newTab = tabs->Tabs().Item(u"AddNewTab"_s);
    QTest::mouseClick(tabs->Bar(), Qt::LeftButton, {}, CentreOf(*newTab));
    // The inner selection is finished before the click is reported, so its entry stands in the
    // middle. The click still names AddNewTab although Search1 is selected by then.
    EXPECT_EQ(log, (QStringList{u"selected AddNewTab"_s, u"selected Search1"_s, u"click AddNewTab 1 0"_s}));
    EXPECT_TRUE(one->Selected());
    // The bar must follow the inner change too: Search1 is at 0, the clicked tab at 1.
    EXPECT_EQ(tabs->Bar()->currentIndex(), 0);
    EXPECT_TRUE(panels[0]->Widget()->isVisible());
}
