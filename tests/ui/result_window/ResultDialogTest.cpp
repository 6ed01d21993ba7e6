// The result document on its own: its tab control with the new-tab tab, its menus in both
// languages, the preview check, and the page manager that drives its tab bar.
#include "CoreTest.h"

#include "core/addin/Globals.h"
#include "core/support/ObjStat.h"
#include "ui/result_window/PageManager.h"
#include "ui/result_window/ResultDialog.h"

#include "forms/DTab.h"
#include "forms/ImageList.h"
#include "forms/Menu.h"
#include "forms/vbalDTabControl.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh ResultDialog held in doc. The page manager test also publishes it through
// the globals, which is why cleaning up covers those as well.
class ResultDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = std::make_shared<ResultDialog>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // document without a widget.
        ASSERT_NE(doc->Widget(), nullptr);
    }
    void TearDown() override
    {
        // gobjResultDoc may share ownership of the document, so resetting doc alone would keep it
        // alive, and the next test's object count would start too high.
        gobjResultDoc.reset();
        gobjPageManager.reset();
        doc.reset();
        coretest::UseLanguage(0);
    }
    std::shared_ptr<ResultDialog> doc;
};

}  // namespace

TEST_F(ResultDialogTest, BeginsWithTheNewTabTabAloneAndCountsItself)
{
    // Exactly one holds only if the documents of earlier tests have been destroyed.
    EXPECT_EQ(ObjStat::Count(QStringLiteral("ResultDialog")), 1);
    auto tabs = doc->TabControl();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->Tabs().Count(), 1);
    auto tab = tabs->Tabs().Item(1);
    EXPECT_EQ(tab->Key(), QStringLiteral("AddNewTab"));
    EXPECT_EQ(tab->Caption(), QStringLiteral(" "));
    EXPECT_EQ(tab->IconIndex(), 0);
    EXPECT_FALSE(tab->CanClose());
    EXPECT_EQ(tabs->ImageList(), doc->ImageList1);
    EXPECT_EQ(doc->ImageList1->ListImages().Count(), 1);
    // Addresses are compared, so both ways must lead to the same collection and not to an equal
    // copy.
    EXPECT_EQ(&doc->Controls(), &doc->UserDocument::Controls);
    EXPECT_EQ(doc->hwnd(), doc->hWnd());
    // doc is the only owner here, so the reset destroys the document at once; the later reset in
    // TearDown then finds an empty pointer.
    doc.reset();
    EXPECT_EQ(ObjStat::Count(QStringLiteral("ResultDialog")), 0);
}

TEST_F(ResultDialogTest, UpdateGivesTheFourteenItemsTheirTexts)
{
    // The language has to be chosen before Update, which puts the texts into the menu items.
    coretest::UseLanguage(1);
    doc->Update();
    const std::pair<std::shared_ptr<vb::forms::Menu>, const char*> items[] = {
        {doc->mnuShowSearchDialog, "Show search &dialog"},
        {doc->mnuRefreshResult, "R&epeat search"},
        {doc->mnuCancelSearch, "Cancel search"},
        {doc->mnuCodePreview, "Code &preview"},
        {doc->mnuReplacePreview, "&Relpace preview"},
        {doc->mnuSetOption, "&Options"},
        {doc->mnuResetTab, "&Clear result list"},
        {doc->mnuSaveAs, "Result &save as ..."},
        {doc->mnuAbout, "&About ..."},
        {doc->mnuToNewTab, "To n&ew tab"},
        {doc->mnuToCurTab, "To c&urrent tab"},
        {doc->mnuCloseTab, "&Close tab"},
        {doc->mnuCloseOtherTabs, "Close &other tabs"},
        {doc->mnuCloseAllTabs, "Close &All tabs"},
    };
    // Captions are compared with their ampersands, which mark the access keys, so a moved access
    // key fails the test too.
    for (const auto& [item, text] : items)
        EXPECT_EQ(item->Caption(), QString::fromLatin1(text));
    // The states the document starts with.
    EXPECT_FALSE(doc->mnuRefreshResult->Enabled());
    EXPECT_FALSE(doc->mnuCancelSearch->Enabled());
    EXPECT_FALSE(doc->mnuReplacePreview->Enabled());
    EXPECT_FALSE(doc->ShowPreview());
    // ShowPreview follows the check mark of this menu item, so setting the mark is enough to
    // switch it.
    doc->mnuCodePreview->SetChecked(true);
    EXPECT_TRUE(doc->ShowPreview());
}

TEST_F(ResultDialogTest, ThePageManagerDrivesTheTabBarOfTheDocumentWhileSetUp)
{
    // Setup takes no arguments, so document and manager find each other through these globals,
    // which must be filled first.
    gobjResultDoc = doc;
    gobjPageManager = std::make_shared<PageManager>();
    gobjPageManager->Setup();
    doc->Setup();
    EXPECT_EQ(doc->PageMgr(), gobjPageManager);
    EXPECT_EQ(gobjPageManager->TabControl(), doc->TabControl());

    auto newTab = doc->TabControl()->Tabs().Item(QStringLiteral("AddNewTab"));
    // The new-tab tab starts as not closable. Making it closable first means that the false
    // expected below must come from disabling the bar.
    newTab->SetCanClose(true);
    gobjPageManager->SetBarEnabled(false);
    EXPECT_FALSE(gobjPageManager->BarEnabled());
    EXPECT_FALSE(doc->TabControl()->Enabled());
    EXPECT_FALSE(newTab->CanClose());
    gobjPageManager->SetBarEnabled(true);
    EXPECT_TRUE(doc->TabControl()->Enabled());

    gobjPageManager->TearDown();
    doc->TearDown();
    EXPECT_FALSE(gobjPageManager->TabControl());
    EXPECT_FALSE(doc->PageMgr());
    // After TearDown the manager has no tab control left, and asking for the bar's state raises an
    // error instead of returning false.
    EXPECT_THROW(gobjPageManager->BarEnabled(), vb::Error);
}
