#include "forms/Form.h"

#include "vbrt/Error.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vb::forms {

namespace {

// The list holds plain pointers and owns nothing, which is why both the unload and the destructor
// take the form out.
std::vector<Form*>& LoadedForms()
{
    static std::vector<Form*> forms;
    return forms;
}

ModalHook& Hook()
{
    static ModalHook hook;
    return hook;
}

bool FixedBorder(int16_t style)
{
    return style == vbBSNone || style == vbFixedSingle || style == vbFixedDialog || style == vbFixedToolWindow;
}

}  // namespace

Form::Form(const QString& name) : FormBase(QStringLiteral("ThunderRT6FormDC")), m_name(name)
{
}

Form::~Form()
{
    QuitModalLoop();
    auto& forms = LoadedForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

// In the middle of a load or unload only a bare window is made: LoadForm would return at once
// during a load, and would start a new load during an unload.
void Form::EnsureWindow()
{
    // Touching a form that is not loaded loads it, as in VB.
    if (m_loading || m_unloading)
        InstallWindow(CreateWindow());
    else
        LoadForm();
}

QWidget* Form::CreateWindow()
{
    auto* w = new QWidget(nullptr, Qt::Window);
    // Closing must not delete the window behind the form's back; UnloadForm destroys it.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setWindowTitle(m_name);
    return w;
}

void Form::LoadForm()
{
    if (m_loaded || m_loading)
        return;
    m_loading = true;
    // Clears the flag on every way out, also when a handler throws; otherwise the form could not
    // be loaded again.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_loading};
    if (!m_initialized) {
        // Set before the event, so a handler that touches the form cannot raise Initialize twice.
        // It is not reset at unload, so a second load skips the event.
        m_initialized = true;
        Initialize();
    }
    if (!HasWindow())
        InstallWindow(CreateWindow());
    ApplyWindowFlags();
    if (!m_icon.isNull())
        Widget()->setWindowIcon(m_icon);
    // A reloaded form counts as never shown: it gets its start-up position and first Resize again.
    m_placed = false;
    m_shownOnce = false;
    m_movedByCode = false;
    CreateControls();
    // The form counts as loaded before its Load event, so a handler may already show or unload it.
    m_loaded = true;
    LoadedForms().push_back(this);
    Load();
}

bool Form::UnloadForm(int16_t unloadMode)
{
    // Unloading a form that isn't loaded counts as success.
    if (!m_loaded || m_unloading)
        return m_loaded ? false : true;
    // Keeps a form held by shared pointers alive until the end, even if a handler drops the last
    // other reference.
    std::shared_ptr<FormBase> keep = weak_from_this().lock();
    int16_t cancel = 0;
    QueryUnload(cancel, unloadMode);
    // A handler may have unloaded the form itself; that reports true, while a cancel with the form
    // still loaded reports false.
    if (cancel != 0 || !m_loaded)
        return !m_loaded;
    // The forms it owns go first (their windows would go with its own); one that refuses
    // keeps this one loaded too.
    if (HasWindow()) {
        QWidget* mine = Widget();
        for (Form* owned : Forms())
            if (owned != this && owned->m_owner == mine && !owned->UnloadForm(vbFormOwner))
                return false;
    }
    cancel = 0;
    Unload(cancel);
    if (cancel != 0 || !m_loaded)
        return !m_loaded;
    m_unloading = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_unloading};
    // Cleared before the window goes, so events sent during its destruction find the form no
    // longer loaded.
    m_loaded = false;
    auto& forms = LoadedForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    QuitModalLoop();
    DestroyWindow();
    m_owner.clear();
    return true;
}

void Form::QuitModalLoop()
{
    // This only asks the loop to end; the modal Show goes on once the running handler has
    // returned.
    if (m_modalLoop)
        m_modalLoop->quit();
}

void Form::Show(int16_t modal, FormBase* owner)
{
    Show(modal, owner ? owner->Widget() : nullptr);
}

