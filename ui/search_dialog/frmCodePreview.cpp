/*
 * Keeps a floating window that shows a match with its surrounding text. SetMode turns it on or
 * off, Update writes the text and marks the match by the current mode, and UpdatePreviewPos moves
 * the window to the mouse. The timer and UpdatePreviewPos both ask CanShow, so the rule for being
 * seen stands in one place. Loading resets the mode and unloading drops the controls, so SetMode
 * and Update load the form before they touch either.
 */
#include "ui/search_dialog/frmCodePreview.h"

#include "core/addin/Globals.h"
#include "core/search/PositionInfo.h"
#include "core/search/ResultCollection.h"
#include "core/settings/GlobalSetting.h"
#include "core/support/ICondInfo.h"
#include "core/support/IResultListDoc.h"
#include "core/support/Utilities.h"
#include "vbide/Window.h"
#include "ui/result_window/Page.h"
#include "ui/result_window/PageManager.h"
#include "ui/search_dialog/DialogFont.h"

#include "forms/Constants.h"
#include "forms/RichTextBox.h"
#include "forms/Timer.h"
#include "vbrt/Error.h"
#include "vbrt/Screen.h"
#include "vbscript/RegExp.h"
#include "win32/WindowFunctions.h"

#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

frmCodePreview::frmCodePreview() : Form(u"frmCodePreview"_s)
{
    SetLibrary(Globals::FormLibrary());
    SetBorderStyle(vb::forms::vbBSNone);
    SetShowInTaskbar(false);
    // The load, resize and focus-loss handlers let their errors go to whoever raised them.
    mobjEvents.push_back(Load.Connect([this] { Form_Load(); }));
    mobjEvents.push_back(Resize.Connect([this] { Form_Resize(); }));
    mobjEvents.push_back(LostFocus.Connect([this] { Form_LostFocus(); }));
    // The timer's connection goes before the timer itself. The form object outlives the unload, so
    // the mode must fall back to pmOff for CanShow to refuse.
    mobjEvents.push_back(Unload.Connect([this](int16_t&) {
        mobjControls.clear();
        rtPreview.reset();
        TimerSetVisible.reset();
        mintMode = pmOff;
    }));
}

// Defined here because the unique_ptr to RegExp needs the complete class, which the header only
// declares.
frmCodePreview::~frmCodePreview() = default;

frmCodePreview& frmCodePreview::Instance()
{
    // Made on first use and kept until the process ends, as a form's default instance.
    static frmCodePreview* instance = new frmCodePreview();
    return *instance;
}

std::shared_ptr<GlobalSetting> frmCodePreview::Setting() const
{
    return gobjSetting;
}

QWidget* frmCodePreview::CreateWindow()
{
    QWidget* w = Form::CreateWindow();
    // Shown by the timer and by the mouse over a list, it must leave the focus where it is.
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    return w;
}

