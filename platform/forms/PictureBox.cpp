/*
 * Shows a picture inside a frame and raises Paint on top of it. The widget's paint event runs two
 * callbacks set by the constructor: the first draws the pixmap, the second raises Paint. Border
 * style and appearance together choose the frame, and its width counts in both the auto-size and
 * the client area.
 */
#include "forms/PictureBox.h"

#include "forms/ControlCollection.h"

#include <QFrame>
#include <QPainter>
#include <QPaintEvent>

namespace vb::forms {

static const ControlClassRegistration registration(QStringLiteral("VB.PictureBox"),
                                                   [] { return std::make_shared<PictureBox>(); });

namespace {

// Paints the picture at the top left of the client area, then lets the program paint.
class PictureWidget : public QFrame {
public:
    std::function<void(QPainter&)> paintPicture;
    std::function<void()> paintEvent_;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        {
            // The scope ends this painter before Paint is raised, since a widget can have only one
            // active painter at a time.
            QPainter p(this);
            if (paintPicture)
                paintPicture(p);
        }
        if (paintEvent_)
            paintEvent_();
    }
};

}  // namespace

PictureBox::PictureBox() : Control(new PictureWidget, QStringLiteral("ThunderRT6PictureBoxDC"))
{
    auto* w = static_cast<PictureWidget*>(Widget());
    w->setFocusPolicy(Qt::StrongFocus);
    w->paintPicture = [this](QPainter& p) {
        if (!m_picture.isNull())
            p.drawPixmap(Widget()->contentsRect().topLeft(), m_picture);
    };
    w->paintEvent_ = [this] { Paint(); };
    SetClickOnMouseUp(true);
    ApplyFrame();
}

void PictureBox::SetPicture(const QPixmap& picture)
{
    m_picture = picture;
    // A 100 x 50 picture in a frame 2 pixels wide makes the widget 104 x 54; a null picture leaves
    // the size alone.
    if (m_autoSize && !picture.isNull()) {
        QFrame* f = static_cast<QFrame*>(Widget());
        int border = f->frameWidth() * 2;
        f->resize(picture.width() + border, picture.height() + border);
    }
    Widget()->update();
}

void PictureBox::SetBorderStyle(int16_t style)
{
    m_borderStyle = style;
    ApplyFrame();
}

void PictureBox::SetAppearance(int16_t appearance)
{
    m_appearance = appearance;
    ApplyFrame();
}

void PictureBox::SetAutoSize(bool on)
{
    m_autoSize = on;
    // Setting the same picture again makes the size fit at once.
    if (on)
        SetPicture(m_picture);
}

void PictureBox::ApplyFrame()
{
    auto* f = static_cast<QFrame*>(Widget());
    if (!f)
        return;
    if (m_borderStyle == 0)
        f->setFrameStyle(QFrame::NoFrame);
    else if (m_appearance == 0)
        f->setFrameStyle(QFrame::Box | QFrame::Plain);
    else
        f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    f->setLineWidth(m_appearance == 0 ? 1 : 2);
}

int32_t PictureBox::ScaleWidth() const
{
    return Widget() ? TwipsFromPixels(Widget()->contentsRect().width()) : 0;
}

int32_t PictureBox::ScaleHeight() const
{
    return Widget() ? TwipsFromPixels(Widget()->contentsRect().height()) : 0;
}

void PictureBox::Cls()
{
    if (Widget())
        Widget()->update();
}

void PictureBox::Resized()
{
    // A Resize handler may drop the control, so it is held until the handlers return.
    Alive keep = KeepAlive();
    Resize();
}

}  // namespace vb::forms
