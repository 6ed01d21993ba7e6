// Forms: load, show modeless and modal, unload with its modes, geometry in twips, text
// measurement, Chinese captions on screen, the controls collection, popup menus, timers and
// user documents.
#include "forms/CommandButton.h"
#include "forms/ControlCollection.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "forms/PictureBox.h"
#include "forms/TextBox.h"
#include "forms/Timer.h"
#include "forms/UserDocument.h"
#include "vbrt/Error.h"
#include "win32/WindowFunctions.h"
#include "win32/WindowTable.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace vb::forms;

// Lets GoogleTest print a QString as readable text when a comparison fails. It stands outside the
// unnamed namespace because the printer is found by argument-dependent lookup in the namespace of
// QString, the global one.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A form whose designer controls are made by a function of the test; it records its life.
class TestForm : public Form {
public:
    // The handlers are connected in the constructor, before anything can load the form, so the log
    // covers its life from Initialize on.
    explicit TestForm(QString name = QStringLiteral("frmTest")) : Form(std::move(name))
    {
        m_links.push_back(Initialize.Connect([this] { log.push_back(QStringLiteral("Initialize")); }));
        m_links.push_back(Load.Connect([this] { log.push_back(QStringLiteral("Load")); }));
        // Cancel is passed by reference, and a nonzero value left in it keeps the form loaded. The
        // mode says who asked: 0 for the close box, 1 for the Unload statement, 5 for an owner
        // that is unloading.
        m_links.push_back(QueryUnload.Connect([this](int16_t& cancel, int16_t mode) {
            log.push_back(QStringLiteral("QueryUnload %1").arg(mode));
            cancel = cancelQuery;
        }));
        m_links.push_back(Unload.Connect([this](int16_t& cancel) {
            log.push_back(QStringLiteral("Unload"));
            cancel = cancelUnload;
        }));
    }

    // Runs on each load, not just the first, so pointers captured by a test are filled again after
    // a reload. It has to be set before the form is first touched, since that loads it.
    std::function<void(TestForm&)> build;
    std::vector<QString> log;
    int16_t cancelQuery = 0;
    int16_t cancelUnload = 0;
    int creates = 0;

protected:
    void CreateControls() override
    {
        ++creates;
        log.push_back(QStringLiteral("CreateControls"));
        if (build)
            build(*this);
    }

private:
    // Declared last and therefore destroyed first, before the log and the flags that the connected
    // handlers use.
    std::vector<vb::Connection> m_links;
};

