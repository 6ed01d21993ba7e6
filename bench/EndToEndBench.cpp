#include "EndToEndBench.h"
#include "RegularCondition.h"

#include "assembly/GlobalsStartup.h"
#include "core/addin/Globals.h"
#include "core/search/ResultCollection.h"
#include "core/search/TaskManager.h"
#include "core/settings/GlobalSetting.h"
#include "ui/filter/FilterManager.h"
#include "ui/result_window/Page.h"
#include "ui/result_window/PageManager.h"
#include "ui/result_window/ResultDialog.h"

#include "com/IDispatchLike.h"
#include "vbide/Window.h"
#include "forms/OwnerDrawComboList.h"
#include "host/HostAddIn.h"
#include "host/HostAddins.h"
#include "host/HostVBE.h"
#include "host/HostWindows.h"
#include "vbrt/DoEvents.h"
#include "vbrt/MsgBoxSeam.h"

#include <QElapsedTimer>
#include <QFile>
#include <QWidget>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// A line of /proc/self/status in kB ("VmHWM", "VmRSS"), 0 when it cannot be read.
qint64 StatusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field)) + 1).trimmed().split(' ').front().toLongLong();
    return 0;
}

// Sets the peak resident size back to the present one, so that the next peak is this run's.
void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The result window as start-up makes it: the document in the host's tool window, the page
// manager on its tab control, a page made as the search dialog makes one.
struct ResultWindow {
    std::shared_ptr<ResultDialog> doc;
    std::shared_ptr<Page> page;
};

ResultWindow ShowResultWindow(const std::shared_ptr<host::HostVBE>& vbe)
{
    auto doc = std::make_shared<ResultDialog>();
    vbe->SetDocumentFactory([doc](const std::shared_ptr<vbide::AddIn>&, const QString&) {
        host::ToolDocument made;
        made.object = std::static_pointer_cast<com::IDispatchLike>(doc);
        made.widget = doc->Widget();
        return made;
    });
    auto addIn = vbe->AddinList()->Add(QStringLiteral("TrovexForVB6.Connect"), QStringLiteral("Trovex"));
    std::shared_ptr<void> made;
    gobjResultWindow =
        vbe->Windows()->CreateToolWindow(addIn, QStringLiteral("TrovexForVB6.ResultDialog"),
                                         QStringLiteral("Search result"), Globals::ResultWindowPosition, made);
    doc->Widget()->resize(1000, 400);
    doc->Widget()->show();
    gobjResultDoc = doc;
    gobjPageManager = std::make_shared<PageManager>();
    gobjPageManager->Setup();
    doc->Setup();
    gobjPageManager->AddNewPage();
    ResultWindow shown{doc, gobjPageManager->ActivePage()};
    vb::DoEvents();
    return shown;
}

void CloseResultWindow(const std::shared_ptr<ResultDialog>& doc)
{
    gobjPageManager->TearDown();
    doc->TearDown();
    gobjPageManager.reset();
    gobjResultDoc.reset();
    gobjResultWindow.reset();
}

using RenderedLines = std::vector<std::pair<QString, int32_t>>;

// The searches through the page, each from no results: its time, the time to its first line
// drawn, and the memory of the last run and the first.
struct SearchRuns {
    std::vector<double> seconds;
    std::vector<double> firstDrawnMs;  // -1 when no line was drawn
    size_t heapBefore = 0;
    size_t heapAfter = 0;
    qint64 rssBefore = 0;
    qint64 peak = 0;
};

// Runs the page's search `repeat` times; `lines` ends with the lines the filter rendered in the
// last run.
SearchRuns RunSearches(Page& page, int repeat, RenderedLines& lines)
{
    // The first line drawn after the start, and the lines as the filter renders them.
    QElapsedTimer clock;
    qint64 firstDrawn = -1;
    auto drawn = page.mlstResultList->DrawItem.Connect(
        [&](int32_t index, win32::HDC, bool, bool, int32_t, int32_t, int32_t, int32_t, bool) {
            if (firstDrawn < 0 && index >= 0)
                firstDrawn = clock.nsecsElapsed();
        });
    auto rendered = page.mobjFilter->OnAdd.Connect([&](QString& line, int32_t id) { lines.emplace_back(line, id); });

    SearchRuns out;
    for (int r = 0; r < repeat; ++r) {
        // From no results, so that the last run's memory is this run's own.
        page.mcolResult->Clear();
        lines.clear();
        vb::DoEvents();
        out.heapBefore = HeapInUse();
        // The resident growth of the first run: later runs reuse what the first one freed.
        if (r == 0) {
            out.rssBefore = StatusKb("VmRSS:");
            ResetPeak();
        }
        firstDrawn = -1;
        clock.start();
        page.mobjTask->Run(1);
        out.seconds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        out.firstDrawnMs.push_back(firstDrawn < 0 ? -1.0 : static_cast<double>(firstDrawn) / 1e6);
        out.heapAfter = HeapInUse();
        if (r == 0)
            out.peak = StatusKb("VmHWM:");
    }
    drawn.Disconnect();
    rendered.Disconnect();
    return out;
}

