#include "ui/result_window/Page.h"

#include "core/addin/Globals.h"
#include "core/search/ConditionSnap.h"
#include "core/search/PositionInfo.h"
#include "core/search/ResultCollection.h"
#include "core/search/TaskManager.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ErrorManager.h"
#include "core/support/IResultListDoc.h"
#include "core/support/Utilities.h"
#include "resources/StringIds.h"
#include "vbide/Window.h"
#include "ui/filter/FilterManager.h"
#include "ui/result_window/ListPainter.h"
#include "ui/search_dialog/frmCodePreview.h"

#include "forms/ControlCollection.h"
#include "forms/DTab.h"
#include "forms/Label.h"
#include "forms/Constants.h"
#include "forms/OleColor.h"
#include "forms/OwnerDrawComboList.h"
#include "forms/PictureBox.h"
#include "vbrt/Error.h"

#include <algorithm>

namespace {

const QString kPanelProgId = QStringLiteral("VB.PictureBox");
const QString kLabelProgId = QStringLiteral("VB.Label");
const QString kListProgId = QStringLiteral("ODCboLst6TVX.OwnerDrawComboList");

// Clears a busy flag when the guarded call ends, also by an error.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& m_flag;
};

template <class T>
std::shared_ptr<T> AddControl(vb::forms::ControlCollection& controls, const QString& progId, const QString& name)
{
    auto control = std::dynamic_pointer_cast<T>(controls.Add(progId, name));
    if (!control)
        vb::RaiseRuntime(vb::rt::TypeMismatch);
    return control;
}

}  // namespace

Page::Page() = default;

Page::~Page() = default;

int32_t Page::ListHWnd()
{
    return vb::Obj(mlstResultList).hWnd();
}

vb::forms::ControlCollection& Page::Controls()
{
    return vb::Obj(gobjResultDoc).Controls();
}

void Page::AddListItem(const QString& line, int32_t id)
{
    // Only U+0020 counts as blank: a text of tabs or line breaks still makes a line.
    const bool blank = std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' '; });
    if (!blank)
        vb::Obj(mlstResultList).AddItem(line, id);
    UpdateStatus();
}

void Page::UpdateStatus()
{
    if (!mblnSearched)
        return;
    LanguageManager& lang = vb::Obj(gobjLanguage());
    ResultCollection& results = vb::Obj(mcolResult);
    const int32_t count = results.Count();
    const QString text = lang.GetString(strings::PageModuleLabel) + QString::number(results.ModuleCount()) +
                         lang.GetString(strings::PageMatchCountLabel) + QString::number(count) +
                         lang.GetString(strings::PageShownCountLabel) +
                         QString::number(vb::Obj(mlstResultList).ListCount()) + u' ' +
                         vb::Obj(mobjCondSnap).Description();
    vb::forms::Label& label = vb::Obj(mobjLabel);
    label.SetCaption(text);
    vbide::Window& window = vb::Obj(gobjResultWindow);
    if (!window.Visible() && count > 0)
        window.SetVisible(true);
    vb::Obj(mobjTab).SetToolTipText(label.Caption());
}

void Page::LocateSelectedResult()
{
    vb::forms::OwnerDrawComboList& list = vb::Obj(mlstResultList);
    const int32_t index = list.ListIndex();
    if (index < 0)
        return;
    vb::Obj(vb::Obj(mcolResult).Item(list.ItemData(index))).Show();
}

void Page::LocateNextResult()
{
    if (mblnLocatingNext)
        return;
    // Locating yields to the message loop, where the page's tab may be closed.
    const std::shared_ptr<Page> self = shared_from_this();
    BusyFlag busy(mblnLocatingNext);
    vb::forms::OwnerDrawComboList& list = vb::Obj(mlstResultList);
    const int32_t n = list.ListIndex() + 1;
    if (n < list.ListCount())
        list.SetListIndex(n);
    LocateSelectedResult();
}

void Page::LocatePrevResult()
{
    if (mblnLocatingPrev)
        return;
    // Locating yields to the message loop, where the page's tab may be closed.
    const std::shared_ptr<Page> self = shared_from_this();
    BusyFlag busy(mblnLocatingPrev);
    vb::forms::OwnerDrawComboList& list = vb::Obj(mlstResultList);
    const int32_t n = list.ListIndex() - 1;
    if (n >= 0)
        list.SetListIndex(n);
    LocateSelectedResult();
}