class Forms_ : public ::testing::Test {
protected:
    // The hooks are global, and the tests install lambdas that capture their locals by reference,
    // so they must not outlast the test. Widgets scheduled with deleteLater are deleted here too,
    // since no event loop may run between two tests to do it.
    void TearDown() override
    {
        SetModalHook({});
        SetPopupMenuHook({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

using FormLifecycle = Forms_;
using FormGeometry = Forms_;
using ControlsCollection = Forms_;
using PopupMenus = Forms_;

TEST_F(FormLifecycle, LoadRunsOnceAndTouchingAFormLoadsIt)
{
    TestForm f;
    EXPECT_FALSE(f.IsLoaded());
    f.SetCaption(QStringLiteral("touched"));  // loads the form, as a property access does in VB
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(f.Visible());
    // The form is already loaded, so this must add nothing to the log.
    vb::forms::Load(f);
    std::vector<QString> expected = {QStringLiteral("Initialize"), QStringLiteral("CreateControls"),
                                     QStringLiteral("Load")};
    EXPECT_EQ(f.log, expected);
    f.UnloadForm();
}

TEST_F(FormLifecycle, QueryUnloadModesAndCancel)
{
    struct Case {
        const char* name;
        int16_t cancelQuery, cancelUnload;
        bool byUser;  // the close box instead of the Unload statement
        std::vector<QString> events;
        bool loadedAfter;
    };
    // A nonzero cancel value of either sign stops the unload. In the third case the close box
    // raises QueryUnload with mode 0, the handler answers 1, Unload is never raised, and the form
    // stays loaded and visible.
    const std::vector<Case> cases = {
        {"Unload statement", 0, 0, false, {"QueryUnload 1", "Unload"}, false},
        {"close box", 0, 0, true, {"QueryUnload 0", "Unload"}, false},
        {"close box cancelled in QueryUnload", 1, 0, true, {"QueryUnload 0"}, true},
        {"Unload statement cancelled in QueryUnload", -1, 0, false, {"QueryUnload 1"}, true},
        {"cancelled in Unload", 0, 1, false, {"QueryUnload 1", "Unload"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm f;
        f.Show();
        QWidget* w = f.Widget();
        // Removes the entries made by loading, so that the log holds just what the unload raises.
        f.log.clear();
        f.cancelQuery = c.cancelQuery;
        f.cancelUnload = c.cancelUnload;
        if (c.byUser)
            w->close();
        else
            vb::forms::Unload(f);
        EXPECT_EQ(f.log, c.events);
        EXPECT_EQ(f.IsLoaded(), c.loadedAfter);
        EXPECT_EQ(f.Visible(), c.loadedAfter);
        auto loaded = Forms();
        EXPECT_EQ(std::count(loaded.begin(), loaded.end(), &f), c.loadedAfter ? 1 : 0);
        // With a cancel flag still set, the unload below would be refused and the form would reach
        // its destructor loaded.
        f.cancelQuery = f.cancelUnload = 0;
        f.UnloadForm();
    }
}

TEST_F(FormLifecycle, UnloadDestroysControlsAndTheNextLoadMakesThemAgain)
{
    TestForm f;
    std::shared_ptr<CommandButton> first;
    std::vector<std::shared_ptr<Control>> more;
    f.build = [&](TestForm& t) {
        first = t.Add<CommandButton>(QStringLiteral("cmdOK"));
        more = {t.Add<Label>(QStringLiteral("lblA")), t.Add<TextBox>(QStringLiteral("txtB")),
                t.Add<Frame>(QStringLiteral("fraC"))};
        // A control inside the frame rather than directly on the form. It brings the number of
        // controls to 5 and must be detached together with its container.
        more.push_back(t.Add<Label>(QStringLiteral("lblInC"), static_cast<Frame*>(more[2].get())));
    };
    f.Show();
    win32::HWND formHandle = f.hWnd();
    win32::HWND buttonHandle = first->hWnd();
    EXPECT_EQ(win32::WindowClassName(formHandle), QStringLiteral("ThunderRT6FormDC"));
    EXPECT_EQ(win32::WindowClassName(buttonHandle), QStringLiteral("ThunderRT6CommandButton"));
    // Watches the button without owning it, to find out later whether anything besides the test
    // still holds it.
    std::weak_ptr<CommandButton> old = first;
    f.UnloadForm();
    EXPECT_EQ(f.Controls.Count(), 0);
    // The test still owns these objects, but they no longer belong to a form and have no widget.
    // Code that keeps a control across an unload has to expect this state.
    for (const auto& c : more) {
        SCOPED_TRACE(c->Name().toStdString());
        EXPECT_EQ(c->Parent(), nullptr);
        EXPECT_EQ(c->Widget(), nullptr);
    }
    more.clear();
    // The handle table must forget handles of destroyed windows, or a later lookup would return a
    // dangling widget.
    EXPECT_EQ(win32::WidgetFromHandle(formHandle), nullptr);
    EXPECT_EQ(win32::WidgetFromHandle(buttonHandle), nullptr);
    EXPECT_EQ(old.lock()->Widget(), nullptr);  // the program's reference outlives the window
    // This was the last strong reference. If the form or its collection had kept one, the weak
    // pointer would not expire.
    first.reset();
    EXPECT_TRUE(old.expired());

    // The second load runs build again and so refills first and more. The form object is the same
    // one, but its window is new and has a new handle.
    vb::forms::Load(f);
    EXPECT_EQ(f.creates, 2);
    EXPECT_EQ(f.Controls.Count(), 5);
    EXPECT_NE(f.hWnd(), formHandle);
    f.UnloadForm();
}

TEST_F(FormLifecycle, ModalShowReturnsAfterTheFormUnloads)
{
    TestForm dlg(QStringLiteral("frmOption"));
    std::shared_ptr<CommandButton> ok;
    bool okPressedInUnload = false;
    dlg.build = [&](TestForm& t) {
        ok = t.Add<CommandButton>(QStringLiteral("cmdOK"));
        ok->SetCaption(QStringLiteral("&Ok"));
    };
    // The button exists only after CreateControls, which runs before Load. Its Click can therefore
    // be connected here, and not before the form is loaded.
    auto unloadOnClick = dlg.Load.Connect([&] {
        static std::vector<vb::Connection> links;
        links.clear();
        links.push_back(ok->Click.Connect([&] { vb::forms::Unload(dlg); }));
    });
    // Read during Unload, while the mouse click that caused the unload is still being handled.
    auto inUnload = dlg.Unload.Connect([&](int16_t&) { okPressedInUnload = ok->Value(); });

    std::vector<QString> seen;
    // The hook plays the user while the form is shown modally. The form is already visible and
    // modal when it is called, and Show returns once the form has unloaded.
    SetModalHook([&](Form& shown) {
        seen.push_back(QStringLiteral("hook %1 visible=%2 modal=%3")
                           .arg(shown.Name())
                           .arg(shown.Visible())
                           .arg(shown.Widget()->isModal()));
        // This one click runs the whole chain before it returns: Click, then Unload of the dialog,
        // then the Unload handler that looks at the button.
        QTest::mouseClick(ok->Widget(), Qt::LeftButton);
    });
    dlg.Show(vbModal);
    seen.push_back(QStringLiteral("returned loaded=%1").arg(dlg.IsLoaded()));
    std::vector<QString> expected = {QStringLiteral("hook frmOption visible=1 modal=1"),
                                     QStringLiteral("returned loaded=0")};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(okPressedInUnload);  // the OK button reports itself pressed while its Click unloads
}

TEST_F(FormLifecycle, ModalShowRunsAMessageLoopUntilTheFormIsHidden)
{
    TestForm dlg;
    dlg.build = [](TestForm& t) { t.Add<TextBox>(QStringLiteral("txt")); };
    int loops = 0;
    // Show blocks in its own event loop, so the action has to be queued beforehand. The zero timer
    // fires as soon as that loop runs.
    QTimer::singleShot(0, [&] {
        ++loops;
        EXPECT_TRUE(dlg.Visible());
        dlg.Hide();  // a modal Show also returns when its form hides
    });
    dlg.Show(vbModal);
    EXPECT_EQ(loops, 1);
    // Hiding ends the modal loop but does not unload the form, so its controls and values can
    // still be read by the caller.
    EXPECT_TRUE(dlg.IsLoaded());
    EXPECT_FALSE(dlg.Visible());

    // Without a hook, the user's close box ends the modal loop through QueryUnload mode 0.
    QTimer::singleShot(0, [&] { dlg.Widget()->close(); });
    // The form is still loaded from the first round, so showing it again raises no load events,
    // and the first new entry comes from the close box.
    dlg.log.clear();
    dlg.Show(vbModal);
    EXPECT_FALSE(dlg.IsLoaded());
    EXPECT_EQ(dlg.log.front(), QStringLiteral("QueryUnload 0"));
}

TEST_F(FormLifecycle, ShowingAVisibleFormModallyRaises400)
{
    TestForm f;
    f.Show();
    try {
        // The form is already visible as a modeless window and cannot be turned into a modal one.
        f.Show(vbModal);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 400);
    }
    f.UnloadForm();
}

TEST_F(FormLifecycle, ModalFormOwnedByAnotherWindow)
{
    TestForm owner(QStringLiteral("frmSearchDialog"));
    owner.Show();
    TestForm about(QStringLiteral("frmAbout"));
    about.SetStartUpPosition(vbStartUpOwner);
    QWidget* parentSeen = nullptr;
    // The parent is recorded while the dialog is open, because its widget no longer exists once
    // Show has returned.
    SetModalHook([&](Form& f) {
        parentSeen = f.Widget()->parentWidget();
        vb::forms::Unload(f);
    });
    about.Show(vbModal, &owner);
    EXPECT_EQ(parentSeen, owner.Widget());
    owner.UnloadForm();
}

TEST_F(FormLifecycle, OwnedFormsUnloadWithTheirOwner)
{
    TestForm owner(QStringLiteral("frmSearchDialog"));
    owner.Show();
    TestForm owned(QStringLiteral("frmCodePreview"));
    // The second argument makes owner the owning window, which ties the two lifetimes together.
    owned.Show(vbModeless, &owner);
    owner.log.clear();
    owned.log.clear();
    owned.cancelQuery = 1;  // an owned form that refuses keeps its owner loaded
    // The owned form is asked before the owner is unloaded. Its refusal stops everything: it gets
    // QueryUnload with mode 5 but no Unload, and both forms remain loaded.
    vb::forms::Unload(owner);
    EXPECT_TRUE(owner.IsLoaded());
    EXPECT_TRUE(owned.IsLoaded());
    EXPECT_EQ(owned.log, std::vector<QString>{QStringLiteral("QueryUnload 5")});
    owned.cancelQuery = 0;
    owner.log.clear();
    owned.log.clear();
    vb::forms::Unload(owner);
    EXPECT_FALSE(owner.IsLoaded());
    EXPECT_FALSE(owned.IsLoaded());
    std::vector<QString> expected = {QStringLiteral("QueryUnload 5"), QStringLiteral("Unload")};
    // The owned form sees mode 5 because its owner caused the unload, while the owner sees mode 1
    // because the program asked for it.
    EXPECT_EQ(owned.log, expected);
    expected = {QStringLiteral("QueryUnload 1"), QStringLiteral("Unload")};
    EXPECT_EQ(owner.log, expected);
}

TEST_F(FormLifecycle, LoadedFormsOfOneLibraryInLoadOrder)
{
    TestForm a(QStringLiteral("a")), b(QStringLiteral("b")), host(QStringLiteral("host"));
    a.SetLibrary(QStringLiteral("TrovexForVB6"));
    b.SetLibrary(QStringLiteral("TrovexForVB6"));
    host.SetLibrary(QStringLiteral("IDE"));
    vb::forms::Load(b);
    vb::forms::Load(host);
    vb::forms::Load(a);
    // The forms were loaded in the order b, host, a. Filtering by library leaves out host, so b
    // comes first although a was declared before it.
    auto mine = Forms(QStringLiteral("TrovexForVB6"));
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0], &b);
    EXPECT_EQ(mine[1], &a);
    // Unloading every window of the library while walking a copy of the list.
    for (Form* f : mine)
        vb::forms::Unload(*f);
    EXPECT_TRUE(Forms(QStringLiteral("TrovexForVB6")).empty());
    EXPECT_EQ(Forms(QStringLiteral("IDE")).size(), 1u);
    host.UnloadForm();
}

TEST_F(FormLifecycle, ClickInsideItsOwnUnloadIsSafe)
{
    TestForm f;
    std::shared_ptr<CommandButton> cmd;
    f.build = [&](TestForm& t) { cmd = t.Add<CommandButton>(QStringLiteral("cmdClose")); };
    f.Show();
    auto c = cmd->Click.Connect([&] {
        // The button's widget is still delivering the mouse event when it is removed, so its
        // actual deletion has to wait until the handler has returned.
        f.Controls.Remove(QStringLiteral("cmdClose"));  // the button goes while its own Click runs
        vb::forms::Unload(f);
    });
    QTest::mouseClick(cmd->Widget(), Qt::LeftButton);
    EXPECT_FALSE(f.IsLoaded());
    // Carries out the postponed deletions inside this test, so that a failure in them shows up
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program may drop its last reference to a form inside the form's own handlers (the
// close button of a dialog that nothing else holds): the form lives until the handler ends.
TEST_F(FormLifecycle, LastReferenceDroppedInsideItsOwnHandlers)
{
    auto f = std::make_shared<TestForm>(QStringLiteral("frmTransient"));
    std::weak_ptr<TestForm> weak = f;
    std::shared_ptr<CommandButton> close;
    f->build = [&](TestForm& t) { close = t.Add<CommandButton>(QStringLiteral("cmdClose")); };
    f->Show();
    // The handler captures f and close by reference and empties both, so nothing in the test keeps
    // the form or the button alive while the click is still being processed.
    auto a = close->Click.Connect([&] {
        vb::forms::Unload(*f);
        f.reset();
        close.reset();
    });
    QTest::mouseClick(close->Widget(), Qt::LeftButton);
    // Nothing may hold the form any longer once the click has returned, so the protection has to
    // end with the handler.
    EXPECT_TRUE(weak.expired());

    auto g = std::make_shared<TestForm>(QStringLiteral("frmClosedByUser"));
    weak = g;
    // Here the reference is dropped in Unload, while the form is still in the middle of closing
    // its window. The rest of that work must still find a living form.
    auto b = g->Unload.Connect([&](int16_t&) { g.reset(); });
    g->Show();
    g->Widget()->close();
    EXPECT_TRUE(weak.expired());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FormGeometry, TwipsAndPixels)
{
    TestForm f;
    std::shared_ptr<Label> lbl;
    f.build = [&](TestForm& t) { lbl = t.Add<Label>(QStringLiteral("lbl")); };
    f.SetBorderStyle(vbFixedDialog);
    f.SetClientSize(6360, 2535);
    // One pixel is 15 twips here: 6360 / 15 = 424 and 2535 / 15 = 169.
    EXPECT_EQ(f.Widget()->size(), QSize(424, 169));
    EXPECT_EQ(f.ScaleWidth(), 6360);
    EXPECT_EQ(f.ScaleHeight(), 2535);

    struct Case {
        int32_t left, top, width, height;
        QRect pixels;
        int32_t readLeft, readWidth;
    };
    // Positions are rounded to whole pixels and read back from them. 1000 twips are 66.67 pixels,
    // which become 67 and read back as 67 * 15 = 1005. In the last row 7 twips round down to 0
    // pixels and 8 round up to 1.
    const Case cases[] = {
        {150, 300, 1500, 450, QRect(10, 20, 100, 30), 150, 1500},
        {1000, 0, 1000, 15, QRect(67, 0, 67, 1), 1005, 1005},  // whole pixels, as VB rounds
        {7, 8, 0, 0, QRect(0, 1, 0, 0), 0, 0},
    };
    for (const Case& c : cases) {
        lbl->Move(c.left, c.top, c.width, c.height);
        EXPECT_EQ(lbl->Widget()->geometry(), c.pixels);
        EXPECT_EQ(lbl->Left(), c.readLeft);
        EXPECT_EQ(lbl->Width(), c.readWidth);
    }
    lbl->Move(300);  // Move with only Left keeps the rest
    // The starting point is the last row of the table, at (0, 1) with no size. Left becomes 300 /
    // 15 = 20, and the top of 1 pixel stays.
    EXPECT_EQ(lbl->Widget()->geometry(), QRect(20, 1, 0, 0));
    EXPECT_THROW(lbl->SetWidth(-1), vb::Error);

    // A fixed dialog keeps its size against the user but not against code.
    f.Move(0, 0, 3000, 1500);
    EXPECT_EQ(f.Width(), 3000);
    EXPECT_EQ(f.Height(), 1500);
    // A fixed size is expressed as equal minimum and maximum sizes, so resizing from code has to
    // move both limits along with the window.
    EXPECT_EQ(f.Widget()->minimumSize(), f.Widget()->maximumSize());
    f.UnloadForm();
}

TEST_F(FormGeometry, BorderStylesAndTaskBar)
{
    struct Case {
        int16_t style;
        bool showInTaskbar;
        Qt::WindowType type;
        bool fixed, frameless, minMax;
    };
    // Maps a border style and the taskbar setting to the window type and buttons expected. The
    // last row differs from the others in keeping out of the taskbar: it becomes a dialog window
    // but still has its minimize button.
    const Case cases[] = {
        {vbSizable, true, Qt::Window, false, false, true},
        {vbFixedDialog, true, Qt::Dialog, true, false, false},
        {vbFixedToolWindow, true, Qt::Tool, true, false, false},
        {vbSizableToolWindow, true, Qt::Tool, false, false, false},
        {vbBSNone, true, Qt::Window, true, true, false},
        {vbFixedSingle, false, Qt::Dialog, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        TestForm f;
        f.SetBorderStyle(c.style);
        f.SetShowInTaskbar(c.showInTaskbar);
        f.SetClientSize(1500, 750);
        f.Show();
        QWidget* w = f.Widget();
        EXPECT_EQ(w->windowType(), c.type);
        // Whether the user can resize the window is read from its limits: equal minimum and
        // maximum sizes mean a fixed window.
        EXPECT_EQ(w->minimumSize() == w->maximumSize(), c.fixed);
        EXPECT_EQ(w->windowFlags().testFlag(Qt::FramelessWindowHint), c.frameless);
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), c.minMax);
        // The close button is missing only where there is no frame to put it on.
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowCloseButtonHint), !c.frameless);
        EXPECT_EQ(f.ScaleWidth(), 1500);
        EXPECT_TRUE(f.Visible());
        f.UnloadForm();
    }
}

TEST_F(FormGeometry, ResizeAndActivateEvents)
{
    TestForm f;
    std::vector<QString> seen;
    auto a = f.Resize.Connect([&] { seen.push_back(QStringLiteral("Resize %1").arg(f.ScaleWidth())); });
    auto b = f.Activate.Connect([&] { seen.push_back(QStringLiteral("Activate")); });
    f.SetClientSize(1500, 750);
    // A loaded form that is not shown hears of its new size at once (the code preview sizes
    // itself while hidden and fits its box in Resize).
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("Resize 1500")});
    seen.clear();
    f.Show();
    f.Widget()->activateWindow();
    // Activation is reported by the window system after a delay, so the test has to wait for it
    // before looking at the events.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Widget()));
    // The first display raises Resize again, then the form is activated.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), QStringLiteral("Resize 1500"));
    // Searched for instead of expected at a fixed place, since further events may come between the
    // first Resize and the activation.
    EXPECT_NE(std::find(seen.begin(), seen.end(), QStringLiteral("Activate")), seen.end());
    seen.clear();
    f.SetClientSize(3000, 750);
    // The handler runs inside SetClientSize, with ScaleWidth already giving the new width, so no
    // waiting is needed.
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("Resize 3000")});
    f.UnloadForm();
}

