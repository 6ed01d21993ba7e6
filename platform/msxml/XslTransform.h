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

// The same with the style sheet given as text: the result and the errors are those of the
// sheet loaded from `sheetText` by loadXML (a text that does not parse is a sheet without
// document element), without a DOM document made of the text and copied for the compilation.
// The text is parsed at every call. Its compilation is kept for the next call with the same
// text when nothing but the text decides what the sheet does (it includes, imports and opens
// no other file and has no document type); a sheet that reads other files is compiled anew
// every time, so that it sees them as they are.
QString XslTransformText(xmlNodePtr source, const QString& sheetText);

}  // namespace msxml
