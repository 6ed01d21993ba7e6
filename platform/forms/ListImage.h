#pragma once
// One picture of an image list, with its 1-based position and its optional key.
#include <QPixmap>
#include <QString>

#include <cstdint>

namespace vb::forms {

class ListImages;

class ListImage {
public:
    ListImage(const QString& key, const QPixmap& picture) : m_key(key), m_picture(picture) {}

    // The 1-based position in its list (0 once removed).
    int32_t Index() const { return m_index; }
    const QString& Key() const { return m_key; }
    // The picture at the list's image size.
    const QPixmap& Picture() const { return m_picture; }
    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }

private:
    friend class ListImages;
    int32_t m_index = 0;
    QString m_key;
    QPixmap m_picture;
    QString m_tag;
};

}  // namespace vb::forms
