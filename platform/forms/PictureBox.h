#pragma once
// VB's PictureBox: a container that shows a picture; Resize when its size changes; its
// ScaleWidth and ScaleHeight are the client area inside the border, in twips.
#include "forms/Control.h"

#include <QPixmap>

namespace vb::forms {

class PictureBox : public Control {
public:
    PictureBox();

    bool IsContainer() const override { return true; }
    const QPixmap& Picture() const { return m_picture; }
    void SetPicture(const QPixmap& picture);
    int16_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int16_t style);  // 0 none, 1 fixed single
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    int16_t Appearance() const { return m_appearance; }
    void SetAppearance(int16_t appearance);  // 0 flat, 1 3D
    int32_t ScaleWidth() const;
    int32_t ScaleHeight() const;
    void Cls();

    Event<> Resize;
    Event<> Paint;

protected:
    void Resized() override;

private:
    void ApplyFrame();

    QPixmap m_picture;
    int16_t m_borderStyle = 1;
    int16_t m_appearance = 1;
    bool m_autoSize = false;
};

}  // namespace vb::forms
