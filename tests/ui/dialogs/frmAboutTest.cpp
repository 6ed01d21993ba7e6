// The about box: its texts in both languages, the two files read in the ANSI code page from
// the library's folder (the shipped ones, none, non-ASCII ones), the blue links with their
// cursor and what a click on them opens.
#include "CoreTest.h"
#include "DialogScreenshot.h"

#include "core/addin/Globals.h"
#include "core/settings/LanguageManager.h"
#include "core/settings/WebAddresses.h"
#include "core/support/ErrorManager.h"
#include "resources/StringIds.h"
#include "ui/dialogs/Updater.h"
#include "ui/dialogs/frmAbout.h"

#include "browser/BrowserSeam.h"
#include "forms/CommandButton.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/PictureBox.h"
#include "forms/TextBox.h"
#include "vbrt/App.h"
#include "vbrt/MsgBoxSeam.h"
#include "win32/Acp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Opens the about box without the add-in's start-up, so the globals it relies on are made by hand.
// ShowAbout does the opening and closing; a case passes in its checks, which run while the box is
// open. Title, folder, code page and language are process-wide and are put back after each case.
class frmAboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32::SetACPForTesting(936);
        vb::MsgBoxSeam::Activate();
        browser::BrowserSeam::Activate();
        gobjErrorManager = std::make_shared<ErrorManager>();
        gobjUpdater = std::make_shared<Updater>();
        // ShowAbout replaces the application title with the one of the chosen language, so the
        // original is kept for the tear-down.
        title = vb::App().Title();
    }
    void TearDown() override
    {
        vb::forms::SetModalHook({});
        frmAbout::SetFolderForTesting(QString());
        vb::App().SetTitle(title);
        gobjUpdater.reset();
        gobjErrorManager.reset();
        vb::MsgBoxSeam::Reset();
        browser::BrowserSeam::Reset();
        win32::SetACPForTesting(0);
        coretest::UseLanguage(0);
    }

    // Shows the about box modally in `language`, runs `look` on it while it is open, then
    // presses OK.
    void ShowAbout(int32_t language, const std::function<void(frmAbout&)>& look)
    {
        // Language and title are set before Show, because the box takes its texts from them while
        // it loads.
        coretest::UseLanguage(language);
        vb::App().SetTitle(gobjLanguage()->GetString(strings::AppTitle));
        vb::forms::SetModalHook([&](vb::forms::Form& form) {
            // The cast is unchecked: it holds because the about box is the one form these cases
            // show modally.
            auto& about = static_cast<frmAbout&>(form);
            look(about);
            // `look` may already have closed the box, and pressing a button of an unloaded form
            // has to be avoided.
            if (about.IsLoaded() && about.cmdOK)
                about.cmdOK->SetValue(true);
            EXPECT_FALSE(about.IsLoaded()) << "OK did not close the about box";
        });
        // Returns after the hook has run and the box is closed, so the references captured above
        // stay valid for as long as they are used.
        frmAbout::Instance().Show(vb::forms::vbModal);
        EXPECT_FALSE(frmAbout::Instance().IsLoaded());
    }

    // Takes raw bytes, so no text conversion comes between the case and the file. A failed ASSERT
    // leaves just this helper, not the calling case.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QString title;
};

// How many pixels of `rect` in `image` are clearly blue.
int BluePixels(const QImage& image, const QRect& rect)
{
    int n = 0;
    // The bounds are inclusive, because QRect::right() is left + width - 1 and bottom() follows
    // the same rule.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison adds 0 or 1. White has a blue part of 255 but fails on red and green,
            // and black fails on blue, so background and ordinary text are not counted.
            n += c.blue() > 150 && c.red() < 100 && c.green() < 100;
        }
    return n;
}

}  // namespace

