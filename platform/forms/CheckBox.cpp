/*
 * Wraps a Qt check box as VB's CheckBox, with the values unchecked, checked and grayed. The Qt
 * widget holds the caption and state, and the methods translate to and from it, with fallbacks for
 * when Box() is null. Click is reached by two routes: the widget's clicked signal and a change of
 * Value from code.
 */
#include "forms/CheckBox.h"

#include "forms/Constants.h"
#include "forms/AccessKeyButton.h"
#include "forms/ControlCollection.h"
#include "vbrt/Error.h"

#include <QCheckBox>

namespace vb::forms {

// Constructed during static initialization, it pairs the class name with a function that makes the
// control.
static const ControlClassRegistration registration(QStringLiteral("VB.CheckBox"),
                                                   [] { return std::make_shared<CheckBox>(); });

namespace {

// A tri-state box whose clicks only tick and clear.
class VbCheckBox : public AccessKeyButton<QCheckBox> {
protected:
    // Qt's own tri-state cycle would let a click reach the grayed state. Here a grayed box becomes
    // checked, and gray can be set only from code.
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
    // The whole control answers the mouse, not only its box and caption.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

Qt::CheckState StateOf(int16_t v)
{
    return v == vbChecked ? Qt::Checked : v == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
}

}  // namespace

CheckBox::CheckBox() : Control(new VbCheckBox, QStringLiteral("ThunderRT6CheckBox"))
{
    QCheckBox* b = Box();
    b->setTristate(true);
    b->setFocusPolicy(Qt::StrongFocus);
    // Qt emits clicked for user clicks and click(), but not for setCheckState, so SetValue has to
    // call Click itself and no change is reported twice.
    QObject::connect(b, &QCheckBox::clicked, b, [this] { UserClicked(); });
}

QCheckBox* CheckBox::Box() const
{
    return static_cast<QCheckBox*>(Widget());
}

QString CheckBox::Caption() const
{
    return Box() ? Box()->text() : Control::Caption();
}

void CheckBox::SetCaption(const QString& caption)
{
    Control::SetCaption(caption);
    if (Box())
        Box()->setText(caption);
}

int16_t CheckBox::Value() const
{
    if (!Box())
        return vbUnchecked;
    switch (Box()->checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void CheckBox::SetValue(int16_t value)
{
    if (value < vbUnchecked || value > vbGrayed)
        RaiseRuntime(rt::InvalidPropertyValue);
    // Assigning the value it already has does not raise Click.
    if (!Box() || Value() == value)
        return;
    // The state changes before Click runs, so code run by Click reads the new Value.
    Box()->setCheckState(StateOf(value));
    Alive keep = KeepAlive();
    Click();
}

void CheckBox::SetAlignment(int16_t alignment)
{
    m_alignment = alignment;
    // Right-to-left layout puts the box to the right of its caption; values other than 1 give the
    // usual left-hand box.
    if (Box())
        Box()->setLayoutDirection(alignment == 1 ? Qt::RightToLeft : Qt::LeftToRight);
}

void CheckBox::UserClicked()
{
    Alive keep = KeepAlive();
    Click();
}

}  // namespace vb::forms
