// The result window in the stand-in IDE, offscreen, with the add-in connected as the host
// connects it: a search fills a page of the docked window, the user steps through it and the
// code window shows each match, saves it as XML, switches the language and closes the tabs.
// Screenshots of the window go to the build's screenshot folder.
#include "PageFixture.h"
#include "resources/StringIds.h"
#include "support/SampleProject.h"

#include "apps/host/CodeWindow.h"
#include "apps/host/Ide.h"
#include "apps/host/IdeOptions.h"
#include "apps/host/MainFrame.h"
#include "apps/host/ToolWindowDock.h"
#include "ui/result_window/PageCollection.h"
#include "ui/result_window/PageManager.h"

#include "forms/CommonDialogSeam.h"
#include "forms/Menu.h"
#include "host/HostVBComponents.h"
#include "host/HostWindow.h"
#include "msxml/DOMDocument.h"
#include "msxml/IXMLDOMElement.h"
#include "msxml/IXMLDOMNodeList.h"
#include "win32/Acp.h"

#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

class ResultWindowInIde : public pagetest::PageTest {
protected:
    void SetUp() override
    {
        // The connection of the page tests, to the object model of a whole IDE.
        addintest::AddinTest::SetUp();
        vb::forms::CommonDialogSeam::Activate();
        win32::SetACPForTesting(936);  // the sample's files are in code page 936
        ide = std::make_unique<ide::Ide>(host::HostFlavour::VB6);
        ide->Frame().resize(1100, 760);
        ide::IdeOptions options;
        options.paths << SampleProjectPath();
        ide->Start(options);
        AttachHost(ide->Vbe());
        ConnectAddin();
        gobjLanguage()->Language = lngEnglish;
        project = std::dynamic_pointer_cast<host::HostVBProject>(vbe->ActiveVBProject());
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        vb::forms::SetPopupMenuHook({});
        vb::forms::CommonDialogSeam::Reset();
        PageTest::TearDown();
        ide.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        win32::SetACPForTesting(0);
    }

    ide::ToolWindowDock* Dock() const
    {
        return ide->Frame().DockOf(std::dynamic_pointer_cast<host::HostWindow>(gobjResultWindow));
    }

    std::shared_ptr<host::HostCodeModule> ModuleNamed(const QString& name) const
    {
        return std::dynamic_pointer_cast<host::HostVBComponent>(project->VBComponents()->Item(name))->Module();
    }

    // A search into a new page, as the search dialog runs one with the search target "new tab".
    std::shared_ptr<Page> SearchInNewPage(const std::shared_ptr<host::HostCodeModule>& from, const QString& text)
    {
        gobjPageManager->AddNewPage();
        auto page = gobjPageManager->ActivePage();
        Search(*page, from, text);
        QCoreApplication::processEvents();
        return page;
    }

    // Grabs the docked result window, checks that it is not blank and writes it.
    void Shoot(const QString& name)
    {
        QCoreApplication::processEvents();
        const QImage image = Dock()->grab().toImage();
        ASSERT_FALSE(image.isNull());
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 8) << "the window shows hardly anything";
        EXPECT_TRUE(image.save(ScreenshotPath(name)));
    }

    // The popup menu of `open`, shown for a moment and grabbed, then dismissed.
    void ShootMenu(const QString& name, const std::function<void()>& open)
    {
        vb::forms::SetPopupMenuHook([&](vb::forms::Menu&, QMenu& popup) -> vb::forms::Menu* {
            popup.popup(Document().Widget()->mapToGlobal(QPoint(40, 40)));
            QCoreApplication::processEvents();
            popup.grab().save(ScreenshotPath(name));
            popup.hide();
            return nullptr;
        });
        open();
        vb::forms::SetPopupMenuHook({});
    }

    static QString SelectedText(ide::CodeWindow& view) { return view.Editor()->textCursor().selectedText(); }

    std::unique_ptr<ide::Ide> ide;
    QTemporaryDir folder;
};

}  // namespace