TEST_F(FormGeometry, PictureBoxIsAContainerWithResize)
{
    TestForm f;
    std::shared_ptr<PictureBox> pic;
    std::shared_ptr<Label> inside;
    f.build = [&](TestForm& t) {
        pic = t.Add<PictureBox>(QStringLiteral("picIcon"));
        // Without a border the inner area is as large as the control, which is why the scale sizes
        // below equal the sizes given to Move.
        pic->SetBorderStyle(0);
        inside = t.Add<Label>(QStringLiteral("lblInside"), pic.get());
        inside->Move(150, 150, 300, 300);
    };
    vb::forms::Load(f);
    int resizes = 0;
    // Connected after loading, so that sizing during the load is not counted and the one Move
    // gives exactly one event.
    auto c = pic->Resize.Connect([&] { ++resizes; });
    pic->Move(0, 0, 1500, 900);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(pic->ScaleWidth(), 1500);
    EXPECT_EQ(pic->ScaleHeight(), 900);
    EXPECT_EQ(inside->Widget()->parentWidget(), pic->Widget());
    EXPECT_EQ(inside->Container(), pic.get());
    // Moving a control from one container to another keeps its place within the container.
    inside->SetContainer(nullptr);
    EXPECT_EQ(inside->Widget()->parentWidget(), f.Widget());
    EXPECT_EQ(inside->Left(), 150);
    // A label cannot hold other controls, so it is refused as a container.
    EXPECT_THROW(pic->SetContainer(inside.get()), vb::Error);
    f.UnloadForm();
}

