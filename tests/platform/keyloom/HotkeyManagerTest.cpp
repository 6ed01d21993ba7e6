#include "keyloom/HotkeyManager.h"

#include "com/Activation.h"
#include "com/CallByName.h"
#include "keyloom/KeyNames.h"
#include "vbrt/Error.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using keyloom::HotkeyManager;

namespace {

// The commands an add-in gives its hotkeys, reached by name only.
class Commands : public com::IDispatchLike {
public:
    Commands()
    {
        // The lambdas keep the bare pointer in name after the loop has ended; that works because
        // the string literals live as long as the program. They also hold this, so a copied
        // Commands would still record into the object it was copied from.
        for (const char* name : {"ShowSearchDialog", "LocatePrevResult", "LocateNextResult", "ShowResultList"})
            PublishMethod(QString::fromLatin1(name),
                          std::function<void()>([this, name] { calls << QString::fromLatin1(name); }));
        // Fails on every call and records nothing, so a test can tell an error raised inside a
        // command from one raised while looking the command up.
        PublishMethod(QStringLiteral("RefreshResult"), std::function<void()>([] {
                          throw vb::Error(91, QStringLiteral("Trovex"), QStringLiteral("no page"));
                      }));
    }
    // Method names in the order they were called. Nothing empties the list by itself, so a test
    // either clears it or counts on from its earlier presses.
    QStringList calls;
};

// A widget that records the keys that reach it.
class KeySink : public QWidget {
public:
    explicit KeySink(QWidget* parent = nullptr) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    QList<int> pressed;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // QTest::keyClick with Ctrl also sends a press of the Ctrl key itself. VirtualKeyOf gives
        // 0 for it, so Ctrl+Q adds one entry to pressed, not two.
        if (keyloom::VirtualKeyOf(e->key(), e->modifiers()) != 0)  // modifiers alone are not counted
            pressed << e->key();
        e->ignore();  // let it travel on to the parent, as most widgets do with keys they do not use
    }
};

class Hotkeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new manager for each test, not started. The order of the Add calls below matters:
        // tests reach the hotkeys by their 1-based position, so Item(2) is LocatePrevResult and
        // Item(4) is ShowResultList.
        manager = std::make_shared<HotkeyManager>();
        auto& c = manager->Hotkeys();
        // The last two arguments are the virtual key code and the modifier mask, a sum of 1 for
        // Shift, 2 for Ctrl and 4 for Alt. 81 with 2 is therefore Ctrl+Q, 188 is the comma and 190
        // the full stop; 0 with 0 is a hotkey that has no key yet.
        c.Add(QStringLiteral("Open Trovex"), &commands, QStringLiteral("ShowSearchDialog"), 81, 2);
        c.Add(QStringLiteral("Locate last result"), &commands, QStringLiteral("LocatePrevResult"), 188, 2);
        c.Add(QStringLiteral("Locate next result"), &commands, QStringLiteral("LocateNextResult"), 190, 2);
        c.Add(QStringLiteral("Show result list"), &commands, QStringLiteral("ShowResultList"), 0, 0);
        c.Add(QStringLiteral("Repeat search"), &commands, QStringLiteral("RefreshResult"), 0x74, 0);  // F5
        window.resize(200, 100);
        // The layout and both widgets have the window as parent, so they are deleted with it and
        // need no cleanup in TearDown.
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        sink = new KeySink(&window);
        layout->addWidget(edit);
        layout->addWidget(sink);
        window.show();
    }
    // Drops the fixture's manager while commands and window still exist. The hotkeys were given a
    // plain pointer to commands, so the manager should not outlive it.
    void TearDown() override { manager.reset(); }

    Commands commands;
    std::shared_ptr<HotkeyManager> manager;
    QWidget window;
    QLineEdit* edit = nullptr;
    KeySink* sink = nullptr;
};

}  // namespace

TEST_F(Hotkeys, PressedHotkeyCallsItsMethodByName)
{
    manager->Start();
    // One row for each press. The modifiers must match exactly: Ctrl+Shift+Q has mask 3 and so is
    // not the hotkey with mask 2. The Key_Greater row is the same key as the full stop, code 190,
    // and fails to match for the same reason.
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char* called;  // nullptr: no command
    } cases[] = {
        {Qt::Key_Q, Qt::ControlModifier, "ShowSearchDialog"},
        {Qt::Key_Comma, Qt::ControlModifier, "LocatePrevResult"},
        {Qt::Key_Period, Qt::ControlModifier, "LocateNextResult"},
        {Qt::Key_Q, Qt::NoModifier, nullptr},
        {Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, nullptr},
        {Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, nullptr},
        {Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier, nullptr},  // Ctrl+Shift+full stop
        {Qt::Key_Comma, Qt::NoModifier, nullptr},
    };
    for (const auto& c : cases) {
        // Both records are emptied for each row, so that a row is judged by its own press only.
        commands.calls.clear();
        sink->pressed.clear();
        QTest::keyClick(sink, static_cast<Qt::Key>(c.key), c.mods);
        EXPECT_EQ(commands.calls, c.called ? QStringList{QString::fromLatin1(c.called)} : QStringList())
            << std::hex << c.key << " " << c.mods;
        // A hotkey is taken from the keyboard; other keys reach the widget.
        EXPECT_EQ(sink->pressed, c.called ? QList<int>() : QList<int>{c.key}) << std::hex << c.key << " " << c.mods;
    }
}

