#pragma once
// Runs the add-in's tasks over the host's code modules: a search of the chosen area, which
// fills the page's result collection with matches, and a Replace All, which rewrites the
// code modules.
//
// Task types (the argument of Run):
//   1  search: freezes the live condition into the page's snapshot first, clears the results,
//      collects matches;
//   2  Replace All: reads the live condition of the settings object, rewrites the modules
//      (regular-expression mode only), touches no results; works without a page;
//   5  repeat search: the page's snapshot as frozen by its last search, results cleared.
// Bit 0 (1) of the type clears and collects results, bit 1 (2) replaces; where both could
// decide, bit 1 wins.
//
// A task runs to its end inside Run. A search yields to the message loop after every match,
// raises OnProgress and stops with 0x80040201 when mblnCancel is set; a Replace All never
// yields. TaskBegin and TaskDone always come in pairs: on a failure the error is kept across
// TaskDone and raised again to the caller of Run.
#include "core/search/TaskTypes.h"
#include "core/support/ObjStat.h"
#include "vbrt/Event.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace vbide {
class VBProject;
}  // namespace vbide

namespace vbscript {
class RegExp;
}  // namespace vbscript

class ConditionSnap;
class GlobalSetting;
class ICondInfo;
class IResultPage;
class PositionInfo;
class ResultCollection;

class TaskManager {
    ObjStatEntry mobjStat{"TaskManager"};

public:
    TaskManager();
    ~TaskManager();
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    // The cancel request: cleared when a task starts, set by the Cancel commands, tested
    // after every match of a search. It keeps its value after the task, so a TaskDone handler
    // can tell a cancelled task.
    bool mblnCancel = false;
    // The owning page (Setup, TearDown); the engine itself does not use it.
    std::weak_ptr<IResultPage> mobjParent;

    // The global settings object.
    std::shared_ptr<GlobalSetting> Setting() const;
    // True from the start to the end of Run (cleared before TaskDone).
    bool Running() const { return mblnRunning; }
    // Runs one task to its end; an error goes to the caller after TaskDone.
    void Run(int32_t tt);
    // Binds the task to its page: keeps the page and takes its results and its snapshot.
    void Setup(const std::shared_ptr<IResultPage>& page);
    // Releases the page, the results and the snapshot, ignoring errors.
    void TearDown();

    // Events, in declaration order.
    vb::Event<int32_t /*TaskType*/> TaskBegin;
    vb::Event<int32_t /*TaskType*/> TaskDone;
    // After every yield of a search, with mblnCancel itself, so that a handler could cancel.
    vb::Event<bool& /*Cancel*/> OnProgress;
    // The name of the component whose code is about to be scanned.
    vb::Event<QString /*name*/> OnScanModule;

private:
    void ScanArea();
    void ScanProject(vbide::VBProject& project, PositionInfo& region);
    void ScanRegion(PositionInfo& region);
    void FindLoop(PositionInfo& region);
    void DoYield();
    void RegSearch(PositionInfo& region);
    bool CommentFilter(PositionInfo& match);
    void Replace(PositionInfo& region);
    void ReplaceMultiLine(PositionInfo& region);
    void ReplaceSingleLine(PositionInfo& region);
    void AddMatch(const std::shared_ptr<PositionInfo>& match);
    ICondInfo& Cond();

    std::shared_ptr<ResultCollection> mcolResult;
    std::shared_ptr<ConditionSnap> mobjCondSnap;
    int32_t mlngTaskType = 0;
    bool mblnRunning = false;
    std::shared_ptr<ICondInfo> mobjCond;
    // Made on first use and kept: the search, the multi-line replace, the single-line replace.
    std::unique_ptr<vbscript::RegExp> mobjRegSearch;
    std::unique_ptr<vbscript::RegExp> mobjRegMulti;
    std::unique_ptr<vbscript::RegExp> mobjRegSingle;
};
