#pragma once
// The data of an OLE drag and drop as VB hands it to OLEDragDrop: the formats it offers and
// their contents.
#include <QString>
#include <QStringList>

#include <cstdint>

class QMimeData;

namespace vb::forms {

class DataObject {
public:
    DataObject() = default;
    explicit DataObject(const QMimeData& mime);

    // vbCFText (1) and vbCFUnicode (13): plain text; vbCFFiles (15): a list of files.
    bool GetFormat(int16_t format) const;
    // The text of vbCFText or vbCFUnicode; raises 461 ("Specified format doesn't match format
    // of data") when the data has no such format.
    QString GetData(int16_t format) const;
    const QStringList& Files() const { return m_files; }

    void SetText(const QString& text);
    void SetFiles(const QStringList& files) { m_files = files; }
    void Clear();

private:
    bool m_hasText = false;
    QString m_text;
    QStringList m_files;
};

}  // namespace vb::forms