void frmCodePreview::CreateControls()
{
    SetCaption(u"代码预览"_s);
    SetFont(searchdialog::DialogFont());
    if (QWidget* w = Widget()) {
        QPalette p = w->palette();
        // The form takes the background colour of text fields, so the strip left beside the box
        // does not stand out.
        p.setColor(QPalette::Window, p.color(QPalette::Base));
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
    SetClientSize(2400, 1335);

    rtPreview = Add<vb::forms::RichTextBox>(u"rtPreview"_s);
    rtPreview->SetFont(searchdialog::DialogFont());
    rtPreview->SetLocked(true);
    rtPreview->SetScrollBars(vb::forms::RichTextBox::rtfNone);
    rtPreview->Editor()->setCursorWidth(0);  // a picture of the code, with no caret in it
    rtPreview->Move(0, 0, ScaleWidth() - 20, ScaleHeight() - 20);

    TimerSetVisible = Add<vb::forms::Timer>(u"TimerSetVisible"_s);
    TimerSetVisible->SetInterval(200);
    // The timer rests until SetMode turns a mode on.
    TimerSetVisible->SetEnabled(false);
    mobjControls.clear();
    mobjControls.push_back(TimerSetVisible->TimerEvent.Connect([this] { TimerSetVisible_Timer(); }));
}

void frmCodePreview::Form_Load()
{
    mintMode = pmOff;
}

void frmCodePreview::EnsureLoaded()
{
    if (!IsLoaded())
        LoadForm();
}

void frmCodePreview::SetMode(int32_t value)
{
    // Loading comes before the mode is stored: Form_Load sets pmOff and would wipe out a value
    // written earlier.
    EnsureLoaded();
    mintMode = value;
    if (value != pmOff) {
        vb::Obj(TimerSetVisible).SetEnabled(true);
        // Shown at once without asking CanShow; the next tick hides the window again if the mouse
        // is elsewhere.
        Show(vb::forms::vbModeless);
    } else {
        vb::Obj(TimerSetVisible).SetEnabled(false);
        SetVisible(false);
    }
}

// Reads mintMode, so the mode has to be set before the call. In pmCode and pmOff `cond` is not
// used.
void frmCodePreview::Update(const std::shared_ptr<PositionInfo>& pi, const std::shared_ptr<ICondInfo>& cond)
{
    EnsureLoaded();
    vb::forms::RichTextBox& box = vb::Obj(rtPreview);
    PositionInfo& match = vb::Obj(pi);

    // The box is emptied and its strike-through and colour reset first, so that the marks of the
    // previous match do not carry over to the new text.
    box.SetText(QString());
    box.SetSelStrikeThru(false);
    box.SetSelColor(TextColor);
    box.SetText(match.RelativeText());
    const int32_t start = match.RelativeMatchStartPos();
    const int32_t end = match.RelativeMatchEndPos();
    // Positions count from 1 and the end lies one past the match, while SelStart counts from 0. A
    // start of 5 and an end of 8 give SelStart 4 and length 3.
    box.SetSelStart(start - 1);
    box.SetSelLength(end - start);

    if (mintMode == pmCode) {
        box.SetSelColor(MatchColor);
        // With the selection dropped, the red shows without the selection's highlight.
        box.SetSelLength(0);
    } else if (mintMode == pmReplace) {
        box.SetSelColor(MatchColor);
        box.SetSelStrikeThru(true);
        // Read now, while the match is still selected; the next step moves the insertion point
        // behind it.
        const QString matched = box.SelText();
        box.SetSelStart(end - 1);
        box.SetSelStrikeThru(false);
        box.SetSelColor(ReplacementColor);
        ICondInfo& c = vb::Obj(cond);
        const QString replaceText = vb::Obj(Setting()).mstrReplaceStr;
        switch (c.Mode()) {
        case gsCommon:
        case gsPattern: box.SetSelText(replaceText); break;
        case gsRegular: {
            if (!mobjRegExp)
                mobjRegExp = std::make_unique<vbscript::RegExp>();
            // The object is reused between calls, so each property is set again: case and pattern
            // may differ from the last condition.
            vbscript::RegExp& re = *mobjRegExp;
            re.setGlobal(true);
            re.setMultiline(true);
            re.setIgnoreCase(!c.MatchCase());
            re.setPattern(c.SearchStr());
            // The pattern runs over the matched text alone, so the result is the replacement for
            // this one match.
            box.SetSelText(re.Replace(matched, vb::Obj(gobjUtilities).ReplaceSpecialChar(replaceText)));
            break;
        }
        default: break;
        }
    }

    const QString text = box.Text();
    // Measured after the replacement went in, so the window has room for it. A text 400 high and
    // 2000 wide gives a window of 540 by 2700.
    SetHeight(static_cast<int32_t>(std::lround(TextHeight(text) * 1.1 + 100)));
    SetWidth(static_cast<int32_t>(std::lround(TextWidth(text) * 1.3 + 100)));
}

void frmCodePreview::Form_Resize()
{
    // The window is sized while its controls are made, before it counts as loaded.
    if (!IsLoaded())
        return;
    const vb::ScreenObject& screen = vb::Screen();
    // UpdatePreviewPos puts the bottom edge at the mouse, so near the top of the screen a tall
    // window would start above it.
    if (Top() < 0)
        SetTop(0);
    const int32_t screenWidth = screen.Width();
    if (screenWidth - Left() < Width()) {
        if (screenWidth - Left() > 0) {
            // On a screen 19200 wide, a window 3000 wide at 18000 is cut to 1200.
            SetWidth(screenWidth - Left());
        } else {
            // Left of nothing would remain: the window goes back onto the screen whole, cut
            // to the screen's width only when it is wider than the screen.
            const int32_t width = std::min(Width(), screenWidth);
            // With the same screen and width, a left edge at 19500 becomes 16200.
            Move(std::max(0, screenWidth - width), Top(), width);
        }
    }
    vb::forms::RichTextBox& box = vb::Obj(rtPreview);
    box.SetWidth(std::max(0, Width() - 20));
    box.SetHeight(std::max(0, Height() - 20));
    box.Refresh();
}

void frmCodePreview::Form_LostFocus()
{
    SetVisible(false);
}

bool frmCodePreview::CanShow()
{
    const std::shared_ptr<Page> page = vb::Obj(gobjPageManager).ActivePage();
    Page& active = vb::Obj(page);
    if (vb::Obj(active.mcolResult).Count() <= 0)
        return false;
    if (mintMode == pmOff)
        return false;
    if (!vb::Obj(gobjResultWindow).Visible())
        return false;
    Utilities& u = vb::Obj(gobjUtilities);
    const int32_t x = u.MouseX(), y = u.MouseY();
    const int32_t self = static_cast<int32_t>(hWnd());
    // The mouse may also rest on the preview itself, or moving onto it would hide it and then show
    // it again. The Visible() test keeps the place of a hidden window from counting.
    if (!u.IsPointInWindow(active.ListHWnd(), x, y) && !(Visible() && u.IsPointInWindow(self, x, y)))
        return false;
    const int32_t doc = vb::Obj(gobjResultDoc).hwnd();
    const int32_t ide = u.VBHandle(gobjVBE);
    // Climbs from the foreground window through its parents, so a child of the result list, the
    // host or the preview counts as well. Reaching 0 means that another program is in front.
    for (int32_t h = u.GetForegroundWindow();; h = u.GetParent(h)) {
        if (h == 0)
            return false;
        if (h == doc || h == ide || h == self)
            return true;
    }
}

void frmCodePreview::UpdatePreviewPos()
{
    if (!CanShow())
        return;
    Utilities& u = vb::Obj(gobjUtilities);
    const int32_t self = static_cast<int32_t>(hWnd());
    u.SetWindowVisible(self, 1);
    u.SetZOrder(self, win32::HWND_TOP);
    const vb::ScreenObject& screen = vb::Screen();
    // The mouse is given in pixels and Move takes twips: at 15 twips per pixel, a mouse at x = 200
    // puts the left edge at 240 * 15 = 3600.
    Move((u.MouseX() + 40) * screen.TwipsPerPixelX(), u.MouseY() * screen.TwipsPerPixelY() - Height());
}

void frmCodePreview::TimerSetVisible_Timer()
{
    // A failing tick stops the timer, so the error does not come back five times a second. The
    // next SetMode with a mode other than pmOff starts it again.
    vb::CatchAll([this] { vb::Obj(gobjUtilities).SetWindowVisible(static_cast<int32_t>(hWnd()), CanShow() ? 1 : 0); },
                 [this] { vb::Obj(TimerSetVisible).SetEnabled(false); });
}
