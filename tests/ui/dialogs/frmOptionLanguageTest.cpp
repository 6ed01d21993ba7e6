// Changing the UI language in the options dialog, in the stand-in IDE with the add-in
// connected: the search dialog, the result window's menus, the options dialog itself, the
// application title and the IDE's add-in button all take the new texts at once.
#include "addin/AddinFixture.h"

#include "core/settings/LanguageManager.h"
#include "core/support/HotkeyProxy.h"
#include "ui/dialogs/frmOption.h"
#include "ui/result_window/PageManager.h"
#include "ui/result_window/ResultDialog.h"
#include "ui/search_dialog/frmSearchDialog.h"

#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Menu.h"
#include "forms/SSTab.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTabBar>
#include <QTest>

namespace {

class LanguageSwitch : public addintest::AddinTest {
protected:
    void SetUp() override
    {
        AddinTest::SetUp();
        ConnectAddin();
        doc = std::dynamic_pointer_cast<ResultDialog>(gobjResultDoc);
        ASSERT_TRUE(doc);
        button = connect->mcbMenuCommandBar;
        ASSERT_TRUE(button);
        // The result window shown with a page in it, whose menu offers the options.
        gobjPageManager->AddNewPage();
        gobjHotkeyProxy->ShowResultList();
        // The host's frame puts the document on screen when its tool window shows (this host
        // has no frame of its own).
        doc->Widget()->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        vb::forms::SetModalHook({});
        vb::forms::SetPopupMenuHook({});
        doc.reset();
        button.reset();
        AddinTest::TearDown();
    }

    // The user opens the options from the result window's menu and picks `language` on the
    // Language tab, then OK. Returns the dialog's caption as it stood when it closed.
    QString ChooseLanguage(int16_t language)
    {
        QString captionAtClose;
        auto atClose =
            frmOption::Instance().Unload.Connect([&](int16_t&) { captionAtClose = frmOption::Instance().Caption(); });
        vb::forms::SetPopupMenuHook([this](vb::forms::Menu&, QMenu&) { return doc->mnuSetOption.get(); });
        vb::forms::SetModalHook([&](vb::forms::Form&) {
            frmOption& d = frmOption::Instance();
            QTest::mouseClick(d.SSTab设定->Bar(), Qt::LeftButton, {},
                              d.SSTab设定->Bar()->tabRect(frmOption::TabLanguage).center());
            d.Combo语言->SetListIndex(language);
            QTest::mouseClick(d.cmd确定->Widget(), Qt::LeftButton);
        });
        doc->PopupMenu();
        vb::forms::SetModalHook({});
        vb::forms::SetPopupMenuHook({});
        return captionAtClose;
    }

    std::shared_ptr<ResultDialog> doc;
    std::shared_ptr<vbide::CommandBarControl> button;
};

}  // namespace

TEST_F(LanguageSwitch, EveryOpenWindowTakesTheChosenLanguageAtOnce)
{
    button->Execute();  // the search dialog, as the add-in button shows it
    frmSearchDialog& search = frmSearchDialog::Instance();
    ASSERT_TRUE(search.Visible());

    struct Texts {
        int16_t language;
        const char* options;       // the options dialog's caption
        const char* searchButton;  // the search dialog's Search button
        const char* searchMenu;    // its popup's Options item
        const char* resultMenu;    // the result window's Options item
        const char* repeatMenu;    // and its Repeat search item
        const char* addinButton;   // the IDE's add-in button
        const char* title;         // the application title
    };
    const Texts chinese{
        0,           "Trovex插件选项", "搜索(&S)", "选项(&O)...\r\n", "选项(&O)... ", "重新搜索(&E) ", "Trovex插件(&D)",
        "Trovex插件"};
    const Texts english{1,          "Trovex Options", "&Search", "&Options ...",
                        "&Options", "R&epeat search", "Trove&x", "Trovex add-in"};
    auto expectTexts = [&](const Texts& t) {
        EXPECT_EQ(gobjLanguage()->Language, t.language);
        EXPECT_EQ(search.cmdSearch->Caption(), QString::fromUtf8(t.searchButton));
        EXPECT_EQ(search.mnu选项->Caption(), QString::fromUtf8(t.searchMenu));
        EXPECT_EQ(doc->mnuSetOption->Caption(), QString::fromUtf8(t.resultMenu));
        EXPECT_EQ(doc->mnuRefreshResult->Caption(), QString::fromUtf8(t.repeatMenu));
        EXPECT_EQ(button->Caption(), QString::fromUtf8(t.addinButton));
        EXPECT_EQ(vb::App().Title(), QString::fromUtf8(t.title));
    };
    {
        SCOPED_TRACE("at start-up");
        expectTexts(chinese);
    }
    {
        SCOPED_TRACE("English chosen");
        EXPECT_EQ(ChooseLanguage(1), QString::fromUtf8(english.options));
        EXPECT_FALSE(frmOption::Instance().IsLoaded());
        expectTexts(english);
    }
    {
        SCOPED_TRACE("Chinese chosen again");
        EXPECT_EQ(ChooseLanguage(0), QString::fromUtf8(chinese.options));
        expectTexts(chinese);
    }
    EXPECT_TRUE(Boxes().empty()) << (Boxes().empty() ? std::string() : Boxes().front().prompt.toStdString());
}
