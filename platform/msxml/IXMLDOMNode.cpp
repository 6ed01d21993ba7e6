#include "msxml/IXMLDOMNode.h"

#include "msxml/DOMDocument.h"
#include "msxml/DocData.h"
#include "msxml/IXMLDOMElement.h"
#include "msxml/IXMLDOMNodeList.h"
#include "msxml/Markup.h"
#include "msxml/XslTransform.h"
#include "vbrt/Error.h"

namespace msxml {

IXMLDOMNode::IXMLDOMNode(std::shared_ptr<DocData> data, xmlNodePtr node) : m_data(std::move(data)), m_node(node)
{
    if (m_node)
        m_data->AddRef(m_node);
}

IXMLDOMNode::~IXMLDOMNode()
{
    // This may free the node and its whole detached tree, so the node must not be touched
    // afterwards.
    if (m_node)
        m_data->Release(m_node);
}

xmlNodePtr IXMLDOMNode::Handle() const
{
    // A document object stores no node and looks up the xmlDoc at each call, so it follows the
    // document when that is replaced.
    return m_node ? m_node : reinterpret_cast<xmlNodePtr>(m_data->doc);
}

void IXMLDOMNode::Raise(int32_t number, const QString& description)
{
    throw vb::Error(number, QStringLiteral("msxml3.dll"), description);
}

std::shared_ptr<IXMLDOMNode> IXMLDOMNode::Wrap(const std::shared_ptr<DocData>& data, xmlNodePtr node)
{
    if (!node)
        return nullptr;
    // Only the current xmlDoc maps to the shared document object. A retired one that is still
    // referred to gets a plain node object below.
    if (node == reinterpret_cast<xmlNodePtr>(data->doc)) {
        if (auto owner = data->owner.lock())
            return owner;
        auto doc = std::make_shared<DOMDocument>(data);
        // Remembered so that later calls return this same object while it lives.
        data->owner = doc;
        return doc;
    }
    if (node->type == XML_ELEMENT_NODE)
        return std::make_shared<IXMLDOMElement>(data, node);
    return std::make_shared<IXMLDOMNode>(data, node);
}

QString IXMLDOMNode::nodeName() const
{
    xmlNodePtr n = Handle();
    switch (n->type) {
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return QStringLiteral("#document");
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_DOCUMENT_FRAG_NODE: return QStringLiteral("#document-fragment");
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        if (n->ns && n->ns->prefix)
            return FromXml(n->ns->prefix) + u':' + FromXml(n->name);
        return FromXml(n->name);
    default: return FromXml(n->name);
    }
}

DOMNodeType IXMLDOMNode::nodeType() const
{
    switch (Handle()->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_NODE: return NODE_ENTITY;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE: return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE: return NODE_NOTATION;
    default: return NODE_INVALID;
    }
}

QString IXMLDOMNode::text() const
{
    xmlNodePtr n = Handle();
    // A document's text is that of its root element; without a root the result is a null QString.
    if (n->type == XML_DOCUMENT_NODE)
        n = xmlDocGetRootElement(m_data->doc);
    if (!n)
        return QString();
    xmlChar* content = xmlNodeGetContent(n);
    QString s = FromXml(content);
    xmlFree(content);
    return s;
}

QString IXMLDOMNode::xml() const
{
    xmlNodePtr n = Handle();
    // hasDeclaration describes the current document, so a retired one, reached through a stored
    // node, is written without a declaration.
    if (n->type == XML_DOCUMENT_NODE)
        return QString::fromUtf8(DocumentMarkup(n->doc, m_data->hasDeclaration && !m_node, "\r\n", true));
    return QString::fromUtf8(NodeMarkup(n->doc, n));
}

std::shared_ptr<IXMLDOMNode> IXMLDOMNode::parentNode() const
{
    // A detached node has no parent and gives nullptr; the root element gives the document object.
    return Wrap(m_data, Handle()->parent);
}

std::shared_ptr<IXMLDOMNode> IXMLDOMNode::firstChild() const
{
    return Wrap(m_data, Handle()->children);
}

std::shared_ptr<IXMLDOMNode> IXMLDOMNode::lastChild() const
{
    return Wrap(m_data, Handle()->last);
}

std::shared_ptr<IXMLDOMNode> IXMLDOMNode::previousSibling() const
{
    xmlNodePtr n = Handle();
    return n->type == XML_DOCUMENT_NODE ? nullptr : Wrap(m_data, n->prev);
}

std::shared_ptr<IXMLDOMNode> IXMLDOMNode::nextSibling() const
{
    xmlNodePtr n = Handle();
    return n->type == XML_DOCUMENT_NODE ? nullptr : Wrap(m_data, n->next);
}

bool IXMLDOMNode::hasChildNodes() const
{
    return Handle()->children != nullptr;
}

std::shared_ptr<IXMLDOMNodeList> IXMLDOMNode::childNodes() const
{
    // The list holds this object, which must therefore already be owned by a shared_ptr.
    return std::make_shared<IXMLDOMNodeList>(m_data, shared_from_this());
}

std::shared_ptr<DOMDocument> IXMLDOMNode::ownerDocument() const
{
    if (!m_node)
        return nullptr;  // a document has no owner document
    if (auto owner = m_data->owner.lock())
        return owner;
    return std::static_pointer_cast<DOMDocument>(Wrap(m_data, reinterpret_cast<xmlNodePtr>(m_data->doc)));
}

std::shared_ptr<IXMLDOMNode> IXMLDOMNode::appendChild(const std::shared_ptr<IXMLDOMNode>& newChild)
{
    IXMLDOMNode& child = vb::Obj(newChild);
    xmlNodePtr parent = Handle();
    xmlNodePtr c = child.Handle();
    if (child.m_data != m_data || c->doc != parent->doc)
        Raise(hr::Fail, QStringLiteral("The node to insert belongs to another document."));
    if (c->type == XML_DOCUMENT_NODE || c->type == XML_ATTRIBUTE_NODE)
        Raise(hr::Fail, QStringLiteral("A node of type '%1' cannot be inserted as a child.").arg(child.nodeName()));
    for (xmlNodePtr a = parent; a; a = a->parent)
        if (a == c)
            Raise(hr::Fail, QStringLiteral("Inserting a node or its ancestor under itself is not allowed."));
    if (parent->type == XML_DOCUMENT_NODE && c->type == XML_ELEMENT_NODE) {
        xmlNodePtr root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(parent));
        if (root && root != c)
            Raise(hr::Fail, QStringLiteral("Only one top level element is allowed in an XML document."));
    }
    if (parent->type != XML_ELEMENT_NODE && parent->type != XML_DOCUMENT_NODE && parent->type != XML_DOCUMENT_FRAG_NODE)
        Raise(hr::Fail, QStringLiteral("A node of type '%1' cannot have children.").arg(nodeName()));

