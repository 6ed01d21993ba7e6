// The result document's commands that reach the rest of the add-in, with the add-in connected
// in the stand-in host: Save As through the common dialog (which names are written, and the
// targets that cannot be written), the options dialog over the document, the keys the
// document hands to the active page, and the status line a finished search leaves.
#include "PageFixture.h"
#include "support/FaultInjection.h"

#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmOption.h"
#include "ui/result_window/PageCollection.h"
#include "ui/result_window/PageManager.h"

#include "forms/CommonDialog.h"
#include "forms/CommonDialogSeam.h"
#include "forms/Form.h"
#include "forms/Menu.h"
#include "msxml/DOMDocument.h"
#include "msxml/IXMLDOMElement.h"
#include "msxml/IXMLDOMNodeList.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace pagetest;

namespace {

// Every test starts from one active page with three matches, because "Dim" is found in each of the
// module's three lines, the commented-out one included.
class ResultDialogFiles : public PageTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, as the lines below already use gobjPageManager and
        // AddModule.
        PageTest::SetUp();
        vb::forms::CommonDialogSeam::Activate();
        // A fatal failure in SetUp keeps the test body from running, so no test works with paths
        // in a folder that was not created.
        ASSERT_TRUE(folder.isValid());
        module = AddModule(QStringLiteral("Module1"), {"Dim a", "Dim b", "' Dim c"});
        gobjPageManager->AddNewPage();
        page = gobjPageManager->ActivePage();
        Search(*page, module, QStringLiteral("Dim"));
        // The tests below expect three saved matches because of this count; a change to the
        // module's lines must be carried over to them.
        ASSERT_EQ(page->mcolResult->Count(), 3);
    }

    void TearDown() override
    {
        // The hooks are shared state and would outlive the test. The modal hook set below refers
        // to local variables of its test, so it must not be called after this point.
        vb::forms::SetPopupMenuHook({});
        vb::forms::SetModalHook({});
        vb::forms::CommonDialogSeam::Reset();
        // The page and the module are let go before the base fixture takes down what they belong
        // to.
        page.reset();
        module.reset();
        PageTest::TearDown();
    }

    // Chooses an item of the result-options menu, as a right click on the list opens it.
    void Choose(const std::shared_ptr<vb::forms::Menu>& item)
    {
        // The hook keeps its own reference to the item and stays installed until the next Choose
        // or TearDown, so any popup opened in between is answered with the same item.
        vb::forms::SetPopupMenuHook([item](vb::forms::Menu&, QMenu&) { return item.get(); });
        Document().PopupMenu();
    }

    // Save As, answered with `name` (or cancelled when it is empty).
    void SaveAs(const QString& name)
    {
        // The answer has to be queued before the menu item is chosen, because the dialog opens and
        // wants its answer while Choose is still running.
        if (name.isEmpty())
            vb::forms::CommonDialogSeam::QueueCancel();
        else
            vb::forms::CommonDialogSeam::QueueFileName(name);
        Choose(Document().mnuSaveAs);
    }

    // Only builds the path; nothing is created on disk.
    QString Path(const QString& name) const { return folder.filePath(name); }

    // A file that cannot be opened gives the same empty result as an empty file, so use
    // QFileInfo::exists to tell whether a file is there.
    static QByteArray Contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A failed ASSERT leaves only this helper; the calling test goes on.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The MatchItem elements of a saved file.
    static int SavedMatches(const QString& path)
    {
        msxml::DOMDocument xml;
        // Text that does not parse, or a document without a root, gives -1, which cannot be
        // mistaken for a saved file with no matches. The count is of all child nodes of the root,
        // whatever their names.
        if (!xml.loadXML(QString::fromUtf8(Contents(path))))
            return -1;
        return xml.documentElement() ? static_cast<int>(xml.documentElement()->childNodes()->length()) : -1;
    }

    // The folder is deleted with its contents when the fixture object is destroyed, after
    // TearDown.
    QTemporaryDir folder;
    std::shared_ptr<host::HostCodeModule> module;
    std::shared_ptr<Page> page;
};

}  // namespace

