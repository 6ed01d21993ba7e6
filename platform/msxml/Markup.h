#pragma once
// Text conversions between Qt and libxml2, and the serialisation of nodes.
#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

namespace msxml {

inline QString FromXml(const xmlChar* s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

// The UTF-8 of `s`. Texts all in ASCII, as style sheets mostly are, are narrowed in one pass;
// the others go through QString::toUtf8.
QByteArray ToXml(const QString& s);

// The markup of one node in UTF-8, without formatting.
QByteArray NodeMarkup(xmlDocPtr doc, xmlNodePtr node);
// The markup of a document: the declaration when `declaration`, then every top-level node,
// joined by `separator`, with `separator` after the last when `trailing`.
QByteArray DocumentMarkup(xmlDocPtr doc, bool declaration, const QByteArray& separator, bool trailing);

}  // namespace msxml
