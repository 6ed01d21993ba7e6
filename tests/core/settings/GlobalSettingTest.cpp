/*
 * Exercises GlobalSetting against the settings store: what Load makes of an empty, partial or
 * unconvertible section, what Save writes, and when subscribers are told. The fixture deletes the
 * section around each test. The storage tests therefore plant raw strings, load a new object and
 * compare its public fields, or save and then read the raw strings back. The remaining tests check
 * the style sheet property and the built-in sheet, and read the search area and condition from the
 * object's current fields. The area test also needs the global host and error manager in place
 * before it asks for an area.
 */
#include "CoreTest.h"

#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/StringCollection.h"
#include "core/support/ObjStat.h"
#include "vbrt/Error.h"
#include "core/search/PositionInfo.h"
#include "core/support/ErrorManager.h"
#include "vbide/CodeModule.h"
#include "vbide/CodePane.h"
#include "host/HostVBComponent.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "msxml/DOMDocument.h"
#include "msxml/IXMLDOMElement.h"
#include "support/BuiltInStyleSheet.h"
#include "vbrt/Settings.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <utility>
#include <vector>

namespace {

// These names are spelled out rather than taken from GlobalSetting, so a class that moved to
// another section fails here instead of carrying the tests along.
const QString App = QStringLiteral("Trovex插件");
const QString Section = QStringLiteral("Settings");

class GlobalSettingTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override
    {
        Clear();
        // The error record outlives a test, so it is emptied last, after a delete that may itself
        // have failed.
        vb::Err().Clear();
    }
    static void Clear()
    {
        // Deleting a section that does not exist raises an error, and a test that stored nothing
        // leaves none, so the call goes through Try.
        vb::Try([] { vb::DeleteSetting(App, Section); });
    }
    static void Store(const QString& key, const QString& value) { vb::SaveSetting(App, Section, key, value); }
    static QStringList StoredKeys()
    {
        // The keys keep the order in which the store returns them, which lets a test compare the
        // order of writing as well as the set.
        QStringList keys;
        for (const auto& [key, value] : vb::GetAllSettings(App, Section))
            keys.push_back(key);
        return keys;
    }
    // The marker separates a key that is missing from one stored as empty text;
    // SaveIgnoresEveryError depends on telling the two apart.
    static QString Stored(const QString& key) { return vb::GetSetting(App, Section, key, QStringLiteral("<none>")); }
    // Gives the number of the error that ended Load, or 0 when it ran through. Only vb::Error is
    // caught, so another exception still fails the test.
    static int32_t LoadError(GlobalSetting& s)
    {
        try {
            s.Load();
        } catch (const vb::Error& e) {
            return e.Number();
        }
        return 0;
    }
};

TEST_F(GlobalSettingTest, LoadWithNothingStoredGivesTheDefaults)
{
    GlobalSetting s;
    // The condition fields are dirtied first, so the expectations below prove that Load resets
    // them and not merely that they started out empty.
    s.mstrSearchStr = QStringLiteral("left over");
    s.menumArea = gsSelection;
    s.mblnMatchCase = true;
    std::vector<QString> changes;
    auto link = s.PropertyChange.Connect([&](QString name) { changes.push_back(name); });
    std::vector<std::pair<QString, QString>> loads;
    auto loadLink = s.LoadSetting.Connect([&](QString a, QString b) { loads.emplace_back(a, b); });
    s.Load();
    EXPECT_EQ(s.menumArea, gsCurProject);
    EXPECT_EQ(s.menumMode, gsCommon);
    EXPECT_EQ(s.menumIgnoreComment, gsExcludeComment);
    EXPECT_FALSE(s.mblnWholeWord);
    EXPECT_FALSE(s.mblnMatchCase);
    EXPECT_FALSE(s.mblnRegSingleLine);
    EXPECT_TRUE(s.mstrSearchStr.isEmpty());
    EXPECT_TRUE(s.mstrReplaceStr.isEmpty());
    EXPECT_EQ(s.mcolSearchHistory->Count(), 0);
    EXPECT_EQ(s.mcolReplaceHistory->Count(), 0);
    EXPECT_EQ(s.mintRelativeLineCount, 12);
    EXPECT_EQ(s.XSL(), s.DefaultXSL());
    EXPECT_EQ(s.menumAutoHideSearchDlg, 2);
    EXPECT_EQ(s.menumDefaultSearchTo, 1);
    // With no SearchTo stored, the target follows the default target, which is 1.
    EXPECT_EQ(s.menumSearchTo, 1);
    EXPECT_TRUE(s.mblnMaximizeWhenLocate);
    EXPECT_TRUE(changes.empty());  // the default came as the stored value, not through XSL (Let)
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], std::make_pair(App, Section));
    EXPECT_TRUE(s.Loaded());
}

