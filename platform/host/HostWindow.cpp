/*
 * Holds the state of one host window and tells the host object when the caption, visibility or
 * window state changes. Code windows take another path for visibility and focus: the request goes
 * to the host object together with their pane, while other windows change their own flag and then
 * notify. The setters that change a field compare first, so setting the same value again sends no
 * notification.
 */
#include "host/HostWindow.h"

#include "host/HostCodePane.h"
#include "host/HostError.h"
#include "host/HostVBE.h"
#include "host/HostWindows.h"

namespace host {

HostWindow::HostWindow(std::weak_ptr<HostVBE> vbe, vbide::vbext_WindowType type, QString caption)
    : m_vbe(std::move(vbe)), m_type(type), m_caption(std::move(caption))
{
}

QString HostWindow::Caption()
{
    // A caption source, when set, wins over the stored text and is asked on each call, so the
    // result follows whatever it reads.
    return m_captionSource ? m_captionSource() : m_caption;
}

vbide::vbext_WindowType HostWindow::Type()
{
    return m_type;
}

bool HostWindow::Visible()
{
    return m_visible;
}

void HostWindow::SetVisible(bool visible)
{
    if (m_type == vbide::vbext_wt_CodeWindow) {
        auto pane = m_pane.lock();
        auto vbe = m_vbe.lock();
        // With the pane or the host object gone, a code window falls through to the plain flag
        // below.
        if (pane && vbe) {
            if (visible)
                vbe->ShowPane(pane);
            else
                vbe->CloseCodeWindow(pane);
            return;
        }
    }
    if (m_visible == visible)
        return;
    m_visible = visible;
    Notify(static_cast<int>(WindowChange::Visible));
}

void HostWindow::SetVisibleFromView(bool visible)
{
    if (m_type == vbide::vbext_wt_CodeWindow) {
        SetVisible(visible);
        return;
    }
    if (m_visible == visible)
        return;
    m_visible = visible;
    Notify(static_cast<int>(WindowChange::Visible));
}

vbide::vbext_WindowState HostWindow::WindowState()
{
    return m_state;
}

void HostWindow::SetWindowState(vbide::vbext_WindowState state)
{
    if (state != vbide::vbext_ws_Normal && state != vbide::vbext_ws_Minimize && state != vbide::vbext_ws_Maximize)
        RaiseHostError(vb::rt::InvalidPropertyValue, QStringLiteral("%1 is not a window state (0, 1 or 2)").arg(state));
    if (m_state == state)
        return;
    m_state = state;
    Notify(static_cast<int>(WindowChange::State));
}

void HostWindow::Close()
{
    if (m_type == vbide::vbext_wt_MainWindow)
        RaiseHostError(vb::rt::InvalidProcedureCall, QStringLiteral("the main window cannot be closed"));
    SetVisible(false);
}

void HostWindow::SetFocus()
{
    auto vbe = m_vbe.lock();
    if (!vbe)
        return;
    if (m_type == vbide::vbext_wt_CodeWindow) {
        if (auto pane = m_pane.lock()) {
            vbe->ShowPane(pane);
            return;
        }
    }
    // The main window is focused without touching its flag; another hidden window is marked
    // visible first, so the host object hears of that before the focus moves.
    if (!m_visible && m_type != vbide::vbext_wt_MainWindow) {
        m_visible = true;
        Notify(static_cast<int>(WindowChange::Visible));
    }
    vbe->FocusWindow(shared_from_this());
}

std::shared_ptr<vbide::Windows> HostWindow::Collection()
{
    return m_collection.lock();
}

void HostWindow::SetCaption(const QString& caption)
{
    // A fixed caption replaces the source, which must go even when the stored text is already
    // equal, or Caption() would go on asking it.
    m_captionSource = nullptr;
    if (m_caption == caption)
        return;
    m_caption = caption;
    Notify(static_cast<int>(WindowChange::Caption));
}

void HostWindow::NotifyCaption()
{
    Notify(static_cast<int>(WindowChange::Caption));
}

void HostWindow::Notify(int change)
{
    if (auto vbe = m_vbe.lock())
        vbe->WindowChanged(shared_from_this(), static_cast<WindowChange>(change));
}

}  // namespace host