TEST_F(FormGeometry, CentredOnTheScreen)
{
    TestForm f;
    f.SetStartUpPosition(vbStartUpScreen);
    f.SetClientSize(3000, 1500);
    // Adds 150 twips, or 10 pixels, which gives the width of 3150 checked below. The form must
    // still be centred, and with its new size.
    f.SetWidth(f.Width() + 150);  // a change of size is no placement by code
    f.Show();
    QRect screen = f.Widget()->screen()->geometry();
    QRect frame = f.Widget()->frameGeometry();
    // Halving an odd difference loses half a pixel, so a deviation of one pixel is accepted.
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
    EXPECT_EQ(f.ScaleWidth(), 3150);
    f.UnloadForm();

    // A form that its Load places itself stays where it was put.
    TestForm placed;
    placed.SetStartUpPosition(vbStartUpScreen);
    // Load runs before the form is placed on the screen, and a Move made there takes precedence
    // over the start-up position. 150 and 300 twips are whole pixels, so they read back exactly.
    auto c = placed.Load.Connect([&] { placed.Move(150, 300); });
    placed.Show();
    EXPECT_EQ(placed.Left(), 150);
    EXPECT_EQ(placed.Top(), 300);
    placed.UnloadForm();
}

TEST_F(FormGeometry, TextWidthAndHeightOfSeveralLines)
{
    TestForm f;
    f.SetFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
    float one = f.TextHeight(QStringLiteral("Ag"));
    EXPECT_GT(one, 0);
    // A carriage return with a line feed counts as one line break. Counted separately, the text
    // would be five lines high instead of three.
    EXPECT_FLOAT_EQ(f.TextHeight(QStringLiteral("a\r\nb\r\nc")), 3 * one);
    EXPECT_FLOAT_EQ(f.TextHeight(QStringLiteral("a\nb")), 2 * one);
    // The width of a text with several lines is that of its widest line, here the second.
    EXPECT_FLOAT_EQ(f.TextWidth(QStringLiteral("ab\r\nabcdef\r\nabc")), f.TextWidth(QStringLiteral("abcdef")));
    EXPECT_GT(f.TextWidth(QStringLiteral("abcdef")), f.TextWidth(QStringLiteral("abc")));
    // Twips of the window's font: a bigger font measures wider.
    float small = f.TextWidth(QStringLiteral("搜索"));
    f.SetFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 18));
    // Doubling the point size need not double the width exactly, because glyph sizes are rounded,
    // so the test asks for a factor of 1.5 only.
    EXPECT_GT(f.TextWidth(QStringLiteral("搜索")), small * 1.5f);
    f.UnloadForm();
}

