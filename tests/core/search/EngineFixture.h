#pragma once
// The setting of the engine's tests: the search core's setting (a stand-in host with projects
// made from inline text and the add-in's globals), a result page built as the engine sees one (its
// tab, its results, its condition snapshot and its task), and a log of what the task and the
// results announce, in order.
#include "core/addin/Globals.h"
#include "core/search/ConditionSnap.h"
#include "core/search/PositionInfo.h"
#include "core/search/ResultCollection.h"
#include "core/search/TaskManager.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ErrorManager.h"
#include "core/support/Utilities.h"
#include "vbide/VBComponent.h"
#include "forms/DTab.h"
#include "host/HostCodeModule.h"
#include "host/HostCodePane.h"
#include "host/HostVBComponent.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "SearchFixture.h"
#include "ui/result_window/Page.h"
#include "vbrt/Error.h"
#include "win32/Acp.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace enginetest {

using searchtest::ErrorOf;

// A match as the tests write it: component, first line:column - last line:column
// (character columns, the end exclusive).
inline QString Where(PositionInfo& pi)
{
    const auto component = pi.mobjCodeObject ? pi.mobjCodeObject->Parent() : nullptr;
    return QStringLiteral("%1 %2:%3-%4:%5")
        .arg(component ? component->Name() : QStringLiteral("?"))
        .arg(pi.mlngY1)
        .arg(pi.mlngX1)
        .arg(pi.mlngY2)
        .arg(pi.mlngX2);
}

class EngineTest : public searchtest::SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        MakePage();
    }

    void TearDown() override
    {
        connections.clear();
        if (task)
            task->TearDown();
        if (results)
            results->TearDown();
        page.reset();
        task.reset();
        results.reset();
        snap.reset();
        SearchTest::TearDown();
        project.reset();
        vbe.reset();
    }

    // A page with the members the engine and the snapshot use, its task bound to it.
    void MakePage()
    {
        page = std::make_shared<Page>();
        page->mobjTab = std::make_shared<vb::forms::DTab>(QStringLiteral("Page1"));
        results = std::make_shared<ResultCollection>();
        snap = std::make_shared<ConditionSnap>();
        task = std::make_shared<TaskManager>();
        page->mcolResult = results;
        page->mobjCondSnap = snap;
        page->mobjTask = task;
        snap->Setup(page);
        results->Setup(page);
        task->Setup(page);
    }

    std::shared_ptr<host::HostVBProject> AddProject(const QString& name) { return vbe->AddProject(name); }

    // A component holding the lines, at the end of the project.
    static std::shared_ptr<host::HostCodeModule> AddModule(const std::shared_ptr<host::HostVBProject>& project,
                                                           const QString& name, const QStringList& lines,
                                                           vbide::vbext_ComponentType type = vbide::vbext_ct_StdModule)
    {
        auto component = project->AddComponent(name, type);
        if (component->Module())
            component->Module()->SetLines(lines);
        return component->Module();
    }

    // Shows the module's code pane (it becomes the active one) with a selection in host
    // columns.
    static std::shared_ptr<host::HostCodePane> Select(const std::shared_ptr<host::HostCodeModule>& m, int32_t y1,
                                                      int32_t x1, int32_t y2, int32_t x2)
    {
        auto pane = m->Pane();
        pane->Show();
        pane->SetSelection(y1, x1, y2, x2);
        return pane;
    }

    static void ReplaceText(const QString& text) { gobjSetting->mstrReplaceStr = text; }

    // The page's matches, in order.
    QStringList Matches() const
    {
        QStringList list;
        for (const auto& pi : *results)
            list << Where(*pi);
        return list;
    }

    static QStringList LinesOf(const std::shared_ptr<host::HostCodeModule>& m)
    {
        QStringList list;
        for (const auto& line : m->StoredLines())
            list << line.text;
        return list;
    }

    // Writes what a task and the page's results announce into `log`: "begin 1", "scan
    // Module1", "add Module1 1:1-1:4", "progress", "clear", "done 1".
    void Watch(const std::shared_ptr<TaskManager>& t)
    {
        connections.push_back(t->TaskBegin.Connect([this](int32_t tt) { log << QStringLiteral("begin %1").arg(tt); }));
        connections.push_back(t->TaskDone.Connect([this](int32_t tt) { log << QStringLiteral("done %1").arg(tt); }));
        connections.push_back(t->OnScanModule.Connect([this](QString name) { log << QStringLiteral("scan ") + name; }));
        connections.push_back(t->OnProgress.Connect([this](bool&) { log << QStringLiteral("progress"); }));
    }

    void WatchResults()
    {
        connections.push_back(results->OnAdd.Connect(
            [this](std::shared_ptr<PositionInfo> pi) { log << QStringLiteral("add ") + Where(*pi); }));
        connections.push_back(results->OnClear.Connect([this] { log << QStringLiteral("clear"); }));
    }

    // Runs a task; the number of the error it ends with, 0 when none.
    int32_t RunTask(int32_t tt, const std::shared_ptr<TaskManager>& t = nullptr)
    {
        return ErrorOf([&] { (t ? t : task)->Run(tt); });
    }

    std::shared_ptr<Page> page;
    std::shared_ptr<ResultCollection> results;
    std::shared_ptr<ConditionSnap> snap;
    std::shared_ptr<TaskManager> task;
    QStringList log;
    std::vector<vb::Connection> connections;
};

}  // namespace enginetest
