#pragma once
// The part every control shares: name and index, the container it sits in, caption, enabled,
// visible, tool tip, tab order, geometry in twips, font, mouse pointer, tag, window handle,
// and the mouse, key, focus and drop events VB raises for it.
//
// A control is made by its own constructor (typed: `form.Add<Label>("lblMatch")`) or by ProgID
// through the form's `Controls.Add` (ControlCollection.h). It belongs to its form (or user
// document), which keeps it in `Controls` until it is removed or the form unloads.
//
// A control class derives from Control and passes its Qt widget (or nullptr for a control that
// has no window at run time, such as a timer or a menu) and the window class name its handle is
// registered under (an empty name: a lightweight control without a window handle, as a label).
// Mouse, key, focus and drop events of the widget, and of the inner widgets the control hands
// to WatchInput, are raised by the base as VB events: the form sees keys first when its
// KeyPreview is on, a handler that sets KeyCode or KeyAscii to 0 eats the key, one that changes
// KeyAscii changes the character typed, and Enter and Esc then go to the window's default and
// cancel buttons. Click is each control's own business (the base raises it on a left-button
// release only when the control sets ClickOnMouseUp). Values set by code raise the control's
// events inside the setting call, as in VB.
#include "forms/InputEvents.h"
#include "forms/Twips.h"
#include "vbrt/Event.h"
#include "win32/Types.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QDropEvent;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QObject;

namespace vb::forms {

class DataObject;
class FormBase;
class ControlCollection;

class Control : public std::enable_shared_from_this<Control>, public InputEvents {
public:
    Control(QWidget* widget, const QString& windowClass);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // --- identity and place ---
    const QString& Name() const { return m_name; }
    // The index within a control array; -1 for a control that is not an array element.
    int16_t Index() const { return m_index; }
    // The form or user document the control belongs to; nullptr before it is added.
    FormBase* Parent() const { return m_parent; }
    // The container control it sits in (a frame, a picture box...); nullptr when it sits
    // directly on its form or document.
    Control* Container() const { return m_container; }
    // `Set ctl.Container = x`: moves the control into `container` (a control whose IsContainer
    // is true, of the same form; nullptr for the form itself), keeping Left and Top.
    void SetContainer(Control* container);

    // Containers hold other controls; their children's coordinates are relative to the
    // container's top-left corner.
    virtual bool IsContainer() const { return false; }
    // The widget the children of a container are placed in (the control's own widget by
    // default). A container with pages may answer per child.
    virtual QWidget* ClientWidget(Control& child);
    // Told when a child enters or leaves this container.
    virtual void ChildAdded(Control& /*child*/) {}
    virtual void ChildRemoved(Control& /*child*/) {}

    // The Qt widget (nullptr for a windowless control, or after its window was destroyed).
    QWidget* Widget() const { return m_widget.data(); }
    // The window handle (0 for a windowless control).
    win32::HWND hWnd() const;

    // --- common properties ---
    virtual QString Caption() const;
    virtual void SetCaption(const QString& caption);  // "&" marks the access key, "&&" is "&"
    virtual bool Enabled() const;
    virtual void SetEnabled(bool enabled);
    virtual bool Visible() const;  // the property, not whether the form is on screen
    virtual void SetVisible(bool visible);
    QString ToolTipText() const;
    void SetToolTipText(const QString& text);
    // The control's place in its form's tab order, 0 first. Setting it moves the control and
    // renumbers the others, as VB does.
    int16_t TabIndex() const;
    void SetTabIndex(int16_t index);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool tabStop);
    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }

    // --- geometry, twips, relative to the container's client area ---
    int32_t Left() const;
    int32_t Top() const;
    int32_t Width() const;
    int32_t Height() const;
    void SetLeft(int32_t twips);
    void SetTop(int32_t twips);
    void SetWidth(int32_t twips);
    void SetHeight(int32_t twips);
    void Move(int32_t left, std::optional<int32_t> top = {}, std::optional<int32_t> width = {},
              std::optional<int32_t> height = {});

    // --- font and mouse pointer ---
    virtual QFont Font() const;
    virtual void SetFont(const QFont& font);
    int16_t MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int16_t pointer);  // vbDefault, vbArrow, ... vbCustom (uses MouseIcon)
    const QCursor& MouseIcon() const { return m_mouseIcon; }
    void SetMouseIcon(const QCursor& cursor);

    // --- colours: OLE colours, 0x00BBGGRR, or a system colour 0x800000nn (nn a GetSysColor
    // index: 0x8000000F button face, 0x80000005 window background, 0x80000008 window text...)
    int32_t BackColor() const { return m_backColor; }
    virtual void SetBackColor(int32_t color);
    int32_t ForeColor() const { return m_foreColor; }
    virtual void SetForeColor(int32_t color);

    // --- drop target ---
    int16_t OLEDropMode() const { return m_oleDropMode; }
    virtual void SetOLEDropMode(int16_t mode);  // vbOLEDropNone or vbOLEDropManual

    // --- methods ---
    virtual void SetFocus();
    void Refresh();
    void ZOrder(int16_t position = 0);  // 0 to the front, 1 to the back

    // --- events (besides the mouse, key and focus events of InputEvents) ---
    Event<DataObject& /*Data*/, int32_t& /*Effect*/, int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/>
        OLEDragDrop;

