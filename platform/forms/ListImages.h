#pragma once
// The pictures of an image list, by 1-based index or by key. Errors are the common controls'
// own: 35600 "Index out of bounds", 35601 "Element not found" (a key), 35602 "Key is not
// unique in collection".
#include "forms/ListImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vb::forms {

class ListImages {
public:
    // `sizeFor` gives the image size for a new picture (the list's ImageWidth and ImageHeight,
    // fixed by the first picture when they are 0).
    explicit ListImages(std::function<QSize(const QPixmap&)> sizeFor) : m_sizeFor(std::move(sizeFor)) {}

    // ListImages.Add([Index], [Key], Picture): inserts at `index` (1 ... Count + 1; none: at
    // the end); the picture is scaled to the list's image size.
    std::shared_ptr<ListImage> Add(std::optional<int32_t> index, const QString& key, const QPixmap& picture);
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    std::shared_ptr<ListImage> Item(int32_t index) const;
    std::shared_ptr<ListImage> Item(const QString& key) const;
    std::shared_ptr<ListImage> operator()(int32_t index) const { return Item(index); }
    std::shared_ptr<ListImage> operator()(const QString& key) const { return Item(key); }
    bool Exists(const QString& key) const;
    void Remove(int32_t index);
    void Remove(const QString& key);
    void Clear();

    using const_iterator = std::vector<std::shared_ptr<ListImage>>::const_iterator;
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    // Raised after every change of the list (tab controls refresh their icons).
    std::function<void()> Changed;

private:
    void Renumber();
    int32_t PositionOf(const QString& key) const;

    std::function<QSize(const QPixmap&)> m_sizeFor;
    std::vector<std::shared_ptr<ListImage>> m_items;
};

}  // namespace vb::forms
