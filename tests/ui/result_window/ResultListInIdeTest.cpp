// The result list in the stand-in IDE: the add-in connected to an IDE that opened the sample
// project under code page 936, a search through a page of the result window docked in the
// IDE's frame, and its lines drawn through the built-in style sheet with the match in bold.
#include "PageFixture.h"
#include "PainterReference.h"
#include "support/SampleProject.h"

#include "apps/host/Ide.h"
#include "apps/host/IdeOptions.h"
#include "apps/host/MainFrame.h"
#include "apps/host/ToolWindowDock.h"
#include "host/HostVBComponents.h"
#include "host/HostWindow.h"
#include "win32/Acp.h"

#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

class ResultListInIde : public pagetest::PageTest {
protected:
    void SetUp() override
    {
        // The connection of the page tests, to the IDE's object model instead of a host of
        // its own.
        addintest::AddinTest::SetUp();
        win32::SetACPForTesting(936);
        ide = std::make_unique<ide::Ide>(host::HostFlavour::VB6);
        ide::IdeOptions options;
        options.paths << SampleProjectPath();
        ide->Start(options);
        AttachHost(ide->Vbe());
        ConnectAddin();
        gobjLanguage()->Language = lngChinese;
        project = std::dynamic_pointer_cast<host::HostVBProject>(vbe->ActiveVBProject());
    }

    void TearDown() override
    {
        PageTest::TearDown();
        ide.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        win32::SetACPForTesting(0);
    }

    std::shared_ptr<host::HostCodeModule> ModuleNamed(const QString& name) const
    {
        return std::dynamic_pointer_cast<host::HostVBComponent>(project->VBComponents()->Item(name))->Module();
    }

    std::unique_ptr<ide::Ide> ide;
};

}  // namespace

TEST_F(ResultListInIde, SearchShowsItsMatchesInTheDockedListWithTheMatchInBold)
{
    ASSERT_TRUE(project);
    ide->Frame().resize(1100, 760);
    ide->Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ide->Frame()));
    auto page = NewPage();
    // The result window docked below the code windows, a quarter of the frame high.
    gobjResultWindow->SetVisible(true);
    ide::ToolWindowDock* dock = ide->Frame().DockOf(std::static_pointer_cast<host::HostWindow>(gobjResultWindow));
    ASSERT_NE(dock, nullptr);
    ide->Frame().resizeDocks({dock}, {200}, Qt::Vertical);
    QCoreApplication::processEvents();
    Search(*page, ModuleNamed(u"modText"_s), u"北京"_s);
    QCoreApplication::processEvents();

    // The first match made the result window visible: the list shows in the IDE's frame.
    auto& list = *page->mlstResultList;
    ASSERT_EQ(page->mcolResult->Count(), 3);
    ASSERT_EQ(list.ListCount(), 3);
    ASSERT_TRUE(gobjResultWindow->Visible());
    ASSERT_TRUE(list.View()->viewport()->isVisible());
    ASSERT_GT(list.View()->viewport()->width(), 300);
    ASSERT_GE(list.View()->viewport()->height(), 3 * list.ItemHeight());

    // Each line: the rendered text ends with the match's code line; the part before the code
    // line, the code line up to the match, the match in bold and the rest.
    const paintertest::LineReference reference(list);
    const QImage actual = reference.Grab();
    for (int32_t i = 0; i < list.ListCount(); ++i) {
        SCOPED_TRACE(i);
        const auto pi = page->mcolResult->Item(list.ItemData(i));
        const QString text = list.List(i);
        const QString line = pi->line();
        ASSERT_TRUE(text.endsWith(line));
        using paintertest::Kind;
        const std::vector<paintertest::Segment> segments = {{Kind::Prefix, text.chopped(line.size())},
                                                            {Kind::Code, line.left(pi->mlngX1 - 1)},
                                                            {Kind::Match, pi->MatchStr()},
                                                            {Kind::Code, line.mid(pi->mlngX2 - 1)}};
        EXPECT_EQ(segments[2].text, u"北京"_s);
        EXPECT_EQ(reference.Differences(actual, i, reference.Expected(i, false, segments)), 0);
    }
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(ide->Frame().grab().save(ScreenshotPath(u"ide-result-list-zh-cp936"_s)));
}
