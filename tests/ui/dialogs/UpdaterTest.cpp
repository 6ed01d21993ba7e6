// The update check: its schedule and its three settings keys, and the check itself against a
// local HTTP server (the comparison, the prompts, failed requests and error pages).
#include "CoreTest.h"
#include "UpdateCheckFixture.h"

#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"
#include "core/support/ObjStat.h"
#include "ui/dialogs/Updater.h"
#include "ui/dialogs/frmProcessing.h"

#include "vbrt/Clock.h"
#include "vbrt/Conversions.h"
#include "vbrt/Error.h"
#include "vbrt/Settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The time of day defaults to midnight, so At(2026, 12, 26) is the plain date, which is also what
// a missing LastUpdate key yields on that day. The values are in local time.
QDateTime At(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Covers the schedule and the stored keys without a server: each case starts from an empty
// settings section, stores the keys it needs as text, and reads the outcome from the updater's
// properties.
class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Deleting a section that does not exist raises an error in VB, and Try keeps that from
        // ending the set-up of a first run.
        vb::Try([] { vb::DeleteSetting(GlobalSetting::AppName, GlobalSetting::SectionName); });
    }
    void TearDown() override
    {
        // A clock set by a case may refer to that case's locals, so it is removed before anything
        // else can ask for the time.
        vb::SetClockForTesting({});
        gobjSetting.reset();
    }

    // An updater set up on a settings object, with the stored keys read.
    std::shared_ptr<Updater> Loaded()
    {
        // The order matters. Setup attaches the updater to the load and save events of
        // gobjSetting, so the settings object has to exist first, and LoadSetting has to be raised
        // last, or the updater would miss it and keep its unread values.
        gobjSetting = std::make_shared<GlobalSetting>();
        auto updater = std::make_shared<Updater>();
        updater->Setup();
        gobjSetting->LoadSetting(GlobalSetting::AppName, GlobalSetting::SectionName);
        return updater;
    }

    // Dates are passed through vb::CStr by the callers, so that the stored text converts back to
    // the same moment.
    static void Store(const QString& key, const QString& value)
    {
        vb::SaveSetting(GlobalSetting::AppName, GlobalSetting::SectionName, key, value);
    }
};

}  // namespace

