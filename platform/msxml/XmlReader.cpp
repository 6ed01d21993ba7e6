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