// Renders `text` in `font` alone into an image: the reference of how its glyphs look.
int InkPixels(const QImage& img, QRect r)
{
    // Counts the pixels darker than mid grey in r. QRect's right() and bottom() are the last
    // coordinates inside the rectangle, so the loops include them.
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ++ink;
    return ink;
}

TEST_F(FormGeometry, ChineseCaptionsAreDrawn)
{
    TestForm f;
    std::shared_ptr<Label> find, replace;
    std::shared_ptr<CommandButton> search;
    f.build = [&](TestForm& t) {
        find = t.Add<Label>(QStringLiteral("lblMatch"));
        find->Move(180, 195, 900, 300);
        find->SetCaption(QStringLiteral("查找(&F)"));
        replace = t.Add<Label>(QStringLiteral("lblReplace"));
        replace->Move(180, 600, 900, 300);
        replace->SetCaption(QStringLiteral("替换(&L)"));
        search = t.Add<CommandButton>(QStringLiteral("cmdSearch"));
        search->Move(2000, 120, 1155, 435);
        search->SetCaption(QStringLiteral("搜索(&S)"));
    };
    QFont cjk(QStringLiteral("WenQuanYi Micro Hei"), 12);
    // The font is set on the form after build was assigned but before anything is shown, and the
    // check of find->Font() below relies on the label taking it over.
    f.SetFont(cjk);
    f.SetCaption(QStringLiteral("替换助手"));
    f.SetClientSize(4000, 1200);
    f.Show();
    // The ampersand marks the access key and is left out of the displayed text. Caption, checked
    // further down for the button, returns it unchanged.
    EXPECT_EQ(find->DisplayText(), QStringLiteral("查找(F)"));
    // Stops the test if the label's font has no glyph for the character. Otherwise the pixel
    // counts could be met by the boxes drawn for missing glyphs.
    ASSERT_TRUE(QRawFont::fromFont(find->Font()).supportsCharacter(U'查'));
    // Grabbing the form includes its child widgets. The labels and the button lie directly on it,
    // so their geometry can be used as coordinates in the image.
    QImage img = f.Widget()->grab().toImage();
    QRect findRect = find->Widget()->geometry();
    QRect replaceRect = replace->Widget()->geometry();
    EXPECT_GT(InkPixels(img, findRect), 30);
    // Different characters give different pictures: no missing-glyph boxes.
    QImage a = img.copy(findRect.adjusted(0, 0, 0, 0));
    // Uses the size of the first rectangle, so that the two pictures can differ only in content
    // and not in their dimensions.
    QImage b = img.copy(QRect(replaceRect.topLeft(), findRect.size()));
    EXPECT_NE(a, b);
    EXPECT_EQ(search->Caption(), QStringLiteral("搜索(&S)"));
    // Leaves out 4 pixels on each side, so that the button's border is not counted as text.
    EXPECT_GT(InkPixels(img, search->Widget()->geometry().adjusted(4, 4, -4, -4)), 30);
    EXPECT_EQ(f.Widget()->windowTitle(), QStringLiteral("替换助手"));
    f.UnloadForm();
}

TEST_F(FormGeometry, KeysOfTheWindowItself)
{
    // With no control on it, the window raises its own KeyDown, KeyPress and KeyUp; a KeyDown
    // that sets KeyCode to 0 eats the key's character.
    TestForm f;
    f.Show();
    std::vector<QString> seen;
    // The key code is passed by reference so that the handler can change it. For X, code 88, it is
    // set to 0, which is why the expected list has no press entry for it, though KeyUp still
    // reports 88.
    auto a = f.KeyDown.Connect([&](int16_t& code, int16_t shift) {
        seen.push_back(QStringLiteral("down %1 %2").arg(code).arg(shift));
        if (code == 'X')
            code = 0;
    });
    auto b = f.KeyPress.Connect([&](int16_t& ascii) { seen.push_back(QStringLiteral("press %1").arg(QChar(ascii))); });
    auto c = f.KeyUp.Connect([&](int16_t& code, int16_t) { seen.push_back(QStringLiteral("up %1").arg(code)); });
    QTest::keyClick(f.Widget(), Qt::Key_A);
    QTest::keyClick(f.Widget(), Qt::Key_X);
    // Gives four events: Ctrl goes down (17), F2 goes down and up (113), and Ctrl comes up. The
    // shift value 2 stands for Ctrl, and F2 raises no KeyPress because it produces no character.
    QTest::keyClick(f.Widget(), Qt::Key_F2, Qt::ControlModifier);
    // The shift keys themselves come as keys too, as in VB.
    std::vector<QString> expected = {
        QStringLiteral("down 65 0"),  QStringLiteral("press a"), QStringLiteral("up 65"),
        QStringLiteral("down 88 0"),  QStringLiteral("up 88"),   QStringLiteral("down 17 2"),
        QStringLiteral("down 113 2"), QStringLiteral("up 113"),  QStringLiteral("up 17")};
    EXPECT_EQ(seen, expected);
    f.UnloadForm();
}

