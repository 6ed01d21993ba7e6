#pragma once
// The XSL transformation behind transformNode.
#include <QString>

#include <libxml/tree.h>

namespace msxml {

// Transforms `source` (a document, or a node taken on its own with its descendants) with the
// style sheet `sheet` (a document, or an element holding a whole style sheet) and returns the
// output as text. The transformation of a node starts at the node itself. A declaration in
// the output names the encoding UTF-16, the encoding of the returned text as VB sees it.
// Raises E_FAIL with the processor's messages when the sheet does not compile or the
// transformation fails.
QString XslTransform(xmlNodePtr source, xmlNodePtr sheet);

}  // namespace msxml
