/*
 * Wraps a QGroupBox as the VB.Frame control and registers a maker for it under that name. Caption
 * and border calls go to the group box while it exists and do without it otherwise.
 */
#include "forms/Frame.h"

#include "forms/ControlCollection.h"

#include <QGroupBox>

namespace vb::forms {

static const ControlClassRegistration registration(QStringLiteral("VB.Frame"),
                                                   [] { return std::make_shared<Frame>(); });

Frame::Frame() : Control(new QGroupBox, QStringLiteral("ThunderRT6Frame"))
{
    GroupBox()->setFocusPolicy(Qt::NoFocus);
    SetTabStop(false);
    SetClickOnMouseUp(true);
}

QGroupBox* Frame::GroupBox() const
{
    return static_cast<QGroupBox*>(Widget());
}

QString Frame::Caption() const
{
    return GroupBox() ? GroupBox()->title() : Control::Caption();
}

void Frame::SetCaption(const QString& caption)
{
    // The base gets the caption too, since Caption() asks it once there is no group box.
    Control::SetCaption(caption);
    if (GroupBox())
        GroupBox()->setTitle(caption);
}

void Frame::SetBorderStyle(int16_t style)
{
    m_borderStyle = style;
    if (GroupBox())
        GroupBox()->setFlat(style == 0);
}

}  // namespace vb::forms