TEST_F(FormGeometry, MouseDownOnTheBackgroundInTwips)
{
    TestForm f;
    std::shared_ptr<Label> lbl;
    f.build = [&](TestForm& t) {
        lbl = t.Add<Label>(QStringLiteral("lbl"));
        lbl->Move(0, 0, 600, 300);
    };
    f.SetClientSize(3000, 3000);
    f.Show();
    std::vector<QString> seen;
    // Positions arrive in twips relative to the form. The pixel position (100, 50) becomes 1500
    // and 750, button 2 is the right one, and shift 1 means the Shift key.
    auto a = f.MouseDown.Connect([&](int16_t button, int16_t shift, float x, float y) {
        seen.push_back(QStringLiteral("form %1 %2 %3 %4").arg(button).arg(shift).arg(x).arg(y));
    });
    auto b = f.DblClick.Connect([&] { seen.push_back(QStringLiteral("form dbl")); });
    auto d = f.Click.Connect([&] { seen.push_back(QStringLiteral("form click")); });
    auto c = lbl->MouseDown.Connect([&](int16_t button, int16_t, float x, float y) {
        seen.push_back(QStringLiteral("lbl %1 %2 %3").arg(button).arg(x).arg(y));
    });
    // A right click raises MouseDown but no Click, so the expected list goes straight on to the
    // label.
    QTest::mousePress(f.Widget(), Qt::RightButton, Qt::ShiftModifier, QPoint(100, 50));
    QTest::mouseRelease(f.Widget(), Qt::RightButton, Qt::ShiftModifier, QPoint(100, 50));
    // The label covers 40 by 20 pixels, so (4, 2) lies on it. The form hears nothing of this
    // press, and the label reports it in its own coordinates as 60 and 30.
    QTest::mouseClick(lbl->Widget(), Qt::LeftButton, {}, QPoint(4, 2));
    // A double click as the window system delivers it: press, release, double click, release.
    QTest::mousePress(f.Widget(), Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseRelease(f.Widget(), Qt::LeftButton, {}, QPoint(150, 150));
    // Built by hand to deliver exactly the double-click event. The expected list shows that it
    // raises DblClick without a second MouseDown or a second Click.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(150, 150), f.Widget()->mapToGlobal(QPointF(150, 150)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Widget(), &dbl);
    std::vector<QString> expected = {QStringLiteral("form 2 1 1500 750"), QStringLiteral("lbl 1 60 30"),
                                     QStringLiteral("form 1 0 2250 2250"), QStringLiteral("form click"),
                                     QStringLiteral("form dbl")};
    EXPECT_EQ(seen, expected);
    f.UnloadForm();
}

TEST_F(ControlsCollection, AddByProgIdFindAndRemove)
{
    TestForm f;
    std::shared_ptr<Frame> frame;
    f.build = [&](TestForm& t) { frame = t.Add<Frame>(QStringLiteral("fraPanel")); };
    f.Show();
    // The ProgID is matched without regard to case, and so is the name in the lookup below.
    auto added = f.Controls.Add(QStringLiteral("vb.commandbutton"), QStringLiteral("cmdNew"));
    ASSERT_TRUE(dynamic_cast<CommandButton*>(added.get()));
    EXPECT_FALSE(added->Visible());  // controls added at run time start hidden, as in VB
    EXPECT_EQ(added->Parent(), &f);
    EXPECT_EQ(f.Controls.Item(QStringLiteral("CMDNEW")), added);
    EXPECT_EQ(win32::WindowClassName(added->hWnd()), QStringLiteral("ThunderRT6CommandButton"));
    EXPECT_EQ(f.Controls.Count(), 2);

    auto inner = f.Controls.Add(QStringLiteral("VB.TextBox"), QStringLiteral("txtInner"), frame.get());
    // A control added at run time has to be shown explicitly. It becomes visible at once because
    // the frame and the form around it already are.
    inner->SetVisible(true);
    EXPECT_EQ(inner->Container(), frame.get());
    EXPECT_EQ(inner->Widget()->parentWidget(), frame->Widget());
    EXPECT_TRUE(inner->Widget()->isVisible());

    struct Failure {
        const char* name;
        std::function<void()> call;
        int32_t number;
    };
    // Each entry names a call and the error number it must raise: 727 for a name in use, 711 for
    // an unknown class, 730 for a name that is not in the collection, and 5 for a container that
    // cannot hold controls.
    const Failure failures[] = {
        {"duplicate name", [&] { f.Controls.Add(QStringLiteral("VB.Label"), QStringLiteral("cmdNew")); }, 727},
        {"unknown ProgID", [&] { f.Controls.Add(QStringLiteral("No.Such.Control"), QStringLiteral("x")); }, 711},
        {"remove unknown", [&] { f.Controls.Remove(QStringLiteral("nothing")); }, 730},
        {"item unknown", [&] { f.Controls.Item(QStringLiteral("nothing")); }, 730},
        {"container that holds nothing",
         [&] { f.Controls.Add(QStringLiteral("VB.Label"), QStringLiteral("y"), added.get()); }, 5},
    };
    for (const Failure& c : failures) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), c.number);
        }
    }

    // The handle has to be read before the removal, since afterwards the control has no window to
    // take it from.
    win32::HWND innerHandle = inner->hWnd();
    f.Controls.Remove(QStringLiteral("fraPanel"));  // its children go with it
    EXPECT_EQ(f.Controls.Find(QStringLiteral("txtInner")), nullptr);
    EXPECT_EQ(win32::WidgetFromHandle(innerHandle), nullptr);
    EXPECT_EQ(inner->Parent(), nullptr);
    // The frame took its text box with it, so the button is the last control and the collection is
    // empty after this.
    f.Controls.Remove(QStringLiteral("cmdNew"));
    EXPECT_EQ(f.Controls.Count(), 0);
    f.UnloadForm();
}

TEST_F(ControlsCollection, RegisteredClassesAreCreatable)
{
    for (const char* progId : {"VB.Label", "VB.TextBox", "VB.Frame", "VB.CommandButton", "VB.CheckBox",
                               "VB.OptionButton", "VB.ComboBox", "VB.PictureBox", "VB.Timer", "VB.Menu"}) {
        SCOPED_TRACE(progId);
        EXPECT_TRUE(IsControlClassRegistered(QString::fromLatin1(progId)));
        // Creates a control that belongs to no form yet, which must work without a window around
        // it.
        EXPECT_NE(CreateControl(QString::fromLatin1(progId)), nullptr);
    }
    // Registers a factory under a new name. The collection finds it without regard to case and
    // attaches the label it makes like any built-in control.
    RegisterControlClass(QStringLiteral("Test.Box"), [] { return std::make_shared<Label>(); });
    TestForm f;
    auto c = f.Controls.Add(QStringLiteral("TEST.BOX"), QStringLiteral("lblDynamic"));
    EXPECT_NE(dynamic_cast<Label*>(c.get()), nullptr);
    EXPECT_EQ(c->hWnd(), 0);  // labels have no window handle
    f.UnloadForm();
}

