#pragma once
// A node of a DOMDocument: its name, type, text, markup, place in the tree, the changes the
// system makes to the tree (append, remove) and the XSL transformation of the node.
// Node objects are shared (std::shared_ptr) like COM references; a node keeps its document
// alive. Errors are raised as vb::Error with the number MSXML gives (E_FAIL for a refused
// operation) and a description saying what went wrong.
#include <QString>

#include <cstdint>
#include <memory>

struct _xmlNode;

namespace msxml {

struct DocData;
class DOMDocument;
class IXMLDOMNodeList;

enum DOMNodeType {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12,
};

// HRESULTs that the DOM raises, as VB sees them.
namespace hr {
constexpr int32_t Fail = static_cast<int32_t>(0x80004005);          // E_FAIL
constexpr int32_t AccessDenied = static_cast<int32_t>(0x80070005);  // E_ACCESSDENIED
constexpr int32_t PathNotFound = static_cast<int32_t>(0x80070003);
constexpr int32_t InvalidArg = static_cast<int32_t>(0x80070057);  // E_INVALIDARG
}  // namespace hr

class IXMLDOMNode : public std::enable_shared_from_this<IXMLDOMNode> {
public:
    IXMLDOMNode(std::shared_ptr<DocData> data, _xmlNode* node);
    virtual ~IXMLDOMNode();
    IXMLDOMNode(const IXMLDOMNode&) = delete;
    IXMLDOMNode& operator=(const IXMLDOMNode&) = delete;

    QString nodeName() const;
    DOMNodeType nodeType() const;
    // The text of the node and all its descendants.
    QString text() const;
    // The node's markup (for a document: its declaration, if it had one, and every top-level
    // node, each followed by CR LF).
    QString xml() const;

    std::shared_ptr<IXMLDOMNode> parentNode() const;
    std::shared_ptr<IXMLDOMNode> firstChild() const;
    std::shared_ptr<IXMLDOMNode> lastChild() const;
    std::shared_ptr<IXMLDOMNode> previousSibling() const;
    std::shared_ptr<IXMLDOMNode> nextSibling() const;
    bool hasChildNodes() const;
    // A live list of the children.
    std::shared_ptr<IXMLDOMNodeList> childNodes() const;
    std::shared_ptr<DOMDocument> ownerDocument() const;

    // Appends `newChild` as the last child, moving it from where it was; returns it.
    std::shared_ptr<IXMLDOMNode> appendChild(const std::shared_ptr<IXMLDOMNode>& newChild);
    // Takes `child` out of this node's children; returns it.
    std::shared_ptr<IXMLDOMNode> removeChild(const std::shared_ptr<IXMLDOMNode>& child);

    // Renders this node through the XSL style sheet `stylesheet` (a document loaded with
    // loadXML, or a node of one) and returns the output as text. The transformation starts
    // at this node itself: its templates are matched against this node, not against a
    // document root above it. The node is transformed on its own, with its descendants and
    // attributes; the rest of its document is not visible to the style sheet.
    QString transformNode(const std::shared_ptr<IXMLDOMNode>& stylesheet) const;
    // transformNode with the style sheet a DOMDocument would load from `stylesheetText` by
    // loadXML, read for this transformation only (a text that does not parse raises as a sheet
    // without document element does).
    QString transformNodeWithSheetText(const QString& stylesheetText) const;

    // The libxml2 node (for the stand-in's own use).
    _xmlNode* Handle() const;
    const std::shared_ptr<DocData>& Data() const { return m_data; }
    // The node object for a libxml2 node of `data` (nullptr for nullptr).
    static std::shared_ptr<IXMLDOMNode> Wrap(const std::shared_ptr<DocData>& data, _xmlNode* node);

protected:
    [[noreturn]] static void Raise(int32_t number, const QString& description);

    std::shared_ptr<DocData> m_data;
    _xmlNode* m_node;  // nullptr: the document's current xmlDoc (a DOMDocument)
};

}  // namespace msxml
