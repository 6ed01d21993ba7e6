/*
 * Runs the manual and the automatic check through one asynchronous request: StartCheck sends it,
 * and the outcome arrives later in the handlers connected by the constructor. CheckUpdate and
 * ScheduleUpdate set mblnAutoCheck beforehand; the comparison and the response handler read it
 * when the answer is in, to decide which numbers count and whether a current version is reported.
 * Listeners learn of the end through TaskDone or OnError. Interval, sensitivity and last time come
 * in and go out with the settings object's events, so ILib_Setup and a load must precede
 * ScheduleUpdate for the stored values to apply.
 */
#include "ui/dialogs/Updater.h"

#include "core/addin/AddinIdentity.h"
#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "core/settings/SettingEnums.h"
#include "core/settings/WebAddresses.h"
#include "core/support/ErrorManager.h"
#include "resources/StringIds.h"
#include "ui/dialogs/frmProcessing.h"

#include "browser/InternetExplorer.h"
#include "forms/Constants.h"
#include "vbrt/Clock.h"
#include "vbrt/Conversions.h"
#include "vbrt/Error.h"
#include "vbrt/MsgBox.h"
#include "vbrt/Settings.h"
#include "vbscript/RegExp.h"
#include "winhttp/WinHttpRequest.h"

#include <QStringList>

namespace {

const QString VersionPattern = QStringLiteral("(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)");
const QString CrLf = QStringLiteral("\r\n");

}  // namespace

Updater::Updater() : mobjHttp(std::make_unique<winhttp::WinHttpRequest>())
{
    // The handlers capture this, so the connections must not outlive the updater; the destructor
    // cuts them before it drops the request.
    mobjHttpFinished = mobjHttp->OnResponseFinished.Connect([this] { mobjHttp_OnResponseFinished(); });
    mobjHttpError = mobjHttp->OnError.Connect(
        [this](int32_t number, const QString& description) { mobjHttp_OnError(number, description); });
}

Updater::~Updater()
{
    vb::Try([this] {
        mobjHttpFinished.Disconnect();
        mobjHttpError.Disconnect();
        mobjHttp.reset();
    });
}

void Updater::CheckUpdate()
{
    // Set before Show, because a modal Show returns only once the window has closed, and the
    // response handler needs the flag before that.
    mblnAutoCheck = false;
    frmProcessing::Instance().Show(vb::forms::vbModal);
}

void Updater::StartCheck()
{
    mobjHttp->Open(QStringLiteral("GET"), WebAddresses::UpdatePage(), true);
    mobjHttp->Send();
}

void Updater::ScheduleUpdate()
{
    // Set even when the interval is updNever or has not passed yet.
    mblnAutoCheck = true;
    const QDate today = vb::Date().date();
    // An invalid date, as before settings are loaded, makes the daily, weekly and monthly checks
    // not due.
    const QDate last = mdatLastUpdate.date();
    bool due = false;
    switch (menumUpdateInterval) {
    case updEveryStart: due = true; break;
    case updDaily: due = last.isValid() && last.daysTo(today) >= 1; break;
    // Whole weeks by integer division: 6 days give 0 and wait, 7 give 1 and are due.
    case updWeekly: due = last.isValid() && last.daysTo(today) / 7 >= 1; break;
    case updMonthly:
        // Counts calendar months, not days: from 31 January to 1 February is 1 and due, from 1 to
        // 31 January is 0. Multiplying the year by 12 carries the count over the year's end, so
        // December to January is also 1.
        due = last.isValid() && (today.year() * 12 + today.month()) - (last.year() * 12 + last.month()) >= 1;
        break;
    case updNever: return;
    default:
        // Only a hand-edited store holds another value: check, leaving the last time alone.
        StartCheck();
        return;
    }
    if (due) {
        // Noted before the request goes out, so an automatic check that fails still counts and
        // waits for the next interval.
        mdatLastUpdate = vb::Now();
        StartCheck();
    }
}

void Updater::CancelUpdate()
{
    mobjHttp->Abort();
}

void Updater::GotoProjectSite()
{
    OpenPage(WebAddresses::HomePage());
}

void Updater::OpenPage(const QString& url)
{
    browser::InternetExplorer ie;
    ie.Navigate(url);
    ie.setVisible(true);
}

QString Updater::CurrentVersion()
{
    // The numbers the deliverable declares as its App version (AddinServer.cpp).
    return QStringLiteral("%1.%2.0.%3")
        .arg(AddinIdentity::Major)
        .arg(AddinIdentity::Minor)
        .arg(AddinIdentity::Revision);
}

// One object, made on first use and shared by ParseVersion and IsUpToDate. Its properties persist
// between calls, so each of them sets the pattern before it executes.
vbscript::RegExp& Updater::RegExp()
{
    if (!mobjRegExp)
        mobjRegExp = std::make_unique<vbscript::RegExp>();
    return *mobjRegExp;
}

