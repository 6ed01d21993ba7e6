#pragma once
// Test seam of the browser. While active, nothing is handed to the user's browser or mail
// program: every address that would be opened is recorded instead, and a test may make the
// browser unavailable, so that creating a browser object fails as it does on a machine
// without one. The real program never activates it.
#include <QUrl>

#include <functional>
#include <vector>

namespace browser {

class BrowserSeam {
public:
    static void Activate();
    // Deactivates the seam and forgets the record, the callback and the unavailability.
    static void Reset();
    static bool Active();

    // Every address opened since the last Reset, oldest first.
    static const std::vector<QUrl>& Opened();
    // Runs when an address is "opened", after it has been recorded.
    static void OnOpen(std::function<void(const QUrl&)> callback);
    // While set (it activates the seam), creating a browser object raises 429, as with no
    // browser installed.
    static void SetUnavailable(bool unavailable);
    static bool Unavailable();

    // Records the address (the seam must be active); used by InternetExplorer.
    static void Record(const QUrl& url);
};

}  // namespace browser