    if (c->parent) {
        xmlUnlinkNode(c);
        m_data->Changed();
    } else {
        m_data->Adopt(c);
    }
    // Linked by hand: libxml2's own append would merge adjacent text nodes and free the one
    // a node object refers to.
    c->parent = parent;
    c->next = nullptr;
    c->prev = parent->last;
    if (parent->last)
        parent->last->next = c;
    else
        parent->children = c;
    parent->last = c;
    m_data->Appended(parent, c);
    return newChild;
}

std::shared_ptr<IXMLDOMNode> IXMLDOMNode::removeChild(const std::shared_ptr<IXMLDOMNode>& child)
{
    IXMLDOMNode& node = vb::Obj(child);
    xmlNodePtr c = node.Handle();
    // A null m_node means a document object, which is no one's child.
    if (node.m_data != m_data || !node.m_node || c->parent != Handle())
        Raise(hr::InvalidArg, QStringLiteral("The parameter node is not a child of this node."));
    xmlUnlinkNode(c);
    m_data->Changed();
    // Must follow the unlinking: Orphan looks for references whose topmost node is `c`, and while
    // `c` still had a parent it would find none and free it. The caller's object keeps it alive,
    // ready to be appended again.
    m_data->Orphan(c);
    return child;
}

QString IXMLDOMNode::transformNode(const std::shared_ptr<IXMLDOMNode>& stylesheet) const
{
    const IXMLDOMNode& sheet = vb::Obj(stylesheet);
    // A document given as the sheet supplies the xmlDoc it has at this moment.
    return XslTransform(Handle(), sheet.Handle());
}

QString IXMLDOMNode::transformNodeWithSheetText(const QString& stylesheetText) const
{
    return XslTransformText(Handle(), stylesheetText);
}

}  // namespace msxml
