// Self-registration of the add-in library: the add-in's record in the host's per-user key,
// the keys of its public classes, and their removal.
#include "CoreTest.h"

#include "core/addin/AddinIdentity.h"
#include "assembly/AddinServer.h"
#include "core/addin/Connect.h"
#include "assembly/IniFileClass.h"
#include "core/support/HotkeyProxy.h"
#include "ui/result_window/ResultDialog.h"

#include "com/Registration.h"
#include "win32/RegistryStore.h"

#include <gtest/gtest.h>

namespace {

const QString kAddinKey = QStringLiteral("Software\\Microsoft\\Visual Basic\\6.0\\Addins\\TrovexForVB6.Connect");

// Kept as UTF-8 bytes and converted with fromUtf8 for the comparison. The last line ends in \r\n
// like the others, and the stored text must match to that last character.
const char* const kDescription =
    "* 普通/模式搜索、替换字符串\r\n"
    "* 正则搜索、替换字符串\r\n"
    "* 搜索结果列表\r\n"
    "* 搜索结果相关代码预览\r\n"
    "* 替换结果相关代码预览\r\n"
    "* 可取消当前搜索操作\r\n"
    "* 双击定位结果代码\r\n";

}  // namespace

// Registers, reads the result back and unregisters within one test, so the removal is checked
// against keys known to have been there.
TEST(AddinServerTest, RegistrationWritesTheAddinRecordAndThePublicClasses)
{
    auto& store = win32::RegistryStore::Instance();
    // A function pointer does not convert to const void* by itself, hence the cast.
    ASSERT_EQ(AddinServer::Module().RegisterServer(reinterpret_cast<const void*>(&AddinServer::Module)), com::S_OK);

    // Comparing the whole list also fails on an extra value or a different writing order.
    EXPECT_EQ(store.ValueNames(win32::HKEY_CURRENT_USER, kAddinKey),
              (QStringList{QStringLiteral("FriendlyName"), QStringLiteral("Description"),
                           QStringLiteral("LoadBehavior"), QStringLiteral("CommandLineSafe")}));
    EXPECT_EQ(store.GetString(win32::HKEY_CURRENT_USER, kAddinKey, QStringLiteral("FriendlyName")),
              QStringLiteral("VBTrovex插件(VB6)"));
    EXPECT_EQ(store.GetString(win32::HKEY_CURRENT_USER, kAddinKey, QStringLiteral("Description")),
              QString::fromUtf8(kDescription));
    EXPECT_EQ(store.GetDword(win32::HKEY_CURRENT_USER, kAddinKey, QStringLiteral("LoadBehavior")), 3u);
    // The getter returns an optional, so a stored 0 passes while a missing value does not.
    EXPECT_EQ(store.GetDword(win32::HKEY_CURRENT_USER, kAddinKey, QStringLiteral("CommandLineSafe")), 0u);

    // The expected CLSIDs come from the identity object rather than from literals, so what is
    // checked is that each ProgID leads to the CLSID the add-in itself uses.
    const AddinIdentity& id = AddinIdentity::Get();
    const std::pair<const char*, QString> classes[] = {
        {"TrovexForVB6.Connect", id.ConnectClsid},
        {"TrovexForVB6.ResultDialog", id.ResultDialogClsid},
        {"TrovexForVB6.HotkeyProxy", id.HotkeyProxyClsid},
        {"TrovexForVB6.IniFile", id.IniFileClsid},
    };
    for (const auto& [progId, clsid] : classes) {
        SCOPED_TRACE(progId);
        EXPECT_EQ(com::ClsidFromProgId(QString::fromLatin1(progId)), clsid);
        // Requires a server path to be present without comparing its text.
        EXPECT_FALSE(com::InprocServerOf(clsid).isEmpty());
    }

    // A failed unregistration ends the test here, since the checks below would then say nothing
    // more.
    ASSERT_EQ(AddinServer::Module().UnregisterServer(), com::S_OK);
    EXPECT_FALSE(store.KeyExists(win32::HKEY_CURRENT_USER, kAddinKey));
    for (const auto& [progId, clsid] : classes)
        EXPECT_TRUE(com::ClsidFromProgId(QString::fromLatin1(progId)).isEmpty()) << progId;
}

// The dynamic cast gives null both when no object was made and when it is of another class, so one
// check covers both.
TEST(AddinServerTest, EachClassOfTheTableMakesItsObject)
{
    auto& module = AddinServer::Module();
    EXPECT_TRUE(std::dynamic_pointer_cast<Connect>(module.CreateInstance(QStringLiteral("TrovexForVB6.Connect"))));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<ResultDialog>(module.CreateInstance(QStringLiteral("TrovexForVB6.ResultDialog"))));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<HotkeyProxy>(module.CreateInstance(QStringLiteral("TrovexForVB6.HotkeyProxy"))));
    auto ini = std::dynamic_pointer_cast<IniFileClass>(module.CreateInstance(QStringLiteral("TrovexForVB6.IniFile")));
    ASSERT_TRUE(ini);
    // Asks by name, the way a late-bound caller would look the member up.
    EXPECT_TRUE(ini->HasMember(QStringLiteral("GetIniKey")));
    // Fails when the table gains a class, as a reminder to add its check above.
    EXPECT_EQ(module.Classes().size(), 4u);
}

TEST(AddinServerTest, ConnectPublishesItsMembersAndProjectName)
{
    auto connect = std::dynamic_pointer_cast<Connect>(
        AddinServer::Module().CreateInstance(QStringLiteral("TrovexForVB6.Connect")));
    ASSERT_TRUE(connect);
    EXPECT_EQ(connect->ProjectName(), QStringLiteral("TrovexForVB6"));
    // The direct call and the call by name must give the same text.
    EXPECT_EQ(connect->Invoke(QStringLiteral("ProjectName"), com::VbGet, {}).toString(),
              QStringLiteral("TrovexForVB6"));
    // Names are compared in order, so moving a member in the published list fails here as well.
    EXPECT_EQ(connect->MemberNames(), (QStringList{QStringLiteral("mcbMenuCommandBar"), QStringLiteral("ProjectName"),
                                                   QStringLiteral("Show"), QStringLiteral("AddToAddInCommandBar")}));
}