TEST_F(UpdaterTest, TheAutomaticCheckIsDueWhenItsIntervalHasPassedByDate)
{
    struct Case {
        const char* name;
        int32_t interval;
        QDateTime last;
        QDateTime now;
        bool due;
    };
    // Dates are compared, not elapsed hours. Daily: 23:59 to 00:01 is two minutes but a new date,
    // so it is due. Weekly: 19 December 23:00 to 26 December 01:00 is six days and two hours but
    // seven dates apart, so it is due, while 20 to 26 December is six dates and is not, although
    // more hours have passed. Monthly looks at the calendar month, so one night from January to
    // February is enough. A last check in the future is not due at any of the three intervals.
    const Case cases[] = {
        {"every start", 0, At(2026, 12, 26, 9), At(2026, 12, 26, 10), true},
        {"daily, yesterday 23:59", 1, At(2026, 12, 25, 23, 59), At(2026, 12, 26, 0, 1), true},
        {"daily, earlier today", 1, At(2026, 12, 26, 0, 1), At(2026, 12, 26, 23, 59), false},
        {"weekly, six days", 2, At(2026, 12, 20, 8), At(2026, 12, 26, 23), false},
        {"weekly, seven days", 2, At(2026, 12, 19, 23), At(2026, 12, 26, 1), true},
        {"monthly, 31 January to 1 February", 3, At(2026, 1, 31, 22), At(2026, 2, 1, 1), true},
        {"monthly, same month", 3, At(2026, 2, 1), At(2026, 2, 28, 23), false},
        {"never", 4, At(2020, 1, 1), At(2026, 12, 26), false},
        {"daily, last check in the future", 1, At(2027, 1, 5), At(2026, 12, 26), false},
        {"weekly, last check in the future", 2, At(2027, 3, 5), At(2026, 12, 26), false},
        {"monthly, last check in the future", 3, At(2027, 3, 5), At(2026, 12, 26), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vb::SetClockForTesting([&] { return c.now; });
        Store(QStringLiteral("UpdateInterval"), QString::number(c.interval));
        Store(QStringLiteral("LastUpdate"), vb::CStr(c.last));
        auto updater = Loaded();
        // Confirms that the stored text came back as the same moment; otherwise the comparison
        // after ScheduleUpdate would prove nothing about the interval.
        ASSERT_EQ(updater->LastUpdate(), c.last);
        updater->ScheduleUpdate();
        // The automatic flag is set whether or not a check was due.
        EXPECT_TRUE(updater->AutoCheck());
        // A due check stamps the last time with the current clock as soon as it is scheduled,
        // which makes the decision visible here without waiting for an answer.
        EXPECT_EQ(updater->LastUpdate(), c.due ? c.now : c.last);
    }
}

TEST_F(UpdaterTest, AHandEditedIntervalChecksWithoutTouchingTheLastTime)
{
    // 9 is none of the interval codes 0 to 4, so no date rule applies, and the stored time has to
    // come through ScheduleUpdate unchanged.
    Store(QStringLiteral("UpdateInterval"), QStringLiteral("9"));
    Store(QStringLiteral("LastUpdate"), vb::CStr(At(2026, 12, 1, 12)));
    auto updater = Loaded();
    updater->ScheduleUpdate();
    EXPECT_EQ(updater->LastUpdate(), At(2026, 12, 1, 12));
}

TEST_F(UpdaterTest, MissingKeysGiveTheDefaultsAndASaveWritesTheThreeKeys)
{
    // The clock has a time of day on purpose: the default for LastUpdate is the date alone, so
    // 15:30 must not appear in it.
    vb::SetClockForTesting([] { return At(2026, 12, 26, 15, 30); });
    auto updater = Loaded();
    EXPECT_EQ(updater->menumUpdateInterval, 2);
    EXPECT_EQ(updater->LastUpdate(), At(2026, 12, 26));
    EXPECT_EQ(updater->menumSensibility, 2);
    // The first start: a weekly check with today as the last one is not due.
    updater->ScheduleUpdate();
    EXPECT_EQ(updater->LastUpdate(), At(2026, 12, 26));

    updater->menumUpdateInterval = updDaily;
    updater->menumSensibility = sensMajor;
    gobjSetting->SaveSetting(GlobalSetting::AppName, GlobalSetting::SectionName);
    const auto stored = vb::GetAllSettings(GlobalSetting::AppName, GlobalSetting::SectionName);
    // The section was empty before, so three entries show that the save adds the updater's keys
    // and nothing else, in the order in which they are written. LastUpdate was not changed by the
    // case and is saved as the default it got on loading.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0], std::make_pair(QStringLiteral("UpdateInterval"), QStringLiteral("1")));
    EXPECT_EQ(stored[1], std::make_pair(QStringLiteral("LastUpdate"), vb::CStr(At(2026, 12, 26))));
    EXPECT_EQ(stored[2], std::make_pair(QStringLiteral("UpdateSensibility"), QStringLiteral("0")));
}

TEST_F(UpdaterTest, AValueThatDoesNotConvertEndsTheReadingAtItsKey)
{
    // The keys are read in this order. The interval 3 is taken, the date fails to convert, and the
    // sensitivity after it is never reached: it stays at 0, which is neither the stored 1 nor the
    // default 2 that a missing key would give.
    Store(QStringLiteral("UpdateInterval"), QStringLiteral("3"));
    Store(QStringLiteral("LastUpdate"), QStringLiteral("not a date"));
    Store(QStringLiteral("UpdateSensibility"), QStringLiteral("1"));
    gobjSetting = std::make_shared<GlobalSetting>();
    // Built by hand and not through Loaded(), because the error would leave that helper before it
    // could return the updater whose fields are checked afterwards.
    auto updater = std::make_shared<Updater>();
    updater->Setup();
    try {
        gobjSetting->LoadSetting(GlobalSetting::AppName, GlobalSetting::SectionName);
        ADD_FAILURE() << "the date was read";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::rt::TypeMismatch);
    }
    EXPECT_EQ(updater->menumUpdateInterval, 3);
    EXPECT_EQ(updater->menumSensibility, 0);

    // Torn down, the updater reads and writes nothing.
    updater->TearDown();
    // With no handlers left, the settings object can outlive the updater and raise its events
    // without calling into it.
    EXPECT_EQ(gobjSetting->LoadSetting.HandlerCount(), 0u);
    EXPECT_EQ(gobjSetting->SaveSetting.HandlerCount(), 0u);
    // TearDown detaches the updater but does not destroy it; the object count drops to 0 when the
    // last shared pointer goes.
    EXPECT_EQ(ObjStat::Count(QStringLiteral("Updater")), 1);
    updater.reset();
    EXPECT_EQ(ObjStat::Count(QStringLiteral("Updater")), 0);
}

