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

}  // namespace

void RenderScenario(const std::shared_ptr<Page>& page, const QString& pattern, int repeat, const BestTime& BestOf)
{
    UseRegularCondition(pattern);

    // The search alone, its results kept as a page keeps them.
    TaskManager& task = *page->mobjTask;
    const double searchOnly = BestOf(repeat, [&] { task.Run(1); });
    const qint64 matches = page->mcolResult->Count();
    page->mcolResult->Clear();
    const size_t heapWithout = HeapInUse();
    task.Run(1);
    const size_t heapResults = HeapInUse() - std::min(HeapInUse(), heapWithout);
    page->mcolResult->Clear();

    // The same search with the filter bound: one element built and rendered per match.
    // The time inside the filter's own handler, between a handler of the collection connected
    // before it and one connected after it.
    QElapsedTimer clock;
    clock.start();
    qint64 handlerStart = 0;
    qint64 handlerTotal = 0;
    auto before = page->mcolResult->OnAdd.Connect([&](std::shared_ptr<PositionInfo>) { handlerStart = clock.nsecsElapsed(); });
    auto filter = std::make_shared<FilterManager>();
    page->mobjFilter = filter;
    filter->Setup(page);
    auto after = page->mcolResult->OnAdd.Connect(
        [&](std::shared_ptr<PositionInfo>) { handlerTotal += clock.nsecsElapsed() - handlerStart; });
    qint64 rendered = 0;
    qint64 characters = 0;
    auto counted = filter->OnAdd.Connect([&](QString& line, int32_t) {
        ++rendered;
        characters += line.size();
    });
    double handlerBest = 1e300;
    const double withFilter = BestOf(repeat, [&] {
        rendered = 0;
        characters = 0;
        handlerTotal = 0;
        task.Run(1);
        handlerBest = std::min(handlerBest, static_cast<double>(handlerTotal) / 1e9);
    });
    const qint64 renderedOnce = rendered;
    page->mcolResult->Clear();
    const size_t heapBefore = HeapInUse();
    task.Run(1);
    const size_t heapAfter = HeapInUse();
    const double bytesPerMatch =
        matches > 0 ? (static_cast<double>(heapAfter) - static_cast<double>(heapBefore) - static_cast<double>(heapResults)) /
                          static_cast<double>(matches)
                    : 0.0;

    // Where one element's time goes: the rendering of an element from the sheet's text as the
    // filter renders it (the text parsed, the compilation of an unchanged text kept), over the
    // elements built; beside it, reading the text into the StyleSheet document, as Refresh and
    // StyleSheet read it.
    const auto root = filter->ResultDocument()->documentElement();
    const auto children = root->childNodes();
    const int32_t count = children->length();
    std::vector<std::shared_ptr<msxml::IXMLDOMElement>> elements;
    elements.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        elements.push_back(std::dynamic_pointer_cast<msxml::IXMLDOMElement>(children->item(i)));
    const double parseOnly = BestOf(repeat, [&] {
        for (int32_t i = 0; i < count; ++i)
            filter->StyleSheet();
    });
    const QString sheetText = gobjSetting->XSL();
    const double transformOnly = BestOf(repeat, [&] {
        for (const auto& e : elements)
            e->transformNodeWithSheetText(sheetText);
    });
    elements.clear();

    const double renderTime = std::max(handlerBest, 1e-9);
    const double n = static_cast<double>(std::max<qint64>(matches, 1));
    std::printf("\nrender (built-in style sheet, sheet parsed per element): %lld matches, %lld rendered, "
                "%.1f characters a line\n",
                static_cast<long long>(matches), static_cast<long long>(renderedOnce),
                renderedOnce > 0 ? static_cast<double>(characters) / static_cast<double>(rendered) : 0.0);
    std::printf("  search alone %.2f ms, with the filter %.2f ms, in the filter's handler %.2f ms: %.0f elements "
                "rendered per second\n",
                searchOnly * 1000.0, withFilter * 1000.0, renderTime * 1000.0,
                static_cast<double>(matches) / renderTime);
    std::printf("  per element %.2f us: rendering from the sheet's text %.2f us (timed on its own over the built "
                "elements), element build and the rest %.2f us; reading the text into the StyleSheet document "
                "%.2f us\n",
                renderTime / n * 1e6, transformOnly / n * 1e6, (renderTime - transformOnly) / n * 1e6,
                parseOnly / n * 1e6);
    std::printf("  memory of the XML model: %.0f bytes per match (the results themselves %.0f bytes per match)\n",
                bytesPerMatch, static_cast<double>(heapResults) / n);

    counted.Disconnect();
    before.Disconnect();
    after.Disconnect();
    page->mcolResult->Clear();
    filter->TearDown();
    page->mobjFilter.reset();
}
