/*
 * Starts an update check when the window loads and closes the window when the updater reports an
 * end or an error. The bar is driven by a timer and shows only that something is running, not how
 * far it is. The form object outlives its window, so Form_Unload drops the updater and the
 * controls, and the next load sets them up again.
 */
#include "ui/dialogs/frmProcessing.h"

#include "core/addin/Globals.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ErrorManager.h"
#include "resources/StringIds.h"
#include "ui/dialogs/DialogFrame.h"
#include "ui/dialogs/Updater.h"

#include "forms/ProgressBar.h"
#include "forms/Timer.h"
#include "vbrt/Error.h"
#include "vbrt/MsgBox.h"

frmProcessing::frmProcessing() : Form(QStringLiteral("frmProcessing"))
{
    SetDialogFrame(*this, vb::forms::vbFixedToolWindow);
    SetStartUpPosition(vb::forms::vbStartUpScreen);
    mobjEvents.push_back(Load.Connect([this] { ShowingErrors([this] { Form_Load(); }); }));
    mobjEvents.push_back(QueryUnload.Connect(
        [this](int16_t& cancel, int16_t mode) { ShowingErrors([&] { Form_QueryUnload(cancel, mode); }); }));
    mobjEvents.push_back(Unload.Connect([this](int16_t& cancel) { Form_Unload(cancel); }));
}

frmProcessing::~frmProcessing() = default;

frmProcessing& frmProcessing::Instance()
{
    // Made on first use and kept until the process ends: the window goes at every unload,
    // the object stays, as a form's default instance does.
    static frmProcessing* instance = new frmProcessing();
    return *instance;
}

void frmProcessing::CreateControls()
{
    SetClientSize(2175, 405);
    pb检查更新 = Add<vb::forms::ProgressBar>(QStringLiteral("pb检查更新"));
    pb检查更新->Move(0, 0, 2175, 375);
    pb检查更新->SetMin(0);
    pb检查更新->SetMax(100);
    pb检查更新->SetValue(0);
    Timer进度条 = Add<vb::forms::Timer>(QStringLiteral("Timer进度条"));
    mobjTimer = Timer进度条->TimerEvent.Connect([this] { ShowingErrors([this] { Timer进度条_Timer(); }); });
    Timer进度条->SetInterval(200);
}

void frmProcessing::Form_Load()
{
    gobjLanguage()->UpdateUI(this);
    // Subscribed before the check starts, so that an event raised while StartCheck is still
    // running is not missed.
    SetUpdater(gobjUpdater);
    vb::Obj(mobjUpdater).StartCheck();
}

void frmProcessing::Timer进度条_Timer()
{
    // 10, 20, ..., 100, then 0 and again 10: one round every 2.2 seconds.
    const int32_t value = vb::CLng(vb::Obj(pb检查更新).Value());
    // The remainder is taken of 110, not 100, so that the full bar is shown: 90 gives 100, and 100
    // gives 110 % 110 = 0.
    pb检查更新->SetValue(static_cast<float>((value + 10) % 110));
}

void frmProcessing::Form_QueryUnload(int16_t&, int16_t UnloadMode)
{
    // Only the close box aborts the request. The unloads after TaskDone and OnError come from code
    // and arrive with another mode, so they cancel nothing.
    if (UnloadMode == vb::forms::vbFormControlMenu)
        vb::Obj(mobjUpdater).CancelUpdate();
}

void frmProcessing::Form_Unload(int16_t&)
{
    // The updater's events are cut off first, so none of them reaches the form while its controls
    // go away.
    vb::IgnoreErrors({[this] { SetUpdater(nullptr); }});
    mobjTimer.Disconnect();
    pb检查更新.reset();
    Timer进度条.reset();
}

void frmProcessing::mobjUpdater_TaskDone()
{
    vb::forms::Unload(*this);
}

void frmProcessing::mobjUpdater_OnError(int32_t Number, const QString& Description)
{
    vb::MsgBox(QString::number(Number) + QLatin1Char(':') + Description, vb::vbOKOnly | vb::vbCritical,
               QStringLiteral("Updater"));
    // Runs after the message box has been dismissed, so the progress window stays up behind the
    // message.
    vb::forms::Unload(*this);
}

void frmProcessing::SetUpdater(const std::shared_ptr<Updater>& updater)
{
    // The old connections go before the new updater is stored, so one event is never handled
    // twice. With a null updater the method stops at that point and the form follows nothing.
    mobjTaskDone.Disconnect();
    mobjOnError.Disconnect();
    mobjUpdater = updater;
    if (mobjUpdater) {
        mobjTaskDone = mobjUpdater->TaskDone.Connect([this] { ShowingErrors([this] { mobjUpdater_TaskDone(); }); });
        mobjOnError = mobjUpdater->OnError.Connect([this](int32_t number, const QString& description) {
            ShowingErrors([&] { mobjUpdater_OnError(number, description); });
        });
    }
}

void frmProcessing::IVersionUI_Update()
{
    SetCaption(gobjLanguage()->GetString(strings::UpdateProgressCaption));
}
