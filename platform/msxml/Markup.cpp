/*
 * Turns Qt text into UTF-8 bytes and serialises libxml2 trees as UTF-8 markup. DocumentMarkup
 * writes the declaration itself and takes each top-level node from NodeMarkup, so the declared
 * encoding matches the bytes. NodeMarkup briefly alters the document it is given, so one document
 * must not be serialised from two threads at once.
 */
#include "msxml/Markup.h"

#include "vbrt/Error.h"

#include <libxml/xmlsave.h>

namespace msxml {

QByteArray ToXml(const QString& s)
{
    const qsizetype n = s.size();
    QByteArray bytes(n, Qt::Uninitialized);
    const QChar* from = s.constData();
    char* to = bytes.data();
    char16_t all = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = from[i].unicode();
        all |= c;
        to[i] = static_cast<char>(c);
    }
    // One unit outside ASCII is enough to fail this: 0x41 | 0xE9 gives 0xE9, and the narrowed
    // bytes are dropped for a full conversion.
    if (all < 0x80)
        return bytes;
    return s.toUtf8();
}

QByteArray NodeMarkup(xmlDocPtr doc, xmlNodePtr node)
{
    xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
    if (!out)
        vb::RaiseRuntime(vb::rt::OutOfMemory);
    // libxml2 writes characters outside ASCII as character references unless the document
    // names an encoding; for the duration of the dump it names UTF-8.
    static xmlChar utf8[] = "UTF-8";
    const xmlChar* encoding = doc ? doc->encoding : nullptr;
    if (doc)
        doc->encoding = utf8;
    xmlNodeDumpOutput(out, doc, node, 0, 0, "UTF-8");
    // Must be put back: xmlFreeDoc frees this field, and the static array is not heap memory.
    if (doc)
        doc->encoding = encoding;
    xmlOutputBufferFlush(out);
    QByteArray bytes(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)),
                     static_cast<qsizetype>(xmlOutputBufferGetSize(out)));
    // Closing frees the buffer's content, so the bytes are copied out before it.
    xmlOutputBufferClose(out);
    return bytes;
}

QByteArray DocumentMarkup(xmlDocPtr doc, bool declaration, const QByteArray& separator, bool trailing)
{
    QByteArray bytes;
    bool first = true;
    auto add = [&](const QByteArray& piece) {
        if (!first)
            bytes += separator;
        bytes += piece;
        first = false;
    };
    if (declaration) {
        QByteArray decl = "<?xml version=\"";
        decl += doc->version ? reinterpret_cast<const char*>(doc->version) : "1.0";
        decl += "\" encoding=\"UTF-8\"";
        // Other values mean that standalone was not specified, and nothing is written.
        if (doc->standalone == 1)
            decl += " standalone=\"yes\"";
        else if (doc->standalone == 0)
            decl += " standalone=\"no\"";
        decl += "?>";
        add(decl);
    }
    for (xmlNodePtr c = doc->children; c; c = c->next)
        add(NodeMarkup(doc, c));
    // With no declaration and no nodes the result stays empty, without a lone separator.
    if (trailing && !first)
        bytes += separator;
    return bytes;
}

}  // namespace msxml
