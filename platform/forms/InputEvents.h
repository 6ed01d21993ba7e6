#pragma once
// The mouse, key and focus events VB raises for a window and for each control on it, and
// their translation from Qt's input events, held once for FormBase and Control.
#include "vbrt/Event.h"

#include <QPointF>

#include <cstdint>

class QKeyEvent;
class QMouseEvent;

namespace vb::forms {

class FormBase;

class InputEvents {
public:
    InputEvents(const InputEvents&) = delete;
    InputEvents& operator=(const InputEvents&) = delete;

    Event<> Click;
    Event<> DblClick;
    Event<int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/> MouseDown;
    Event<int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/> MouseMove;
    Event<int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/> MouseUp;
    Event<int16_t& /*KeyCode*/, int16_t /*Shift*/> KeyDown;
    Event<int16_t& /*KeyAscii*/> KeyPress;
    Event<int16_t& /*KeyCode*/, int16_t /*Shift*/> KeyUp;
    Event<> GotFocus;
    Event<> LostFocus;

protected:
    InputEvents() = default;
    ~InputEvents() = default;

    // A press, release, double click or move of the mouse at `twips` (client coordinates):
    // MouseDown, MouseUp, DblClick of the left button, MouseMove. The release of a left button
    // pressed here raises Click after MouseUp when `mayClick`.
    void RaiseMouse(const QMouseEvent& event, QPointF twips, bool mayClick);

    // A key press: KeyDown (for a key VB has a code for), then KeyPress (for a key that types a
    // character without Alt), each after the key preview of `preview` (nullptr: none).
    struct TypedKey {
        bool eaten = false;  // a handler set KeyCode or KeyAscii to 0
        int16_t typed = 0;   // the character typed (0: none)
        int16_t ascii = 0;   // the character the handlers left
    };
    TypedKey RaiseKeyPress(const QKeyEvent& event, FormBase* preview);
    // A key release: KeyUp after the preview, for a key VB has a code for and not for an
    // auto-repeated release. True when a handler set KeyCode to 0.
    bool RaiseKeyUp(const QKeyEvent& event, FormBase* preview);

private:
    bool m_pressedInside = false;
};

}  // namespace vb::forms
