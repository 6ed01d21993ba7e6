#pragma once
// The progress window of the manual update check: a small tool window with a running bar.
// Loading it starts the request; the update check's TaskDone closes it, its OnError shows
// the failure in a box titled "Updater" and closes it, and the user's close box aborts the
// request. Shown modally by Updater::CheckUpdate, its only user; unloaded when it closes.
#include "core/support/IVersionUI.h"

#include "forms/Form.h"
#include "vbrt/Event.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class Updater;

namespace vb::forms {
class ProgressBar;
class Timer;
}  // namespace vb::forms

class frmProcessing : public vb::forms::Form, public IVersionUI {
public:
    frmProcessing();
    ~frmProcessing() override;

    // The one instance of this library; it lives as long as the library.
    static frmProcessing& Instance();

    // IVersionUI: the caption in the current UI language.
    void Update() override { IVersionUI_Update(); }

    std::shared_ptr<vb::forms::ProgressBar> pb检查更新;
    std::shared_ptr<vb::forms::Timer> Timer进度条;

protected:
    void CreateControls() override;

private:
    void IVersionUI_Update();
    void Form_Load();
    void Timer进度条_Timer();
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode);
    void Form_Unload(int16_t& Cancel);
    void mobjUpdater_TaskDone();
    void mobjUpdater_OnError(int32_t Number, const QString& Description);
    // Set mobjUpdater, following the events of the new one.
    void SetUpdater(const std::shared_ptr<Updater>& updater);

    std::shared_ptr<Updater> mobjUpdater;
    vb::Connection mobjTaskDone;
    vb::Connection mobjOnError;
    vb::Connection mobjTimer;
    std::vector<vb::Connection> mobjEvents;
};
