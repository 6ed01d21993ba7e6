/*
 * Keeps one process-wide state that tests fill and CommonDialog consumes through Take. Answers
 * leave in the order they were queued, while the records of shown dialogs stay until Reset.
 */
#include "forms/CommonDialogSeam.h"

#include <deque>

namespace vb::forms {
namespace {

struct SeamState {
    bool active = false;
    std::deque<CommonDialogSeam::Answer> answers;
    std::vector<CommonDialogSeam::Dialog> shown;
    std::function<void(const CommonDialogSeam::Dialog&)> onShow;
};

SeamState& State()
{
    static SeamState state;
    return state;
}

}  // namespace

void CommonDialogSeam::Activate()
{
    State().active = true;
}

void CommonDialogSeam::Reset()
{
    State() = SeamState{};
}

bool CommonDialogSeam::Active()
{
    return State().active;
}

void CommonDialogSeam::QueueFileName(const QString& fileName, int16_t filterIndex)
{
    State().active = true;
    State().answers.push_back(Answer{false, fileName, filterIndex});
}

void CommonDialogSeam::QueueCancel()
{
    State().active = true;
    // A default Answer has cancel set to true.
    State().answers.push_back(Answer{});
}

int CommonDialogSeam::PendingAnswers()
{
    return static_cast<int>(State().answers.size());
}

const std::vector<CommonDialogSeam::Dialog>& CommonDialogSeam::Shown()
{
    return State().shown;
}

void CommonDialogSeam::OnShow(std::function<void(const Dialog&)> callback)
{
    State().active = true;
    State().onShow = std::move(callback);
}

CommonDialogSeam::Answer CommonDialogSeam::Take(const Dialog& dialog)
{
    auto& state = State();
    state.shown.push_back(dialog);
    // Calls a copy, so the callback may replace itself or call Reset while it runs.
    if (auto callback = state.onShow)
        callback(dialog);
    // Looked at only after the callback, which can therefore still queue the answer for this very
    // dialog.
    if (state.answers.empty())
        return Answer{};
    Answer answer = state.answers.front();
    state.answers.pop_front();
    return answer;
}

}  // namespace vb::forms
