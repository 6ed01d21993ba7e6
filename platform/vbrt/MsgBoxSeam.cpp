/*
 * Holds one process-wide set of scripted answers and recorded boxes, through which a message box
 * can be answered without a user. Answer records the box, runs the callback, and then takes the
 * oldest queued answer or falls back to the default button.
 */
#include "vbrt/MsgBoxSeam.h"

#include "vbrt/Error.h"
#include "vbrt/MsgBox.h"

#include <algorithm>
#include <deque>

namespace vb {
namespace {

struct SeamState {
    bool active = false;
    std::deque<int> answers;
    std::vector<MsgBoxSeam::Box> shown;
    std::function<void(const MsgBoxSeam::Box&)> onShow;
};

SeamState& State()
{
    static SeamState state;
    return state;
}

}  // namespace

void MsgBoxSeam::Activate()
{
    State().active = true;
}

void MsgBoxSeam::Reset()
{
    State() = SeamState{};
}

bool MsgBoxSeam::Active()
{
    return State().active;
}

void MsgBoxSeam::QueueAnswer(int answer)
{
    State().active = true;
    State().answers.push_back(answer);
}

int MsgBoxSeam::PendingAnswers()
{
    return static_cast<int>(State().answers.size());
}

const std::vector<MsgBoxSeam::Box>& MsgBoxSeam::Shown()
{
    return State().shown;
}

void MsgBoxSeam::OnShow(std::function<void(const Box&)> callback)
{
    State().active = true;
    State().onShow = std::move(callback);
}

int MsgBoxSeam::Answer(const QString& prompt, int buttons, const QString& title)
{
    auto& state = State();
    Box box{prompt, buttons, title};
    state.shown.push_back(box);
    // The callback is copied first, so it may call Reset or OnShow without destroying the function
    // that is running. Answers it queues count for this very box, as the queue is read afterwards.
    if (auto callback = state.onShow)
        callback(box);
    if (state.answers.empty())
        return detail::MsgBoxDefaultAnswer(buttons);
    int answer = state.answers.front();
    // Removed before the check, so a rejected answer is used up and does not reach the next box.
    state.answers.pop_front();
    const auto answers = detail::MsgBoxAnswers(buttons);
    if (std::find(answers.begin(), answers.end(), answer) == answers.end())
        RaiseRuntime(rt::InvalidProcedureCall,
                     QStringLiteral("the queued answer %1 is no button of the box").arg(answer));
    return answer;
}

}  // namespace vb
