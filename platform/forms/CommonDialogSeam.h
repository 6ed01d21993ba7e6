#pragma once
// Test seam of the common dialog. While active, ShowSave and ShowOpen show nothing: they
// record the dialog as it would have been shown and take the next queued answer: a file
// name as the user would have typed or picked it (the default extension is still added
// to a name without one), or Cancel. With no answer queued the dialog is cancelled, so that
// a test never waits for a user. The real program never activates it.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace vb::forms {

class CommonDialogSeam {
public:
    enum class Kind { Open, Save };
    struct Dialog {
        Kind kind = Kind::Save;
        QString title;
        QString filter;
        int16_t filterIndex = 0;
        QString fileName;  // the name the dialog opened with
        QString defaultExt;
        QString initDir;
        int32_t flags = 0;
    };
    struct Answer {
        bool cancel = true;
        QString fileName;
        int16_t filterIndex = 0;  // 0: the filter the dialog opened with
    };

    static void Activate();
    // Deactivates the seam and forgets answers, records and the callback.
    static void Reset();
    static bool Active();

    static void QueueFileName(const QString& fileName, int16_t filterIndex = 0);
    static void QueueCancel();
    static int PendingAnswers();
    // Every dialog shown since the last Reset, oldest first.
    static const std::vector<Dialog>& Shown();
    // Runs while a dialog is "shown", before it is answered.
    static void OnShow(std::function<void(const Dialog&)> callback);

    // The seam's answer for a dialog; used by CommonDialog.
    static Answer Take(const Dialog& dialog);
};

}  // namespace vb::forms
