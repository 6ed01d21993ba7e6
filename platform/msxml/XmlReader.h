#pragma once
// The one place XML text becomes a libxml2 document, for loadXML, load and the style sheets
// a transformation reads from text: the same parser options everywhere, so that a sheet read
// straight from its text is the document loadXML would have made of it.
#include <QByteArray>

#include <libxml/tree.h>

namespace msxml {

// Parses `bytes` (in `encoding`, whatever the text's declaration says, when it is given;
// otherwise as the declaration or byte-order mark says) with the base address `url` (may be
// null). Blank text nodes are dropped unless `preserveWhiteSpace`. Returns the document, or
// null when the text is not well formed or has no root element; the parser's errors go to the
// ErrorSink in place.
xmlDocPtr ReadXml(const QByteArray& bytes, const char* encoding, const char* url, bool preserveWhiteSpace);

// Reads `bytes` as ReadXml does, without building a document: true when ReadXml would return
// one. A text with a document type is not checked this way and answers false (its
// declarations take a tree to resolve): ReadXml tells for it.
bool CheckXml(const QByteArray& bytes, const char* encoding, bool preserveWhiteSpace);

}  // namespace msxml