void Page::ProcessKeyDown(int16_t& KeyCode, int16_t /*Shift*/)
{
    // The key is done here: the document previews the list's keys and hands them to the page,
    // and the list's own handler must not hide or locate a second time.
    switch (KeyCode) {
    case vb::forms::vbKeyEscape:
        KeyCode = 0;
        vb::Obj(gobjResultWindow).SetVisible(false);
        break;
    case vb::forms::vbKeyReturn:
        KeyCode = 0;
        LocateSelectedResult();
        break;
    default: break;
    }
}

void Page::SetTabCaption(const QString& text)
{
    vb::Obj(mobjTab).SetCaption(text);
}

void Page::Reset()
{
    vb::Obj(mlstResultList).Clear();
    vb::Obj(mobjLabel).SetCaption(QString());
    vb::forms::DTab& tab = vb::Obj(mobjTab);
    tab.SetCaption(tab.Key());
    mblnSearched = false;
    mblnCanRefresh = false;
}

void Page::ClearList()
{
    vb::Obj(mlstResultList).Clear();
}

void Page::RefreshResult()
{
    vb::Obj(mobjTask).Run(ttRepeatSearch);
}

void Page::Layout()
{
    // A panel too small for the margins lays its controls out at no size rather than fail.
    vb::forms::PictureBox& panel = vb::Obj(mobjPanel);
    const int32_t w = panel.Width();
    const int32_t h = panel.Height();
    vb::Obj(mobjLabel).Move(100, 50, std::max(0, w - 955), 285);
    vb::Obj(mlstResultList).Move(0, 285, std::max(0, w), std::max(0, h - 300));
}

void Page::Setup(const std::shared_ptr<vb::forms::DTab>& theTab)
{
    const QString key = vb::Obj(theTab).Key();
    vb::forms::ControlCollection& controls = Controls();

    mobjPanel = AddControl<vb::forms::PictureBox>(controls, kPanelProgId, QStringLiteral("mobjPanel") + key);
    mobjPanel->SetVisible(true);

    mobjLabel = AddControl<vb::forms::Label>(controls, kLabelProgId, QStringLiteral("mobjLabel") + key);
    // The status line shows the search text as it is: an ampersand in it marks no access key.
    mobjLabel->SetUseMnemonic(false);
    mobjLabel->SetVisible(true);
    mobjLabel->SetContainer(mobjPanel.get());

    mlstResultList =
        AddControl<vb::forms::OwnerDrawComboList>(controls, kListProgId, QStringLiteral("mlstResultList") + key);
    mlstResultList->SetBorderStyle(vb::forms::vbBSNone);
    mlstResultList->SetBackColor(vb::forms::vbWhite);
    mlstResultList->SetVisible(true);
    mlstResultList->SetContainer(mobjPanel.get());

    mobjTab = theTab;
    mobjTab->SetPanel(mobjPanel);

    mconEvents.push_back(mobjPanel->Resize.Connect([this] { Layout(); }));
    mconEvents.push_back(
        mobjLabel->MouseDown.Connect([this](int16_t Button, int16_t, float, float) { mobjLabel_MouseDown(Button); }));
    mconEvents.push_back(mlstResultList->DblClick.Connect([this] { mlstResultList_DblClick(); }));
    mconEvents.push_back(mlstResultList->KeyDown.Connect(
        [this](int16_t& KeyCode, int16_t Shift) { mlstResultList_KeyDown(KeyCode, Shift); }));
    mconEvents.push_back(mlstResultList->MouseDown.Connect(
        [this](int16_t Button, int16_t, float, float) { mlstResultList_MouseDown(Button); }));
    mconEvents.push_back(mlstResultList->MouseMove.Connect(
        [this](int16_t, int16_t, float X, float Y) { mlstResultList_MouseMove(X, Y); }));

    mobjCondSnap = std::make_shared<ConditionSnap>();
    mcolResult = std::make_shared<ResultCollection>();
    mobjTask = std::make_shared<TaskManager>();
    mobjFilter = std::make_shared<FilterManager>();
    mobjListPainter = std::make_shared<ListPainter>();
    mconEvents.push_back(mobjTask->TaskBegin.Connect([this](int32_t TaskType) { mobjTask_TaskBegin(TaskType); }));
    mconEvents.push_back(mobjFilter->OnAdd.Connect([this](QString& line, int32_t id) { mobjFilter_OnAdd(line, id); }));
    mconEvents.push_back(mobjFilter->OnClear.Connect([this] { mobjFilter_OnClear(); }));
    mconEvents.push_back(mobjFilter->OnRefresh.Connect([this] { mobjFilter_OnRefresh(); }));

    const std::shared_ptr<Page> self = shared_from_this();
    mobjCondSnap->Setup(self);
    mcolResult->Setup(self);
    mobjTask->Setup(self);
    mobjFilter->Setup(self);
    mobjListPainter->Setup(self);
    Layout();
}

