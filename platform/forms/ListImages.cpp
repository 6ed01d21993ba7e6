/*
 * Keeps an ordered list of shared pictures and finds them by position or by key, with each
 * picture's own index kept equal to its place in the list. Add and Remove change the vector, call
 * Renumber and then raise Changed, so a handler sees finished numbering; Clear zeroes the indexes
 * instead. Bad arguments raise an error before the list is changed.
 */
#include "forms/ListImages.h"

#include "vbrt/Error.h"

using namespace Qt::StringLiterals;

namespace vb::forms {

namespace {

[[noreturn]] void RaiseIndexOutOfBounds()
{
    throw Error(rt::IndexOutOfBounds, u"ListImages"_s, u"Index out of bounds"_s);
}

}  // namespace

std::shared_ptr<ListImage> ListImages::Add(std::optional<int32_t> index, const QString& key, const QPixmap& picture)
{
    // The position one past the end is allowed: with 3 pictures, 4 appends and 5 raises.
    if (index && (*index < 1 || *index > Count() + 1))
        RaiseIndexOutOfBounds();
    if (!key.isEmpty() && Exists(key))
        RaiseRuntime(rt::KeyNotUnique, {}, u"ListImages"_s);
    if (picture.isNull())
        RaiseRuntime(rt::InvalidPropertyValue, {}, u"ListImages"_s);
    // Without a size callback the picture keeps its own size; scaling to another size ignores the
    // aspect ratio.
    const QSize size = m_sizeFor ? m_sizeFor(picture) : picture.size();
    QPixmap scaled =
        picture.size() == size ? picture : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto image = std::make_shared<ListImage>(key, scaled);
    m_items.insert(index ? m_items.begin() + (*index - 1) : m_items.end(), image);
    Renumber();
    if (Changed)
        Changed();
    return image;
}

std::shared_ptr<ListImage> ListImages::Item(int32_t index) const
{
    if (index < 1 || index > Count())
        RaiseIndexOutOfBounds();
    return m_items[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<ListImage> ListImages::Item(const QString& key) const
{
    const int32_t p = PositionOf(key);
    if (p < 0)
        RaiseRuntime(rt::ElementNotFound, {}, u"ListImages"_s);
    return m_items[static_cast<std::size_t>(p)];
}

bool ListImages::Exists(const QString& key) const
{
    return PositionOf(key) >= 0;
}

int32_t ListImages::PositionOf(const QString& key) const
{
    // An empty key means no key, so several pictures may have one and none is found by it.
    if (key.isEmpty())
        return -1;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Key().compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

void ListImages::Remove(int32_t index)
{
    if (index < 1 || index > Count())
        RaiseIndexOutOfBounds();
    // Callers may still hold the picture, so it is marked as removed before the list lets go of
    // it.
    m_items[static_cast<std::size_t>(index - 1)]->m_index = 0;
    m_items.erase(m_items.begin() + (index - 1));
    Renumber();
    if (Changed)
        Changed();
}

void ListImages::Remove(const QString& key)
{
    const int32_t p = PositionOf(key);
    if (p < 0)
        RaiseRuntime(rt::ElementNotFound, {}, u"ListImages"_s);
    // PositionOf counts from 0, Remove from 1.
    Remove(p + 1);
}

void ListImages::Clear()
{
    for (auto& i : m_items)
        i->m_index = 0;
    m_items.clear();
    if (Changed)
        Changed();
}

void ListImages::Renumber()
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->m_index = static_cast<int32_t>(i + 1);
}

}  // namespace vb::forms
