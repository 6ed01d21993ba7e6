#pragma once
// The end-to-end scenario of search_bench: a search through a real result page of a result
// document shown offscreen in the stand-in host, as a user's search runs: every match
// rendered through the page's filter with the built-in style sheet, added to the owner-drawn
// list, the status line rebuilt, and the message loop given its turn after every match (so
// the list paints as lines arrive).
#include "RenderBench.h"

#include <QString>

#include <memory>

class Page;
namespace host {
class HostVBE;
}

// Runs the search of `pattern` (a regular expression over the current project) `repeat`
// times through a new page, and prints matches per second end to end, the time from the
// search's start to the first line drawn, the memory per match, and how the time of a match
// divides between the search, the rendering and the list with its status line. `bare` is a
// page without a filter or a list, whose search alone is timed (the best of `repeat` by `best`)
// for the comparison.
void EndToEndScenario(const std::shared_ptr<host::HostVBE>& vbe, const std::shared_ptr<Page>& bare,
                      const QString& pattern, int repeat, const BestTime& best);
