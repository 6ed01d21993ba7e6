#pragma once
// An element: its tag name and attributes. Attributes keep the order in which they were
// first set; setting one again changes its value in place.
#include "msxml/IXMLDOMNode.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace msxml {

class IXMLDOMElement : public IXMLDOMNode {
public:
    IXMLDOMElement(std::shared_ptr<DocData> data, _xmlNode* node);

    QString tagName() const;
    // The attribute's value; a null QString when the element has no such attribute (VB's
    // Null).
    QString getAttribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& value);
    // A number is written as plain decimal digits, with a minus sign when negative.
    void setAttribute(const QString& name, qint64 value);
    void setAttribute(const QString& name, int32_t value) { setAttribute(name, static_cast<qint64>(value)); }
    void setAttribute(const QString& name, const char* value) { setAttribute(name, QString::fromUtf8(value)); }
    void removeAttribute(const QString& name);
    // The names of the attributes, in their order (the attributes collection's order).
    QStringList attributeNames() const;

private:
    // Sets the attribute `name` to `value`, given in UTF-8.
    void SetUtf8(const QString& name, const unsigned char* value);
};

}  // namespace msxml
