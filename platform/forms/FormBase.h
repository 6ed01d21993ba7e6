#pragma once
// What a form and a user document share: the window, the controls on it, the client area
// in twips, the font, the tab order, key preview, the default and cancel buttons, popup menus,
// text measurement, and the window's own mouse, key and resize events.
#include "forms/ControlCollection.h"
#include "forms/InputEvents.h"
#include "forms/Twips.h"
#include "vbrt/Event.h"
#include "win32/Types.h"

#include <QCursor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QEvent;
class QKeyEvent;

namespace vb::forms {

class CommandButton;
class Control;
class Menu;

// A window held by std::shared_ptr stays alive while its own handlers run (as a VB object does
// while one of its event procedures runs), even when they drop the last reference to it.
class FormBase : public std::enable_shared_from_this<FormBase>, public InputEvents {
public:
    virtual ~FormBase();
    FormBase(const FormBase&) = delete;
    FormBase& operator=(const FormBase&) = delete;

    // The window (created on demand; a form's window goes at Unload and comes back at Load).
    QWidget* Widget();
    win32::HWND hWnd();

    ControlCollection Controls;

    // Places a new control of class T named `name` on this window (in `container`, or on the
    // window itself). Controls made this way are visible, as the controls drawn at design time.
    template <class T, class... Args>
    std::shared_ptr<T> Add(const QString& name, Control* container = nullptr, Args&&... args)
    {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        Controls.Place(c, name, container, -1, false);
        return c;
    }
    // Element `index` of the control array `name`.
    template <class T, class... Args>
    std::shared_ptr<T> AddElement(const QString& name, int16_t index, Control* container = nullptr, Args&&... args)
    {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        Controls.Place(c, name, container, index, false);
        return c;
    }

    // --- properties ---
    virtual QString Caption();
    virtual void SetCaption(const QString& caption);
    bool Enabled();
    void SetEnabled(bool enabled);
    QFont Font();
    void SetFont(const QFont& font);
    // The client area in twips (ScaleMode twips).
    int32_t ScaleWidth();
    int32_t ScaleHeight();
    // Sizes the window so that its client area is `width` × `height` twips.
    void SetClientSize(int32_t width, int32_t height);
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool on) { m_keyPreview = on; }
    int16_t MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int16_t pointer);
    void SetMouseIcon(const QCursor& cursor);
    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }
    // The control that has the focus, or nullptr.
    Control* ActiveControl();

    // The width of the widest line and the height of all lines of `text` (lines end at CR LF,
    // CR or LF) in the window's font, in twips.
    float TextWidth(const QString& text);
    float TextHeight(const QString& text);

    // The button that answers Enter anywhere on the window, the one that answers Esc.
    // CommandButton::SetDefault / SetCancel set these.
    CommandButton* DefaultButton() const { return m_defaultButton; }
    CommandButton* CancelButton() const { return m_cancelButton; }

    // The controls in tab order.
    const std::vector<Control*>& TabOrder() const { return m_tabOrder; }

    // Shows the sub-items of `menu` as a popup menu at the mouse position (or at x, y in
    // twips of the client area). The menu's own Click runs first, so it can prepare the items;
    // the chosen item's Click runs after the popup closed. `defaultItem` is shown bold.
    void PopupMenu(Menu& menu, int16_t flags = 0, std::optional<float> x = {}, std::optional<float> y = {},
                   Menu* defaultItem = nullptr);

    // --- events of the window itself (besides the mouse, key and focus events of InputEvents) ---
    Event<> Resize;

protected:
    explicit FormBase(const QString& windowClass);

    // Makes the window when it is first needed: the default creates it (CreateWindow) and
    // installs it; a form loads itself instead.
    virtual void EnsureWindow();
    // The Qt widget that stands for the window (a plain top-level widget by default).
    virtual QWidget* CreateWindow();
    // Registers `w` under the window class and watches its events.
    void InstallWindow(QWidget* w);
    // The window is going (Unload): controls first, then the widget.
    void DestroyWindow();
    // Gives the window a new client size (kept fixed when the window's size is fixed); a window
    // that is not on screen learns of it at once, as in Windows.
    void ResizeWindow(QSize pixels);
    bool HasWindow() const { return !m_window.isNull(); }
    // The window's events, before the base raises the VB events for them; true eats it.
    virtual bool WindowEvent(QEvent* event);
    const QString& WindowClass() const { return m_windowClass; }

private:
    friend class Control;
    friend class ControlCollection;
    friend class CommandButton;
    class WindowFilter;

    void ControlPlaced(Control& c);
    void ControlRemoved(Control& c);
    void MoveInTabOrder(Control& c, int16_t index);
    void ApplyTabOrder();
    bool DialogKey(int key, Control* from);
    bool HandleWindowEvent(QEvent* event);
    // Whether a point of the client area lies on the window itself rather than on a control.
    bool OnBackground(const QPoint& pos) const;
    bool HandleWindowKey(const QKeyEvent& event);
    void SetDefaultButton(CommandButton* b, bool on);
    void SetCancelButton(CommandButton* b, bool on);

    QString m_windowClass;
    QPointer<QWidget> m_window;
    std::unique_ptr<WindowFilter> m_filter;
    std::vector<Control*> m_tabOrder;
    CommandButton* m_defaultButton = nullptr;
    CommandButton* m_cancelButton = nullptr;
    bool m_keyPreview = false;
    int16_t m_mousePointer = 0;
    QCursor m_mouseIcon;
    QString m_tag;
};

}  // namespace vb::forms
