#include "msxml/IXMLDOMElement.h"

#include "msxml/DocData.h"
#include "msxml/Markup.h"

#include <libxml/tree.h>

#include <charconv>

namespace msxml {

IXMLDOMElement::IXMLDOMElement(std::shared_ptr<DocData> data, xmlNodePtr node) : IXMLDOMNode(std::move(data), node)
{
}

QString IXMLDOMElement::tagName() const
{
    return nodeName();
}

QString IXMLDOMElement::getAttribute(const QString& name) const
{
    const QByteArray key = name.toUtf8();
    xmlAttrPtr attr = xmlHasProp(Handle(), BAD_CAST key.constData());
    // xmlHasProp can also return a default declared in the DTD, which is a declaration and not an
    // attribute of this element; it counts as absent.
    if (!attr || attr->type != XML_ATTRIBUTE_NODE)
        return QString();
    // The last argument, 1, has entity references replaced by their text. The result is a copy
    // that must be freed.
    xmlChar* value = xmlNodeListGetString(Handle()->doc, attr->children, 1);
    QString s = FromXml(value);
    xmlFree(value);
    if (s.isNull())
        s = QStringLiteral("");  // present but empty: not Null
    return s;
}

namespace {

// UTF-8 of a short text, kept on the stack: attribute names and most values are a few ASCII
// characters, and a results document sets seventeen of them per match.
class Utf8Text {
public:
    explicit Utf8Text(const QString& s)
    {
        const qsizetype n = s.size();
        if (n < static_cast<qsizetype>(sizeof m_small)) {
            const QChar* u = s.constData();
            qsizetype i = 0;
            for (; i < n && u[i].unicode() < 0x80; ++i)
                m_small[i] = static_cast<char>(u[i].unicode());
            if (i == n) {
                m_small[n] = '\0';
                m_text = m_small;
                return;
            }
        }
        m_heap = s.toUtf8();
        m_text = m_heap.constData();
    }
    Utf8Text(const Utf8Text&) = delete;
    Utf8Text& operator=(const Utf8Text&) = delete;

    const xmlChar* get() const { return BAD_CAST m_text; }

private:
    char m_small[64];
    QByteArray m_heap;
    const char* m_text = nullptr;
};

}  // namespace

void IXMLDOMElement::SetUtf8(const QString& name, const xmlChar* value)
{
    const Utf8Text key(name);
    if (name.isEmpty() || xmlValidateName(key.get(), 0) != 0)
        Raise(hr::Fail, QStringLiteral("'%1' is not a valid attribute name.").arg(name));
    if (!xmlSetProp(Handle(), key.get(), value))
        Raise(hr::Fail, QStringLiteral("The attribute '%1' could not be set.").arg(name));
}

void IXMLDOMElement::setAttribute(const QString& name, const QString& value)
{
    const Utf8Text text(value);
    SetUtf8(name, text.get());
}

void IXMLDOMElement::setAttribute(const QString& name, qint64 value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits - 1, value).ptr;
    *end = '\0';
    SetUtf8(name, BAD_CAST digits);
}

void IXMLDOMElement::removeAttribute(const QString& name)
{
    const QByteArray key = name.toUtf8();
    // A name the element does not have is ignored.
    xmlUnsetProp(Handle(), BAD_CAST key.constData());
}

QStringList IXMLDOMElement::attributeNames() const
{
    QStringList names;
    for (xmlAttrPtr a = Handle()->properties; a; a = a->next) {
        if (a->ns && a->ns->prefix)
            names << FromXml(a->ns->prefix) + u':' + FromXml(a->name);
        else
            names << FromXml(a->name);
    }
    return names;
}

}  // namespace msxml