// The search dialog's popup: a root that is never shown itself, items set by its opening
// handler, separators, the chosen item's Click after the menu closes.
TEST_F(PopupMenus, OpeningHandlerRunsBeforeTheItemsAreShown)
{
    TestForm f;
    std::shared_ptr<Menu> root, showList, sep, toNew, toCur;
    f.build = [&](TestForm& t) {
        root = t.Add<Menu>(QStringLiteral("mnu快捷菜单"));
        // The root is just the holder of the items. Being invisible must not prevent PopupMenu
        // from opening it.
        root->SetVisible(false);
        root->SetCaption(QStringLiteral("popup"));
        showList = t.Add<Menu>(QStringLiteral("mnu显示结果列表"), nullptr, root.get());
        showList->SetCaption(QStringLiteral("Show result &list"));
        sep = t.Add<Menu>(QStringLiteral("mnu_s5"), nullptr, root.get());
        sep->SetCaption(QStringLiteral("-"));
        toNew = t.Add<Menu>(QStringLiteral("mnuToNewTab"), nullptr, root.get());
        toNew->SetCaption(QStringLiteral("To n&ew tab"));
        toCur = t.Add<Menu>(QStringLiteral("mnuToCurTab"), nullptr, root.get());
        toCur->SetCaption(QStringLiteral("To c&urrent tab"));
    };
    f.Show();
    std::vector<QString> order;
    int searchTo = 1;
    // The root's Click serves as the opening handler. It sets the check marks before the items are
    // turned into actions, so the popup already shows the current state.
    auto a = root->Click.Connect([&] {
        order.push_back(QStringLiteral("open"));
        toNew->SetChecked(searchTo == 0);
        toCur->SetChecked(searchTo == 1);
    });
    auto b = toNew->Click.Connect([&] {
        order.push_back(QStringLiteral("toNew"));
        searchTo = 0;
    });
    // The hook takes the place of the open menu: it receives the finished popup, and the menu it
    // returns counts as the item the user chose.
    SetPopupMenuHook([&](Menu& menu, QMenu& popup) -> Menu* {
        order.push_back(QStringLiteral("shown ") + menu.Name());
        QStringList items;
        for (QAction* act : popup.actions())
            items << (act->isSeparator() ? QStringLiteral("-")
                                         : act->text() + (act->isChecked() ? QStringLiteral("*") : QString()));
        order.push_back(items.join(u'|'));
        // The separator takes up index 1, so index 2 is the item that opens a new tab.
        return Menu::ItemOf(popup.actions().at(2));
    });
    f.PopupMenu(*root);
    std::vector<QString> expected = {QStringLiteral("open"), QStringLiteral("shown mnu快捷菜单"),
                                     QStringLiteral("Show result &list|-|To n&ew tab|To c&urrent tab*"),
                                     QStringLiteral("toNew")};
    // searchTo starts at 1, so the star is on the current-tab item while the popup is open. The
    // chosen item's Click comes last and sets searchTo to 0.
    EXPECT_EQ(order, expected);
    EXPECT_EQ(searchTo, 0);

    // Disabled and invisible items: a disabled one cannot be chosen, an invisible one is not shown.
    order.clear();
    showList->SetEnabled(false);
    toCur->SetVisible(false);
    // Returns the disabled item as if the user had picked it, to check that its Click is still not
    // raised.
    SetPopupMenuHook([&](Menu&, QMenu& popup) -> Menu* {
        order.push_back(QString::number(popup.actions().size()));
        order.push_back(QString::number(popup.actions().at(0)->isEnabled()));
        return Menu::ItemOf(popup.actions().at(0));
    });
    auto c = showList->Click.Connect([&] { order.push_back(QStringLiteral("disabled item clicked")); });
    f.PopupMenu(*root);
    // Four items less the invisible one leave 3, with the separator counted. The 0 is the enabled
    // state of the first item, and no click entry may follow.
    expected = {QStringLiteral("open"), QStringLiteral("3"), QStringLiteral("0")};
    EXPECT_EQ(order, expected);
    f.UnloadForm();
}

// A popup item that opens a modal dialog owned by the window (the options item): the item's
// Click runs after the popup closed, the dialog's Show returns when the dialog unloads, and
// PopupMenu returns last.
TEST_F(PopupMenus, ItemOpensAModalDialog)
{
    TestForm search(QStringLiteral("frmSearchDialog"));
    std::shared_ptr<Menu> root, options;
    search.build = [&](TestForm& t) {
        root = t.Add<Menu>(QStringLiteral("mnu快捷菜单"));
        options = t.Add<Menu>(QStringLiteral("mnu选项"), nullptr, root.get());
        options->SetCaption(QStringLiteral("&Options ..."));
    };
    search.Show();
    TestForm dialog(QStringLiteral("frmOption"));
    std::vector<QString> order;
    auto a = root->Click.Connect([&] { order.push_back(QStringLiteral("menu opens")); });
    auto b = options->Click.Connect([&] {
        order.push_back(QStringLiteral("options clicked"));
        // Blocks inside the item's Click until the dialog has closed, so the entry after it must
        // come later than the one the modal hook makes.
        dialog.Show(vbModal, &search);
        order.push_back(QStringLiteral("dialog closed"));
    });
    SetPopupMenuHook([&](Menu&, QMenu& popup) -> Menu* {
        order.push_back(QStringLiteral("popup shown"));
        return Menu::ItemOf(popup.actions().at(0));
    });
    // Notes whether the dialog's parent is the search window while the dialog still has a widget,
    // and then closes it.
    SetModalHook([&](Form& f) {
        order.push_back(
            QStringLiteral("modal ") + f.Name() + QStringLiteral(" owner ") +
            (f.Widget()->parentWidget() == search.Widget() ? QStringLiteral("search") : QStringLiteral("?")));
        f.Widget()->close();  // the user closes it with its close box
    });
    search.PopupMenu(*root);
    order.push_back(QStringLiteral("popup returned"));
    std::vector<QString> expected = {QStringLiteral("menu opens"),      QStringLiteral("popup shown"),
                                     QStringLiteral("options clicked"), QStringLiteral("modal frmOption owner search"),
                                     QStringLiteral("dialog closed"),   QStringLiteral("popup returned")};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_EQ(dialog.log.back(), QStringLiteral("Unload"));
    search.UnloadForm();
}

TEST_F(PopupMenus, RealPopupClosesOnEscape)
{
    TestForm f;
    std::shared_ptr<Menu> root, item;
    f.build = [&](TestForm& t) {
        root = t.Add<Menu>(QStringLiteral("mnuRoot"));
        item = t.Add<Menu>(QStringLiteral("mnuItem"), nullptr, root.get());
        item->SetCaption(QStringLiteral("Item"));
    };
    f.Show();
    int clicks = 0;
    auto a = item->Click.Connect([&] { ++clicks; });
    // Replaces the mouse position that the popup reads, so that the place where it opens does not
    // depend on the real pointer.
    win32::SetCursorPosForTesting(win32::POINT{200, 150});
    QPoint shownAt;
    // No popup hook is installed here, so PopupMenu runs a real menu and blocks. The queued timer
    // fires inside the menu's event loop and presses the key there.
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shownAt = popup->pos();
            QTest::keyClick(popup, Qt::Key_Escape);
        }
    });
    f.PopupMenu(*root);
    // Goes back to the real mouse position, so that the fixed one does not affect later code.
    win32::SetCursorPosForTesting(std::nullopt);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(shownAt, QPoint(200, 150));  // at the mouse position
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // Down selects the first item and Return chooses it, which must raise exactly one
            // Click.
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        }
    });
    f.PopupMenu(*root);
    EXPECT_EQ(clicks, 1);

    // Right-aligned: the mouse is at the menu's right edge.
    win32::SetCursorPosForTesting(win32::POINT{300, 150});
    QRect shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = popup->geometry();
            QTest::keyClick(popup, Qt::Key_Escape);
        }
    });
    f.PopupMenu(*root, vbPopupMenuRightAlign);
    win32::SetCursorPosForTesting(std::nullopt);
    // Left edge plus width is the first column beyond the menu, and it must meet the mouse at 300.
    // QRect::right() would give one less.
    EXPECT_EQ(shown.x() + shown.width(), 300);
    EXPECT_EQ(shown.y(), 150);
    f.UnloadForm();
}