// The cases depend on their order, as each one expects the dialog to open with the name the case
// before it left.
TEST_F(ResultDialogFiles, SaveAsWritesOnlyXmlNamesAndKeepsTheNameForTheNextTime)
{
    const struct {
        const char* answer;   // empty: cancel
        const char* written;  // the file that must exist afterwards, or empty
    } cases[] = {
        {"report.txt", ""},
        {"REPORT.Xml", "REPORT.Xml"},
        {"plain", "plain.XML"},
        {"", ""},
    };
    QString lastName;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const QString answer = *c.answer ? Path(QString::fromLatin1(c.answer)) : QString();
        SaveAs(answer);
        const auto& shown = vb::forms::CommonDialogSeam::Shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().kind, vb::forms::CommonDialogSeam::Kind::Save);
        // On the first pass the expected name is still empty. The third dialog must then open with
        // the path of REPORT.Xml, and the cancelled one with that of plain.XML.
        EXPECT_EQ(shown.back().fileName, lastName) << "the dialog opens with the last name chosen";
        EXPECT_EQ(shown.back().filter, QStringLiteral("Extensible markup language (*.XML)|*.XML"));
        EXPECT_EQ(shown.back().title, QStringLiteral("Save as ..."));
        EXPECT_EQ(shown.back().defaultExt, QStringLiteral(".XML"));
        if (*c.written) {
            // "REPORT.Xml" keeps its spelling, so the extension is matched without regard to case,
            // while "plain" has none and gets ".XML" added. The completed name, not the typed one,
            // is remembered.
            EXPECT_EQ(SavedMatches(Path(QString::fromLatin1(c.written))), 3);
            lastName = Path(QString::fromLatin1(c.written));
        } else if (!answer.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(answer)) << "a name that is not xml writes nothing";
            // A refused name is remembered as well: after report.txt nothing is on disk, yet the
            // next dialog offers that path.
            lastName = answer;
        }
        // A cancel reaches this line with lastName unchanged, so the path of plain.XML must
        // survive it.
        EXPECT_EQ(Document().LastSaveFile(), lastName);
        EXPECT_TRUE(Boxes().empty()) << "neither a cancel nor a name that is not xml shows a box";
    }
}

TEST_F(ResultDialogFiles, ATargetThatCannotBeWrittenShowsAnErrorAndLeavesTheOldFile)
{
    QDir(folder.path()).mkdir(QStringLiteral("folder.xml"));
    const QByteArray old = "<old/>";
    Write(Path(QStringLiteral("kept.xml")), old);
    const QString names[] = {
        Path(QStringLiteral("folder.xml")),          // the name of a folder
        Path(QStringLiteral("missing/result.xml")),  // a folder that is not there
        QStringLiteral("/proc/trovex-result.xml"),   // a folder nobody may write, root neither
    };
    int boxes = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        SaveAs(name);
        // The counter goes up by one per failed save, so a second box for the same failure is
        // caught as well as a missing one.
        ASSERT_EQ(static_cast<int>(Boxes().size()), ++boxes);
        EXPECT_TRUE(Boxes().back().prompt.contains(name)) << Boxes().back().prompt.toStdString();
    }
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("folder.xml"))).isDir());
    // Saving must not create the folder that the path lacks.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("missing"))));

    // A full disk: the process may write no more than a few bytes to any file.
    {
        {
            // The old content is 6 bytes long and fits under the limit of 16, while the result
            // document does not. The inner braces end the limit's life before the file is checked
            // and further files are written.
            faults::FileSizeLimit limit(16);
            ASSERT_TRUE(limit.Active());
            SaveAs(Path(QStringLiteral("kept.xml")));
        }
        ASSERT_EQ(static_cast<int>(Boxes().size()), ++boxes);
        // The old bytes must be complete, so a save that emptied the file before it failed would
        // be noticed here.
        EXPECT_EQ(Contents(Path(QStringLiteral("kept.xml"))), old);
    }

    // A read-only file (the superuser may write it anyway).
    if (geteuid() != 0) {
        // Only the file loses its write permission, its folder stays writable. A save that merely
        // put a new file in its place could succeed, but an error is expected.
        QFile::setPermissions(Path(QStringLiteral("kept.xml")), QFileDevice::ReadOwner);
        SaveAs(Path(QStringLiteral("kept.xml")));
        ASSERT_EQ(static_cast<int>(Boxes().size()), ++boxes);
        EXPECT_EQ(Contents(Path(QStringLiteral("kept.xml"))), old);
    }

    // The next Save As to a good name works.
    SaveAs(Path(QStringLiteral("good.xml")));
    // No box may be added: the count stays at 5, or at 4 when the superuser skipped the read-only
    // case.
    EXPECT_EQ(static_cast<int>(Boxes().size()), boxes);
    EXPECT_EQ(SavedMatches(Path(QStringLiteral("good.xml"))), 3);
}