// The counts are compared with a baseline because other objects may be alive. One GlobalSetting
// adds two StringCollections, its search and replace histories, and the inner scope destroys all
// three before the counts are read again. The zero options matter elsewhere too: a field still at
// 0 shows that Load did not reach its step.
TEST_F(GlobalSettingTest, CreationCountsTheObjectAndItsHistoriesWithZeroOptions)
{
    const int settings = ObjStat::Count(QStringLiteral("GlobalSetting"));
    const int lists = ObjStat::Count(QStringLiteral("StringCollection"));
    {
        GlobalSetting s;
        EXPECT_EQ(ObjStat::Count(QStringLiteral("GlobalSetting")), settings + 1);
        EXPECT_EQ(ObjStat::Count(QStringLiteral("StringCollection")), lists + 2);
        EXPECT_EQ(s.mintRelativeLineCount, 0);
        EXPECT_EQ(s.menumAutoHideSearchDlg, 0);
        EXPECT_FALSE(s.mblnMaximizeWhenLocate);
        EXPECT_TRUE(s.XSL().isEmpty());
        EXPECT_FALSE(s.Loaded());
    }
    EXPECT_EQ(ObjStat::Count(QStringLiteral("GlobalSetting")), settings);
    EXPECT_EQ(ObjStat::Count(QStringLiteral("StringCollection")), lists);
}

// An empty stored sheet is not the same as a missing one. With no key the default arrives silently
// as the stored value; with an empty text Load replaces it by the default through the property,
// and subscribers hear one change.
TEST_F(GlobalSettingTest, AStoredEmptyStyleSheetComesBackAsTheDefaultWithOneChange)
{
    Store(QStringLiteral("XSL"), QString());
    GlobalSetting s;
    int changes = 0;
    auto link = s.PropertyChange.Connect([&](QString name) {
        EXPECT_EQ(name, QStringLiteral("XSL"));
        ++changes;
    });
    s.Load();
    EXPECT_EQ(s.XSL(), s.DefaultXSL());
    EXPECT_EQ(changes, 1);
}

