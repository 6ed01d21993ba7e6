/*
 * Keeps the seam's settings and its record of addresses in one static object, which the static
 * methods share across the whole process.
 */
#include "browser/BrowserSeam.h"

namespace browser {

namespace {

struct SeamState {
    bool active = false;
    bool unavailable = false;
    std::vector<QUrl> opened;
    std::function<void(const QUrl&)> onOpen;
};

SeamState& State()
{
    static SeamState state;
    return state;
}

}  // namespace

void BrowserSeam::Activate()
{
    State().active = true;
}

void BrowserSeam::Reset()
{
    // Replacing the whole state also resets fields added to SeamState later.
    State() = SeamState{};
}

bool BrowserSeam::Active()
{
    return State().active;
}

const std::vector<QUrl>& BrowserSeam::Opened()
{
    return State().opened;
}

void BrowserSeam::OnOpen(std::function<void(const QUrl&)> callback)
{
    State().active = true;
    State().onOpen = std::move(callback);
}

void BrowserSeam::SetUnavailable(bool unavailable)
{
    State().active = true;
    State().unavailable = unavailable;
}

bool BrowserSeam::Unavailable()
{
    return State().active && State().unavailable;
}

void BrowserSeam::Record(const QUrl& url)
{
    State().opened.push_back(url);
    // The callback runs from a copy, so it may call Reset or OnOpen without destroying the
    // function being executed.
    if (auto callback = State().onOpen)
        callback(url);
}

}  // namespace browser