void Form::Show(int16_t modal, QWidget* owner)
{
    if (modal != vbModeless && modal != vbModal)
        RaiseRuntime(rt::InvalidProcedureCall);
    std::shared_ptr<FormBase> keep = weak_from_this().lock();
    LoadForm();
    if (!m_loaded)
        return;  // unloaded in its own Load
    QWidget* w = Widget();
    if (modal == vbModal && (w->isVisible() || m_modalLoop))
        RaiseRuntime(rt::FormAlreadyDisplayed);
    // The owner may be a control inside a window, so its top-level window is used; a form is never
    // made its own owner.
    if (owner && owner->window() != w) {
        QWidget* top = owner->window();
        if (m_owner != top) {
            m_owner = top;
            // Changing the parent hides a window in Qt, so a visible one has to be shown again.
            bool visible = w->isVisible();
            w->setParent(top, w->windowFlags() | Qt::Window);
            ApplyWindowFlags();
            if (visible)
                w->show();
        }
    }
    w->setWindowModality(modal == vbModal ? Qt::ApplicationModal : Qt::NonModal);
    if (!m_placed) {
        PlaceAtStartUp();
        m_placed = true;
    }
    // Taken before show(), which changes visibility. Later shows after a Hide are not first ones
    // and raise no extra Resize here.
    bool first = !w->isVisible() && !m_shownOnce;
    m_resizedWhileShowing = false;
    w->show();
    // A form's first display raises Resize, also when its size was set before.
    if (first && !m_resizedWhileShowing && m_loaded)
        Resize();
    if (first && m_startUpPosition != vbStartUpManual && !m_movedByCode)
        PlaceAtStartUp();  // again, now that the window has its frame
    m_shownOnce = true;
    w->raise();
    w->activateWindow();
    if (modal != vbModal)
        return;

    QPointer<QWidget> window = w;
    // The guarded pointer covers a window destroyed in the meantime, so this can be asked after
    // any handler or hook has run.
    auto stillShown = [&] { return m_loaded && window && window->isVisible(); };
    if (const ModalHook& hook = Hook()) {
        hook(*this);
        if (!stillShown())
            return;
    }
    QEventLoop loop;
    m_modalLoop = &loop;
    // The loop lives on the stack, so the member must not outlive it, even if an exception leaves
    // the loop.
    struct Clear {
        QEventLoop*& loop;
        ~Clear() { loop = nullptr; }
    } clear{m_modalLoop};
    // Entering the loop with the form already hidden would wait for a quit that has already been
    // missed.
    if (stillShown())
        loop.exec(QEventLoop::DialogExec);
    if (window && m_loaded)
        window->setWindowModality(Qt::NonModal);
}

void Form::Hide()
{
    if (!m_loaded)
        LoadForm();  // Hide loads a form that is not loaded, and leaves it hidden
    if (QWidget* w = Widget())
        w->hide();
    QuitModalLoop();
}

bool Form::Visible()
{
    // The first two tests come before Widget() so that merely asking doesn't load the form.
    return m_loaded && HasWindow() && Widget()->isVisible();
}

void Form::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

int32_t Form::Left()
{
    return TwipsFromPixels(Widget()->frameGeometry().x());
}

int32_t Form::Top()
{
    return TwipsFromPixels(Widget()->frameGeometry().y());
}

int32_t Form::Width()
{
    return TwipsFromPixels(Widget()->frameGeometry().width());
}

int32_t Form::Height()
{
    return TwipsFromPixels(Widget()->frameGeometry().height());
}

void Form::SetLeft(int32_t twips)
{
    Move(twips);
}

void Form::SetTop(int32_t twips)
{
    Move(Left(), twips);
}

void Form::SetWidth(int32_t twips)
{
    // Move needs a left edge and takes its arguments in order, so the current position is passed
    // along.
    Move(Left(), Top(), twips);
}

void Form::SetHeight(int32_t twips)
{
    Move(Left(), Top(), Width(), twips);
}

void Form::Move(int32_t left, std::optional<int32_t> top, std::optional<int32_t> width, std::optional<int32_t> height)
{
    if ((width && *width < 0) || (height && *height < 0))
        RaiseRuntime(rt::InvalidPropertyValue);
    QWidget* w = Widget();
    QRect frame = w->frameGeometry();
    QRect client = w->geometry();
    int extraW = frame.width() - client.width();
    int extraH = frame.height() - client.height();
    int x = PixelsFromTwips(left);
    int y = top ? PixelsFromTwips(*top) : frame.y();
    bool moved = QPoint(x, y) != frame.topLeft();
    w->move(x, y);
    if (width || height) {
        int cw = width ? std::max(0, PixelsFromTwips(*width) - extraW) : client.width();
        int ch = height ? std::max(0, PixelsFromTwips(*height) - extraH) : client.height();
        ResizeWindow(QSize(cw, ch));
    }
    if (moved) {
        m_placed = true;  // placed by code: the start-up position no longer applies
        m_movedByCode = true;
    }
}

void Form::SetBorderStyle(int16_t style)
{
    if (style < vbBSNone || style > vbSizableToolWindow)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_borderStyle = style;
    if (HasWindow())
        ApplyWindowFlags();
}

void Form::SetStartUpPosition(int16_t position)
{
    if (position < vbStartUpManual || position > vbStartUpWindowsDefault)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_startUpPosition = position;
}

void Form::SetShowInTaskbar(bool show)
{
    m_showInTaskbar = show;
    if (HasWindow())
        ApplyWindowFlags();
}

void Form::SetControlBox(bool on)
{
    m_controlBox = on;
    if (HasWindow())
        ApplyWindowFlags();
}

void Form::SetMinButton(bool on)
{
    m_minButton = on;
    if (HasWindow())
        ApplyWindowFlags();
}

void Form::SetMaxButton(bool on)
{
    m_maxButton = on;
    if (HasWindow())
        ApplyWindowFlags();
}

