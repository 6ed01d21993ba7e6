/*
 * Decides from a stored interval and the time of the last check whether an automatic check is due.
 * Setup connects the load and save handlers to the settings object; its load event has to come
 * before ScheduleUpdate, because until then the interval is 0 and the last time is invalid. A new
 * last time stays in memory until the next save event writes it.
 */
#include "ui/dialogs/Updater.h"

#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"

#include "vbrt/Clock.h"
#include "vbrt/Conversions.h"
#include "vbrt/Error.h"
#include "vbrt/Settings.h"

Updater::Updater() = default;

Updater::~Updater() = default;

void Updater::ScheduleUpdate()
{
    mblnAutoCheck = true;
    const QDate today = vb::Date().date();
    const QDate last = mdatLastUpdate.date();
    bool due = false;
    switch (menumUpdateInterval) {
    case 0:
        due = true;
        break;
    case 1:
        due = last.isValid() && last.daysTo(today) >= 1;
        break;
    case 2:
        // Integer division counts whole weeks: 6 days give 0 and wait, 7 days give 1 and are due.
        due = last.isValid() && last.daysTo(today) / 7 >= 1;
        break;
    case 3:
        // Counts calendar months, not days: 31 January to 1 February gives 1 and is due, 1 to 31
        // January gives 0.
        due = last.isValid() && (today.year() * 12 + today.month()) - (last.year() * 12 + last.month()) >= 1;
        break;
    case 4:
        return;
    default:
        // Only a hand-edited store holds another value: check, leaving the last time alone.
        StartCheck();
        return;
    }
    if (due) {
        mdatLastUpdate = vb::Now();
        StartCheck();
    }
}

void Updater::StartCheck()
{
    // The request for the update page goes out on the HTTP request object, which comes with
    // the rest of the update check.
}

void Updater::mobjSetting_LoadSetting(const QString& appname, const QString& section)
{
    menumUpdateInterval = vb::CLng(vb::GetSetting(appname, section, QStringLiteral("UpdateInterval"), QStringLiteral("2")));
    // A store without a time yields today's date, so intervals 1 to 3 are not due on that day.
    mdatLastUpdate = vb::CDate(vb::GetSetting(appname, section, QStringLiteral("LastUpdate"), vb::CStr(vb::Date())));
    menumSensibility = vb::CLng(vb::GetSetting(appname, section, QStringLiteral("UpdateSensibility"), QStringLiteral("2")));
}

void Updater::mobjSetting_SaveSetting(const QString& appname, const QString& section)
{
    vb::SaveSetting(appname, section, QStringLiteral("UpdateInterval"), vb::CStr(menumUpdateInterval));
    vb::SaveSetting(appname, section, QStringLiteral("LastUpdate"), vb::CStr(mdatLastUpdate));
    vb::SaveSetting(appname, section, QStringLiteral("UpdateSensibility"), vb::CStr(menumSensibility));
}

void Updater::ILib_Setup()
{
    mobjSetting = gobjSetting;
    // Earlier connections go first, so that a repeated Setup does not leave two handlers on one
    // event.
    mobjLoadSetting.Disconnect();
    mobjSaveSetting.Disconnect();
    if (mobjSetting) {
        mobjLoadSetting = mobjSetting->LoadSetting.Connect(
            [this](const QString& appname, const QString& section) { mobjSetting_LoadSetting(appname, section); });
        mobjSaveSetting = mobjSetting->SaveSetting.Connect(
            [this](const QString& appname, const QString& section) { mobjSetting_SaveSetting(appname, section); });
    }
}

void Updater::ILib_TearDown()
{
    mobjLoadSetting.Disconnect();
    mobjSaveSetting.Disconnect();
    mobjSetting.reset();
}
