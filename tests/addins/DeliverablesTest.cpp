// Each deliverable in the stand-in IDE of its flavour, as a user gets it: registered through its
// own entry point, loaded when the IDE starts, its button on the "Add-Ins" bar, the search
// dialog on a click, its result tool window, its title in the language of its "config.ini",
// and a clean disconnection and a new connection.
#include "LibrarySymbols.h"

#include "apps/host/AddinLoader.h"
#include "apps/host/Ide.h"
#include "apps/host/IdeOptions.h"
#include "com/Activation.h"
#include "host/HostCommandBar.h"
#include "host/HostCommandBarControl.h"
#include "host/HostCommandBarControls.h"
#include "host/HostCommandBars.h"
#include "host/HostFlavour.h"
#include "host/HostVBE.h"
#include "host/HostWindow.h"
#include "host/HostWindows.h"
#include "resources/StringIds.h"
#include "support/SettingsKeys.h"
#include "support/SingletonNames.h"
#include "vbrt/App.h"
#include "vbrt/LoadResString.h"
#include "vbrt/MsgBoxSeam.h"
#include "vbrt/Settings.h"
#include "win32/RegistryStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// The boxes shown so far, for a failure message.
std::string ShownBoxes()
{
    std::string text;
    for (const auto& box : vb::MsgBoxSeam::Shown())
        text += "[" + box.title.toStdString() + "] " + box.prompt.toStdString() + "\n";
    return text;
}

struct Flavour {
    host::HostFlavour flavour;
    const char* project;
    const char* library;
    const char* displayName;
};

const Flavour kFlavours[] = {
    {host::HostFlavour::VB6, "TrovexForVB6", TROVEX_VB6_ADDIN, "VBTrovex插件(VB6)"},
    {host::HostFlavour::VBA, "TrovexForVBA", TROVEX_VBA_ADDIN, "VBTrovex插件(VBA)"},
};

QString kSettingsApp()
{
    return QStringLiteral("Trovex插件");
}

class DeliverableTest : public ::testing::TestWithParam<Flavour> {
protected:
    void SetUp() override
    {
        vb::MsgBoxSeam::Activate();
        const Flavour& f = GetParam();
        // A copy of the library in a folder of this test, so that its "config.ini" is the
        // test's own (and a library loaded by an earlier test of the process is not reused).
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = qEnvironmentVariable("TROVEX_TEST_DIR") + QStringLiteral("/") +
                 QString::fromLatin1(test->name()).replace(u'/', u'_');
        QDir().mkpath(folder);
        library = folder + QStringLiteral("/") + QFileInfo(QString::fromUtf8(f.library)).fileName();
        QFile::remove(library);
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(f.library), library));
        progId = QString::fromLatin1(f.project) + QStringLiteral(".Connect");
    }

    void TearDown() override
    {
        ide.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vb::MsgBoxSeam::Reset();
    }

    void WriteConfig(int language)
    {
        QFile config(folder + QStringLiteral("/config.ini"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write(QByteArray("[Language Setting]\r\nLanguage=") + QByteArray::number(language) + "\r\n");
    }

    void RegisterAndStart()
    {
        QString why;
        ASSERT_EQ(com::RegisterServer(library, &why), com::S_OK) << why.toStdString();
        ide = std::make_unique<ide::Ide>(GetParam().flavour);
        ide::IdeOptions options;
        options.flavour = GetParam().flavour;
        ide->Start(options);
        anchor = addinstest::ExportedSymbol(library, "DllRegisterServer");
        ASSERT_NE(anchor, nullptr) << "the IDE did not load " << library.toStdString();
        objectCount = reinterpret_cast<int32_t (*)(const QString&)>(
            addinstest::FindLocalFunction(library, "DllRegisterServer", "_ZN7ObjStat5CountERK7QString"));
        ASSERT_NE(objectCount, nullptr);
    }

    // The deliverable's own text of `id`.
    QString Text(int32_t id) const { return vb::detail::LoadResString(anchor, id); }
    QString Title() const { return vb::AppObject(anchor).Title(); }

    std::shared_ptr<host::HostCommandBar> AddInsBar() const
    {
        return ide->Vbe()->Bars()->Find(QStringLiteral("Add-Ins"));
    }

    std::shared_ptr<host::HostWindow> ResultWindow() const
    {
        for (const auto& w : ide->Vbe()->WindowList()->List())
            if (w->Type() == vbide::vbext_wt_ToolWindow &&
                w->GuidPosition() == QStringLiteral("{CCE2FDE8-B0EC-4528-9A82-23AE56A913CB}"))
                return w;
        return nullptr;
    }

    // The search dialog's window, when it is shown.
    QWidget* ShownSearchDialog() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == Text(strings::SearchDialogCaption))
                return w;
        return nullptr;
    }

    QString folder;
    QString library;
    QString progId;
    std::unique_ptr<ide::Ide> ide;
    const void* anchor = nullptr;
    int32_t (*objectCount)(const QString&) = nullptr;
};

}  // namespace