// The stored SearchTo counts only when DefaultSearchTo is 2, the last choice; otherwise the
// default target itself is used. So "0" with a stored "1" gives 0, "2" with a stored "0" gives 0,
// and "2" with nothing stored falls back to 1.
TEST_F(GlobalSettingTest, SearchToIsReadOnlyWhenTheDefaultTargetIsTheLastOne)
{
    struct Case {
        const char* defaultSearchTo;
        const char* searchTo;  // nullptr: not stored
        int32_t expected;
    };
    const Case cases[] = {
        {"0", "1", 0}, {"1", "0", 1}, {"2", "0", 0}, {"2", nullptr, 1}, {"2", "1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.defaultSearchTo) + "/" + (c.searchTo ? c.searchTo : "-"));
        // The rows share one section. Without this the row with no SearchTo would still find the
        // "0" of the row before it and give 0 instead of 1.
        Clear();
        Store(QStringLiteral("DefaultSearchTo"), QString::fromLatin1(c.defaultSearchTo));
        if (c.searchTo)
            Store(QStringLiteral("SearchTo"), QString::fromLatin1(c.searchTo));
        GlobalSetting s;
        s.Load();
        EXPECT_EQ(s.menumSearchTo, c.expected);
    }
}

TEST_F(GlobalSettingTest, TheStoreRoundTripCutsHistoriesAndDropsEmptyEntries)
{
    {
        GlobalSetting s;
        s.Load();
        // Sixty entries go in and fifty come back. The cut takes the end of the list, so "find 1"
        // stays first and "find 50" becomes the last.
        for (int i = 1; i <= 60; ++i)
            s.mcolSearchHistory->Add(QStringLiteral("find %1").arg(i));
        s.mcolReplaceHistory->Add(QStringLiteral("r1"));
        s.mcolReplaceHistory->Add(QString());
        s.mcolReplaceHistory->Add(QStringLiteral("r2"));
        s.mintRelativeLineCount = -5;
        s.SetXSL(QStringLiteral("<sheet/>"));
        s.menumAutoHideSearchDlg = ahWhenTaskBegins;
        // The last choice has to be the default target here, or Load would ignore the stored
        // SearchTo and the 0 expected for it below would prove nothing.
        s.menumDefaultSearchTo = stLastChoice;
        s.menumSearchTo = stNewTab;
        s.mblnMaximizeWhenLocate = false;
        s.mstrSearchStr = QStringLiteral("never stored");
        s.Save();
    }
    EXPECT_EQ(Stored(QStringLiteral("MaximizeWhenLocate")), QStringLiteral("False"));
    // The empty entry is still written, as the blank line between r1 and r2. It is dropped on
    // loading, which makes r2 the second item.
    EXPECT_EQ(Stored(QStringLiteral("ReplaceItem")), QStringLiteral("r1\r\n\r\nr2"));
    // A new object, so that every value checked below can only have come from the store.
    GlobalSetting s;
    s.Load();
    ASSERT_EQ(s.mcolSearchHistory->Count(), 50);
    EXPECT_EQ(s.mcolSearchHistory->Item(1), QStringLiteral("find 1"));
    EXPECT_EQ(s.mcolSearchHistory->Item(50), QStringLiteral("find 50"));
    EXPECT_EQ(s.mcolReplaceHistory->Count(), 2);
    EXPECT_EQ(s.mcolReplaceHistory->Item(2), QStringLiteral("r2"));
    EXPECT_EQ(s.mintRelativeLineCount, -5);
    EXPECT_EQ(s.XSL(), QStringLiteral("<sheet/>"));
    EXPECT_EQ(s.menumAutoHideSearchDlg, 0);
    EXPECT_EQ(s.menumDefaultSearchTo, 2);
    EXPECT_EQ(s.menumSearchTo, 0);
    EXPECT_FALSE(s.mblnMaximizeWhenLocate);
    EXPECT_TRUE(s.mstrSearchStr.isEmpty());

    // A history whose only entry is empty is stored as the empty text and comes back empty.
    s.mcolSearchHistory->RemoveAll();
    s.mcolSearchHistory->Add(QString());
    s.Save();
    EXPECT_EQ(Stored(QStringLiteral("SearchItem")), QString());
    // The object still holds its one empty entry, so a count of 0 shows that Load replaces the
    // list rather than adding to it.
    s.Load();
    EXPECT_EQ(s.mcolSearchHistory->Count(), 0);
}

TEST_F(GlobalSettingTest, SaveRewritesTheSectionWithItsKeysAndTheSubscribersKeys)
{
    // A key that neither the class nor a subscriber writes. It is absent from the expected list
    // because Save clears the section before it writes.
    Store(QStringLiteral("OldHotkey"), QStringLiteral("Ctrl+F"));
    GlobalSetting s;
    s.Load();
    std::vector<std::pair<QString, QString>> saves;
    auto failing = s.SaveSetting.Connect([&](QString a, QString b) {
        saves.emplace_back(a, b);
        // The subscriber runs after the section was cleared and the class wrote its own keys. Its
        // key therefore survives and comes last; raised any earlier than the clearing, the event
        // would lose it.
        vb::SaveSetting(a, b, QStringLiteral("UpdateInterval"), QStringLiteral("1"));
    });
    s.Save();
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0], std::make_pair(App, Section));
    const QStringList expected{"SearchItem", "ReplaceItem",        "RelativeLineCount",
                               "XSL",        "AutoHideSearchDlg",  "DefaultSearchTo",
                               "SearchTo",   "MaximizeWhenLocate", "UpdateInterval"};
    EXPECT_EQ(StoredKeys(), expected);
    EXPECT_EQ(Stored(QStringLiteral("XSL")), s.DefaultXSL());
    EXPECT_EQ(Stored(QStringLiteral("RelativeLineCount")), QStringLiteral("12"));
    EXPECT_EQ(Stored(QStringLiteral("MaximizeWhenLocate")), QStringLiteral("True"));
}

TEST_F(GlobalSettingTest, SaveIgnoresEveryError)
{
    GlobalSetting s;
    s.Load();
    s.mcolSearchHistory.reset();  // its step fails with 91
    auto failing = s.SaveSetting.Connect([](QString, QString) { vb::RaiseRuntime(vb::rt::PermissionDenied); });
    EXPECT_NO_THROW(s.Save());  // the section did not exist either
    EXPECT_EQ(vb::Err().Number, 0);
    // The failed step leaves its key out, yet the steps after it still run. The replace history is
    // empty but present, so its key holds empty text and not the marker.
    EXPECT_EQ(Stored(QStringLiteral("SearchItem")), QStringLiteral("<none>"));
    EXPECT_EQ(Stored(QStringLiteral("ReplaceItem")), QString());
    EXPECT_EQ(Stored(QStringLiteral("MaximizeWhenLocate")), QStringLiteral("True"));
}