protected:
    // Keeps the control and its window alive while one of their handlers runs (a handler may
    // remove the control or drop the last reference to its form).
    struct Alive {
        std::shared_ptr<Control> control;
        std::shared_ptr<FormBase> window;
    };
    Alive KeepAlive();

    // Inner widgets whose mouse, key and drop input counts as the control's (the edit field of
    // a combo box). The control's own widget is watched from the start. Keys are taken from
    // every widget inside the control as well (also those made later, but not the windows of
    // other controls in a container), so that the form's key preview sees them.
    void WatchInput(QWidget* w);
    // When true, a left-button press and release inside the control raises Click.
    void SetClickOnMouseUp(bool on) { m_clickOnMouseUp = on; }
    // Called after the control's window changed size (twips can be read again).
    virtual void Resized() {}
    // Called once the control is placed on its form and named, and when it leaves its form
    // (removed, or the form unloads).
    virtual void Attached() {}
    virtual void Detached() {}
    // Lets a control handle a watched widget's event before the base does; true eats it.
    virtual bool FilterEvent(QObject* watched, QEvent* event);
    // Geometry of a windowless control.
    struct Rect {
        int32_t left = 0, top = 0, width = 0, height = 0;
    };
    Rect m_windowless;

private:
    friend class ControlCollection;
    friend class FormBase;
    class Filter;

    bool HandleEvent(QObject* watched, QEvent* event);
    // The steps of HandleEvent: which widget's input counts, and the VB events of each kind.
    bool TakesInputFrom(const QWidget& w) const;
    bool RepeatsLastMouseEvent(const QMouseEvent& event);
    bool FromOtherControl(const QWidget& w, const QPoint& pos) const;
    QPointF TwipsAt(const QWidget& w, const QPointF& pos) const;
    bool HandleMouse(QWidget& w, const QMouseEvent& event, const Alive& alive);
    bool HandleKeyPress(QWidget& w, const QKeyEvent& event, const Alive& alive);
    void HandleFocus(const QWidget& w, bool in);
    void HandleDrop(const QWidget& w, QDropEvent& event);
    QWidget* ContainerWidget();
    // Hides the window, forgets its handle and deletes it once its events are done.
    void ReleaseWindow();
    void WatchKeys(QWidget* w);

    QPointer<QWidget> m_widget;
    std::unique_ptr<Filter> m_filter;
    QString m_name;
    int16_t m_index = -1;
    FormBase* m_parent = nullptr;
    Control* m_container = nullptr;
    QString m_caption;  // windowless controls and controls without a caption widget
    QString m_tag;
    QFont m_font;  // windowless controls
    bool m_enabled = true;
    bool m_visible = true;
    bool m_tabStop = true;
    bool m_clickOnMouseUp = false;
    bool m_replaying = false;
    bool m_dynamic = false;  // added by Controls.Add
    int16_t m_mousePointer = 0;
    QCursor m_mouseIcon;
    int16_t m_oleDropMode = 0;
    QPoint m_lastMousePos;
    quint64 m_lastMouseTime = 0;
    int m_lastMouseType = 0;
    int32_t m_backColor = int32_t(0x8000000F);
    int32_t m_foreColor = int32_t(0x80000012);
};

}  // namespace vb::forms
