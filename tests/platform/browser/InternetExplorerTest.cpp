/*
 * Drives InternetExplorer objects and checks which addresses end up opened, using BrowserSeam as
 * the place where an opened address is recorded instead of being looked up in a real browser. The
 * fixture clears and activates the seam before a test and clears it again afterwards, because its
 * state is static and shared by the tests. Control runs from Navigate, which checks the address,
 * to setVisible, which releases a waiting web page, and the tests then compare the seam's list
 * with what they expect. Mail links skip the waiting step.
 */
#include "browser/BrowserSeam.h"
#include "browser/InternetExplorer.h"

#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <QStringList>

using browser::BrowserSeam;
using browser::InternetExplorer;
using testsupport::ErrorOf;

namespace {

class BrowserTest : public ::testing::Test {
protected:
    // The tests compare the complete list of opened addresses, so an entry left by an earlier test
    // would make them fail. Clearing comes before activation for that reason.
    void SetUp() override
    {
        BrowserSeam::Reset();
        BrowserSeam::Activate();
    }
    void TearDown() override { BrowserSeam::Reset(); }

    // Converts the recorded URLs to their fully encoded text, so that percent escapes take part in
    // the comparison instead of being shown decoded.
    static QStringList Opened()
    {
        QStringList list;
        for (const QUrl& u : BrowserSeam::Opened())
            list << u.toString(QUrl::FullyEncoded);
        return list;
    }
};

}  // namespace

TEST_F(BrowserTest, WebPageOpensWhenTheWindowBecomesVisible)
{
    InternetExplorer ie;
    EXPECT_FALSE(ie.Visible());
    ie.Navigate(QStringLiteral("https://example.org/trovex/download.html"));
    EXPECT_TRUE(Opened().isEmpty()) << "a page is not shown before the window is visible";
    EXPECT_EQ(ie.LocationURL(), QStringLiteral("https://example.org/trovex/download.html"));

    // Becoming visible releases the page that Navigate stored while the window was hidden.
    ie.setVisible(true);
    EXPECT_TRUE(ie.Visible());
    EXPECT_EQ(Opened(), QStringList{QStringLiteral("https://example.org/trovex/download.html")});

    // Showing the same window again does not open the page a second time; a new page
    // navigated to in the visible window opens at once.
    ie.setVisible(true);
    EXPECT_EQ(Opened().size(), 1);
    ie.Navigate(QStringLiteral("http://example.org/home"));
    EXPECT_EQ(Opened(), (QStringList{QStringLiteral("https://example.org/trovex/download.html"),
                                     QStringLiteral("http://example.org/home")}));
}

TEST_F(BrowserTest, MailAddressGoesToTheMailProgramWithoutAVisibleWindow)
{
    std::vector<QUrl> seenInCallback;
    BrowserSeam::OnOpen([&](const QUrl& u) { seenInCallback.push_back(u); });
    {
        // The object is destroyed at the end of this block, before the list is checked. The single
        // entry found afterwards shows that Navigate itself handed the address over and that
        // destruction added no second one.
        InternetExplorer ie;
        ie.Navigate(QStringLiteral("mailto:maker@example.org?subject=Trovex"));
        EXPECT_FALSE(ie.Visible());
        EXPECT_TRUE(ie.LocationURL().isEmpty()) << "a mail link leaves no page behind";
    }
    ASSERT_EQ(Opened(), QStringList{QStringLiteral("mailto:maker@example.org?subject=Trovex")});
    ASSERT_EQ(seenInCallback.size(), 1u);
    EXPECT_EQ(seenInCallback[0].scheme(), QStringLiteral("mailto"));
}

TEST_F(BrowserTest, OnlyWebAndMailAddressesAreOpened)
{
    struct Case {
        const char* address;
        int32_t error;
    };
    const Case cases[] = {
        {"file:///etc/passwd", browser::hr::AccessDenied},
        {"javascript:alert(document.cookie)", browser::hr::AccessDenied},
        {"vbscript:MsgBox(1)", browser::hr::AccessDenied},
        {"ftp://example.org/file", browser::hr::AccessDenied},
        {"calc.exe", browser::hr::AccessDenied},
        {"C:\\Windows\\System32\\cmd.exe /c del *", browser::hr::AccessDenied},
        {"/bin/sh -c 'rm -rf ~'", browser::hr::AccessDenied},
        {"xdg-open http://example.org", browser::hr::AccessDenied},
        {"", browser::hr::AccessDenied},
        {"http://", browser::hr::InvalidArg},
        {"https:///no-host", browser::hr::InvalidArg},
        {"mailto:", browser::hr::InvalidArg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        InternetExplorer ie;
        // The window is shown first so that a wrongly accepted address would open at once and
        // appear in the list checked after the loop.
        ie.setVisible(true);
        EXPECT_EQ(ErrorOf([&] { ie.Navigate(QString::fromUtf8(c.address)); }), c.error);
        EXPECT_TRUE(ie.LocationURL().isEmpty());
    }
    EXPECT_TRUE(Opened().isEmpty());

    // A refused address leaves the page navigated to before in place.
    InternetExplorer ie;
    ie.Navigate(QStringLiteral("https://example.org/"));
    EXPECT_NE(ErrorOf([&] { ie.Navigate(QStringLiteral("file:///etc/passwd")); }), 0);
    ie.setVisible(true);
    EXPECT_EQ(Opened(), QStringList{QStringLiteral("https://example.org/")});
}

TEST_F(BrowserTest, ShellCharactersStayInsideOneEncodedAddress)
{
    InternetExplorer ie;
    ie.setVisible(true);
    ie.Navigate(QStringLiteral("https://example.org/a b;rm -rf ~&x=`id`"));
    ASSERT_EQ(BrowserSeam::Opened().size(), 1u);
    const QUrl& opened = BrowserSeam::Opened()[0];
    EXPECT_EQ(opened.host(), QStringLiteral("example.org"));
    // The space and the backquote must be percent-encoded. The semicolon and the ampersand are
    // legal in a URL, so their presence is not tested.
    QByteArray encoded = opened.toEncoded();
    EXPECT_FALSE(encoded.contains(' ')) << encoded.constData();
    EXPECT_FALSE(encoded.contains('`')) << encoded.constData();
}

TEST_F(BrowserTest, NoBrowserMeansTheObjectCannotBeCreated)
{
    BrowserSeam::SetUnavailable(true);
    EXPECT_EQ(ErrorOf([] { InternetExplorer ie; }), vb::rt::CantCreateObject);
    BrowserSeam::SetUnavailable(false);
    EXPECT_EQ(ErrorOf([] { InternetExplorer ie; }), 0);
}

TEST_F(BrowserTest, QuitDropsThePageNotShownAndDisconnects)
{
    InternetExplorer ie;
    ie.Navigate(QStringLiteral("https://example.org/"));
    ie.Quit();
    // Showing the window is what would have opened the waiting page, so this call checks both the
    // error and, with the empty list below, that the page was dropped.
    EXPECT_EQ(ErrorOf([&] { ie.setVisible(true); }), browser::hr::Disconnected);
    EXPECT_EQ(ErrorOf([&] { ie.Navigate(QStringLiteral("https://example.org/")); }), browser::hr::Disconnected);
    EXPECT_TRUE(Opened().isEmpty());
}
