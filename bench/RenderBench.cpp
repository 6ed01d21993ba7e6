#include "RenderBench.h"
#include "RegularCondition.h"

#include "core/addin/Globals.h"
#include "core/search/PositionInfo.h"
#include "core/search/ResultCollection.h"
#include "core/search/TaskManager.h"
#include "core/settings/GlobalSetting.h"
#include "ui/filter/FilterManager.h"
#include "ui/result_window/Page.h"

#include "msxml/DOMDocument.h"
#include "msxml/IXMLDOMElement.h"
#include "msxml/IXMLDOMNodeList.h"

#include <QElapsedTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// The search alone, its results kept as a page keeps them.
struct SearchAlone {
    double seconds = 0;  // best of the repeats
    qint64 matches = 0;
    size_t heapResults = 0;  // the heap the results hold
};

SearchAlone TimeSearchAlone(Page& page, int repeat, const BestTime& BestOf)
{
    TaskManager& task = *page.mobjTask;
    SearchAlone out;
    out.seconds = BestOf(repeat, [&] { task.Run(1); });
    out.matches = page.mcolResult->Count();
    page.mcolResult->Clear();
    const size_t heapWithout = HeapInUse();
    task.Run(1);
    out.heapResults = HeapInUse() - std::min(HeapInUse(), heapWithout);
    page.mcolResult->Clear();
    return out;
}

// The same search with a filter bound to the page's results.
struct WithFilter {
    std::shared_ptr<FilterManager> filter;
    double seconds = 0;        // best of the repeats
    double inHandler = 1e300;  // of that, inside the filter's own handler
    qint64 rendered = 0;       // the lines one search rendered
    double charactersALine = 0;
    double bytesPerMatch = 0;  // the heap the XML model holds
};

// One element built and rendered per match. The time inside the filter's own handler, between
// a handler of the collection connected before it and one connected after it. The filter
// stays bound to the page.
WithFilter TimeWithFilter(const std::shared_ptr<Page>& page, const SearchAlone& alone, int repeat,
                          const BestTime& BestOf)
{
    TaskManager& task = *page->mobjTask;
    WithFilter out;
    QElapsedTimer clock;
    clock.start();
    qint64 handlerStart = 0;
    qint64 handlerTotal = 0;
    auto before =
        page->mcolResult->OnAdd.Connect([&](std::shared_ptr<PositionInfo>) { handlerStart = clock.nsecsElapsed(); });
    out.filter = std::make_shared<FilterManager>();
    page->mobjFilter = out.filter;
    out.filter->Setup(page);
    auto after = page->mcolResult->OnAdd.Connect(
        [&](std::shared_ptr<PositionInfo>) { handlerTotal += clock.nsecsElapsed() - handlerStart; });
    qint64 rendered = 0;
    qint64 characters = 0;
    auto counted = out.filter->OnAdd.Connect([&](QString& line, int32_t) {
        ++rendered;
        characters += line.size();
    });
    out.seconds = BestOf(repeat, [&] {
        rendered = 0;
        characters = 0;
        handlerTotal = 0;
        task.Run(1);
        out.inHandler = std::min(out.inHandler, static_cast<double>(handlerTotal) / 1e9);
    });
    out.rendered = rendered;
    page->mcolResult->Clear();
    const size_t heapBefore = HeapInUse();
    task.Run(1);
    const size_t heapAfter = HeapInUse();
    out.bytesPerMatch = alone.matches > 0 ? (static_cast<double>(heapAfter) - static_cast<double>(heapBefore) -
                                             static_cast<double>(alone.heapResults)) /
                                                static_cast<double>(alone.matches)
                                          : 0.0;
    out.charactersALine = out.rendered > 0 ? static_cast<double>(characters) / static_cast<double>(rendered) : 0.0;
    counted.Disconnect();
    before.Disconnect();
    after.Disconnect();
    return out;
}

// Where one element's time goes, over all the elements built, in seconds.
struct ElementTimes {
    double parse = 0;      // reading the sheet's text into the StyleSheet document
    double transform = 0;  // rendering an element from the sheet's text
};

// The rendering of an element from the sheet's text as the filter renders it (the text
// parsed, the compilation of an unchanged text kept), over the elements built; beside it,
// reading the text into the StyleSheet document, as Refresh and StyleSheet read it.
ElementTimes TimeElements(FilterManager& filter, int repeat, const BestTime& BestOf)
{
    const auto root = filter.ResultDocument()->documentElement();
    const auto children = root->childNodes();
    const int32_t count = children->length();
    std::vector<std::shared_ptr<msxml::IXMLDOMElement>> elements;
    elements.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        elements.push_back(std::dynamic_pointer_cast<msxml::IXMLDOMElement>(children->item(i)));
    ElementTimes out;
    out.parse = BestOf(repeat, [&] {
        for (int32_t i = 0; i < count; ++i)
            filter.StyleSheet();
    });
    const QString sheetText = gobjSetting->XSL();
    out.transform = BestOf(repeat, [&] {
        for (const auto& e : elements)
            e->transformNodeWithSheetText(sheetText);
    });
    return out;
}

void PrintRender(const SearchAlone& alone, const WithFilter& with, const ElementTimes& element)
{
    const double renderTime = std::max(with.inHandler, 1e-9);
    const double n = static_cast<double>(std::max<qint64>(alone.matches, 1));
    std::printf(
        "\nrender (built-in style sheet, sheet parsed per element): %lld matches, %lld rendered, "
        "%.1f characters a line\n",
        static_cast<long long>(alone.matches), static_cast<long long>(with.rendered), with.charactersALine);
    std::printf(
        "  search alone %.2f ms, with the filter %.2f ms, in the filter's handler %.2f ms: %.0f elements "
        "rendered per second\n",
        alone.seconds * 1000.0, with.seconds * 1000.0, renderTime * 1000.0,
        static_cast<double>(alone.matches) / renderTime);
    std::printf(
        "  per element %.2f us: rendering from the sheet's text %.2f us (timed on its own over the built "
        "elements), element build and the rest %.2f us; reading the text into the StyleSheet document "
        "%.2f us\n",
        renderTime / n * 1e6, element.transform / n * 1e6, (renderTime - element.transform) / n * 1e6,
        element.parse / n * 1e6);
    std::printf("  memory of the XML model: %.0f bytes per match (the results themselves %.0f bytes per match)\n",
                with.bytesPerMatch, static_cast<double>(alone.heapResults) / n);
}

}  // namespace

void RenderScenario(const std::shared_ptr<Page>& page, const QString& pattern, int repeat, const BestTime& BestOf)
{
    UseRegularCondition(pattern);
    const SearchAlone alone = TimeSearchAlone(*page, repeat, BestOf);
    const WithFilter with = TimeWithFilter(page, alone, repeat, BestOf);
    const ElementTimes element = TimeElements(*with.filter, repeat, BestOf);
    PrintRender(alone, with, element);
    page->mcolResult->Clear();
    with.filter->TearDown();
    page->mobjFilter.reset();
}
