// The "Add-Ins" command bar, its buttons and their click events; the add-in list.
#include "HostTestSupport.h"

#include "vbide/CommandBar.h"
#include "vbide/CommandBarControl.h"
#include "vbide/CommandBarControls.h"
#include "vbide/CommandBarEvents.h"
#include "vbide/CommandBars.h"
#include "vbide/Events.h"
#include "host/HostAddIn.h"
#include "host/HostAddins.h"
#include "host/HostCommandBarControl.h"
#include "host/HostCommandBars.h"

using namespace hosttest;

TEST(CommandBars, AddedButtonGoesAtTheEndAndRaisesClickPerClick)
{
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    auto bar = vbe->CommandBars()->Item("Add-Ins");
    ASSERT_NE(bar, nullptr);
    // Bar names are matched without regard to case.
    EXPECT_EQ(vbe->CommandBars()->Item("add-ins"), bar);
    // The bar may hold buttons of the host's own, so the counts below are relative to this one.
    const int32_t before = bar->Controls()->Count();
    std::vector<host::ControlChange> changes;
    auto watch = vbe->CommandBarControlChanged.Connect(
        [&](std::shared_ptr<host::HostCommandBarControl>, host::ControlChange c) { changes.push_back(c); });

    // Without a position the button goes to the end, so its index is the old count plus one.
    auto button = bar->Controls()->Add(vbide::msoControlButton);
    button->SetCaption("Trove&x");
    button->SetVisible(true);
    EXPECT_EQ(bar->Controls()->Count(), before + 1);
    EXPECT_EQ(bar->Controls()->Item(before + 1), button);
    EXPECT_EQ(button->Index(), before + 1);
    EXPECT_EQ(button->Parent(), bar);
    EXPECT_EQ(button->Caption(), "Trove&x");
    EXPECT_TRUE(button->Enabled());
    ASSERT_FALSE(changes.empty());
    // Only the first and the last change are compared, as setting the caption and visibility may
    // report changes in between.
    EXPECT_EQ(changes.front(), host::ControlChange::Added);

    // Clicks arrive through an event object made for this one button. The pointer has to be kept:
    // once it is released, the handlers connected to it are no longer called.
    auto events = vbe->Events()->CommandBarEvents(button);
    int clicks = 0;
    std::shared_ptr<vbide::CommandBarControl> clicked;
    auto first = events->Click.Connect([&](std::shared_ptr<vbide::CommandBarControl> c, bool& handled, bool&) {
        ++clicks;
        clicked = c;
        handled = true;
    });
    bool handledSeen = false;
    auto second = events->Click.Connect(
        [&](std::shared_ptr<vbide::CommandBarControl>, bool& handled, bool&) { handledSeen = handled; });
    // Click belongs to the host's class, not to the interface that Add returns, hence the cast. It
    // tells by its result whether the button took the click, where Execute raises an error.
    auto own = std::static_pointer_cast<host::HostCommandBarControl>(button);
    EXPECT_TRUE(own->Click());
    EXPECT_TRUE(own->Click());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(clicked, button);
    EXPECT_TRUE(handledSeen);  // the flags go from one handler to the next

    // A disabled or hidden button does not click; Execute on a disabled one fails.
    button->SetEnabled(false);
    EXPECT_FALSE(own->Click());
    EXPECT_EQ(ErrorOf([&] { button->Execute(); }), 5);
    button->SetEnabled(true);
    button->SetVisible(false);
    EXPECT_FALSE(own->Click());
    button->SetVisible(true);
    button->Execute();
    // Two clicks from before and one from Execute; the refused ones raised no event.
    EXPECT_EQ(clicks, 3);

    // Without the event object the clicks reach nobody.
    events.reset();
    // True means that the button could be clicked, not that anyone was listening.
    EXPECT_TRUE(own->Click());
    EXPECT_EQ(clicks, 3);

    button->Delete();
    EXPECT_EQ(bar->Controls()->Count(), before);
    EXPECT_EQ(changes.back(), host::ControlChange::Deleted);
    // The pointer outlives the deletion, but reading a property through it raises 5, while Click
    // just returns false.
    EXPECT_EQ(ErrorOf([&] { button->Caption(); }, "deleted"), 5);
    EXPECT_FALSE(own->Click());
}