TEST_F(Hotkeys, BeforeProcessSeesTheKeyAndCanCancelTheCall)
{
    manager->Start();
    QList<QPair<int32_t, int32_t>> seen;
    // The handler below holds this variable by reference, so changing it later switches the same
    // handler from cancelling to letting the call go on.
    bool cancel = true;
    auto conn = manager->BeforeProcess.Connect([&](int32_t vk, int32_t shift, bool& Cancel) {
        seen.append({vk, shift});
        Cancel = cancel;
    });

    QTest::keyClick(sink, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(commands.calls.isEmpty());
    // KeySink ignores the press, so Qt offers the same key to the window as well. A manager that
    // looked at each delivery separately would raise the event a second time here.
    ASSERT_EQ(seen.size(), 1) << "raised once, although the key travels on to the parents";
    EXPECT_EQ(seen[0], qMakePair(int32_t(81), int32_t(2)));
    // A cancelled hotkey is an ordinary key press for the widget.
    EXPECT_EQ(sink->pressed, QList<int>{Qt::Key_Q});

    cancel = false;
    QTest::keyClick(sink, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(commands.calls, QStringList{"ShowSearchDialog"});
    EXPECT_EQ(seen.size(), 2);
    // The single entry is the cancelled press from above; the second Ctrl+Q added none.
    EXPECT_EQ(sink->pressed.size(), 1) << "a processed hotkey does not reach the widget";

    // Keys without a hotkey raise nothing.
    QTest::keyClick(sink, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(seen.size(), 2);
}

TEST_F(Hotkeys, NothingIsWatchedOutsideStartAndStop)
{
    // The number of calls goes 0, 1, 1, 2 through this test: a press counts only while the manager
    // is started, and it can be started again after a stop.
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(commands.calls.isEmpty()) << "not started";
    manager->Start();
    // If the second Start() added another watcher, the next press would give two calls, or the one
    // Stop() below would leave a watcher behind.
    manager->Start();  // twice is once
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(commands.calls.size(), 1);
    manager->Stop();
    EXPECT_FALSE(manager->Started());
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(commands.calls.size(), 1) << "stopped";
    manager->Start();
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(commands.calls.size(), 2);
}

TEST_F(Hotkeys, HotkeyTakesTheKeyBeforeTheHostsShortcut)
{
    int triggered = 0;
    auto* action = new QAction(&window);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    window.addAction(action);
    QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
    // Qt runs a window's shortcut only while that window is active, so the test has to wait for
    // activation before it can rely on the action.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    // Without this check the later count of 1 would prove nothing, because a shortcut that never
    // worked would leave the count unchanged too. Qt tries shortcuts before it delivers a key
    // press, so the hotkey has to be noticed earlier than that.
    ASSERT_EQ(triggered, 1) << "the shortcut works while no manager watches";
    manager->Start();
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(commands.calls, QStringList{"ShowSearchDialog"});
}

TEST_F(Hotkeys, FailuresStayInTheManagerAndAreReported)
{
    manager->Start();
    auto gone = std::make_shared<Commands>();
    manager->Hotkeys().Add(QStringLiteral("gone"), std::static_pointer_cast<com::IDispatchLike>(gone),
                           QStringLiteral("ShowSearchDialog"), 0x75, 0);                                     // F6
    manager->Hotkeys().Add(QStringLiteral("typo"), &commands, QStringLiteral("ShowSearchDialgo"), 0x76, 0);  // F7
    gone.reset();
    QList<int> reported;
    auto conn = manager->ProcessError.Connect([&](const vb::Error& e) { reported << e.Number(); });

    struct Case {
        Qt::Key key;
        int number;
    } cases[] = {{Qt::Key_F5, 91}, {Qt::Key_F6, 91}, {Qt::Key_F7, 438}};
    for (const auto& c : cases) {
        vb::Err().Clear();
        reported.clear();
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(reported, QList<int>{c.number}) << c.key;
        EXPECT_EQ(vb::Err().Number, c.number) << c.key;
    }
    // An error in a BeforeProcess handler: reported, and the method is not called.
    auto failing = manager->BeforeProcess.Connect([](int32_t, int32_t, bool&) { vb::RaiseRuntime(5); });
    reported.clear();
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(reported, QList<int>{5});
    EXPECT_TRUE(commands.calls.isEmpty());
}

TEST_F(Hotkeys, ACommandMayStopOrDestroyItsManager)
{
    // Its methods act on the manager that is calling them at that moment. Quit gives up the test's
    // only shared pointer to it, so the manager has to stay usable until its own call has
    // returned.
    class Quitter : public com::IDispatchLike {
    public:
        explicit Quitter(std::shared_ptr<HotkeyManager>& m) : m_manager(m)
        {
            PublishMethod(QStringLiteral("Quit"), std::function<void()>([this] { m_manager.reset(); }));
            PublishMethod(QStringLiteral("Stop"), std::function<void()>([this] { m_manager->Stop(); }));
        }
        // A reference to the fixture's pointer, not a copy. A copy would keep the manager alive,
        // and Quit would then destroy nothing.
        std::shared_ptr<HotkeyManager>& m_manager;
    } quitter(manager);
    manager->Hotkeys().Add(QStringLiteral("stop"), &quitter, QStringLiteral("Stop"), 0x75, 0);  // F6
    manager->Hotkeys().Add(QStringLiteral("quit"), &quitter, QStringLiteral("Quit"), 0x76, 0);  // F7
    manager->Start();
    QTest::keyClick(edit, Qt::Key_F6);
    EXPECT_FALSE(manager->Started());
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(commands.calls.isEmpty());
    manager->Start();
    QTest::keyClick(edit, Qt::Key_F7);
    EXPECT_FALSE(manager);
    // Lets events queued during the last press run before the next key is sent, so that leftovers
    // of the destroyed manager would show up here.
    QCoreApplication::processEvents();
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);  // nothing watches any more
    EXPECT_TRUE(commands.calls.isEmpty());
}

namespace {

// A keeper over a map, as the add-in keeps the keys in its settings section.
class MapKeeper : public keyloom::IHotkeyKeeper {
public:
    // Falls back to the default only when the name is absent. A stored empty text is returned as
    // it is and means that the hotkey has no key.
    QString LoadHotkey(const QVariant& Info, const QString& FuncName, const QString& DefaultValue) override
    {
        loads << QStringLiteral("%1|%2|%3").arg(Info.toString(), FuncName, DefaultValue);
        return store.value(FuncName, DefaultValue);
    }
    void SaveHotkey(const QVariant& Info, const QString& FuncName, const QString& Value) override
    {
        // The value is left out of this record; tests read it from store.
        saves << QStringLiteral("%1|%2").arg(Info.toString(), FuncName);
        store[FuncName] = Value;
    }
    QMap<QString, QString> store;
    QStringList loads, saves;
};

}  // namespace

TEST_F(Hotkeys, LoadAllAndSaveAllGoThroughTheKeeper)
{
    MapKeeper keeper;
    keeper.store[QStringLiteral("ShowSearchDialog")] = QStringLiteral("Ctrl+Shift+F3");
    keeper.store[QStringLiteral("LocateNextResult")] = QStringLiteral("");  // no key
    keeper.store[QStringLiteral("ShowResultList")] = QStringLiteral("Alt+L");
    keeper.store[QStringLiteral("RefreshResult")] = QStringLiteral("Ctrl+Banana");  // hand-edited: ignored
    manager->LoadAll(keeper, QStringLiteral("info"));
    EXPECT_EQ(keeper.loads,
              (QStringList{"info|ShowSearchDialog|Ctrl+Q", "info|LocatePrevResult|Ctrl+,",
                           "info|LocateNextResult|Ctrl+.", "info|ShowResultList|", "info|RefreshResult|F5"}));
    QStringList keys;
    for (int i = 1; i <= manager->Hotkeys().Count(); ++i)
        keys << manager->Hotkeys().Item(i)->KeyText();
    EXPECT_EQ(keys, (QStringList{"Ctrl+Shift+F3", "Ctrl+,", "", "Alt+L", "F5"}));

    // The loaded keys are the ones that work.
    manager->Start();
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Period, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(commands.calls, (QStringList{"ShowSearchDialog", "ShowResultList"}));

    MapKeeper out;
    manager->Hotkeys().Item(2)->SetKey(0x70, 1);  // Shift+F1
    manager->SaveAll(out);
    EXPECT_EQ(out.saves, (QStringList{"|ShowSearchDialog", "|LocatePrevResult", "|LocateNextResult", "|ShowResultList",
                                      "|RefreshResult"}));
    EXPECT_EQ(out.store.value("ShowSearchDialog"), QStringLiteral("Ctrl+Shift+F3"));
    EXPECT_EQ(out.store.value("LocatePrevResult"), QStringLiteral("Shift+F1"));
    EXPECT_TRUE(out.store.contains("LocateNextResult"));
    EXPECT_EQ(out.store.value("LocateNextResult"), QString());
    EXPECT_EQ(out.store.value("RefreshResult"), QStringLiteral("F5"));

    // A fresh manager loads what was saved.
    HotkeyManager other;
    other.Hotkeys().Add(QStringLiteral("Locate last result"), &commands, QStringLiteral("LocatePrevResult"), 188, 2);
    other.LoadAll(out);
    EXPECT_EQ(other.Hotkeys().Item(1)->KeyCode(), 0x70);
    EXPECT_EQ(other.Hotkeys().Item(1)->Shift(), 1);
}

TEST_F(Hotkeys, KeeperErrorsReachTheCaller)
{
    class Failing : public MapKeeper {
    public:
        QString LoadHotkey(const QVariant&, const QString& FuncName, const QString&) override
        {
            // Fails on the second hotkey, when the first has already been given F9. The checks
            // below show that LoadAll does not take the first change back and leaves the second
            // hotkey as it was.
            if (FuncName == QStringLiteral("LocatePrevResult"))
                vb::RaiseRuntime(5);
            return QStringLiteral("F9");
        }
    } keeper;
    try {
        manager->LoadAll(keeper);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 5);
    }
    EXPECT_EQ(manager->Hotkeys().Item(1)->KeyText(), QStringLiteral("F9"));
    EXPECT_EQ(manager->Hotkeys().Item(2)->KeyText(), QStringLiteral("Ctrl+,"));
}

TEST_F(Hotkeys, DiscardUndoesTheEditsSinceBinding)
{
    auto& c = manager->Collection();
    auto open = c.Item(1), prev = c.Item(2), list = c.Item(4);
    manager->EditKey(open, 0x71, 0);  // an edit before the editor was bound: kept
    manager->BeginEditing();
    manager->EditKey(prev, 0x72, 2);
    manager->EditKey(list, 0x72, 2);  // takes Ctrl+F3 from prev
    manager->EditKey(open, 0, 0);
    EXPECT_EQ(prev->KeyCode(), 0);
    EXPECT_EQ(list->KeyText(), QStringLiteral("Ctrl+F3"));
    EXPECT_EQ(open->KeyCode(), 0);
    open->SetKey(0x41, 4);  // a change made elsewhere, e.g. by a load: not the editor's
    ASSERT_TRUE(manager->HasEdits());

    manager->Discard();
    EXPECT_EQ(prev->KeyText(), QStringLiteral("Ctrl+,"));
    EXPECT_EQ(list->KeyText(), QString());
    EXPECT_EQ(open->KeyText(), QStringLiteral("F2")) << "back to the key it had when the editor was bound";
    EXPECT_FALSE(manager->HasEdits());
    manager->Discard();  // nothing more to drop
    EXPECT_EQ(prev->KeyText(), QStringLiteral("Ctrl+,"));

    EXPECT_THROW(manager->EditKey(
                     HotkeyManager().Hotkeys().Add(QStringLiteral("x"), &commands, QStringLiteral("x"), 0, 0), 1, 1),
                 vb::Error);
}

TEST(HotkeyManagerObject, CollectionRulesAndLateBinding)
{
    auto object = com::CreateObject(QStringLiteral("Keyloom.HotkeyManager"));
    auto manager = std::dynamic_pointer_cast<keyloom::IHotkeyManager>(object);
    ASSERT_TRUE(manager);
    com::CallByName(object, QStringLiteral("Start"));
    EXPECT_TRUE(manager->Started());
    com::CallByName(object, QStringLiteral("Stop"));
    EXPECT_FALSE(manager->Started());

    auto& c = manager->Hotkeys();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_THROW(c.Add(QStringLiteral("x"), static_cast<com::IDispatchLike*>(nullptr), QStringLiteral("x"), 0, 0),
                 vb::Error);
    Commands commands;
    auto h = c.Add(QStringLiteral("Open"), &commands, QStringLiteral("ShowSearchDialog"), 81, 2);
    EXPECT_EQ(h->KeyName(), QStringLiteral("ShowSearchDialog"));
    EXPECT_EQ(h->DefaultKeyText(), QStringLiteral("Ctrl+Q"));
    EXPECT_EQ(c.Item(1), h);
    for (int bad : {0, 2, -1}) {
        try {
            c.Item(bad);
            ADD_FAILURE() << bad;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), 9);
        }
    }
    try {
        h->SetKey(256, 0);
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 380);
    }
    h->SetKey(0, 2);
    EXPECT_EQ(h->Shift(), 0) << "no key has no modifiers";
    EXPECT_EQ(h->DefaultKeyText(), QStringLiteral("Ctrl+Q"));
    c.Remove(1);
    EXPECT_EQ(c.Count(), 0);
    h->SetKey(81, 2);  // a removed hotkey outlives its collection's interest safely
}
