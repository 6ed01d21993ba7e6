#pragma once
// The update check. It fetches the update page, takes the first version number n.n.n.n from
// its text and compares it with the add-in's own; when the page's is newer it offers to open
// the download page. The automatic check (ScheduleUpdate, once at start-up) runs when its
// interval has passed and stays silent unless it finds a newer version; the manual check
// (CheckUpdate) shows the progress window while the request runs and always reports.
// The check interval, the comparison sensitivity and the time of the last check live in the
// settings section that GlobalSetting announces.
#include "core/settings/SettingEnums.h"
#include "core/support/ILib.h"
#include "core/support/ObjStat.h"

#include "vbrt/Event.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>

class GlobalSetting;

namespace vbscript {
class RegExp;
}
namespace winhttp {
class WinHttpRequest;
}

class Updater : public ILib {
    ObjStatEntry mobjStat{"Updater"};

public:
    // Makes the one request object of every check.
    Updater();
    ~Updater() override;

    // When the automatic check runs (UpdateInterval).
    int32_t menumUpdateInterval = updEveryStart;
    // The version numbers an automatic check compares (UpdateSensibility).
    int32_t menumSensibility = sensMajor;

    // The manual check: shows the progress window modally, without an owner, and returns
    // when it has closed, after the outcome has been shown.
    void CheckUpdate();
    // Sends the asynchronous GET of the update page and returns at once.
    void StartCheck();
    // The automatic check: starts a check when the interval has passed since the last one
    // (only dates count). Errors go to the caller.
    void ScheduleUpdate();
    // Aborts the request in progress.
    void CancelUpdate();
    // Opens the project's home page in a browser window. Errors go to the caller.
    void GotoProjectSite();

    // ILib: from Setup to TearDown the updater follows GlobalSetting's settings events.
    void Setup() override { ILib_Setup(); }
    void TearDown() override { ILib_TearDown(); }

    // When the last check was started or answered.
    QDateTime LastUpdate() const { return mdatLastUpdate; }
    // Whether the last check started was the automatic one.
    bool AutoCheck() const { return mblnAutoCheck; }

    // The add-in's own version: major.minor.0.revision ("4.13.0.129").
    static QString CurrentVersion();

    // Events, in declaration order.
    vb::Event<> TaskDone;
    vb::Event<int32_t /*Number*/, QString /*Description*/> OnError;

    // The number OnError carries for a page without a version number.
    static constexpr int32_t ErrParseVersion = static_cast<int32_t>(0x80040400u);

private:
    void ILib_Setup();
    void ILib_TearDown();
    void mobjSetting_LoadSetting(const QString& appname, const QString& section);
    void mobjSetting_SaveSetting(const QString& appname, const QString& section);
    void mobjHttp_OnResponseFinished();
    void mobjHttp_OnError(int32_t ErrorNumber, const QString& ErrorDescription);

    // The first version number of the text, its four runs as they stand; none raises OnError
    // and gives an empty text.
    QString ParseVersion(const QString& text);
    // Whether remote is not newer than current, by the numbers the kind of check and the
    // sensitivity say. A run above 32767 raises 6.
    bool IsUpToDate(const QString& current, const QString& remote);
    vbscript::RegExp& RegExp();
    // Opens a web page in a new, visible browser window.
    static void OpenPage(const QString& url);

    bool mblnAutoCheck = false;
    QDateTime mdatLastUpdate;
    std::unique_ptr<vbscript::RegExp> mobjRegExp;
    std::shared_ptr<GlobalSetting> mobjSetting;
    vb::Connection mobjLoadSetting;
    vb::Connection mobjSaveSetting;
    std::unique_ptr<winhttp::WinHttpRequest> mobjHttp;
    vb::Connection mobjHttpFinished;
    vb::Connection mobjHttpError;
};
