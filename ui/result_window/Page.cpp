/*
 * Builds the objects a result page works with, takes them down again, and learns from the task's
 * begin event whether the page has a search to repeat.
 */
#include "ui/result_window/Page.h"

#include "core/search/ConditionSnap.h"
#include "core/search/ResultCollection.h"
#include "core/search/TaskManager.h"
#include "forms/DTab.h"
#include "vbrt/Error.h"

Page::Page() = default;

Page::~Page() = default;

void Page::RefreshResult()
{
    vb::Obj(mobjTask).Run(5);
}

void Page::Setup(const std::shared_ptr<vb::forms::DTab>& theTab)
{
    mobjTab = theTab;

    mobjCondSnap = std::make_shared<ConditionSnap>();
    mcolResult = std::make_shared<ResultCollection>();
    mobjTask = std::make_shared<TaskManager>();
    mconTaskBegin = mobjTask->TaskBegin.Connect([this](int32_t TaskType) { mobjTask_TaskBegin(TaskType); });

    // Needs a page already owned by a shared_ptr. All three objects exist before the first one
    // receives the page.
    const std::shared_ptr<Page> self = shared_from_this();
    mobjCondSnap->Setup(self);
    mcolResult->Setup(self);
    mobjTask->Setup(self);
}

void Page::TearDown()
{
    // The task is torn down before the results, and both before any object is released.
    vb::IgnoreErrors({
        [this] { vb::Obj(mobjTask).TearDown(); },
        [this] { vb::Obj(mcolResult).TearDown(); },
        [this] {
            mconTaskBegin.Disconnect();
            mobjTask.reset();
        },
        [this] { mcolResult.reset(); },
        [this] { mobjCondSnap.reset(); },
    });
}

void Page::mobjTask_TaskBegin(int32_t TaskType)
{
    // Only the lowest bit counts: 5 (binary 101) sets both flags, 4 sets neither.
    if (TaskType & 1) {
        mblnSearched = true;
        mblnCanRefresh = true;
    }
}
