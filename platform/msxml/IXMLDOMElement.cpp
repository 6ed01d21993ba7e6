/*
 * Reads and writes an element's attributes directly on its libxml2 node, converting names and
 * values between QString and UTF-8. Attribute changes are not reported to DocData, whose cache
 * holds children only.
 */
#include "msxml/IXMLDOMElement.h"

#include "msxml/DocData.h"
#include "msxml/Markup.h"

#include <libxml/tree.h>

namespace msxml {

IXMLDOMElement::IXMLDOMElement(std::shared_ptr<DocData> data, xmlNodePtr node) : IXMLDOMNode(std::move(data), node) {}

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

void IXMLDOMElement::setAttribute(const QString& name, const QString& value)
{
    const QByteArray key = name.toUtf8();
    // xmlValidateName returns 0 for a valid name; its second argument, 0, refuses surrounding
    // spaces.
    if (name.isEmpty() || xmlValidateName(BAD_CAST key.constData(), 0) != 0)
        Raise(hr::Fail, QStringLiteral("'%1' is not a valid attribute name.").arg(name));
    const QByteArray text = value.toUtf8();
    if (!xmlSetProp(Handle(), BAD_CAST key.constData(), BAD_CAST text.constData()))
        Raise(hr::Fail, QStringLiteral("The attribute '%1' could not be set.").arg(name));
}

void IXMLDOMElement::setAttribute(const QString& name, qint64 value)
{
    setAttribute(name, QString::number(value));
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