TEST(FormTimer, TicksUntilDisabledAndStopsWithItsForm)
{
    TestForm f;
    std::shared_ptr<Timer> tmr;
    f.build = [&](TestForm& t) { tmr = t.Add<Timer>(QStringLiteral("TimerRunTask")); };
    vb::forms::Load(f);
    int ticks = 0;
    auto c = tmr->TimerEvent.Connect([&] {
        // Disables the timer from within its own event, which must prevent a third tick.
        if (++ticks == 2)
            tmr->SetEnabled(false);
    });
    tmr->SetInterval(10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
    // Waits for several intervals of 10 ms, so that a timer still running would show itself.
    QTest::qWait(60);
    EXPECT_EQ(ticks, 2);
    EXPECT_THROW(tmr->SetInterval(-1), vb::Error);

    tmr->SetEnabled(true);
    tmr->SetInterval(0);  // interval 0: no ticks, Enabled stays
    EXPECT_TRUE(tmr->Enabled());
    QTest::qWait(40);
    EXPECT_EQ(ticks, 2);
    // The timer is still enabled, so a nonzero interval starts it again. The form is unloaded
    // before the event loop gets to run, and no tick may arrive afterwards.
    tmr->SetInterval(10);
    f.UnloadForm();  // the unload stops it, although the program still holds it
    QTest::qWait(40);
    EXPECT_EQ(ticks, 2);
}

class ResultDocument : public UserDocument {
public:
    // Show, Hide and Resize are events of a user document. The log therefore records what its host
    // window causes, in order, and Resize also notes the size in twips at that moment.
    ResultDocument() : UserDocument(QStringLiteral("ResultDialog"))
    {
        m_links.push_back(InitProperties.Connect([this] { log.push_back(QStringLiteral("InitProperties")); }));
        m_links.push_back(Show.Connect([this] { log.push_back(QStringLiteral("Show")); }));
        m_links.push_back(Hide.Connect([this] { log.push_back(QStringLiteral("Hide")); }));
        m_links.push_back(Resize.Connect(
            [this] { log.push_back(QStringLiteral("Resize %1x%2").arg(ScaleWidth()).arg(ScaleHeight())); }));
    }
    std::vector<QString> log;
    std::shared_ptr<PictureBox> panel;

protected:
    void CreateControls() override
    {
        log.push_back(QStringLiteral("CreateControls"));
        panel = Add<PictureBox>(QStringLiteral("picPanel"));
    }

private:
    std::vector<vb::Connection> m_links;
};

// A control made of parts, made after it was placed (as a list with its viewport): the mouse
// of a part it names is the control's, raised once although the part passes it on; the keys of
// every part are the control's, and the document previews them.
class PartsControl : public Control {
public:
    // Starts with an empty widget. The parts are left to Attached, so they are created when the
    // control is already in its place.
    PartsControl() : Control(new QWidget, QStringLiteral("TestParts")) {}
    QPushButton* part = nullptr;
    QPushButton* other = nullptr;

protected:
    // Creates two parts but passes only the first to WatchInput. The mouse on that part is
    // reported as the control's own, while the second part serves to show that keys need no such
    // call.
    void Attached() override
    {
        part = new QPushButton(QStringLiteral("part"), Widget());
        part->setGeometry(0, 0, 40, 20);
        part->show();
        WatchInput(part);
        other = new QPushButton(QStringLiteral("other"), Widget());
        other->setGeometry(0, 30, 40, 20);
        other->show();
    }
};

TEST(UserDocumentHost, PartsOfAControlCountAsTheControl)
{
    ResultDocument doc;
    // With the preview on, the document gets a key before the control that has the focus.
    doc.SetKeyPreview(true);
    auto parts = doc.Add<PartsControl>(QStringLiteral("lstResult"));
    // 1500 twips are 100 pixels, large enough to hold both parts, the lower of which ends at 50
    // pixels.
    parts->Move(0, 0, 1500, 1500);
    QWidget* w = doc.Widget();
    w->resize(200, 200);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    std::vector<QString> seen;
    auto a = parts->MouseDown.Connect([&](int16_t button, int16_t, float x, float y) {
        seen.push_back(QStringLiteral("down %1 %2 %3").arg(button).arg(x).arg(y));
    });
    auto b =
        doc.KeyDown.Connect([&](int16_t& code, int16_t) { seen.push_back(QStringLiteral("doc key %1").arg(code)); });
    auto c = parts->KeyDown.Connect(
        [&](int16_t& code, int16_t) { seen.push_back(QStringLiteral("list key %1").arg(code)); });
    // The part sits at the control's origin, so its pixel position (2, 3) is reported as 30 and 45
    // twips of the control. One entry is expected although the part hands the event on to its
    // parent.
    QTest::mouseClick(parts->part, Qt::RightButton, {}, QPoint(2, 3));
    parts->other->setFocus();
    QTest::keyClick(parts->other, Qt::Key_Return);
    // Return has key code 13 and was pressed on the part that is not watched. It still reaches the
    // document first and the control after it.
    std::vector<QString> expected = {QStringLiteral("down 2 30 45"), QStringLiteral("doc key 13"),
                                     QStringLiteral("list key 13")};
    EXPECT_EQ(seen, expected);
    w->hide();
}

TEST(UserDocumentHost, ShownInsideAHostWindow)
{
    ResultDocument doc;
    QWidget host;  // stands for the host's tool window
    host.resize(300, 200);
    QWidget* w = doc.Widget();
    w->setParent(&host);
    w->setGeometry(0, 0, 200, 100);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    host.hide();
    // The controls are made and the properties initialised before the document hears of its size.
    // 200 by 100 pixels give 3000 by 1500 twips, and Resize comes before Show. Hiding the host is
    // enough to raise Hide, although the document's own widget was not hidden directly.
    std::vector<QString> expected = {QStringLiteral("CreateControls"), QStringLiteral("InitProperties"),
                                     QStringLiteral("Resize 3000x1500"), QStringLiteral("Show"),
                                     QStringLiteral("Hide")};
    EXPECT_EQ(doc.log, expected);
    EXPECT_EQ(win32::WindowClassName(doc.hWnd()), QStringLiteral("ThunderRT6UserDocument"));
    EXPECT_EQ(doc.Controls.Count(), 1);
    EXPECT_EQ(doc.panel->Parent(), &doc);
    // host was declared after doc, so it is destroyed first, and a QWidget deletes its children.
    // Taking the document's widget out beforehand leaves it to doc.
    w->setParent(nullptr);
}

}  // namespace
