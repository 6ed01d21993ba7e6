// Tool windows made through CreateToolWindow dock in the frame, hold the document the add-in's
// class made, and are shown and hidden as their Visible says; the user may close them.
#include "IdeTestSupport.h"

#include "apps/host/ToolWindowDock.h"
#include "com/IDispatchLike.h"
#include "vbide/Windows.h"
#include "forms/UserDocument.h"
#include "host/HostAddIn.h"
#include "host/HostAddins.h"

#include <QLabel>

using namespace idetest;

namespace {

// Follows a tool window from the class name an add-in passes to CreateToolWindow to the dock that
// holds the created document's widget. TestDocument counts its own Show and Hide events, so a test
// can tell that a change reached the document exactly once. The fixture registers that class under
// a program id for the length of each test. Visibility is changed from the model and from the
// dock, and each side is checked against the other. The last test uses two IDEs in turn to see
// that a window's place outlives the IDE.
class TestDocument : public com::IDispatchLike, public vb::forms::UserDocument {
public:
    TestDocument() : UserDocument(QStringLiteral("ResultDialog"))
    {
        m_show = Show.Connect([this] { ++shown; });
        m_hide = Hide.Connect([this] { ++hidden; });
        // The label gets the document's widget as parent, which therefore owns it.
        auto* label = new QLabel(QStringLiteral("搜索结果"), Widget());
        label->setObjectName(QStringLiteral("Inside"));
    }
    int shown = 0;
    int hidden = 0;

private:
    // As members, the connections are destroyed before the base classes, so no handler stays
    // connected while UserDocument is torn down.
    vb::Connection m_show;
    vb::Connection m_hide;
};

class IdeToolWindows : public IdeTest {
protected:
    void SetUp() override
    {
        IdeTest::SetUp();
        // The factory makes a new document per creation, so the counters start at 0 for each tool
        // window.
        com::RegisterBuiltinClass(QStringLiteral("IdeTest.Document"), [] { return std::make_shared<TestDocument>(); });
    }
    void TearDown() override
    {
        // The base goes first: it destroys the IDE, and the class stays registered for as long as
        // that IDE exists.
        IdeTest::TearDown();
        com::UnregisterBuiltinClass(QStringLiteral("IdeTest.Document"));
    }
};

}  // namespace

TEST_F(IdeToolWindows, VisibleBothWays)
{
    MakeIde();
    auto& frame = ide->Frame();
    frame.show();
    auto addIn = ide->Vbe()->AddinList()->Add(QStringLiteral("IdeTest.Connect"), QString());
    std::shared_ptr<void> doc;
    auto window = ide->Vbe()->Windows()->CreateToolWindow(
        addIn, QStringLiteral("IdeTest.Document"), QStringLiteral("Search result"),
        QStringLiteral("{CCE2FDE8-B0EC-4528-9A82-23AE56A913CB}"), doc);
    ASSERT_NE(doc, nullptr);
    // A void pointer may only be cast back to the type it was made from, here IDispatchLike.
    // TestDocument has two bases, so the dynamic_cast then finds the full object and adjusts the
    // address.
    auto* document = dynamic_cast<TestDocument*>(std::static_pointer_cast<com::IDispatchLike>(doc).get());
    ASSERT_NE(document, nullptr) << "the document is the object of the class the add-in named";
    auto own = std::static_pointer_cast<host::HostWindow>(window);
    ide::ToolWindowDock* dock = frame.DockOf(own);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->widget(), document->Widget());
    EXPECT_EQ(dock->windowTitle(), "Search result");
    EXPECT_TRUE(dock->isHidden()) << "a new tool window is hidden";
    EXPECT_EQ(frame.dockWidgetArea(dock), Qt::BottomDockWidgetArea);

    EXPECT_EQ(document->shown, 0);
    window->SetVisible(true);
    EXPECT_FALSE(dock->isHidden());
    EXPECT_TRUE(document->Widget()->isVisible());
    EXPECT_EQ(document->shown, 1) << "the document hears that it is shown";
    // The dock gets its real height only when the layout events have been handled.
    QCoreApplication::processEvents();
    EXPECT_GE(dock->height(), ide::ToolWindowDock::StartHeight)
        << "a document that asks for no size is not squeezed shut";
    // The handles form the chain document, dock, frame, so walking up from the document's window
    // reaches the main window.
    EXPECT_EQ(win32::GetParent(document->hWnd()), win32::HandleFromWidget(dock));
    EXPECT_EQ(win32::GetParent(win32::HandleFromWidget(dock)), win32::HandleFromWidget(&frame));
    window->SetVisible(false);
    EXPECT_TRUE(dock->isHidden());
    EXPECT_EQ(document->hidden, 1);
    window->SetVisible(true);

    // The user closes it: the model hears of it; showing it again works.
    dock->close();
    EXPECT_TRUE(dock->isHidden());
    EXPECT_FALSE(window->Visible());
    window->SetVisible(true);
    EXPECT_FALSE(dock->isHidden());
    window->Close();
    // Closing from either side only hides: the same dock pointer is used again below.
    EXPECT_TRUE(dock->isHidden());

    // Focus shows it.
    window->SetFocus();
    EXPECT_FALSE(dock->isHidden());
    EXPECT_TRUE(window->Visible());
}

TEST_F(IdeToolWindows, PlaceIsRememberedByPositionIdentifier)
{
    const QString guid = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    // Round 0 moves the dock to the left. Round 1 makes a new IDE and a window with the same
    // identifier, which must start on the left; the test above shows that a new one otherwise
    // starts at the bottom.
    for (int round = 0; round < 2; ++round) {
        MakeIde();
        ide->Frame().show();
        auto addIn = ide->Vbe()->AddinList()->Add(QStringLiteral("IdeTest.Connect"), QString());
        std::shared_ptr<void> doc;
        auto window = std::static_pointer_cast<host::HostWindow>(ide->Vbe()->Windows()->CreateToolWindow(
            addIn, QStringLiteral("IdeTest.Document"), QStringLiteral("Result"), guid, doc));
        ide::ToolWindowDock* dock = ide->Frame().DockOf(window);
        if (round == 0) {
            ide->Frame().addDockWidget(Qt::LeftDockWidgetArea, dock);
        } else {
            EXPECT_EQ(ide->Frame().dockWidgetArea(dock), Qt::LeftDockWidgetArea);
        }
        // Ends this IDE before the next round's MakeIde, which would otherwise build the second
        // while the first still exists.
        ide.reset();
    }
}
