// The results XML through a user's style sheet, as a result page uses it: each match becomes
// a MatchItem element of a SearchResult document, rendered on its own through the sheet;
// refreshing renders every element again; the document is saved and read back.
// Input: flags (unused), the style sheet, then the matched text and its line (two parts).
#include "FuzzSupport.h"

#include "msxml/DOMDocument.h"
#include "msxml/IXMLDOMElement.h"
#include "msxml/IXMLDOMNodeList.h"
#include "vbrt/Error.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString& dir = fuzz::Setup();
    const fuzz::Input in(data, size, 3);
    const auto result = msxml::DOMDocument::Create();
    result->setDocumentElement(result->createElement("SearchResult"));
    const auto sheet = msxml::DOMDocument::Create();
    const bool parsed = sheet->loadXML(in.Text(0));
    for (int32_t id = 1; id <= 2; ++id) {
        try {
            const auto element = result->createElement("MatchItem");
            element->setAttribute("ID", id);
            element->setAttribute("Y1", 3);
            element->setAttribute("X1", 5);
            element->setAttribute("MatchStr", in.Text(1));
            element->setAttribute("ComponentName", "Module1");
            element->setAttribute("ProjectName", "Project1");
            element->setAttribute("ProcName", "Main");
            element->setAttribute("Line", in.Text(2));
            result->documentElement()->appendChild(element);
            if (parsed)
                (void)element->transformNode(sheet);
        } catch (const vb::Error&) {
        }
    }
    // Refresh: every element again, in document order; the first failure ends it.
    try {
        const auto children = result->documentElement()->childNodes();
        for (int32_t i = 0; parsed && i < children->length(); ++i)
            (void)children->item(i)->transformNode(sheet);
    } catch (const vb::Error&) {
    }
    // Saved and read back, the document holds both matches with their texts.
    const QString path = dir + "/results.xml";
    result->save(path);
    const auto again = msxml::DOMDocument::Create();
    if (!again->load(path) || again->documentElement()->childNodes()->length() != 2)
        std::abort();
    return 0;
}