TEST(CommandBars, MissingBarIsNothingAndBadArgumentsFail)
{
    auto vbe = host::HostVBE::Create(host::HostFlavour::VBA);
    // A missing bar gives a null pointer and no error, so callers must check the result. A control
    // position that does not exist raises 9 instead.
    EXPECT_EQ(vbe->CommandBars()->Item("No Such Bar"), nullptr);
    auto bar = vbe->CommandBars()->Item("Add-Ins");
    ASSERT_NE(bar, nullptr);
    // Add accepts buttons, not popups, and rejects a position far past the end rather than
    // appending there.
    EXPECT_EQ(ErrorOf([&] { bar->Controls()->Add(vbide::msoControlPopup); }), 5);
    EXPECT_EQ(ErrorOf([&] { bar->Controls()->Add(vbide::msoControlButton, 99); }), 5);
    EXPECT_EQ(ErrorOf([&] { bar->Controls()->Item(0); }), 9);
    // An event object needs a control; null raises 424.
    EXPECT_EQ(ErrorOf([&] { vbe->Events()->CommandBarEvents(nullptr); }), 424);
    // A button placed before the first one.
    auto b = bar->Controls()->Add(vbide::msoControlButton, 1);
    EXPECT_EQ(b->Index(), 1);
    vbe->Bars()->Remove("Add-Ins");
    EXPECT_EQ(vbe->CommandBars()->Item("Add-Ins"), nullptr);
}

TEST(CommandBars, HostButtonActionRunsUnlessCancelled)
{
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    auto bar = vbe->Bars()->Find("Add-Ins");
    // Nothing was added before this, so the host itself supplies the first button.
    auto button = std::static_pointer_cast<host::HostCommandBarControl>(bar->Controls()->Item(1));
    int runs = 0;
    button->SetAction([&] { ++runs; });
    button->Click();
    EXPECT_EQ(runs, 1);
    auto events = vbe->Events()->CommandBarEvents(button);
    auto c =
        events->Click.Connect([](std::shared_ptr<vbide::CommandBarControl>, bool&, bool& cancel) { cancel = true; });
    // The handler sets cancel, so the action is held back and the count stays at 1. This works
    // only because handlers run before the action.
    button->Click();
    EXPECT_EQ(runs, 1);
}

TEST(Addins, FoundByClassNameAndConnectedThroughTheHost)
{
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    auto list = vbe->AddinList();
    list->Add("TrovexForVB6.Connect", "VBTrovex插件(VB6)");
    std::vector<std::pair<QString, bool>> calls;
    // The list leaves the connecting to this function and passes it the state wanted. It reports
    // failure by throwing, as it does here for the entry described as "broken".
    list->SetConnector([&](host::HostAddIn& a, bool connect) {
        calls.emplace_back(a.ProgId(), connect);
        if (a.Description() == "broken")
            throw vb::Error(429, "VBIDE", "ActiveX component can't create object");
    });
    // The lookup ignores case, and the entry keeps the spelling it was added with.
    auto entry = vbe->Addins()->Item("trovexforvb6.connect");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ProgId(), "TrovexForVB6.Connect");
    EXPECT_EQ(entry->Description(), "VBTrovex插件(VB6)");
    EXPECT_EQ(entry->Collection(), list);
    EXPECT_FALSE(entry->Connect());
    entry->SetConnect(true);
    EXPECT_TRUE(entry->Connect());
    entry->SetConnect(true);  // already connected: nothing to do
    entry->SetConnect(false);
    // Of three SetConnect calls two reach the connector; the repeated true is dropped.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(QString("TrovexForVB6.Connect"), true));
    EXPECT_EQ(calls[1], std::make_pair(QString("TrovexForVB6.Connect"), false));
    EXPECT_EQ(ErrorOf([&] { vbe->Addins()->Item("Nope.Connect"); }, "Nope.Connect"), 9);

    auto broken = list->Add("Broken.Connect", "broken");
    // The connector's error reaches the caller unchanged, and the entry must stay disconnected, so
    // that a later attempt is not taken for a repeat.
    EXPECT_EQ(ErrorOf([&] { broken->SetConnect(true); }), 429);
    EXPECT_FALSE(broken->Connect());

    int updates = 0;
    // The handler adds to the list while Update is running, which the list has to allow.
    list->SetUpdateHandler([&](host::HostAddins& a) {
        ++updates;
        a.Add("Other.Connect", "other");
    });
    vbe->Addins()->Update();
    EXPECT_EQ(updates, 1);
    // The first entry, the broken one and the one added by the handler; a failed connection does
    // not take an entry out.
    EXPECT_EQ(vbe->Addins()->Count(), 3);
}