TEST_P(DeliverableTest, RegistrationWritesTheAddinRecordOfItsHost)
{
    QString why;
    ASSERT_EQ(com::RegisterServer(library, &why), com::S_OK) << why.toStdString();
    win32::HKEY root = 0;
    QString path;
    ASSERT_TRUE(win32::RegistryStore::SplitFullPath(host::AddinsKey(GetParam().flavour), root, path));
    path += QStringLiteral("\\") + progId;
    auto& store = win32::RegistryStore::Instance();
    EXPECT_EQ(store.GetString(root, path, QStringLiteral("FriendlyName")), QString::fromUtf8(GetParam().displayName));
    EXPECT_EQ(store.GetDword(root, path, QStringLiteral("LoadBehavior")), 3u);
    EXPECT_TRUE(store.GetString(root, path, QStringLiteral("Description"))
                    .value_or(QString())
                    .endsWith(QStringLiteral("双击定位结果代码\r\n")));
    // The other host's key holds nothing of it.
    const host::HostFlavour other =
        GetParam().flavour == host::HostFlavour::VB6 ? host::HostFlavour::VBA : host::HostFlavour::VB6;
    QString otherPath;
    ASSERT_TRUE(win32::RegistryStore::SplitFullPath(host::AddinsKey(other), root, otherPath));
    EXPECT_FALSE(store.KeyExists(root, otherPath + QStringLiteral("\\") + progId));

    ASSERT_EQ(com::UnregisterServer(library, &why), com::S_OK) << why.toStdString();
    EXPECT_FALSE(store.KeyExists(root, path));
}

TEST_P(DeliverableTest, ExportsTheFourEntryPointsAndNothingElse)
{
    QStringList names = addinstest::ExportedNames(library);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("DllCanUnloadNow"), QStringLiteral("DllGetClassObject"),
                                  QStringLiteral("DllRegisterServer"), QStringLiteral("DllUnregisterServer")}));
}

TEST_P(DeliverableTest, LoadsAtStartUpShowsItsDialogAndDisconnectsCleanly)
{
    RegisterAndStart();
    ASSERT_TRUE(ide->Loader().IsConnected(progId));
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty()) << ShownBoxes();
    EXPECT_EQ(Title(), QStringLiteral("Trovex插件"));
    // Both deliverables are version 4.13.0.129.
    const vb::AppObject app(anchor);
    EXPECT_EQ(app.Major(), 4);
    EXPECT_EQ(app.Minor(), 13);
    EXPECT_EQ(app.Revision(), 129);
    EXPECT_EQ(app.EXEName(), QString::fromLatin1(GetParam().project));

    // The button, captioned text AddinMenuCaption, is the last of the "Add-Ins" bar.
    auto bar = AddInsBar();
    ASSERT_TRUE(bar);
    const int before = bar->ControlList()->Count();
    ASSERT_GE(before, 1);
    auto button = bar->ControlList()->List().back();
    EXPECT_EQ(button->Caption(), Text(strings::AddinMenuCaption));
    EXPECT_TRUE(button->Visible());

    // The result tool window exists, hidden, captioned text ResultWindowCaption.
    auto window = ResultWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(window->Caption(), Text(strings::ResultWindowCaption));

    EXPECT_EQ(ShownSearchDialog(), nullptr);
    button->Execute();
    QWidget* dialog = ShownSearchDialog();
    ASSERT_NE(dialog, nullptr);
    for (const QString& name : testsupport::SingletonNames())
        EXPECT_EQ(objectCount(name), 1) << name.toStdString();
    window.reset();

    ASSERT_TRUE(ide->Loader().Disconnect(progId, vbide::ext_dm_UserClosed));
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty()) << ShownBoxes();
    EXPECT_EQ(bar->ControlList()->Count(), before - 1);
    EXPECT_EQ(ShownSearchDialog(), nullptr);
    QStringList keys;
    for (const auto& [key, value] : vb::GetAllSettings(kSettingsApp(), QStringLiteral("Settings")))
        keys << key;
    EXPECT_EQ(keys, testsupport::SettingsKeys());
    // No singleton is left, the result document of the closed tool window included.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& name : testsupport::SingletonNames())
        EXPECT_EQ(objectCount(name), 0) << name.toStdString();

    // Connecting again works: a new button at the end, a new tool window, the dialog again.
    ASSERT_TRUE(ide->Loader().Connect(progId, vbide::ext_cm_AfterStartup));
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty()) << ShownBoxes();
    ASSERT_EQ(bar->ControlList()->Count(), before);
    auto again = bar->ControlList()->List().back();
    EXPECT_NE(again, button);
    EXPECT_EQ(again->Caption(), Text(strings::AddinMenuCaption));
    ASSERT_TRUE(ResultWindow());
    EXPECT_FALSE(ResultWindow()->Visible());
    again->Execute();
    EXPECT_NE(ShownSearchDialog(), nullptr);
    // The first document went with the first window; one of each lives again.
    for (const QString& name : testsupport::SingletonNames())
        EXPECT_EQ(objectCount(name), 1) << name.toStdString();
}

TEST_P(DeliverableTest, AnEnglishConfigGivesTheEnglishTitleAfterStartUp)
{
    WriteConfig(1);
    RegisterAndStart();
    ASSERT_TRUE(ide->Loader().IsConnected(progId));
    EXPECT_EQ(Title(), QStringLiteral("Trovex add-in"));
    auto button = AddInsBar()->ControlList()->List().back();
    EXPECT_EQ(button->Caption(), QStringLiteral("Trove&x"));
    EXPECT_EQ(ResultWindow()->Caption(), QStringLiteral("Search result"));
}

INSTANTIATE_TEST_SUITE_P(Flavours, DeliverableTest, ::testing::ValuesIn(kFlavours),
                         [](const ::testing::TestParamInfo<Flavour>& info) { return std::string(info.param.project); });
