#pragma once
// The image list: a set of pictures of one size that other controls (the tab control) show
// as icons. It has no window on the form. ImageWidth and ImageHeight (pixels) are fixed by
// the first picture added while they are 0; they can change only while the list is empty
// (35611 otherwise). Pictures of another size are scaled to it.
#include "forms/Control.h"
#include "forms/ListImages.h"

#include <QIcon>

#include <cstdint>
#include <functional>
#include <vector>

namespace vb::forms {

class ImageList : public Control {
public:
    ImageList();
    ~ImageList() override;

    int16_t ImageWidth() const { return m_width; }
    void SetImageWidth(int16_t pixels);
    int16_t ImageHeight() const { return m_height; }
    void SetImageHeight(int16_t pixels);

    // ImageList1.ListImages.Add ...
    vb::forms::ListImages& ListImages() { return m_images; }
    const vb::forms::ListImages& ListImages() const { return m_images; }

    // The picture at 0-based `index` as an icon; a null icon when there is none.
    QIcon IconAt(int32_t index) const;

    // Tells `listener` after every change of the pictures; returns an id for RemoveListener.
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);

private:
    QSize SizeFor(const QPixmap& picture);

    int16_t m_width = 0;
    int16_t m_height = 0;
    vb::forms::ListImages m_images;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_nextListener = 1;
};

}  // namespace vb::forms