QString Updater::ParseVersion(const QString& text)
{
    vbscript::RegExp& re = RegExp();
    re.setPattern(VersionPattern);
    re.setGlobal(true);
    re.setMultiline(true);
    const vbscript::MatchCollection matches = re.Execute(text);
    if (matches.Count() == 0) {
        OnError(ErrParseVersion, gobjLanguage()->GetString(strings::VersionParseFailed));
        return QString();
    }
    const vbscript::SubMatches runs = matches.Item(0).SubMatches();
    return QStringList{runs.Item(0), runs.Item(1), runs.Item(2), runs.Item(3)}.join(QLatin1Char('.'));
}

bool Updater::IsUpToDate(const QString& current, const QString& remote)
{
    vbscript::RegExp& re = RegExp();
    re.setPattern(VersionPattern);
    // Item(0) needs a match in both texts: CurrentVersion builds four numbers, and the response
    // handler stops before this call when ParseVersion found none.
    const vbscript::SubMatches own = re.Execute(current).Item(0).SubMatches();
    const vbscript::SubMatches page = re.Execute(remote).Item(0).SubMatches();
    int16_t c[4];
    int16_t r[4];
    for (int32_t i = 0; i < 4; ++i) {
        c[i] = vb::CInt(own.Item(i));
        r[i] = vb::CInt(page.Item(i));
    }
    if (r[0] > c[0])
        return false;
    if (r[0] < c[0])
        return true;
    // An automatic check at this sensitivity stops at equal first numbers, so 4.14 against 4.13
    // stays silent; a manual check goes on to compare the rest.
    if (mblnAutoCheck && menumSensibility == sensMajor)
        return true;
    if (r[1] > c[1])
        return false;
    if (r[1] < c[1])
        return true;
    if (mblnAutoCheck && menumSensibility == sensMinor)
        return true;
    // The third number is never compared.
    return !(r[3] > c[3]);
}

void Updater::mobjHttp_OnResponseFinished()
{
    ShowingErrors([this] {
        // An answer with a status other than 2xx (an error page of the server, a proxy
        // or a captive portal) is a failed request: its text is no version page.
        const int32_t status = mobjHttp->Status();
        if (status < 200 || status > 299) {
            OnError(status, mobjHttp->StatusText());
            return;
        }
        // Raised before the text is parsed and before a message box can hold up the handler. A
        // page without a version number therefore raises TaskDone and then OnError.
        TaskDone();
        // An answered check counts as done even if its page has no version number; an error status
        // has returned earlier and leaves the time as it was.
        mdatLastUpdate = vb::Now();
        const QString remote = ParseVersion(mobjHttp->ResponseText());
        if (remote.isEmpty())
            return;
        const QString current = CurrentVersion();
        const auto& language = gobjLanguage();
        if (!IsUpToDate(current, remote)) {
            const QString prompt =
                QStringList{
                    language->GetString(strings::UpdatePromptHeader),
                    QString(),
                    language->GetString(strings::UpdateNewVersionLabel) + remote,
                    language->GetString(strings::UpdateCurrentVersionLabel) + current,
                    QString(),
                    language->GetString(strings::UpdateAskDownload),
                }
                    .join(CrLf);
            if (vb::MsgBox(prompt, vb::vbYesNo, language->GetString(strings::UpdateCheckTitle)) == vb::vbYes)
                OpenPage(WebAddresses::DownloadPage());
        } else if (!mblnAutoCheck) {
            vb::MsgBox(language->GetString(strings::UpdateIsLatest, current), vb::vbOKOnly,
                       language->GetString(strings::UpdateCheckTitle));
        }
    });
}

void Updater::mobjHttp_OnError(int32_t ErrorNumber, const QString& ErrorDescription)
{
    OnError(ErrorNumber, ErrorDescription);
}

void Updater::mobjSetting_LoadSetting(const QString& appname, const QString& section)
{
    menumUpdateInterval =
        vb::CLng(vb::GetSetting(appname, section, QStringLiteral("UpdateInterval"), QString::number(updWeekly)));
    // Without a stored time today is taken, so a new daily check first falls due tomorrow and a
    // weekly one in seven days.
    mdatLastUpdate = vb::CDate(vb::GetSetting(appname, section, QStringLiteral("LastUpdate"), vb::CStr(vb::Date())));
    menumSensibility =
        vb::CLng(vb::GetSetting(appname, section, QStringLiteral("UpdateSensibility"), QString::number(sensBuild)));
}

// Writes the same three names that the load handler reads; a name changed in one must change in
// the other.
void Updater::mobjSetting_SaveSetting(const QString& appname, const QString& section)
{
    vb::SaveSetting(appname, section, QStringLiteral("UpdateInterval"), vb::CStr(menumUpdateInterval));
    vb::SaveSetting(appname, section, QStringLiteral("LastUpdate"), vb::CStr(mdatLastUpdate));
    vb::SaveSetting(appname, section, QStringLiteral("UpdateSensibility"), vb::CStr(menumSensibility));
}

void Updater::ILib_Setup()
{
    mobjSetting = gobjSetting;
    // Dropping the old connections first keeps a repeated Setup from handling one event twice.
    // Without a settings object nothing is connected and the fields keep their values.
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