namespace {

using updatetest::UpdateCheckTest;

const QString Own = QStringLiteral("4.13.0.129");

// Written in the title|buttons|prompt form that Boxes() produces. 4 is vbYesNo, so the box asks a
// question, while the 0 of the up-to-date box is vbOKOnly.
QString PromptFor(const QString& remote)
{
    return QStringLiteral("Check update|4|[VB Trovex]\r\n\r\nFound new version:") + remote +
           QStringLiteral("\r\nCurrent version is:4.13.0.129\r\n\r\nGoto download? (jump to website)");
}

const QString Latest = QStringLiteral("Check update|0|Current version is latest (4.13.0.129).");

}  // namespace

TEST_F(UpdateCheckTest, TheOwnVersionIsMajorMinorZeroRevision)
{
    // The third part is a fixed zero, which is why the comparison with the page leaves that part
    // out.
    EXPECT_EQ(Updater::CurrentVersion(), Own);
}

TEST_F(UpdateCheckTest, ThePagesVersionIsComparedByTheKindOfCheckAndTheSensitivity)
{
    // 'p' the update prompt, 'l' the up-to-date box, '-' nothing; manual, then automatic at
    // sensitivity 0, 1 and 2.
    struct Case {
        const char* version;
        const char* outcome;
    };
    const Case cases[] = {
        {"4.13.0.129", "l---"}, {"4.13.0.130", "p--p"}, {"4.14.0.0", "p-pp"},   {"5.0.0.0", "pppp"},
        {"4.13.7.129", "l---"}, {"4.12.0.999", "l---"}, {"3.99.0.999", "l---"},
    };
    for (const Case& c : cases) {
        const QString version = QString::fromLatin1(c.version);
        Answer(200, "OK", "Trovex add-in, newest release " + QByteArray(c.version) + "\r\n");
        // Kind 0 is the manual check; kinds 1 to 3 are automatic at sensitivity kind - 1, and kind
        // also indexes the outcome string. For "p-pp", kind 2 is sensitivity 1 and expects a
        // prompt.
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(std::string(c.version) + (kind == 0 ? " manual" : " automatic ") +
                         (kind == 0 ? "" : std::to_string(kind - 1)));
            // Both seams are emptied and switched on again for each kind, so boxes and pages of
            // the previous check do not count towards this one.
            vb::MsgBoxSeam::Reset();
            vb::MsgBoxSeam::Activate();
            browser::BrowserSeam::Reset();
            browser::BrowserSeam::Activate();
            // No answer queued: the prompt's default button, Yes, opens the download page.
            if (kind == 0)
                CheckManually();
            else
                CheckAutomatically(kind - 1);
            switch (c.outcome[kind]) {
            case 'p':
                EXPECT_EQ(Boxes(), QStringList{PromptFor(version)});
                EXPECT_EQ(Opened(), QStringList{WebAddresses::DownloadPage()});
                break;
            case 'l':
                EXPECT_EQ(Boxes(), QStringList{Latest});
                EXPECT_TRUE(Opened().isEmpty());
                break;
            // An automatic check that finds nothing to announce shows no box at all; the
            // up-to-date box belongs to the manual check.
            default: EXPECT_TRUE(Boxes().isEmpty()); EXPECT_TRUE(Opened().isEmpty());
            }
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(UpdateCheckTest, OnlyTheFirstVersionOfThePageCountsAsItStands)
{
    struct Case {
        const char* name;
        QByteArray body;
        QStringList boxes;
    };
    const Case cases[] = {
        {"several numbers", "release 5.0.0.0 replaces 4.13.0.129 and 3.1.0.2", {PromptFor(QStringLiteral("5.0.0.0"))}},
        {"five runs", "build 4.13.0.130.7", {PromptFor(QStringLiteral("4.13.0.130"))}},
        {"leading zeros", "version 04.013.00.0129", {Latest}},
        {"on a later line", "<html>\n<p>Trovex</p>\n<p>4.14.0.1</p>\n</html>", {PromptFor(QStringLiteral("4.14.0.1"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vb::MsgBoxSeam::Reset();
        vb::MsgBoxSeam::Activate();
        // An answer is queued just for the rows that expect a Yes/No prompt; the up-to-date box
        // has no question to answer.
        if (c.boxes.front() != Latest)
            vb::MsgBoxSeam::QueueAnswer(vb::vbNo);
        Answer(200, "OK", c.body);
        CheckManually();
        EXPECT_EQ(Boxes(), c.boxes);
    }
    // An update prompt answered No opens nothing.
    EXPECT_TRUE(Opened().isEmpty());
}

TEST_F(UpdateCheckTest, APageNumberAboveTheIntegerRangeIsShownAsAnErrorWithoutAPrompt)
{
    // 40000 does not fit a VB Integer, whose largest value is 32767, so converting the revision
    // raises an overflow instead of giving a version to compare.
    Answer(200, "OK", "4.13.0.40000");
    vb::SetClockForTesting([] { return QDateTime(QDate(2026, 12, 30), QTime(9, 15)); });
    CheckManually();
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
    const auto& box = vb::MsgBoxSeam::Shown()[0];
    EXPECT_EQ(box.buttons, vb::vbOKOnly);
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("Overflow"))) << box.prompt.toStdString();
    EXPECT_TRUE(Opened().isEmpty());
    // The answer had been taken as a check by then.
    EXPECT_EQ(gobjUpdater->LastUpdate(), QDateTime(QDate(2026, 12, 30), QTime(9, 15)));
}

TEST_F(UpdateCheckTest, APageWithoutAVersionEndsTheCheckSilently)
{
    // 10.30 has two number parts where a version needs four, so nothing on the page matches.
    Answer(200, "OK", "<html>maintenance until 10.30</html>");
    vb::SetClockForTesting([] { return QDateTime(QDate(2026, 12, 30), QTime(9, 15)); });
    CheckManually();
    EXPECT_TRUE(Boxes().isEmpty());
    // A page that arrived but cannot be parsed raises both events, the error and the end of the
    // task, and still counts as a check for LastUpdate.
    EXPECT_EQ(taskDoneCount, 1);
    EXPECT_EQ(errors, QStringList{QStringLiteral("-2147220480 Failed to parse version!")});
    EXPECT_EQ(gobjUpdater->LastUpdate(), QDateTime(QDate(2026, 12, 30), QTime(9, 15)));
}

TEST_F(UpdateCheckTest, AnErrorStatusIsAFailedRequestEvenWithAVersionLikeNumberInItsPage)
{
    struct Case {
        int status;
        QByteArray reason;
        QByteArray body;
    };
    const Case cases[] = {
        {404, "Not Found", "<html><body>No such page</body></html>"},
        {503, "Service Unavailable", "<html><body>Please log in at 10.0.0.1 first</body></html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const QString expected = QStringLiteral("%1:%2").arg(c.status).arg(QString::fromLatin1(c.reason));
        Answer(c.status, c.reason, c.body);

        // The manual check shows the failure in the "Updater" box; the window closes.
        vb::MsgBoxSeam::Reset();
        vb::MsgBoxSeam::Activate();
        const QDateTime before = gobjUpdater->LastUpdate();
        // The clock is moved away from the recorded time, so that a stamp made by the failed
        // manual check would show as a difference.
        vb::SetClockForTesting([] { return QDateTime(QDate(2026, 12, 2), QTime(8, 0)); });
        CheckManually();
        // 16 is vbCritical with a lone OK button.
        EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Updater|16|") + expected});
        EXPECT_FALSE(frmProcessing::Instance().IsLoaded());
        EXPECT_EQ(gobjUpdater->LastUpdate(), before);

        // The automatic one stays silent; neither touches the time of the last check.
        vb::MsgBoxSeam::Reset();
        vb::MsgBoxSeam::Activate();
        gobjUpdater->menumUpdateInterval = updEveryStart;
        const auto failed = errors.size();
        gobjUpdater->ScheduleUpdate();
        // Read after ScheduleUpdate, because a due check stamps the time when it starts. The later
        // comparison shows that the failed answer does not change it again.
        const QDateTime started = gobjUpdater->LastUpdate();
        ASSERT_TRUE(WaitUntil([&] { return errors.size() > failed; }));
        EXPECT_EQ(errors.back(), QStringLiteral("%1 %2").arg(c.status).arg(QString::fromLatin1(c.reason)));
        EXPECT_TRUE(Boxes().isEmpty());
        EXPECT_EQ(gobjUpdater->LastUpdate(), started);
    }
    // A failed request raises OnError without TaskDone, unlike a page that arrives without a
    // version.
    EXPECT_EQ(taskDoneCount, 0);
    EXPECT_TRUE(Opened().isEmpty());
}

TEST_F(UpdateCheckTest, NoServerAtAllShowsTheRequestsErrorInTheUpdaterBox)
{
    // Nothing listens on this port, so the connection itself fails and there is no HTTP status;
    // the box carries the request's own error number and text instead.
    PointUpdatePageAt(QStringLiteral("http://127.0.0.1:%1/trovex/version.txt").arg(ClosedPort()));
    CheckManually();
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
    const auto& box = vb::MsgBoxSeam::Shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("Updater"));
    EXPECT_EQ(box.buttons, vb::vbOKOnly | vb::vbCritical);
    EXPECT_EQ(box.prompt, QStringLiteral("-2147012867:A connection with the server could not be established"));
    EXPECT_EQ(taskDoneCount, 0);
}

TEST_F(UpdateCheckTest, AnsweringNoOpensNothingAndTheChineseTextsAreUsedInChinese)
{
    coretest::UseLanguage(0);
    // Written again after the language switch, so the check finds the server whatever the switch
    // did to the configuration. The updater itself was made while English was set, so the Chinese
    // texts show that they are looked up at the time of the check.
    PointUpdatePageAt(server.Url(QString::fromLatin1(updatetest::UpdatePath)));
    Answer(200, "OK", "5.1.0.2");
    vb::MsgBoxSeam::QueueAnswer(vb::vbNo);
    CheckManually();
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("检查更新|4|[VBTrovex插件]\r\n\r\n发现新版本: 5.1.0.2\r\n"
                                                  "当前版本为: 4.13.0.129\r\n\r\n是否前往下载?(转到网站)")});
    EXPECT_TRUE(Opened().isEmpty());

    vb::MsgBoxSeam::Reset();
    vb::MsgBoxSeam::Activate();
    Answer(200, "OK", "4.13.0.129");
    CheckManually();
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("检查更新|0|当前版本是最新的(4.13.0.129).")});
}