TEST_F(frmAboutTest, ShowsTitleVersionAndTheShippedFilesInBothLanguages)
{
    struct Case {
        int32_t language;
        const char* caption;
        const char* version;
        const char* frames[2];
        const char* labels[2];
        const char* ok;
        const char* shot;
    };
    const Case cases[] = {
        {1,
         "About Trovex add-in",
         "Version 4.13.0.129",
         {"Read me", "Licence"},
         {"Website:", "Email:"},
         "&Ok",
         "frmAbout-en"},
        {0, "关于 Trovex插件", "版本 4.13.0.129", {"说明", "许可"}, {"网址:", "邮箱:"}, "确定(&O)", "frmAbout-zh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        ShowAbout(c.language, [&](frmAbout& about) {
            EXPECT_EQ(about.Caption(), QString::fromUtf8(c.caption));
            EXPECT_EQ(about.lblTitle->Caption(), vb::App().Title());
            EXPECT_EQ(about.lblVersion->Caption(), QString::fromUtf8(c.version));
            EXPECT_EQ(about.Frame说明->Caption(), QString::fromUtf8(c.frames[0]));
            EXPECT_EQ(about.Frame许可->Caption(), QString::fromUtf8(c.frames[1]));
            EXPECT_EQ(about.lbl网址->Caption(), QString::fromUtf8(c.labels[0]));
            EXPECT_EQ(about.lbl邮箱->Caption(), QString::fromUtf8(c.labels[1]));
            EXPECT_EQ(about.cmdOK->Caption(), QString::fromUtf8(c.ok));
            // Sizes are in twips: at 15 twips per pixel, 5925 by 5175 is 395 by 345 pixels.
            EXPECT_EQ(about.ScaleWidth(), 5925);
            EXPECT_EQ(about.ScaleHeight(), 5175);
            // The files beside the library, decoded from code page 936.
            EXPECT_TRUE(about.txt说明->Text().startsWith(QStringLiteral("Trovex 插件 4.13.0.129\r\n")))
                << about.txt说明->Text().left(40).toStdString();
            EXPECT_TRUE(about.txt说明->Text().contains(QStringLiteral("代码搜索与替换插件")));
            EXPECT_TRUE(about.txt许可->Text().startsWith(QStringLiteral("Trovex 插件使用许可")));
            EXPECT_TRUE(about.txt说明->Locked());
            EXPECT_TRUE(about.txt说明->MultiLine());
            // 2 is the vertical scroll bar alone, so long lines wrap.
            EXPECT_EQ(about.txt许可->ScrollBars(), 2);
            EXPECT_FALSE(about.picIcon->Picture().isNull());
            EXPECT_EQ(about.picIcon->Picture().size(), QSize(24, 24));
            EXPECT_EQ(about.lblProjectUrl->Caption(), WebAddresses::HomePage());
            EXPECT_EQ(about.lblEmail->Caption(), WebAddresses::MailAddress());

            const QImage shot = dialogtest::SaveScreenshot(about.Widget(), QString::fromLatin1(c.shot));
            // The links are drawn in blue, the other labels are not.
            for (vb::forms::Label* link : {about.lblProjectUrl.get(), about.lblEmail.get()}) {
                SCOPED_TRACE(link->Name().toStdString());
                // VB colours hold blue in the high byte, so 0xFF0000 is pure blue and not red.
                EXPECT_EQ(link->ForeColor(), 0xFF0000);
                // The label's position is mapped to the window, since the screenshot's pixels are
                // counted from the window's corner.
                const QRect r(link->Widget()->mapTo(about.Widget(), QPoint(0, 0)), link->Widget()->size());
                // Checked on the picture as well as on the property, because a ForeColor that
                // never reached the widget would leave the text black. Twenty pixels is far below
                // what a line of text covers.
                EXPECT_GT(BluePixels(shot, r), 20);
                // The label holds its whole address, right of the captions and left of OK.
                EXPECT_GE(link->Widget()->width(), link->Widget()->sizeHint().width());
                for (vb::forms::Label* caption : {about.lbl网址.get(), about.lbl邮箱.get()}) {
                    EXPECT_GE(caption->Widget()->width(), caption->Widget()->sizeHint().width());
                    EXPECT_GT(link->Left(), caption->Left() + caption->Width());
                }
                EXPECT_LT(link->Left() + link->Width(), about.cmdOK->Left());
            }
            const QRect plain(about.lbl网址->Widget()->mapTo(about.Widget(), QPoint(0, 0)),
                              about.lbl网址->Widget()->size());
            // The plain caption is the counter-check: a count of 0 here shows that the blue found
            // in the links does not come from the background or from text smoothing.
            EXPECT_EQ(BluePixels(shot, plain), 0);
        });
    }
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty());
}

