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

}  // namespace

void EndToEndScenario(const std::shared_ptr<host::HostVBE>& vbe, const std::shared_ptr<Page>& bare,
                      const QString& pattern, int repeat, const BestTime& best)
{
    repeat = std::max(repeat, 1);
    vb::MsgBoxSeam::Activate();  // an error box must not wait for a user here
    UseRegularCondition(pattern);

    // The result window as start-up makes it: the document in the host's tool window, the
    // page manager on its tab control, a page made as the search dialog makes one.
    auto doc = std::make_shared<ResultDialog>();
    vbe->SetDocumentFactory([doc](const std::shared_ptr<vbide::AddIn>&, const QString&) {
        host::ToolDocument made;
        made.object = std::static_pointer_cast<com::IDispatchLike>(doc);
        made.widget = doc->Widget();
        return made;
    });
    auto addIn = vbe->AddinList()->Add(QStringLiteral("TrovexForVB6.Connect"), QStringLiteral("Trovex"));
    std::shared_ptr<void> made;
    gobjResultWindow = vbe->Windows()->CreateToolWindow(addIn, QStringLiteral("TrovexForVB6.ResultDialog"),
                                                        QStringLiteral("Search result"), Globals::ResultWindowPosition, made);
    doc->Widget()->resize(1000, 400);
    doc->Widget()->show();
    gobjResultDoc = doc;
    gobjPageManager = std::make_shared<PageManager>();
    gobjPageManager->Setup();
    doc->Setup();
    gobjPageManager->AddNewPage();
    const std::shared_ptr<Page> page = gobjPageManager->ActivePage();
    vb::DoEvents();

    // The first line drawn after the start, and the lines as the filter renders them.
    QElapsedTimer clock;
    qint64 firstDrawn = -1;
    auto drawn = page->mlstResultList->DrawItem.Connect([&](int32_t index, win32::HDC, bool, bool, int32_t, int32_t,
                                                            int32_t, int32_t, bool) {
        if (firstDrawn < 0 && index >= 0)
            firstDrawn = clock.nsecsElapsed();
    });
    std::vector<std::pair<QString, int32_t>> lines;
    auto rendered = page->mobjFilter->OnAdd.Connect([&](QString& line, int32_t id) { lines.emplace_back(line, id); });

    std::vector<double> runs;
    std::vector<double> firsts;
    size_t heapBefore = 0, heapAfter = 0;
    qint64 rssBefore = 0, peak = 0;
    for (int r = 0; r < repeat; ++r) {
        // From no results, so that the last run's memory is this run's own.
        page->mcolResult->Clear();
        lines.clear();
        vb::DoEvents();
        heapBefore = HeapInUse();
        // The resident growth of the first run: later runs reuse what the first one freed.
        if (r == 0) {
            rssBefore = StatusKb("VmRSS:");
            ResetPeak();
        }
        firstDrawn = -1;
        clock.start();
        page->mobjTask->Run(1);
        runs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        firsts.push_back(firstDrawn < 0 ? -1.0 : static_cast<double>(firstDrawn) / 1e6);
        heapAfter = HeapInUse();
        if (r == 0)
            peak = StatusKb("VmHWM:");
    }
    const qint64 matches = page->mcolResult->Count();
    const qint64 shown = page->mlstResultList->ListCount();
    const double endToEnd = *std::min_element(runs.begin(), runs.end());

    // The search alone, on the bare page.
    const double searchOnly = best(repeat, [&] { bare->mobjTask->Run(1); });
    bare->mcolResult->Clear();

    // The list and its status line on their own: the lines the search rendered added again,
    // each followed by the message loop's turn, as during the search.
    double listOnly = 1e300;
    double yields = 0;
    for (int r = 0; r < repeat; ++r) {
        page->ClearList();
        vb::DoEvents();
        QElapsedTimer t;
        t.start();
        qint64 inYields = 0;
        for (const auto& [line, id] : lines) {
            page->AddListItem(line, id);
            const qint64 before = t.nsecsElapsed();
            vb::DoEvents();
            inYields += t.nsecsElapsed() - before;
        }
        const double total = static_cast<double>(t.nsecsElapsed()) / 1e9;
        if (total < listOnly) {
            listOnly = total;
            yields = static_cast<double>(inYields) / 1e9;
        }
    }
    double statusOnly = 0;
    {
        QElapsedTimer t;
        t.start();
        for (size_t i = 0; i < lines.size(); ++i)
            page->UpdateStatus();
        statusOnly = static_cast<double>(t.nsecsElapsed()) / 1e9;
    }

    const double n = static_cast<double>(std::max<qint64>(matches, 1));
    const double render = std::max(endToEnd - searchOnly - listOnly, 1e-9);
    std::printf("\nend to end (a page of the result window shown offscreen, built-in style sheet, a yield after "
                "every match): %lld matches, %lld lines shown\n",
                static_cast<long long>(matches), static_cast<long long>(shown));
    std::printf("  %.0f matches per second end to end (best of %d: %.2f ms)\n", static_cast<double>(matches) / endToEnd,
                repeat, endToEnd * 1000.0);
    std::printf("  first line drawn %.2f ms after the search's start (first run), %.2f ms (best run)\n", firsts.front(),
                *std::min_element(firsts.begin(), firsts.end()));
    std::printf("  memory per match: %.0f bytes held on the heap after the search, peak resident growth %.0f bytes "
                "(first run)\n",
                (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / n,
                static_cast<double>(std::max<qint64>(peak - rssBefore, 0)) * 1024.0 / n);
    std::printf("  per match %.2f us: search %.2f us, rendering %.2f us (the rest), list and status line %.2f us "
                "(the status line alone %.2f us, the yield with the paints it runs %.2f us): the list and status line add "
                "%.0f%% to the rendering\n",
                endToEnd / n * 1e6, searchOnly / n * 1e6, render / n * 1e6, listOnly / n * 1e6, statusOnly / n * 1e6,
                yields / n * 1e6, listOnly / render * 100.0);
    if (!vb::MsgBoxSeam::Shown().empty())
        std::printf("  FAILED: %d error boxes, the first: %s\n", static_cast<int>(vb::MsgBoxSeam::Shown().size()),
                    qPrintable(vb::MsgBoxSeam::Shown().front().prompt));
    std::fflush(stdout);

    drawn.Disconnect();
    rendered.Disconnect();
    gobjPageManager->TearDown();
    doc->TearDown();
    gobjPageManager.reset();
    gobjResultDoc.reset();
    gobjResultWindow.reset();
    vb::MsgBoxSeam::Reset();
}
