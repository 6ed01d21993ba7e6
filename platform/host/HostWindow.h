#pragma once
#include "vbide/Window.h"
#include "host/ToolDocument.h"

#include <functional>

namespace host {

class HostCodePane;
class HostVBE;
class HostWindows;

// A window of the host: the main frame, a code window, a tool window, or one of the host's
// own windows. A code window's caption follows its project and component names.
class HostWindow : public vbide::Window, public std::enable_shared_from_this<HostWindow> {
public:
    HostWindow(std::weak_ptr<HostVBE> vbe, vbide::vbext_WindowType type, QString caption);

    QString Caption() override;
    vbide::vbext_WindowType Type() override;
    bool Visible() override;
    void SetVisible(bool visible) override;
    vbide::vbext_WindowState WindowState() override;
    void SetWindowState(vbide::vbext_WindowState state) override;
    void Close() override;
    void SetFocus() override;
    std::shared_ptr<vbide::Windows> Collection() override;

    void SetCaption(const QString& caption);
    void SetCaptionSource(std::function<QString()> source) { m_captionSource = std::move(source); }
    void SetCollection(std::weak_ptr<HostWindows> windows) { m_collection = std::move(windows); }
    // A code window's pane.
    std::shared_ptr<HostCodePane> Pane() const { return m_pane.lock(); }
    void SetPane(std::weak_ptr<HostCodePane> pane) { m_pane = std::move(pane); }
    // A tool window's document and the place the host remembers for it.
    const ToolDocument& Document() const { return m_document; }
    void SetDocument(ToolDocument document) { m_document = std::move(document); }
    const QString& GuidPosition() const { return m_guidPosition; }
    void SetGuidPosition(const QString& guid) { m_guidPosition = guid; }
    // The user showed or closed the window in a view: the flag follows and the other views
    // hear of it (a code window closed this way is no longer open).
    void SetVisibleFromView(bool visible);
    // The flag alone, for the model's own bookkeeping.
    void SetVisibleFlag(bool visible) { m_visible = visible; }
    void NotifyCaption();

private:
    void Notify(int change);

    std::weak_ptr<HostVBE> m_vbe;
    vbide::vbext_WindowType m_type;
    QString m_caption;
    std::function<QString()> m_captionSource;
    bool m_visible = false;
    vbide::vbext_WindowState m_state = vbide::vbext_ws_Normal;
    std::weak_ptr<HostWindows> m_collection;
    std::weak_ptr<HostCodePane> m_pane;
    ToolDocument m_document;
    QString m_guidPosition;
};

}  // namespace host
