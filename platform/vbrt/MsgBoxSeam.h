#pragma once
// Test seam of MsgBox. While active, MsgBox shows nothing: it records the box (prompt,
// style value, title as shown) and answers the next queued answer, or, with none queued,
// the box's default button, so that a test never waits for a user. The real program never
// activates it.
#include <QString>

#include <functional>
#include <vector>

namespace vb {

class MsgBoxSeam {
public:
    struct Box {
        QString prompt;
        int buttons = 0;
        QString title;
    };

    // Activates the seam (QueueAnswer and OnShow activate it too).
    static void Activate();
    // Deactivates it and forgets queued answers, records and the OnShow callback.
    static void Reset();
    static bool Active();

    // The answer for the next box (vbOK ... vbNo). An answer that is not one of that box's
    // buttons makes MsgBox raise 5, so that a test's wrong expectation shows.
    static void QueueAnswer(int answer);
    // Queued answers not used yet.
    static int PendingAnswers();
    // Every box shown since the last Reset, oldest first.
    static const std::vector<Box>& Shown();
    // Runs while a box is "shown" (before it is answered), with that box; for tests that look
    // at the program's state at that moment.
    static void OnShow(std::function<void(const Box&)> callback);

    // The answer of the seam for a box; used by MsgBox.
    static int Answer(const QString& prompt, int buttons, const QString& title);
};

}  // namespace vb
