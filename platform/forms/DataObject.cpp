#include "forms/DataObject.h"

#include "forms/Constants.h"
#include "vbrt/Error.h"

#include <QMimeData>
#include <QUrl>

namespace vb::forms {

namespace {
constexpr int16_t kUnicode = 13;  // the system's Unicode text format, which VB does not name
}  // namespace

DataObject::DataObject(const QMimeData& mime)
{
    // The flag is separate from the string, so empty text still counts as an offered format.
    if (mime.hasText()) {
        m_hasText = true;
        m_text = mime.text();
    }
    // Web links and other non-local URLs are dropped; data holding only those offers no file
    // format.
    if (mime.hasUrls())
        for (const QUrl& u : mime.urls())
            if (u.isLocalFile())
                m_files << u.toLocalFile();
}

bool DataObject::GetFormat(int16_t format) const
{
    switch (format) {
    case vbCFText:
    case kUnicode: return m_hasText;
    case vbCFFiles: return !m_files.isEmpty();
    default: return false;
    }
}

QString DataObject::GetData(int16_t format) const
{
    if ((format == vbCFText || format == kUnicode) && m_hasText)
        return m_text;
    if (format == vbCFFiles && !m_files.isEmpty())
        return m_files.join(QStringLiteral("\r\n"));
    throw Error(rt::FormatMismatch, QStringLiteral("DataObject"),
                QStringLiteral("Specified format doesn't match format of data"));
}

void DataObject::SetText(const QString& text)
{
    m_hasText = true;
    m_text = text;
}

void DataObject::Clear()
{
    m_hasText = false;
    m_text.clear();
    m_files.clear();
}

}  // namespace vb::forms