int16_t Form::WindowState()
{
    Qt::WindowStates s = Widget()->windowState();
    // Tested first because a window minimized from the maximized state can carry both flags.
    if (s & Qt::WindowMinimized)
        return 1;
    if (s & Qt::WindowMaximized)
        return 2;
    return 0;
}

void Form::SetWindowState(int16_t state)
{
    QWidget* w = Widget();
    switch (state) {
    case 0: w->setWindowState(Qt::WindowNoState); break;
    case 1: w->setWindowState(Qt::WindowMinimized); break;
    case 2: w->setWindowState(Qt::WindowMaximized); break;
    default: RaiseRuntime(rt::InvalidPropertyValue);
    }
}

void Form::SetIcon(const QIcon& icon)
{
    m_icon = icon;
    if (HasWindow())
        Widget()->setWindowIcon(icon);
}

void Form::ApplyWindowFlags()
{
    QWidget* w = Widget();
    // Changing window flags hides the window in Qt; this remembers whether to show it again at the
    // end.
    bool visible = w->isVisible();
    bool tool = m_borderStyle == vbFixedToolWindow || m_borderStyle == vbSizableToolWindow;
    Qt::WindowFlags f = Qt::CustomizeWindowHint;
    if (tool)
        f |= Qt::Tool;
    else if (m_borderStyle == vbFixedDialog || !m_showInTaskbar || m_owner)
        f |= Qt::Dialog;  // an owned or dialog window: no task bar button of its own
    else
        f |= Qt::Window;
    if (m_borderStyle == vbBSNone) {
        f |= Qt::FramelessWindowHint;
    } else {
        f |= Qt::WindowTitleHint;
        if (m_controlBox) {
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            // A fixed single border with both buttons switched on gets only the minimize button, a
            // sizable one gets both, and dialogs and tool windows get neither.
            bool buttons = m_borderStyle == vbFixedSingle || m_borderStyle == vbSizable;
            if (buttons && m_minButton)
                f |= Qt::WindowMinimizeButtonHint;
            if (buttons && m_maxButton && m_borderStyle == vbSizable)
                f |= Qt::WindowMaximizeButtonHint;
        }
    }
    // Setting the flags only on a real change avoids hiding and showing the window for nothing.
    if (w->windowFlags() != f)
        w->setWindowFlags(f);
    // A fixed border locks the window at its present size; the other styles lift that lock again.
    if (FixedBorder(m_borderStyle))
        w->setFixedSize(w->size());
    else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (visible && !w->isVisible())
        w->show();
}

void Form::PlaceAtStartUp()
{
    QWidget* w = Widget();
    QRect area;
    if (m_startUpPosition == vbStartUpOwner && m_owner)
        area = m_owner->frameGeometry();
    else if (m_startUpPosition == vbStartUpOwner || m_startUpPosition == vbStartUpScreen) {
        // Without an owner, the owner position falls back to the centre of the primary screen.
        QScreen* screen = m_owner ? m_owner->screen() : QGuiApplication::primaryScreen();
        if (screen)
            area = screen->geometry();
    }
    // The manual and Windows default positions choose no area, so the window stays where it is.
    if (area.isNull())
        return;
    QSize size = w->frameGeometry().size();
    // On a 1920 by 1080 screen starting at 0,0, an 800 by 600 window goes to 560,240.
    w->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

bool Form::WindowEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close: {
        // The user's close box, system menu or Alt+F4: QueryUnload with vbFormControlMenu; the
        // window itself goes only through the unload.
        event->ignore();
        if (m_loaded && !m_unloading)
            UnloadForm(vbFormControlMenu);
        return true;
    }
    case QEvent::Resize: m_resizedWhileShowing = true; return false;
    case QEvent::WindowActivate: Activate(); return false;
    case QEvent::WindowDeactivate: Deactivate(); return false;
    case QEvent::Hide:
        // Minimizing can also send a hide event while the window still counts as visible; that
        // must not end a modal Show.
        if (!static_cast<QWidget*>(Widget())->isVisible())
            QuitModalLoop();
        return false;
    default: return false;
    }
}

void Load(Form& form)
{
    form.LoadForm();
}

void Unload(Form& form)
{
    form.UnloadForm(vbFormCode);
}

std::vector<Form*> Forms()
{
    // Callers get a copy, so loading or unloading forms while going through it doesn't disturb the
    // iteration.
    return LoadedForms();
}

std::vector<Form*> Forms(const QString& library)
{
    std::vector<Form*> r;
    for (Form* f : LoadedForms())
        if (f->Library() == library)
            r.push_back(f);
    return r;
}

void SetModalHook(ModalHook hook)
{
    // An empty function tests false in Show, which then goes straight to the event loop.
    Hook() = std::move(hook);
}

const ModalHook& GetModalHook()
{
    return Hook();
}

}  // namespace vb::forms
