#pragma once
// The update check: when the automatic check is due (ScheduleUpdate, once at start-up) and
// the check interval, the comparison sensitivity and the time of the last check, which it
// keeps in the settings section that GlobalSetting announces.
#include "core/support/ILib.h"
#include "core/support/ObjStat.h"

#include "vbrt/Event.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>

class GlobalSetting;

class Updater : public ILib {
    ObjStatEntry mobjStat{"Updater"};

public:
    Updater();
    ~Updater() override;

    // 0 at every start, 1 once a day, 2 once a week, 3 once a month, 4 never.
    int32_t menumUpdateInterval = 0;
    // The version numbers an automatic check compares: 0 the first, 1 the first two, 2 the
    // first, second and fourth.
    int32_t menumSensibility = 0;

    // The automatic check: starts a check when the interval has passed since the last one
    // (only dates count). Errors go to the caller.
    void ScheduleUpdate();

    // ILib: from Setup to TearDown the updater follows GlobalSetting's settings events.
    void Setup() override { ILib_Setup(); }
    void TearDown() override { ILib_TearDown(); }

    // When the last check was started or answered.
    QDateTime LastUpdate() const { return mdatLastUpdate; }
    // Whether the last check started was the automatic one.
    bool AutoCheck() const { return mblnAutoCheck; }

    // Events, in declaration order.
    vb::Event<> TaskDone;
    vb::Event<int32_t /*Number*/, QString /*Description*/> OnError;

private:
    void ILib_Setup();
    void ILib_TearDown();
    void mobjSetting_LoadSetting(const QString& appname, const QString& section);
    void mobjSetting_SaveSetting(const QString& appname, const QString& section);
    // Sends the request for the update page.
    void StartCheck();

    bool mblnAutoCheck = false;
    QDateTime mdatLastUpdate;
    std::shared_ptr<GlobalSetting> mobjSetting;
    vb::Connection mobjLoadSetting;
    vb::Connection mobjSaveSetting;
};