// Clearing empties the list and the label but not the matches behind them, and Save As writes
// those matches, not the rows on show.
TEST_F(ResultDialogFiles, ClearResultListResetsThePageAndSaveAsStillSavesItsMatches)
{
    ASSERT_EQ(page->mlstResultList->ListCount(), 3);
    Choose(Document().mnuResetTab);
    EXPECT_EQ(page->mlstResultList->ListCount(), 0);
    EXPECT_EQ(page->mobjLabel->Caption(), QString());
    // With the list cleared the page has no search to repeat, although its matches can still be
    // saved.
    EXPECT_FALSE(page->CanRefresh());
    SaveAs(Path(QStringLiteral("after-reset.xml")));
    EXPECT_EQ(SavedMatches(Path(QStringLiteral("after-reset.xml"))), 3);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ResultDialogFiles, ASearchThatFindsNothingStillLeavesItsStatusLine)
{
    // The search made in SetUp may have left a text here; emptying it makes sure that the line
    // checked below comes from the search that finds nothing.
    page->mobjLabel->SetCaption(QString());
    gobjResultWindow->SetVisible(false);
    Search(*page, module, QStringLiteral("NoSuchText"));
    // Only the beginning with the three counts is compared; what follows them is left open.
    EXPECT_TRUE(page->mobjLabel->Caption().startsWith(QStringLiteral("module:0 match:0 show:0 ")))
        << page->mobjLabel->Caption().toStdString();
    EXPECT_FALSE(gobjResultWindow->Visible()) << "a search without matches does not show the window";

    // A Replace All on the watched task leaves the status line alone.
    page->mobjLabel->SetCaption(QStringLiteral("kept"));
    // Run gets only the kind of task, so the mode and both texts must be in the settings before it
    // is called.
    gobjSetting->menumMode = gsRegular;
    gobjSetting->mstrSearchStr = QStringLiteral("NoSuchText");
    gobjSetting->mstrReplaceStr = QStringLiteral("x");
    page->mobjTask->Run(ttReplaceAll);
    EXPECT_EQ(page->mobjLabel->Caption(), QStringLiteral("kept"));
    // The bar must be usable again even though the task had nothing to replace.
    EXPECT_TRUE(gobjPageManager->BarEnabled());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ResultDialogFiles, KeysInTheTabBarGoToTheActivePage)
{
    QWidget* w = Document().Widget();
    w->resize(600, 300);
    w->show();
    w->activateWindow();
    // Without an active window QApplication::focusWidget() gives null, and the focus check below
    // would fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    gobjResultWindow->SetVisible(true);
    auto* bar = Document().TabControl()->Bar();
    bar->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), bar);
    page->mlstResultList->SetListIndex(1);
    module->Pane()->SetSelection(1, 1, 1, 1);
    QTest::keyClick(bar, Qt::Key_Return);
    int32_t y1 = 0, x1 = 0, y2 = 0, x2 = 0;
    module->Pane()->GetSelection(y1, x1, y2, x2);
    EXPECT_EQ(QStringLiteral("%1:%2-%3:%4").arg(y1).arg(x1).arg(y2).arg(x2), QStringLiteral("2:1-2:4"));
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_FALSE(gobjResultWindow->Visible()) << "Esc on a page hides the window too";
    EXPECT_TRUE(Boxes().empty());
}

// Both items must open their form exactly once, with the document's top-level window as parent,
// and leave it unloaded.
TEST_F(ResultDialogFiles, OptionsAndAboutOpenModallyOverTheDocument)
{
    const std::pair<std::shared_ptr<vb::forms::Menu>, vb::forms::Form*> items[] = {
        {Document().mnuSetOption, &frmOption::Instance()},
        {Document().mnuAbout, &frmAbout::Instance()},
    };
    for (const auto& [item, window] : items) {
        SCOPED_TRACE(item->Name().toStdString());
        int shown = 0;
        // The hook takes the place of the modal wait and unloads the form itself, as a user
        // closing it would. It uses the counter of this pass by reference, and the next pass
        // replaces it.
        vb::forms::SetModalHook([&](vb::forms::Form& form) {
            ++shown;
            EXPECT_EQ(&form, window);
            EXPECT_EQ(form.Widget()->parentWidget(), Document().Widget()->window());
            form.UnloadForm();
        });
        Choose(item);
        EXPECT_EQ(shown, 1) << "shown modally";
        EXPECT_FALSE(window->IsLoaded());
    }
    EXPECT_TRUE(Boxes().empty());
}