// The list and its status line on their own, in seconds.
struct ListTimes {
    double list = 1e300;  // the lines added, best of the repeats
    double yields = 0;    // of that, the message loop's turns
    double status = 0;    // the status line rebuilt once a line
};

// The lines the search rendered added again, each followed by the message loop's turn, as
// during the search; then the status line rebuilt as often.
ListTimes TimeList(Page& page, const RenderedLines& lines, int repeat)
{
    ListTimes out;
    for (int r = 0; r < repeat; ++r) {
        page.ClearList();
        vb::DoEvents();
        QElapsedTimer t;
        t.start();
        qint64 inYields = 0;
        for (const auto& [line, id] : lines) {
            page.AddListItem(line, id);
            const qint64 before = t.nsecsElapsed();
            vb::DoEvents();
            inYields += t.nsecsElapsed() - before;
        }
        const double total = static_cast<double>(t.nsecsElapsed()) / 1e9;
        if (total < out.list) {
            out.list = total;
            out.yields = static_cast<double>(inYields) / 1e9;
        }
    }
    QElapsedTimer t;
    t.start();
    for (size_t i = 0; i < lines.size(); ++i)
        page.UpdateStatus();
    out.status = static_cast<double>(t.nsecsElapsed()) / 1e9;
    return out;
}

void PrintEndToEnd(qint64 matches, qint64 shown, int repeat, const SearchRuns& runs, double searchOnly,
                   const ListTimes& list)
{
    const double endToEnd = *std::min_element(runs.seconds.begin(), runs.seconds.end());
    const double n = static_cast<double>(std::max<qint64>(matches, 1));
    const double render = std::max(endToEnd - searchOnly - list.list, 1e-9);
    std::printf(
        "\nend to end (a page of the result window shown offscreen, built-in style sheet, a yield after "
        "every match): %lld matches, %lld lines shown\n",
        static_cast<long long>(matches), static_cast<long long>(shown));
    std::printf("  %.0f matches per second end to end (best of %d: %.2f ms)\n", static_cast<double>(matches) / endToEnd,
                repeat, endToEnd * 1000.0);
    std::printf("  first line drawn %.2f ms after the search's start (first run), %.2f ms (best run)\n",
                runs.firstDrawnMs.front(), *std::min_element(runs.firstDrawnMs.begin(), runs.firstDrawnMs.end()));
    std::printf(
        "  memory per match: %.0f bytes held on the heap after the search, peak resident growth %.0f bytes "
        "(first run)\n",
        (static_cast<double>(runs.heapAfter) - static_cast<double>(runs.heapBefore)) / n,
        static_cast<double>(std::max<qint64>(runs.peak - runs.rssBefore, 0)) * 1024.0 / n);
    std::printf(
        "  per match %.2f us: search %.2f us, rendering %.2f us (the rest), list and status line %.2f us "
        "(the status line alone %.2f us, the yield with the paints it runs %.2f us): the list and status line add "
        "%.0f%% to the rendering\n",
        endToEnd / n * 1e6, searchOnly / n * 1e6, render / n * 1e6, list.list / n * 1e6, list.status / n * 1e6,
        list.yields / n * 1e6, list.list / render * 100.0);
    if (!vb::MsgBoxSeam::Shown().empty())
        std::printf("  FAILED: %d error boxes, the first: %s\n", static_cast<int>(vb::MsgBoxSeam::Shown().size()),
                    qPrintable(vb::MsgBoxSeam::Shown().front().prompt));
    std::fflush(stdout);
}

}  // namespace

void EndToEndScenario(const std::shared_ptr<host::HostVBE>& vbe, const std::shared_ptr<Page>& bare,
                      const QString& pattern, int repeat, const BestTime& best)
{
    repeat = std::max(repeat, 1);
    vb::MsgBoxSeam::Activate();  // an error box must not wait for a user here
    UseRegularCondition(pattern);
    const ResultWindow window = ShowResultWindow(vbe);
    const std::shared_ptr<Page>& page = window.page;

    RenderedLines lines;
    const SearchRuns runs = RunSearches(*page, repeat, lines);
    const qint64 matches = page->mcolResult->Count();
    const qint64 shown = page->mlstResultList->ListCount();

    // The search alone, on the bare page.
    const double searchOnly = best(repeat, [&] { bare->mobjTask->Run(1); });
    bare->mcolResult->Clear();

    const ListTimes list = TimeList(*page, lines, repeat);
    PrintEndToEnd(matches, shown, repeat, runs, searchOnly, list);
    CloseResultWindow(window.doc);
    vb::MsgBoxSeam::Reset();
}