TEST_F(UpdateCheckTest, TheProjectSiteOpensTheHomePageAndNoBrowserIsAnErrorForTheCaller)
{
    gobjUpdater->GotoProjectSite();
    EXPECT_EQ(Opened(), QStringList{WebAddresses::HomePage()});
    // GotoProjectSite passes the error on and shows no box itself, so each caller has to handle
    // it. 429 is VB's number for an object that cannot be created.
    browser::BrowserSeam::SetUnavailable(true);
    try {
        gobjUpdater->GotoProjectSite();
        ADD_FAILURE() << "no error without a browser";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 429);
    }
}

TEST_F(UpdateCheckTest, AManualCheckDuringAWaitingAutomaticOneReusesTheRequestAndReportsAsManual)
{
    server.Hold(updatetest::UpdatePath);
    gobjUpdater->menumUpdateInterval = updEveryStart;
    gobjUpdater->menumSensibility = sensMajor;
    gobjUpdater->ScheduleUpdate();
    // The automatic request has to have reached the server before the manual check starts, or the
    // two would not overlap.
    ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() == 1; }));
    vb::forms::SetModalHook([&](vb::forms::Form& form) {
        // The manual check sends a request of its own, the second one. Releasing before it arrives
        // would let the first answer end the automatic check.
        if (WaitUntil([&] { return server.Requests().size() == 2; }))
            server.Release(TestHttpServer::Response(200, "OK", {}, "4.13.0.130"));
        if (!WaitUntil([&] { return !form.IsLoaded(); })) {
            ADD_FAILURE() << "the progress window did not close";
            form.UnloadForm(vb::forms::vbFormControlMenu);
        }
    });
    vb::MsgBoxSeam::QueueAnswer(vb::vbNo);
    gobjUpdater->CheckUpdate();
    // Lets events still in the queue run, so that a second answer, if there were one, would be
    // counted below.
    Drain();
    // One answer, reported as the manual check's: at sensitivity 0 an automatic one would
    // have said nothing.
    EXPECT_EQ(taskDoneCount, 1);
    EXPECT_EQ(Boxes(), QStringList{PromptFor(QStringLiteral("4.13.0.130"))});
}
