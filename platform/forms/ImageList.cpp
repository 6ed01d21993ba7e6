/*
 * Keeps a set of pictures at one common size and hands them out as icons. The picture collection
 * calls back into SizeFor for the size a picture is to have, and its Changed hook is passed on to
 * the listeners registered here by id. The setters refuse a new size once the collection holds a
 * picture.
 */
#include "forms/ImageList.h"

#include "forms/ControlCollection.h"
#include "vbrt/Error.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace vb::forms {

namespace {

[[noreturn]] void RaiseSizeLocked()
{
    throw Error(rt::ReadOnlyWithImages, u"ImageList"_s, u"Property is read-only if image list contains images"_s);
}

const ControlClassRegistration registration(u"MSComctlLib.ImageListCtrl.2"_s,
                                            [] { return std::make_shared<ImageList>(); });
const ControlClassRegistration registrationUnversioned(u"MSComctlLib.ImageListCtrl"_s,
                                                       [] { return std::make_shared<ImageList>(); });

}  // namespace

ImageList::ImageList() : Control(nullptr, QString()), m_images([this](const QPixmap& p) { return SizeFor(p); })
{
    m_images.Changed = [this] {
        // Iterates over a copy, so a listener may add or remove listeners while it runs; such a
        // change counts from the next round.
        auto listeners = m_listeners;
        for (auto& [id, fn] : listeners)
            fn();
    };
}

ImageList::~ImageList() = default;

// Each side is settled on its own: with width 20 set and height 0, a first picture of 32 × 24
// gives 20 × 24, which later pictures then get as well.
QSize ImageList::SizeFor(const QPixmap& picture)
{
    if (m_width <= 0)
        m_width = static_cast<int16_t>(picture.width());
    if (m_height <= 0)
        m_height = static_cast<int16_t>(picture.height());
    return QSize(m_width, m_height);
}

void ImageList::SetImageWidth(int16_t pixels)
{
    if (m_images.Count() > 0)
        RaiseSizeLocked();
    if (pixels < 0)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_width = pixels;
}

void ImageList::SetImageHeight(int16_t pixels)
{
    if (m_images.Count() > 0)
        RaiseSizeLocked();
    if (pixels < 0)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_height = pixels;
}

QIcon ImageList::IconAt(int32_t index) const
{
    if (index < 0 || index >= m_images.Count())
        return QIcon();
    // ListImages counts from 1, IconAt from 0.
    return QIcon(m_images.Item(index + 1)->Picture());
}

int ImageList::AddListener(std::function<void()> listener)
{
    const int id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void ImageList::RemoveListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

}  // namespace vb::forms
