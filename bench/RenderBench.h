#pragma once
// The render scenario of search_bench: every match of a search rendered through a page's
// FilterManager with the built-in style sheet, as a page does while its search runs, without
// a window.
#include <QString>

#include <functional>
#include <memory>

class Page;

// Runs the search of `pattern` (a regular expression over the current project) through the
// page's task, first without a filter and then with one bound to the page's results, best of
// `repeat` each as `best` times them (the best time in seconds), and prints elements rendered per second, the bytes of memory the XML model
// holds per match, and where the time of one element goes.
using BestTime = std::function<double(int repeat, const std::function<void()>& body)>;
void RenderScenario(const std::shared_ptr<Page>& page, const QString& pattern, int repeat, const BestTime& best);
