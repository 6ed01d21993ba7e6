/*
 * Turns one Qt mouse or key event into the VB events it stands for. Key handlers get the code or
 * character by reference, so the control's handlers see what the form's preview left, and a 0 ends
 * the chain and is reported to the caller as eaten. The only state kept between events is whether
 * the left button went down here, which helps decide Click.
 */
#include "forms/InputEvents.h"

#include "forms/FormBase.h"
#include "forms/Input.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace vb::forms {

namespace {

// The window's key preview sees a key before the control it arose in.
bool Previews(const FormBase* preview)
{
    return preview && preview->KeyPreview();
}

}  // namespace

void InputEvents::RaiseMouse(const QMouseEvent& event, QPointF twips, bool mayClick)
{
    const int16_t shift = VbShift(event.modifiers());
    const float x = float(twips.x());
    const float y = float(twips.y());
    const bool left = event.button() == Qt::LeftButton;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        if (left)
            m_pressedInside = true;
        MouseDown(VbButton(event.button()), shift, x, y);
        break;
    case QEvent::MouseButtonRelease: {
        // Settled before MouseUp is raised, so nothing its handlers set off can change whether
        // Click follows.
        const bool click = left && m_pressedInside && mayClick;
        if (left)
            m_pressedInside = false;
        MouseUp(VbButton(event.button()), shift, x, y);
        if (click)
            Click();
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Qt sends a double click in place of the second press. With the flag cleared, the release
        // after it raises no second Click: MouseDown, MouseUp, Click, DblClick, MouseUp.
        m_pressedInside = false;
        if (left)
            DblClick();
        break;
    case QEvent::MouseMove: MouseMove(VbButtons(event.buttons()), shift, x, y); break;
    default: break;
    }
}

InputEvents::TypedKey InputEvents::RaiseKeyPress(const QKeyEvent& event, FormBase* preview)
{
    TypedKey key;
    const int16_t shift = VbShift(event.modifiers());
    int16_t code = VbKeyCode(event);
    if (code != 0) {
        if (Previews(preview)) {
            preview->KeyDown(code, shift);
            if (code == 0)
                return {true};
        }
        KeyDown(code, shift);
        if (code == 0)
            return {true};
    }
    // A key without a VB code skips KeyDown but can still type. A code changed by a KeyDown
    // handler does not alter the character, which comes from the Qt event.
    const QString text = event.text();
    if (text.isEmpty() || (event.modifiers() & Qt::AltModifier))
        return key;
    key.typed = static_cast<int16_t>(text.at(0).unicode());
    key.ascii = key.typed;
    if (Previews(preview)) {
        preview->KeyPress(key.ascii);
        if (key.ascii == 0)
            return {true};
    }
    KeyPress(key.ascii);
    key.eaten = key.ascii == 0;
    return key;
}

bool InputEvents::RaiseKeyUp(const QKeyEvent& event, FormBase* preview)
{
    const int16_t shift = VbShift(event.modifiers());
    int16_t code = VbKeyCode(event);
    if (code == 0 || event.isAutoRepeat())
        return false;
    if (Previews(preview)) {
        preview->KeyUp(code, shift);
        if (code == 0)
            return true;
    }
    KeyUp(code, shift);
    return code == 0;
}

}  // namespace vb::forms