TEST_F(ResultWindowInIde, ASearchFillsAPageThatTheUserStepsThroughSavesAndCloses)
{
    ASSERT_TRUE(gobjResultWindow);
    ASSERT_NE(Dock(), nullptr);
    EXPECT_TRUE(Dock()->isHidden()) << "the result window waits for the first match";

    // From the code window of modMain, the whole project.
    auto main = ModuleNamed(QStringLiteral("modMain"));
    ASSERT_TRUE(main);
    auto page = SearchInNewPage(main, QStringLiteral("Customer"));
    const int32_t matches = page->mcolResult->Count();
    ASSERT_GT(matches, 5);
    EXPECT_FALSE(Dock()->isHidden()) << "the first match shows the result window";
    EXPECT_EQ(page->mlstResultList->ListCount(), matches);
    EXPECT_TRUE(page->mobjLabel->Caption().contains(QStringLiteral(" match:%1 show:%1 ").arg(matches)))
        << page->mobjLabel->Caption().toStdString();
    EXPECT_EQ(page->mobjTab->Caption(), QStringLiteral("Search 'Customer'"));
    EXPECT_TRUE(gobjPageManager->BarEnabled());

    // Stepping: each match is selected in its code window.
    for (int i = 0; i < 3; ++i) {
        page->LocateNextResult();
        QCoreApplication::processEvents();
        EXPECT_EQ(page->mlstResultList->ListIndex(), i);
        auto match = page->mcolResult->Item(page->mlstResultList->ItemData(i));
        auto pane = std::dynamic_pointer_cast<host::HostCodePane>(vbe->ActiveCodePane());
        ASSERT_TRUE(pane);
        ide::CodeWindow* view = ide->Frame().CodeWindowOf(pane);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(SelectedText(*view).toLower(), QStringLiteral("customer")) << "match " << i + 1;
    }
    Shoot(QStringLiteral("resultwindow-en-search"));
    ShootMenu(QStringLiteral("resultwindow-en-resultmenu"), [&] { Document().PopupMenu(); });
    ShootMenu(QStringLiteral("resultwindow-en-tabmenu"), [&] {
        auto* bar = Document().TabControl()->Bar();
        QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, bar->tabRect(0).center());
    });

    // Save As and the file read back.
    const QString file = folder.filePath(QStringLiteral("result.xml"));
    vb::forms::CommonDialogSeam::QueueFileName(file);
    vb::forms::SetPopupMenuHook([&](vb::forms::Menu&, QMenu&) { return Document().mnuSaveAs.get(); });
    Document().PopupMenu();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    msxml::DOMDocument xml;
    ASSERT_TRUE(xml.loadXML(QString::fromUtf8(saved.readAll())));
    ASSERT_TRUE(xml.documentElement());
    EXPECT_EQ(xml.documentElement()->nodeName(), QStringLiteral("SearchResult"));
    EXPECT_EQ(xml.documentElement()->childNodes()->length(), matches);

    // In Chinese: the menus at once, the next page's name, the status line of its search.
    gobjLanguage()->Language = lngChinese;
    gobjLanguage()->UpdateAllUI();
    auto chinese = SearchInNewPage(main, QStringLiteral("北京"));
    EXPECT_EQ(chinese->mstrKey, QStringLiteral("搜索2"));
    EXPECT_EQ(chinese->mcolResult->Count(), 3);
    EXPECT_EQ(Document().mnuCloseAllTabs->Caption(), gobjLanguage()->GetString(strings::MenuCloseAllTabs));
    Shoot(QStringLiteral("resultwindow-zh-search"));
    ShootMenu(QStringLiteral("resultwindow-zh-resultmenu"), [&] { Document().PopupMenu(); });
    ShootMenu(QStringLiteral("resultwindow-zh-tabmenu"), [&] {
        auto* bar = Document().TabControl()->Bar();
        QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, bar->tabRect(1).center());
    });

    // Closing: the tab menu closes the selected tab, then all of them and the window.
    vb::forms::SetPopupMenuHook([&](vb::forms::Menu&, QMenu&) { return Document().mnuCloseTab.get(); });
    auto* bar = Document().TabControl()->Bar();
    QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, bar->tabRect(1).center());
    EXPECT_EQ(gobjPageManager->mcolPages->Count(), 1);
    EXPECT_EQ(gobjPageManager->ActivePage(), page);
    vb::forms::SetPopupMenuHook([&](vb::forms::Menu&, QMenu&) { return Document().mnuCloseAllTabs.get(); });
    QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, bar->tabRect(0).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(gobjPageManager->mcolPages->Count(), 0);
    EXPECT_EQ(Document().TabControl()->Tabs().Count(), 1);
    EXPECT_TRUE(Dock()->isHidden()) << "Close all tabs closes the result window";
    EXPECT_TRUE(Boxes().empty()) << Boxes().front().prompt.toStdString();
}