TEST_F(frmAboutTest, TheLinksShowTheHandCursorAndOpenTheSiteAndTheMailProgram)
{
    ShowAbout(1, [&](frmAbout& about) {
        for (vb::forms::Label* link : {about.lblProjectUrl.get(), about.lblEmail.get()}) {
            // vbCustom takes the pointer from a picture, which Qt reports as a bitmap cursor; the
            // hot spot is the pixel of that picture that counts as the pointing position.
            EXPECT_EQ(link->MousePointer(), vb::forms::vbCustom);
            EXPECT_EQ(link->Widget()->cursor().shape(), Qt::BitmapCursor);
            EXPECT_EQ(link->Widget()->cursor().hotSpot(), QPoint(6, 0));
            EXPECT_EQ(link->Widget()->cursor().pixmap().size(), QSize(32, 32));
        }
        // A plain caption keeps an ordinary cursor, so the hand is not set for the whole window.
        EXPECT_NE(about.lbl网址->Widget()->cursor().shape(), Qt::BitmapCursor);

        // The clicks go to the widgets as mouse events, so the path from widget to label to click
        // handler is covered too.
        QTest::mouseClick(about.lblProjectUrl->Widget(), Qt::LeftButton);
        QTest::mouseClick(about.lblEmail->Widget(), Qt::LeftButton);
        ASSERT_EQ(browser::BrowserSeam::Opened().size(), 2u);
        EXPECT_EQ(browser::BrowserSeam::Opened()[0].toString(), WebAddresses::HomePage());
        EXPECT_EQ(browser::BrowserSeam::Opened()[1].toString(), WebAddresses::MailLink());

        // Without a browser the click shows the error and the box stays open.
        browser::BrowserSeam::SetUnavailable(true);
        QTest::mouseClick(about.lblProjectUrl->Widget(), Qt::LeftButton);
        EXPECT_TRUE(about.IsLoaded());
        // The click handler catches the error that opening the page raises and shows it, so the
        // message with 429 appears and the exception does not travel through Qt's event code.
        ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
        EXPECT_TRUE(vb::MsgBoxSeam::Shown()[0].prompt.contains(QStringLiteral("429")));
    });
}

TEST_F(frmAboutTest, TheFilesAreReadInTheAnsiCodePageAndMissingOnesLeaveTheBoxesEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    frmAbout::SetFolderForTesting(dir.path());

    // Neither file: both boxes empty, no message.
    ShowAbout(1, [](frmAbout& about) {
        // QString() compares equal to an empty string, so this holds whether the box gives back a
        // null or an empty text.
        EXPECT_EQ(about.txt说明->Text(), QString());
        EXPECT_EQ(about.txt许可->Text(), QString());
    });
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty());

    // Non-ASCII text in code page 936 (GBK bytes of 搜索 and 替换, 0xCB 0xD1 0xCB 0xF7 ...),
    // which is not UTF-8; an empty licence file.
    Write(dir.filePath(QStringLiteral("ReadMe.txt")), QByteArray("\xCB\xD1\xCB\xF7\r\n\xCC\xE6\xBB\xBB"));
    // An existing file of zero bytes has to end like a missing one: an empty box and no message.
    Write(dir.filePath(QStringLiteral("License.txt")), QByteArray());
    ShowAbout(0, [](frmAbout& about) {
        EXPECT_EQ(about.txt说明->Text(), QStringLiteral("搜索\r\n替换"));
        EXPECT_EQ(about.txt许可->Text(), QString());
    });

    // Under code page 1252 the same bytes are Latin letters.
    win32::SetACPForTesting(1252);
    ShowAbout(1, [](frmAbout& about) {
        // From 0xA0 upwards code page 1252 agrees with Latin-1, so fromLatin1 gives the expected
        // text; 0xCB, for instance, is Ë in both. It also shows that the file is read anew under
        // the current code page each time the box opens.
        EXPECT_EQ(about.txt说明->Text(), QString::fromLatin1("\xCB\xD1\xCB\xF7\r\n\xCC\xE6\xBB\xBB"));
    });
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty());
}