// Load converts the values in a fixed order and stops at the first that fails. Fields of earlier
// steps hold their loaded values or defaults, and later ones keep what creation gave them. For
// AutoHideSearchDlg "x", step 6, the line count is 12 and the sheet is set, but the auto-hide
// option stays 0 and the maximize flag false.
TEST_F(GlobalSettingTest, AValueThatDoesNotConvertEndsLoadAtItsStep)
{
    struct Case {
        const char* key;
        const char* value;
        int32_t error;
        int step;  // the first step whose field keeps its value after creation
    };
    // Steps: 4 RelativeLineCount, 5 XSL, 6 AutoHideSearchDlg, 7 DefaultSearchTo,
    // 8 MaximizeWhenLocate, 9 SearchTo.
    const Case cases[] = {
        {"RelativeLineCount", "abc", vb::rt::TypeMismatch, 4}, {"RelativeLineCount", "40000", vb::rt::Overflow, 4},
        {"AutoHideSearchDlg", "x", vb::rt::TypeMismatch, 6},   {"AutoHideSearchDlg", "3000000000", vb::rt::Overflow, 6},
        {"DefaultSearchTo", "", vb::rt::TypeMismatch, 7},      {"MaximizeWhenLocate", "maybe", vb::rt::TypeMismatch, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        Clear();
        Store(QStringLiteral("SearchItem"), QStringLiteral("a\r\nb"));
        Store(QStringLiteral("DefaultSearchTo"), QStringLiteral("0"));
        // Stored last, so that a row about DefaultSearchTo overwrites the valid "0" planted above.
        Store(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        GlobalSetting s;
        int loads = 0;
        auto link = s.LoadSetting.Connect([&](QString, QString) { ++loads; });
        EXPECT_EQ(LoadError(s), c.error);
        // Subscribers are told only after every step succeeded, so a failed load raises no event
        // and does not count as loaded.
        EXPECT_EQ(loads, 0);
        EXPECT_FALSE(s.Loaded());
        EXPECT_EQ(s.menumArea, gsCurProject);  // the reset came first
        EXPECT_EQ(s.mcolSearchHistory->Count(), 2);
        EXPECT_EQ(s.mintRelativeLineCount, c.step > 4 ? 12 : 0);
        EXPECT_EQ(s.XSL().isEmpty(), c.step <= 5);
        EXPECT_EQ(s.menumAutoHideSearchDlg, c.step > 6 ? 2 : 0);
        EXPECT_EQ(s.mblnMaximizeWhenLocate, c.step > 8);
        EXPECT_EQ(s.menumSearchTo, 0);  // never reached; and "DefaultSearchTo" 0 would give 0 too
    }
}

TEST_F(GlobalSettingTest, AStyleSheetChangeIsRaisedOnlyForADifferentText)
{
    GlobalSetting s;
    std::vector<QString> changes;
    auto link = s.PropertyChange.Connect([&](QString name) { changes.push_back(name); });
    s.SetXSL(QStringLiteral("<a/>"));
    s.SetXSL(QStringLiteral("<a/>"));
    EXPECT_EQ(changes.size(), 1u);
    // The comparison is case-sensitive: a sheet that differs only in case is a new text.
    s.SetXSL(QStringLiteral("<A/>"));
    EXPECT_EQ(changes.size(), 2u);
    s.SetXSL(QString());
    EXPECT_EQ(changes, (std::vector<QString>(3, QStringLiteral("XSL"))));
    // Setting an empty text keeps it empty; the default is put in its place by Load, not by the
    // setter.
    EXPECT_TRUE(s.XSL().isEmpty());
}

TEST_F(GlobalSettingTest, TheBuiltInStyleSheetIsExact)
{
    GlobalSetting s;
    EXPECT_EQ(s.DefaultXSL(), testsupport::BuiltInStyleSheet());
    // Pins the line ends: a sheet with bare line feeds would count 0 here.
    EXPECT_EQ(s.DefaultXSL().count(QStringLiteral("\r\n")), 19);
    EXPECT_EQ(s.DefaultRelativeLineCount(), 12);
}

TEST_F(GlobalSettingTest, TheBuiltInStyleSheetRendersAMatchAsOneLine)
{
    GlobalSetting s;
    auto sheet = msxml::DOMDocument::Create();
    ASSERT_TRUE(sheet->loadXML(s.DefaultXSL()));
    auto doc = msxml::DOMDocument::Create();
    auto item = doc->createElement(QStringLiteral("MatchItem"));
    item->setAttribute(QStringLiteral("ProjectName"), "Project1");
    item->setAttribute(QStringLiteral("ComponentName"), "Module1");
    item->setAttribute(QStringLiteral("ProcType"), "Sub");
    item->setAttribute(QStringLiteral("ProcName"), "Main");
    item->setAttribute(QStringLiteral("Y1"), 3);
    item->setAttribute(QStringLiteral("X1"), 5);
    // The line carries markup characters on purpose. They must come out unescaped, with no XML
    // declaration or line break around them, so the sheet has to produce plain text.
    item->setAttribute(QStringLiteral("Line"), "If a < b Then <b>x</b> = 1");
    doc->appendChild(item);
    EXPECT_EQ(item->transformNode(sheet),
              QStringLiteral("Project1\\Module1\\Sub\\Main[3,5]If a < b Then <b>x</b> = 1"));
}

TEST_F(GlobalSettingTest, PosInfoReadsTheAreaFromTheActiveCodePaneEveryTime)
{
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    gobjVBE = vbe;
    gobjErrorManager = std::make_shared<ErrorManager>();  // the system's errors are raised through it
    // The host and the error manager are globals. A local destructor resets them even when an
    // ASSERT leaves the test early, so later tests do not inherit them.
    struct Release {
        ~Release()
        {
            gobjVBE.reset();
            gobjErrorManager.reset();
        }
    } release;
    auto project = vbe->AddProject(QStringLiteral("Project1"));
    auto module1 = project->AddComponent(QStringLiteral("Module1"), vbide::vbext_ct_StdModule,
                                         QStringLiteral("Option Explicit\r\nSub A()\r\n    x = 1\r\nEnd Sub"));
    auto module2 = project->AddComponent(QStringLiteral("Module2"), vbide::vbext_ct_StdModule,
                                         QStringLiteral("Sub B()\r\nEnd Sub"));
    GlobalSetting s;
    s.menumArea = gsCurModule;
    try {
        s.PosInfo();
        ADD_FAILURE() << "no error without an active code pane";
    } catch (const vb::Error& e) {
        // Error numbers are signed 32-bit values, so the constant is cast to its negative form
        // before the comparison.
        EXPECT_EQ(e.Number(), static_cast<int32_t>(0x80040202u));
    }

    auto pane1 = module1->CodeModule()->CodePane();
    pane1->Show();
    const auto area = s.PosInfo();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->mobjCodeObject, module1->CodeModule());
    EXPECT_EQ(area->mlngY1, 1);
    // Module1 has four lines, and the current-module area spans them all, whatever is selected.
    EXPECT_EQ(area->mlngY2, 4);

    s.menumArea = gsSelection;
    pane1->SetSelection(3, 5, 3, 10);
    EXPECT_EQ(s.PosInfo(), area);  // the same object, refreshed
    // Read through the pointer obtained earlier: PosInfo refills one shared record, so a caller
    // that keeps it sees the values change with the next call.
    EXPECT_EQ(area->mlngY1, 3);
    EXPECT_EQ(area->mlngY2, 3);

    // Showing the second pane makes it the active one. The object is not told, so the next PosInfo
    // has to ask the host again.
    module2->CodeModule()->CodePane()->Show();
    s.menumArea = gsCurModule;
    EXPECT_EQ(s.PosInfo()->mobjCodeObject, module2->CodeModule());
    // The areas that are resolved while scanning leave the record as it was.
    s.menumArea = gsAllProjects;
    EXPECT_EQ(s.PosInfo()->mobjCodeObject, module2->CodeModule());
}

// The fields are written directly, with no Load or Save, and the interface must return them at
// once. Each value differs from the default Load would give, so an accessor answering with a
// default would be noticed.
TEST_F(GlobalSettingTest, TheLiveConditionIsReadThroughItsInterface)
{
    GlobalSetting s;
    s.mstrSearchStr = QStringLiteral("Find");
    s.mstrReplaceStr = QStringLiteral("Repl");
    s.menumArea = gsAllProjects;
    s.menumMode = gsRegular;
    s.mblnMatchCase = true;
    s.menumIgnoreComment = gsCommentOnly;
    s.mblnWholeWord = true;
    s.mblnRegSingleLine = true;
    ICondInfo& cond = s;
    EXPECT_EQ(cond.SearchStr(), QStringLiteral("Find"));
    EXPECT_EQ(cond.ReplaceStr(), QStringLiteral("Repl"));
    EXPECT_EQ(cond.Area(), gsAllProjects);
    EXPECT_EQ(cond.Mode(), gsRegular);
    EXPECT_TRUE(cond.MatchCase());
    EXPECT_EQ(cond.IgnoreComment(), gsCommentOnly);
    EXPECT_TRUE(cond.WholeWord());
    EXPECT_TRUE(cond.RegSingleLine());
}

}  // namespace
