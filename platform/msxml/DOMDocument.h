#pragma once
// The XML document object: creating elements, the root element (read and replaced), loading
// from text or a file with parse-error reporting, the markup, saving to a file, and the XSL
// transformation of the document or of one of its nodes (IXMLDOMNode::transformNode).
//
// Create one with DOMDocument::Create() or std::make_shared<DOMDocument>(); every object of
// the same document (as ownerDocument gives it) shares its state.
#include "msxml/IXMLDOMElement.h"
#include "msxml/IXMLDOMNode.h"
#include "msxml/IXMLDOMParseError.h"

#include <QString>

#include <memory>

namespace msxml {

class DOMDocument : public IXMLDOMNode {
public:
    static std::shared_ptr<DOMDocument> Create();
    // A new, empty document.
    DOMDocument();
    // The document object of existing document state (for node objects that reach it).
    explicit DOMDocument(std::shared_ptr<DocData> data);

    // A new element, not yet in the tree. An invalid name raises E_FAIL.
    std::shared_ptr<IXMLDOMElement> createElement(const QString& tagName);

    // The root element; nullptr when the document has none.
    std::shared_ptr<IXMLDOMElement> documentElement() const;
    // Makes `element` the root, in place of the old root (which leaves the tree).
    void setDocumentElement(const std::shared_ptr<IXMLDOMElement>& element);

    // Parses `text` into the document, replacing what it held. The encoding named in the
    // text's declaration plays no part (the text is already characters). On failure the
    // document is empty and parseError tells why.
    bool loadXML(const QString& text);
    // Parses the file at `path` (its declaration or byte-order mark gives the encoding).
    bool load(const QString& path);
    const IXMLDOMParseError& parseError() const;

    // Whether loading keeps text nodes that hold only white space (default false: dropped).
    bool preserveWhiteSpace() const;
    void setPreserveWhiteSpace(bool on);

    // Writes the document to `path` in UTF-8, replacing the file: its XML declaration when
    // the loaded text had one, then its top-level nodes, with nothing added between
    // elements. Errors (a folder that does not exist, no permission) raise a vb::Error.
    void save(const QString& path) const;

private:
    bool Parse(const QByteArray& bytes, const char* encoding, const QString& url, const QString& sourceText);
    // Makes this object the one that node objects give as their document.
    void Claim();
};

}  // namespace msxml
