/*
 * Looks up texts by language and id, fills their placeholders, reads and writes the language in
 * config.ini, and carries a language change to the windows. All tests share the language object
 * behind gobjLanguage(), which is created when first asked for and takes its language from the
 * file at that moment. Globals::ReleaseLanguageForTesting() ends that object, which is also when
 * the language is written back, so the order of releasing, removing and writing the file matters
 * throughout. The fixture returns to language 0 after each test. Windows are played by small
 * classes that log their name when told to update.
 */
#include "CoreTest.h"
#include "resources/StringIds.h"
#include "support/FaultInjection.h"
#include "support/ErrorOf.h"

#include "core/addin/Connect.h"
#include "core/addin/Globals.h"
#include "core/settings/IniFile.h"
#include "core/settings/LanguageManager.h"
#include "core/support/IResultListDoc.h"
#include "core/support/IVersionUI.h"
#include "forms/Form.h"
#include "vbrt/App.h"
#include "vbrt/Error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <vector>

using testsupport::ErrorOf;

namespace {

// ASSERT_TRUE leaves only this function, so a caller goes on after a failed open, though the test
// is marked as failed. The file is opened without text mode, so the \r\n in the given bytes arrive
// unchanged.
void WriteConfig(const QByteArray& text)
{
    QFile f(coretest::ConfigFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// A file that does not exist reads the same as an empty one. The tests use this to see that
// nothing has been written yet.
QByteArray ReadConfig()
{
    QFile f(coretest::ConfigFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

class LanguageTest : public ::testing::Test {
protected:
    void TearDown() override { coretest::UseLanguage(0); }
};

TEST_F(LanguageTest, GetStringReadsTheTextOfTheCurrentLanguage)
{
    struct Case {
        int32_t language;
        int32_t id;
        QVariantList args;
        QString text;
    };
    // The argument at position n fills %n, counted from 0: with {Module1, 3, 5, 4, 9} the text
    // selection<%0[%1,%2,%3,%4]>, becomes selection<Module1[3,5,4,9]>,.
    const Case cases[] = {
        {1, strings::ErrorLabel, {}, QStringLiteral("Error:")},
        {0, strings::ErrorLabel, {}, QStringLiteral("错误:")},
        {1, strings::PageTabCaption, {QStringLiteral("abc")}, QStringLiteral("Search 'abc'")},
        {0, strings::PageTabCaption, {QStringLiteral("abc")}, QStringLiteral("搜索'abc'")},
        {1,
         strings::DescSelection,
         {QStringLiteral("Module1"), 3, 5, 4, 9},
         QStringLiteral("selection<Module1[3,5,4,9]>,")},
        {0,
         strings::DescSelection,
         {QStringLiteral("Module1"), 3, 5, 4, 9},
         QStringLiteral("选定区域<Module1[3,5,4,9]>,")},
        // Without arguments the placeholders stay.
        {1, strings::DescSelection, {}, QStringLiteral("selection<%0[%1,%2,%3,%4]>,")},
        {1, strings::AppTitle, {}, QStringLiteral("Trovex add-in")},
        {0, strings::AppTitle, {}, QStringLiteral("Trovex插件")},
        // Texts with blanks or line ends at their end keep them.
        {0, strings::MenuRefreshResult, {}, QStringLiteral("重新搜索(&E) ")},
        {0, strings::SearchMenuToNewTab, {}, QStringLiteral("搜索到新页面(&E)\r\n")},
        {1, strings::SearchMenuToNewTab, {}, QStringLiteral("To n&ew tab")},
    };
    for (const auto& c : cases) {
        // This is Qt's own arg(), whose placeholders are numbered from 1 here, unlike the %0 of
        // the language texts.
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.language).arg(c.id).toStdString());
        coretest::UseLanguage(c.language);
        EXPECT_EQ(gobjLanguage()->GetString(c.id, c.args), c.text);
    }
    coretest::UseLanguage(1);
    // A placeholder that comes in with an argument is not filled by that same argument: %0 becomes
    // x%0y and the inner %0 stays. The single value is passed directly here, without a list around
    // it.
    EXPECT_EQ(gobjLanguage()->GetString(strings::PageTabCaption, "x%0y"), QStringLiteral("Search 'x%0y'"));
}

TEST_F(LanguageTest, EveryTextExistsInBothLanguagesAndTheFixedChineseOnesAreExact)
{
    // Texts 160 to 178 are not carried; every other text from 101 to 264 is, in both languages,
    // and a Chinese caption with an access key carries it in parentheses behind the text.
    for (int32_t id = 101; id <= 264; ++id) {
        if (id >= 160 && id <= 178)
            continue;
        SCOPED_TRACE(id);
        coretest::UseLanguage(1);
        const QString english = gobjLanguage()->GetString(id);
        coretest::UseLanguage(0);
        const QString chinese = gobjLanguage()->GetString(id);
        EXPECT_FALSE(english.isEmpty());
        EXPECT_FALSE(chinese.isEmpty());
        // The character behind the & is the access key. "To n&ew tab" gives e, so the Chinese text
        // has to contain (&E), as 搜索到新页面(&E) does. The upper case is needed because the English
        // key may be a small letter inside a word.
        const qsizetype amp = english.indexOf(u'&');
        if (amp < 0) {
            EXPECT_FALSE(chinese.contains(u'&')) << chinese.toStdString();
        } else if (id != strings::AddinMenuCaption) {  // its Chinese text has an access key of its own
            EXPECT_TRUE(chinese.contains(QStringLiteral("(&") + english.at(amp + 1).toUpper() + u')'))
                << chinese.toStdString();
        }
    }
    // Blanks and line ends at the end of a text are part of the comparison. The literals are plain
    // chars converted with fromUtf8, so this source has to stay encoded in UTF-8.
    const std::pair<int32_t, const char*> fixed[] = {
        {strings::SearchDialogCaption, "Trovex"},
        {strings::SearchFindLabel, "搜索(&F)"},
        {strings::AreaCurProcedure, "当前过程(&R)"},
        {strings::SearchButton, "搜索(&S)"},
        {strings::AboutTabReadMe, "说明"},
        {strings::AboutTabLicense, "许可"},
        {strings::AboutWebsiteLabel, "网址:"},
        {strings::AboutEmailLabel, "邮箱:"},
        {strings::AboutOk, "确定(&O)"},
        {strings::NewPageNamePrefix, "搜索"},
        {strings::PageModuleLabel, "模块:"},
        {strings::PageMatchCountLabel, " 匹配:"},
        {strings::PageShownCountLabel, " 显示:"},
        {strings::DescCurModule, "当前模块<%0>,"},
        {strings::DescSelection, "选定区域<%0[%1,%2,%3,%4]>,"},
        {strings::DescMultiLine, "多行模式,"},
        {strings::PageTabCaption, "搜索'%0'"},
        {strings::HotkeyShowSearchDialog, "打开Trovex"},
        {strings::HotkeyLocatePrevResult, "定位上条结果"},
        {strings::HotkeyLocateNextResult, "定位下条结果"},
        {strings::HotkeyShowResultList, "显示结果列表"},
        {strings::HotkeyRefreshResult, "重新搜索"},
        {strings::OptionsDialogCaption, "Trovex插件选项"},
        {strings::SearchMenuToNewTab, "搜索到新页面(&E)\r\n"},
        {strings::SearchMenuToCurrentTab, "搜索到当前页(&U)\r\n"},
        {strings::SearchMenuOptions, "选项(&O)...\r\n"},
        {strings::MenuRefreshResult, "重新搜索(&E) "},
        {strings::MenuOptions, "选项(&O)... "},
        {strings::MenuAbout, "关于(&A) ..."},
        {strings::AddinMenuCaption, "Trovex插件(&D)"},
        {strings::ErrorLabel, "错误:"},
        {strings::ErrorDescriptionLabel, "描述:"},
        {strings::ErrorSourceLabel, "源:"},
        {strings::UpdateIsLatest, "当前版本是最新的(%0)."},
        {strings::UpdatePromptHeader, "[VBTrovex插件]"},
        {strings::UpdateNewVersionLabel, "发现新版本: "},
        {strings::UpdateCurrentVersionLabel, "当前版本为: "},
        {strings::AboutCaptionPrefix, "关于 "},
        {strings::AboutVersionPrefix, "版本 "},
        {strings::AppTitle, "Trovex插件"},
        {strings::LanguageChinese, "中文(简体)"},
        {strings::LanguageEnglish, "英文"},
    };
    coretest::UseLanguage(0);
    for (const auto& [id, text] : fixed)
        EXPECT_EQ(gobjLanguage()->GetString(id), QString::fromUtf8(text)) << id;
}

TEST_F(LanguageTest, GetStringFailsWithoutATextAndOnOverflow)
{
    // Choosing a language without a table is not an error by itself; the failure comes with the
    // first lookup.
    coretest::UseLanguage(2);  // no table of that language
    EXPECT_EQ(ErrorOf([] { gobjLanguage()->GetString(strings::ErrorLabel); }), vb::rt::ResourceNotFound);
    coretest::UseLanguage(0);
    // Here the table exists but the id does not, and the error is the same as for a missing table.
    EXPECT_EQ(ErrorOf([] { gobjLanguage()->GetString(99); }), vb::rt::ResourceNotFound);
    coretest::UseLanguage(3000000);  // 3000000 * 1000 does not fit in 32 bits
    EXPECT_EQ(ErrorOf([] { gobjLanguage()->GetString(strings::ErrorLabel); }), vb::rt::Overflow);
    // 2147483 * 1000 is 2147483000, which leaves room for ids up to 647 below the 32-bit limit of
    // 2147483647. Adding 2000 gives 2147485000, so the addition has to be checked as well as the
    // multiplication.
    coretest::UseLanguage(2147483);  // the offset fits, the sum does not
    EXPECT_EQ(ErrorOf([] { gobjLanguage()->GetString(2000); }), vb::rt::Overflow);
}

TEST(FormatString, ReplacesFromTheLastArgumentToTheFirst)
{
    QString s;
    QVariantList args;
    // Twelve arguments bring in the two-digit placeholders %10 and %11. Filling from the last to
    // the first replaces %11 before %1 is looked for; the other way round, [%11] would turn into
    // [a11] only by chance, through a1 followed by a left-over 1.
    for (int i = 0; i < 12; ++i) {
        s += QStringLiteral("[%") + QString::number(i) + QLatin1Char(']');
        args.push_back(QStringLiteral("a%1").arg(i));
    }
    EXPECT_EQ(Globals::FormatString(s, args), QStringLiteral("[a0][a1][a2][a3][a4][a5][a6][a7][a8][a9][a10][a11]"));
    // A placeholder written inside a higher argument is filled by a lower one after it.
    EXPECT_EQ(Globals::FormatString(QStringLiteral("%1"), QStringLiteral("zero"), QStringLiteral("<%0>")),
              QStringLiteral("<zero>"));
    // Each occurrence of a placeholder is filled, and one without an argument stays in the text.
    EXPECT_EQ(Globals::FormatString(QStringLiteral("%0%0 %2"), QStringLiteral("x")), QStringLiteral("xx %2"));
    // Values are turned into text the Visual Basic way: a true becomes True with a capital, and
    // 2.5 keeps its point.
    EXPECT_EQ(Globals::FormatString(QStringLiteral("%0|%1|%2"), true, 2.5, static_cast<int16_t>(-3)),
              QStringLiteral("True|2.5|-3"));
}

TEST_F(LanguageTest, ConfigIniGivesTheLanguageAtCreationAndGetsItBackAtTheEnd)
{
    // error is 0 where the creation succeeds. In the failing rows language is not compared, as
    // there is no object to ask.
    struct Case {
        QByteArray file;  // empty: no file
        int32_t language;
        int32_t error;
    };
    // A missing file, or the key in another section only, quietly gives language 0. A key that is
    // present but blank or not a number is an error instead.
    const Case cases[] = {
        {{}, 0, 0},
        {"[Language Setting]\r\nLanguage=1\r\n", 1, 0},
        {"[Language Setting]\r\nLanguage=  1  \r\n", 1, 0},
        {"[Other]\r\nLanguage=1\r\n", 0, 0},
        {"[Language Setting]\r\nLanguage=0.6\r\n", 1, 0},  // to the nearest whole number
        {"[Language Setting]\r\nLanguage=abc\r\n", 0, vb::rt::TypeMismatch},
        {"[Language Setting]\r\nLanguage=\r\n", 0, vb::rt::TypeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The release comes before the removal because it writes the language of the previous row
        // into config.ini. In the opposite order the row without a file would find one.
        Globals::ReleaseLanguageForTesting();
        QFile::remove(coretest::ConfigFile());
        if (!c.file.isEmpty())
            WriteConfig(c.file);
        // The object is created by this call, so this is where a bad value in the file shows up.
        const int32_t error = ErrorOf([] { (void)gobjLanguage(); });
        EXPECT_EQ(error, c.error);
        if (error == 0) {
            EXPECT_EQ(gobjLanguage()->Language, c.language);
            EXPECT_EQ(gobjLanguage()->ConfigFileName(), coretest::ConfigFile());
        } else {
            // Every later read tries again, and fails again.
            EXPECT_EQ(ErrorOf([] { (void)gobjLanguage(); }), c.error);
        }
    }
    QFile::remove(coretest::ConfigFile());
    // The last row ended in an error and left no language object, so this release has nothing to
    // write and the file just removed stays away.
    Globals::ReleaseLanguageForTesting();
    gobjLanguage()->Language = lngEnglish;
    EXPECT_TRUE(ReadConfig().isEmpty());  // nothing is written before the end
    Globals::ReleaseLanguageForTesting();
    EXPECT_EQ(ReadConfig(), QByteArray("[Language Setting]\r\nLanguage=1\r\n"));
    // The object made by this call reads back the 1 that the release has just stored, which closes
    // the round trip.
    EXPECT_EQ(gobjLanguage()->Language, 1);
}

// The language is written back at the end; a disk that refuses it leaves config.ini as it
// was, comments and other sections included, and the next end writes it.
TEST_F(LanguageTest, AConfigWriteTheDiskRefusesKeepsTheOldFile)
{
    QByteArray old = "; the user's own notes\r\n[Language Setting]\r\nLanguage=0\r\n[Other]\r\n";
    // Forty lines of more than 30 bytes bring the file to well over 1000 bytes, far beyond the
    // limit of 256 set below, so a complete rewrite cannot fit.
    for (int i = 0; i < 40; ++i)
        old += "Key" + QByteArray::number(i) + "=a value the user keeps here\r\n";
    // Released before the file is prepared; otherwise the earlier object would write its own
    // language into the prepared text.
    Globals::ReleaseLanguageForTesting();
    WriteConfig(old);
    gobjLanguage()->Language = lngEnglish;
    {
        // The limit lasts for this block only. It has to be gone before the later release, whose
        // write must succeed.
        faults::FileSizeLimit limit(256);
        // Without a limit in force the write would go through, and the comparison with the old
        // text would say nothing about a refusal.
        ASSERT_TRUE(limit.Active());
        Globals::ReleaseLanguageForTesting();
    }
    EXPECT_EQ(ReadConfig(), old);
    // A refused write may not leave a partly written companion such as config.ini with a suffix in
    // the folder either.
    EXPECT_EQ(QDir(coretest::ConfigFolder()).entryList({"config.ini*"}, QDir::Files | QDir::Hidden),
              QStringList{"config.ini"});
    // A new object is created here and reads the old file, so the refused value 1 is lost and has
    // to be set again for the second attempt.
    EXPECT_EQ(gobjLanguage()->Language, 0);
    gobjLanguage()->Language = lngEnglish;
    Globals::ReleaseLanguageForTesting();
    QByteArray now = old;
    // Only this one value may differ: the comment, the other section and its forty keys have to
    // come back byte for byte.
    now.replace("Language=0", "Language=1");
    EXPECT_EQ(ReadConfig(), now);
}

// Records each Update under the window's name, so the log shows who was reached and in which
// order. The log is only pointed to and has to outlive the object.
class Retitled : public IVersionUI {
public:
    explicit Retitled(std::vector<QString>* log, QString name, bool fail = false)
        : m_log(log), m_name(std::move(name)), m_fail(fail)
    {
    }
    void Update() override
    {
        // The name goes in before the error is raised, so a failing window is seen in the log too.
        m_log->push_back(m_name);
        if (m_fail)
            vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
    }

private:
    std::vector<QString>* m_log;
    QString m_name;
    bool m_fail;
};

// Is a form and an IVersionUI at once. UpdateUI is handed the form and has to find the other
// interface on it.
class RetitledForm : public vb::forms::Form, public Retitled {
public:
    RetitledForm(std::vector<QString>* log, const QString& name, bool fail = false)
        : Form(name), Retitled(log, name, fail)
    {
        SetLibrary(Globals::FormLibrary());
    }
};

// A form without IVersionUI: the update has to pass over it without an error.
class PlainForm : public vb::forms::Form {
public:
    PlainForm() : Form(QStringLiteral("frmCodePreview")) { SetLibrary(Globals::FormLibrary()); }
};

// Plays the result window. Only Update matters to these tests, so the other members give empty
// answers, and Controls raises an error if something does call it.
class ResultDoc : public IResultListDoc, public Retitled {
public:
    using Retitled::Retitled;
    vb::forms::ControlCollection& Controls() override { throw vb::Error(5, {}, {}); }
    void PopupMenu() override {}
    bool ShowPreview() override { return false; }
    int32_t hwnd() override { return 0; }
    std::shared_ptr<vb::forms::vbalDTabControl> TabControl() override { return nullptr; }
};

TEST_F(LanguageTest, UpdateUIReachesOnlyImplementersAndUpdateAllUIGoesThroughTheLoadedWindows)
{
    std::vector<QString> log;
    RetitledForm search(&log, QStringLiteral("frmSearchDialog"));
    PlainForm preview;
    RetitledForm options(&log, QStringLiteral("frmOption"));
    RetitledForm notLoaded(&log, QStringLiteral("frmAbout"));
    PlainForm other;
    other.SetLibrary(QStringLiteral("AnotherAddin"));
    auto doc = std::make_shared<ResultDoc>(&log, QStringLiteral("ResultDialog"));

    gobjLanguage()->UpdateUI(&preview);
    EXPECT_TRUE(log.empty());
    gobjLanguage()->UpdateUI(&search);
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("frmSearchDialog")});
    log.clear();

    // The order of loading is the order of the updates expected below. preview and other are
    // loaded but have no Update, and notLoaded has one but is never loaded, so none of the three
    // appears in the log.
    vb::forms::Load(search);
    vb::forms::Load(preview);
    vb::forms::Load(options);
    vb::forms::Load(other);
    // The result window is not among the loaded forms; it is reached through this global, after
    // them.
    gobjResultDoc = doc;
    gobjLanguage()->UpdateAllUI();
    const std::vector<QString> expected{QStringLiteral("frmSearchDialog"), QStringLiteral("frmOption"),
                                        QStringLiteral("ResultDialog")};
    EXPECT_EQ(log, expected);

    // The first failing Update ends it.
    log.clear();
    RetitledForm failing(&log, QStringLiteral("frmProcessing"), true);
    // options is unloaded and loaded again so that it stands behind failing. Its absence from the
    // log, like that of ResultDialog, then shows that the error ended the round.
    vb::forms::Unload(options);
    vb::forms::Load(failing);
    vb::forms::Load(options);
    EXPECT_EQ(ErrorOf([] { gobjLanguage()->UpdateAllUI(); }), vb::rt::InvalidProcedureCall);
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("frmSearchDialog"), QStringLiteral("frmProcessing")}));

    // The add-in object comes last: its texts are the application title.
    log.clear();
    // Left loaded, this form would end the next round before it got to the add-in object.
    vb::forms::Unload(failing);
    gobjConnect = std::make_shared<Connect>();
    // A title that belongs to neither language, so the change below can only come from the update.
    vb::App().SetTitle(QStringLiteral("before"));
    gobjLanguage()->Language = lngEnglish;
    gobjLanguage()->UpdateAllUI();
    // The add-in object writes no log entry; its turn shows in the title alone.
    EXPECT_EQ(log.back(), QStringLiteral("ResultDialog"));
    EXPECT_EQ(vb::App().Title(), QStringLiteral("Trovex add-in"));
    gobjLanguage()->Language = lngChinese;
    gobjLanguage()->UpdateUI(gobjConnect);
    EXPECT_EQ(vb::App().Title(), QStringLiteral("Trovex插件"));
    gobjConnect.reset();

    // The document points to the local log, so the global has to let go of it before this test
    // returns.
    gobjResultDoc.reset();
    // The forms are local objects and have to be unloaded before they are destroyed. The casts
    // give the two form classes the one pointer type that the list needs.
    for (vb::forms::Form* f : {static_cast<vb::forms::Form*>(&search), static_cast<vb::forms::Form*>(&preview),
                               static_cast<vb::forms::Form*>(&options), static_cast<vb::forms::Form*>(&failing),
                               static_cast<vb::forms::Form*>(&other)})
        vb::forms::Unload(*f);
}

}  // namespace
