#include "msxml/XmlReader.h"

#include "vbrt/Error.h"

#include <libxml/parser.h>

namespace msxml {

xmlDocPtr ReadXml(const QByteArray& bytes, const char* encoding, const char* url, bool preserveWhiteSpace)
{
    int options = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (!preserveWhiteSpace)
        options |= XML_PARSE_NOBLANKS;
    if (encoding)
        options |= XML_PARSE_IGNORE_ENC;
    // UTF-8 is what the parser reads when nothing else is declared: handing it a converter
    // for UTF-8 only copies the text through that converter piece by piece. The declaration
    // is ignored all the same; only a text whose first bytes hold a NUL, which the parser
    // would take for UTF-16 or UCS-4, keeps the converter.
    if (encoding && qstricmp(encoding, "UTF-8") == 0 && bytes.size() >= 4 &&
        !bytes.left(4).contains('\0'))
        encoding = nullptr;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        vb::RaiseRuntime(vb::rt::OutOfMemory);
    xmlDocPtr parsed =
        xmlCtxtReadMemory(ctxt, bytes.constData(), static_cast<int>(bytes.size()), url, encoding, options);
    const bool wellFormed = ctxt->wellFormed;
    xmlFreeParserCtxt(ctxt);
    if (parsed && (!wellFormed || !xmlDocGetRootElement(parsed))) {
        xmlFreeDoc(parsed);
        parsed = nullptr;
    }
    return parsed;
}

}  // namespace msxml
