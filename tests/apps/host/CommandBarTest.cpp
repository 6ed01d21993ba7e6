// The "Add-Ins" command bar in the menu bar: items come and go with the bar's controls, and
// choosing one raises the control's Click.
#include "IdeTestSupport.h"

#include "apps/host/CommandBarMenu.h"
#include "host/HostCommandBarControl.h"
#include "vbide/CommandBar.h"
#include "vbide/CommandBarControl.h"
#include "vbide/CommandBarControls.h"
#include "vbide/CommandBarEvents.h"
#include "vbide/CommandBars.h"
#include "vbide/Events.h"

#include <QMenuBar>

using namespace idetest;

namespace {

// Checks that a menu mirrors the controls of the "Add-Ins" command bar in both directions. Changes
// made to a control through the object model are read back from the menu's actions, and triggering
// an action has to come back as that control's Click. VisibleItems reduces the menu to the texts
// of its shown, non-separator actions, so a step can be compared as one ordered list. The error
// test lets a Click handler throw and looks for the message box in vb::MsgBoxSeam, which the
// fixture's SetUp activates. Each test calls MakeIde first, because the fixture starts with no
// IDE.
QStringList VisibleItems(QMenu& menu)
{
    QStringList out;
    for (QAction* a : menu.actions())
        if (a->isVisible() && !a->isSeparator())
            out.push_back(a->text());
    return out;
}

}  // namespace

TEST_F(IdeTest, AddInsMenuFollowsTheCommandBar)
{
    MakeIde();
    auto& frame = ide->Frame();
    ide::CommandBarMenu* menu = frame.AddInsMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(frame.menuBar()->actions().contains(menu->menuAction()));
    EXPECT_EQ(VisibleItems(*menu), QStringList{"&Add-In Manager..."});

    auto vbe = ide->Vbe();
    auto bar = vbe->CommandBars()->Item(QStringLiteral("Add-Ins"));
    auto button = bar->Controls()->Add(vbide::msoControlButton);
    button->SetCaption("Trove&x");
    auto events = vbe->Events()->CommandBarEvents(button);
    int clicks = 0;
    std::shared_ptr<vbide::CommandBarControl> clicked;
    // The handler writes to locals of this test by reference while the IDE lives on until
    // TearDown, so nothing may raise this Click after the test body ends.
    auto c = events->Click.Connect([&](std::shared_ptr<vbide::CommandBarControl> ctl, bool&, bool&) {
        ++clicks;
        clicked = ctl;
    });
    EXPECT_EQ(VisibleItems(*menu), (QStringList{"&Add-In Manager...", "Trove&x"}));

    // The static cast is unchecked: it relies on Add having made a host control behind the
    // interface pointer.
    QAction* item = menu->ActionOf(std::static_pointer_cast<host::HostCommandBarControl>(button));
    ASSERT_NE(item, nullptr);
    // trigger() runs its slots before it returns, so the count can be checked at once without an
    // event loop.
    item->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicked, button);

    // Caption, visibility and enabled state show; a disabled item raises nothing.
    button->SetCaption("Trovex &Search");
    EXPECT_EQ(item->text(), "Trovex &Search");
    button->SetEnabled(false);
    EXPECT_FALSE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(clicks, 1);
    button->SetEnabled(true);
    button->SetVisible(false);
    EXPECT_EQ(VisibleItems(*menu), QStringList{"&Add-In Manager..."});
    button->SetVisible(true);

    // A second button goes after the first; deleting removes its item, also from inside its
    // own click handler.
    auto second = bar->Controls()->Add(vbide::msoControlButton);
    second->SetCaption("Second");
    EXPECT_EQ(VisibleItems(*menu), (QStringList{"&Add-In Manager...", "Trovex &Search", "Second"}));
    // `item` stood for this control and is not used after this point.
    button->Delete();
    EXPECT_EQ(VisibleItems(*menu), (QStringList{"&Add-In Manager...", "Second"}));
    auto secondEvents = vbe->Events()->CommandBarEvents(second);
    auto c2 = secondEvents->Click.Connect(
        [&](std::shared_ptr<vbide::CommandBarControl> ctl, bool&, bool&) { ctl->Delete(); });
    menu->ActionOf(std::static_pointer_cast<host::HostCommandBarControl>(second))->trigger();
    // No event loop runs here, so objects handed to deleteLater() would still exist without this
    // call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(VisibleItems(*menu), QStringList{"&Add-In Manager..."});
    // Counts the raw actions, including hidden ones and separators, which VisibleItems filters
    // out.
    EXPECT_EQ(menu->actions().size(), 1) << "no separator or item left behind";
}

TEST_F(IdeTest, ErrorOfAClickHandlerIsReported)
{
    MakeIde();
    auto vbe = ide->Vbe();
    auto button = vbe->CommandBars()->Item(QStringLiteral("Add-Ins"))->Controls()->Add(vbide::msoControlButton);
    button->SetCaption("Failing");
    auto events = vbe->Events()->CommandBarEvents(button);
    auto c = events->Click.Connect([](std::shared_ptr<vbide::CommandBarControl>, bool&, bool&) {
        throw vb::Error(91, "Test", "Object variable or With block variable not set");
    });
    ide->Frame().AddInsMenu()->ActionOf(std::static_pointer_cast<host::HostCommandBarControl>(button))->trigger();
    // The error has to end as exactly one message box and must not escape through trigger().
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
    EXPECT_TRUE(vb::MsgBoxSeam::Shown()[0].prompt.contains("91"));
    EXPECT_EQ(vb::MsgBoxSeam::Shown()[0].title, "Microsoft Visual Basic");
}
