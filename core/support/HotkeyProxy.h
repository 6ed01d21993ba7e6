#pragma once
// The add-in's keyboard commands. It owns the hotkey manager, registers the five commands
// with it when it is made (description, the name of the method to call, default key), answers
// the commands when the manager calls them by name, lets the manager refuse a hotkey while the
// add-in's menu button is disabled, and keeps the keys in the settings store for the manager
// (in the application name and section that GlobalSetting announces).
//
// The class is declared here, where the options dialog binds its manager; its code, which
// reaches the windows, is the add-in's assembly (assembly/HotkeyProxy.cpp).
#include "core/support/ILib.h"
#include "core/support/ObjStat.h"
#include "keyloom/IHotkeyKeeper.h"
#include "keyloom/IHotkeyManager.h"

#include "com/IDispatchLike.h"
#include "vbrt/Event.h"

#include <QString>

#include <cstdint>
#include <memory>

class GlobalSetting;

class HotkeyProxy : public com::IDispatchLike, public ILib, public keyloom::IHotkeyKeeper {
    ObjStatEntry mobjStat{"HotkeyProxy"};

public:
    // Makes the manager and registers the commands, described in the UI language of now.
    HotkeyProxy();
    ~HotkeyProxy() override;

    // The hotkey manager; its BeforeProcess is handled here.
    std::shared_ptr<keyloom::IHotkeyManager> Manager;
    void SetManager(const std::shared_ptr<keyloom::IHotkeyManager>& manager);

    // The commands the manager calls by name.
    // Shows the search dialog (its one instance, made if needed).
    void ShowSearchDialog();
    // Steps to the previous or the next match of the active result page.
    void LocatePrevResult();
    void LocateNextResult();
    // Makes the result tool window visible.
    void ShowResultList();
    // Runs the active page's frozen search again, at once. The three page commands fail with
    // 91 when no page exists; their errors go back to the manager.
    void RefreshResult();

    // ILib: from Setup to TearDown the proxy follows GlobalSetting's settings events.
    void Setup() override { ILib_Setup(); }
    void TearDown() override { ILib_TearDown(); }

    // IHotkeyKeeper: the settings value of FuncName under the last announced application name
    // and section (DefaultValue when none is stored); writing stores Value unchanged.
    QString LoadHotkey(const QVariant& Info, const QString& FuncName, const QString& DefaultValue) override
    {
        return IHotkeyKeeper_LoadHotkey(Info, FuncName, DefaultValue);
    }
    void SaveHotkey(const QVariant& Info, const QString& FuncName, const QString& Value) override
    {
        IHotkeyKeeper_SaveHotkey(Info, FuncName, Value);
    }

    // The command table: text id of the description, method name, key code, shift.
    struct Command {
        int32_t TextId;
        const char* MethodName;
        int32_t KeyCode;
        int32_t Shift;
    };
    static const Command Commands[5];

private:
    void ILib_Setup();
    void ILib_TearDown();
    QString IHotkeyKeeper_LoadHotkey(const QVariant& Info, const QString& FuncName, const QString& DefaultValue);
    void IHotkeyKeeper_SaveHotkey(const QVariant& Info, const QString& FuncName, const QString& Value);
    void Manager_BeforeProcess(int32_t vkCode, int32_t Shift, bool& Cancel);
    void Setting_LoadSetting(const QString& appname, const QString& section);
    void Setting_SaveSetting(const QString& appname, const QString& section);
    void SetSetting(const std::shared_ptr<GlobalSetting>& setting);

    QString mstrAppName;
    QString mstrSection;
    std::shared_ptr<GlobalSetting> Setting;
    vb::Connection mobjBeforeProcess;
    vb::Connection mobjLoadSetting;
    vb::Connection mobjSaveSetting;
};
