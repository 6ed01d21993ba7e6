#pragma once
// One tab of the result window: the panel its tab shows (status line and owner-drawn result
// list) and the objects that produce and describe its matches: its task, its results, the
// condition of its last search, its filter and its list painter.
//
// A page is made with std::make_shared and built by Setup, which adds its three controls to
// the result document and hands the page itself to the objects it owns; they keep it as a
// weak reference. The filter's rendered lines become list lines (a line of spaces only is
// not shown), the status line follows every change, and the page steps through and locates
// its matches.
#include "core/search/IResultPage.h"
#include "core/support/ObjStat.h"
#include "vbrt/Event.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace vb::forms {
class ControlCollection;
class DTab;
class Label;
class OwnerDrawComboList;
class PictureBox;
}  // namespace vb::forms

class ConditionSnap;
class FilterManager;
class ListPainter;
class PositionInfo;
class ResultCollection;
class TaskManager;

class Page : public IResultPage, public std::enable_shared_from_this<Page> {
    ObjStatEntry mobjStat{"Page"};

public:
    Page();
    ~Page() override;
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

    // IResultPage: the page's results and condition, and its tab's caption.
    std::shared_ptr<ResultCollection> Results() const override { return mcolResult; }
    std::shared_ptr<ConditionSnap> CondSnap() const override { return mobjCondSnap; }
    void SetTabCaption(const QString& text) override;

    // The list's window handle.
    int32_t ListHWnd();
    // Adds a list line for the match unless the text is blank (spaces only), then rewrites
    // the status line in either case.
    void AddListItem(const QString& line, int32_t id);
    // Rewrites the status line (nothing before the first search on the page): the module,
    // match and shown counts and the condition's description. The first match makes the
    // result tool window visible; the tab's tool tip follows the status line.
    void UpdateStatus();
    // Selects the next (previous) line and locates its match; no wrap-around. A call made
    // while the same kind of locate runs returns at once. Errors go to the caller.
    void LocateNextResult();
    void LocatePrevResult();
    // Esc hides the result tool window; Enter locates the selected line's match. Both keys
    // are then set to 0, so that nobody handles them again; other keys are left alone.
    void ProcessKeyDown(int16_t& KeyCode, int16_t Shift);
    // The result document's controls, which hold the page's three controls.
    vb::forms::ControlCollection& Controls();
    // Empties the list and the status line, gives the tab its key as caption and forgets that
    // a search ran; the matches, the XML and the condition stay.
    void Reset();
    // Removes every list line, nothing else.
    void ClearList();
    // Whether the page can repeat its search.
    bool CanRefresh() const { return mblnCanRefresh; }
    // Repeats the page's search with its frozen condition (task type 5).
    void RefreshResult();

    // Builds the page for its tab: the panel, the status label and the list in the result
    // document, then the condition snapshot, the result collection, the task, the filter and
    // the list painter, in this order, each handed the page. Errors go to the caller.
    void Setup(const std::shared_ptr<vb::forms::DTab>& theTab);
    // Removes the controls, tears down and releases the page's objects; every step ignores
    // its errors. The tab and the key stay.
    void TearDown();

private:
    void LocateSelectedResult();
    // The right button opens the result window's context menu (the list's and the status
    // line's mouse-down handlers).
    void ContextMenu(int16_t Button);
    void PreviewResult(int32_t index);
    void Layout();

    void mobjFilter_OnAdd(QString& line, int32_t id);
    void mobjFilter_OnClear();
    void mobjFilter_OnRefresh();
    void mobjTask_TaskBegin(int32_t TaskType);
    void mobjLabel_MouseDown(int16_t Button);
    void mlstResultList_DblClick();
    void mlstResultList_KeyDown(int16_t& KeyCode, int16_t Shift);
    void mlstResultList_MouseDown(int16_t Button);
    void mlstResultList_MouseMove(float X, float Y);

    std::vector<vb::Connection> mconEvents;
    bool mblnSearched = false;
    bool mblnCanRefresh = false;
    bool mblnLocatingNext = false;
    bool mblnLocatingPrev = false;
    // The match last shown in the code preview.
    std::weak_ptr<PositionInfo> mobjLastPreview;
};
