#pragma once
// One tab of the result window: the panel its tab shows (status line and owner-drawn result
// list) and the objects that produce and describe its matches: its task, its results, the
// condition of its last search, its filter and its list painter.
//
// A page is made with std::make_shared and built by Setup, which hands the page itself to
// the objects it owns; they keep it as a weak reference.
#include "core/support/ObjStat.h"
#include "vbrt/Event.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace vb::forms {
class DTab;
class Label;
class OwnerDrawComboList;
class PictureBox;
}  // namespace vb::forms

class ConditionSnap;
class FilterManager;
class ListPainter;
class ResultCollection;
class TaskManager;

class Page : public std::enable_shared_from_this<Page> {
    ObjStatEntry mobjStat{"Page"};

public:
    Page();
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Fields, in interface order.
    std::shared_ptr<vb::forms::DTab> mobjTab;
    std::shared_ptr<ListPainter> mobjListPainter;
    std::shared_ptr<ResultCollection> mcolResult;
    std::shared_ptr<ConditionSnap> mobjCondSnap;
    QString mstrKey;
    std::shared_ptr<TaskManager> mobjTask;
    std::shared_ptr<FilterManager> mobjFilter;
    std::shared_ptr<vb::forms::OwnerDrawComboList> mlstResultList;
    std::shared_ptr<vb::forms::PictureBox> mobjPanel;
    std::shared_ptr<vb::forms::Label> mobjLabel;

    // Whether the page can repeat its search.
    bool CanRefresh() const { return mblnCanRefresh; }
    // Repeats the page's search with its frozen condition (task type 5).
    void RefreshResult();

    // Builds the page for its tab: keeps the tab, makes the condition snapshot, the result
    // collection and the task, in this order, and hands the page to each.
    void Setup(const std::shared_ptr<vb::forms::DTab>& theTab);
    // Tears down the task and the results and releases the page's objects; every step
    // ignores its errors.
    void TearDown();

private:
    void mobjTask_TaskBegin(int32_t TaskType);

    vb::Connection mconTaskBegin;
    bool mblnSearched = false;
    bool mblnCanRefresh = false;
};
