// The hotkey commands: the table registered at creation, the keys kept in the settings section
// that the settings object announces, and the menu button's say over the hotkeys.
#include "CoreTest.h"

#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"
#include "core/support/HotkeyProxy.h"
#include "core/support/ObjStat.h"
#include "keyloom/IHotkeyManager.h"

#include "vbrt/Error.h"
#include "vbrt/Settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class HotkeyProxyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stored keys outlive a test, so each one starts from a removed section. Removing a
        // section that does not exist raises an error, which Try keeps away from the test.
        vb::Try([] { vb::DeleteSetting(GlobalSetting::AppName, GlobalSetting::SectionName); });
    }
    void TearDown() override
    {
        // The settings object is shared through its global; left alive, it would carry its event
        // handlers into the next test.
        gobjSetting.reset();
        coretest::UseLanguage(0);
    }
    static void Store(const QString& key, const QString& value)
    {
        vb::SaveSetting(GlobalSetting::AppName, GlobalSetting::SectionName, key, value);
    }
    static QString Stored(const QString& key)
    {
        // The default is a text that no hotkey has, so a key that was never stored can be told
        // from one stored blank.
        return vb::GetSetting(GlobalSetting::AppName, GlobalSetting::SectionName, key, QStringLiteral("<none>"));
    }
};

}  // namespace

TEST_F(HotkeyProxyTest, RegistersTheFiveCommandsInTheLanguageOfItsCreation)
{
    coretest::UseLanguage(1);
    auto proxy = std::make_shared<HotkeyProxy>();
    // Counts the living objects of the class. The return to 0 after the reset below shows that
    // nothing the proxy created keeps it alive.
    EXPECT_EQ(ObjStat::Count(QStringLiteral("HotkeyProxy")), 1);
    // Switched back before the descriptions are read: they have to stay English, because they were
    // fetched when the proxy was created.
    coretest::UseLanguage(0);

    struct Row {
        const char* description;
        const char* method;
        int32_t key;
        int32_t shift;
    };
    // The order of the rows is the order of registration. The two rows with 0 and 0 have no key
    // until the user gives them one.
    const Row rows[] = {
        {"Open Trovex", "ShowSearchDialog", 81, 2},         {"Locate last result", "LocatePrevResult", 188, 2},
        {"Locate next result", "LocateNextResult", 190, 2}, {"Show result list", "ShowResultList", 0, 0},
        {"Repeat search", "RefreshResult", 0, 0},
    };
    auto& hotkeys = proxy->Manager->Hotkeys();
    ASSERT_EQ(hotkeys.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].method);
        // The collection counts from 1, the array from 0.
        auto h = hotkeys.Item(i + 1);
        EXPECT_EQ(h->Description(), QString::fromLatin1(rows[i].description));
        EXPECT_EQ(h->MethodName(), QString::fromLatin1(rows[i].method));
        EXPECT_EQ(h->KeyCode(), rows[i].key);
        EXPECT_EQ(h->Shift(), rows[i].shift);
    }
    proxy.reset();
    EXPECT_EQ(ObjStat::Count(QStringLiteral("HotkeyProxy")), 0);
}

TEST_F(HotkeyProxyTest, KeysComeFromAndGoToTheAnnouncedSectionWhileSetUp)
{
    auto proxy = std::make_shared<HotkeyProxy>();
    // The keeper answers the default without a stored value, the stored text with one.
    EXPECT_EQ(proxy->LoadHotkey(QVariant(), QStringLiteral("ShowSearchDialog"), QStringLiteral("Ctrl+Q")),
              QStringLiteral("Ctrl+Q"));

    // The settings object has to exist before Setup, which attaches the proxy to its events.
    gobjSetting = std::make_shared<GlobalSetting>();
    proxy->Setup();
    // Stored only after Setup, so the hotkeys can learn of these keys only through the event that
    // follows.
    Store(QStringLiteral("ShowSearchDialog"), QStringLiteral("Ctrl+F9"));
    Store(QStringLiteral("ShowResultList"), QStringLiteral("Alt+R"));
    // Calls the event itself, as the settings object would when it loads, with the place where the
    // keys are kept.
    gobjSetting->LoadSetting(GlobalSetting::AppName, GlobalSetting::SectionName);
    auto& hotkeys = proxy->Manager->Hotkeys();
    EXPECT_EQ(hotkeys.Item(1)->KeyText(), QStringLiteral("Ctrl+F9"));
    EXPECT_EQ(hotkeys.Item(4)->KeyText(), QStringLiteral("Alt+R"));
    // Nothing was stored for this command, so loading leaves it with its default key.
    EXPECT_EQ(hotkeys.Item(2)->KeyText(), hotkeys.Item(2)->DefaultKeyText());

    // A save hands over every hotkey's key under its own name.
    vb::Try([] { vb::DeleteSetting(GlobalSetting::AppName, GlobalSetting::SectionName); });
    gobjSetting->SaveSetting(GlobalSetting::AppName, GlobalSetting::SectionName);
    EXPECT_EQ(Stored(QStringLiteral("ShowSearchDialog")), QStringLiteral("Ctrl+F9"));
    EXPECT_EQ(Stored(QStringLiteral("LocatePrevResult")), hotkeys.Item(2)->KeyText());
    EXPECT_EQ(Stored(QStringLiteral("LocateNextResult")), hotkeys.Item(3)->KeyText());
    EXPECT_EQ(Stored(QStringLiteral("ShowResultList")), QStringLiteral("Alt+R"));
    EXPECT_EQ(Stored(QStringLiteral("RefreshResult")), QString());

    // Torn down, the proxy no longer follows the settings events.
    proxy->TearDown();
    // A changed value is needed here: had Ctrl+F9 stayed in the store, a proxy still listening
    // would look the same as one that is detached.
    Store(QStringLiteral("ShowSearchDialog"), QStringLiteral("Ctrl+F11"));
    gobjSetting->LoadSetting(GlobalSetting::AppName, GlobalSetting::SectionName);
    EXPECT_EQ(hotkeys.Item(1)->KeyText(), QStringLiteral("Ctrl+F9"));
    // The unchanged key could also come from a handler that does nothing, so the count shows that
    // the proxy has really detached itself.
    EXPECT_EQ(gobjSetting->LoadSetting.HandlerCount(), 0u);
}

TEST_F(HotkeyProxyTest, ShowResultListNeedsTheResultWindow)
{
    auto proxy = std::make_shared<HotkeyProxy>();
    gobjResultWindow.reset();
    try {
        // The method is called by its name, as a hotkey would do it, and the error has to reach
        // the caller instead of being swallowed.
        proxy->Invoke(QStringLiteral("ShowResultList"), com::VbMethod, {});
        ADD_FAILURE() << "no error without a result window";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::rt::ObjectNotSet);
    }
    // Without the add-in's button nothing refuses a hotkey.
    gobjConnect.reset();
    // Starts as true, so the check also proves that the handler has written its answer.
    bool cancel = true;
    proxy->Manager->BeforeProcess(81, 2, cancel);
    EXPECT_FALSE(cancel);
}