void Page::TearDown()
{
    const QString key = mobjTab ? mobjTab->Key() : mstrKey;
    vb::IgnoreErrors({
        [this] { mconEvents.clear(); },
        [&] { Controls().Remove(QStringLiteral("mobjLabel") + key); },
        [&] { Controls().Remove(QStringLiteral("mlstResultList") + key); },
        [&] { Controls().Remove(QStringLiteral("mobjPanel") + key); },
        [this] { vb::Obj(mobjTask).TearDown(); },
        [this] { vb::Obj(mobjFilter).TearDown(); },
        [this] { vb::Obj(mcolResult).TearDown(); },
        [this] { vb::Obj(mobjListPainter).TearDown(); },
        [this] { mlstResultList.reset(); },
        [this] { mobjPanel.reset(); },
        [this] { mobjLabel.reset(); },
        [this] { mobjTask.reset(); },
        [this] { mcolResult.reset(); },
        [this] { mobjFilter.reset(); },
        [this] { mobjListPainter.reset(); },
        [this] { mobjCondSnap.reset(); },
        [this] { mobjLastPreview.reset(); },
    });
}

void Page::mobjFilter_OnAdd(QString& line, int32_t id)
{
    vb::CatchAll([&] { AddListItem(line, id); },
                 [this] {
                     vb::Obj(gobjErrorManager).ShowErr();
                     UpdateStatus();
                 });
}

void Page::mobjFilter_OnClear()
{
    ShowingErrors([this] {
        vb::Obj(mlstResultList).Clear();
        vb::Obj(mobjListPainter).ResetScroll();
        UpdateStatus();
    });
}

void Page::mobjFilter_OnRefresh()
{
    ShowingErrors([this] {
        vb::Obj(mobjFilter).Refresh(*this);
        UpdateStatus();
    });
}

void Page::mobjTask_TaskBegin(int32_t TaskType)
{
    if (TaskType & ttCollectBit) {
        mblnSearched = true;
        mblnCanRefresh = true;
    }
}

void Page::mobjLabel_MouseDown(int16_t Button)
{
    ContextMenu(Button);
}

void Page::mlstResultList_DblClick()
{
    ShowingErrors([this] { LocateSelectedResult(); });
}

void Page::mlstResultList_KeyDown(int16_t& KeyCode, int16_t Shift)
{
    ShowingErrors([&] { ProcessKeyDown(KeyCode, Shift); });
}

void Page::mlstResultList_MouseDown(int16_t Button)
{
    ContextMenu(Button);
}

void Page::ContextMenu(int16_t Button)
{
    ShowingErrors([Button] {
        if (Button == vb::forms::vbRightButton)
            vb::Obj(gobjResultDoc).PopupMenu();
    });
}

void Page::mlstResultList_MouseMove(float X, float Y)
{
    ShowingErrors([&] {
        if (!vb::Obj(gobjResultDoc).ShowPreview())
            return;
        // The list box's raw answer: outside the client area its high word is 1, which
        // makes the value too large for a line.
        PreviewResult(vb::Obj(gobjUtilities).GetListIndex(ListHWnd(), X, Y));
    });
}

void Page::PreviewResult(int32_t index)
{
    vb::forms::OwnerDrawComboList& list = vb::Obj(mlstResultList);
    if (index < 0 || index >= list.ListCount())
        return;
    ResultCollection& results = vb::Obj(mcolResult);
    const int32_t id = list.ItemData(index);
    if (id < 1 || id > results.Count())
        return;
    const std::shared_ptr<PositionInfo> pi = results.Item(id);
    frmCodePreview& preview = frmCodePreview::Instance();
    // Moving within one line leaves the preview as it is.
    if (pi != mobjLastPreview.lock() || (list.ListCount() == 1 && !preview.Visible())) {
        preview.Update(pi, mobjCondSnap);
        preview.UpdatePreviewPos();
        mobjLastPreview = pi;
    }
}
