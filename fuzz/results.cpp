// The results XML through a user's style sheet, as a result page uses it: each match becomes
// a MatchItem element of a SearchResult document, rendered on its own through the sheet;
// refreshing renders every element again; the document is saved and read back.
// Input: flags (unused), the style sheet, then the matched text and its line (two parts).
#include "FuzzSupport.h"

#include "msxml/DOMDocument.h"
#include "msxml/IXMLDOMElement.h"
#include "msxml/IXMLDOMNodeList.h"
#include "vbrt/Error.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool XmlText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xfffe || c == 0xffff)
            return false;
        if (QChar::isHighSurrogate(c) && !(i + 1 < text.size() && text[i + 1].isLowSurrogate()))
            return false;
        if (QChar::isLowSurrogate(c) && !(i > 0 && text[i - 1].isHighSurrogate()))
            return false;
    }
    return true;
}

}  // namespace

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
    // Saved and read back, the document holds both matches with their texts, unless a text
    // holds a character that XML 1.0 cannot carry (a control character, a lone surrogate).
    const QString path = dir + "/results.xml";
    result->save(path);
    if (XmlText(in.Text(1)) && XmlText(in.Text(2))) {
        const auto again = msxml::DOMDocument::Create();
        if (!again->load(path) || again->documentElement()->childNodes()->length() != 2) {
            std::fprintf(stderr, "the saved results do not read back: %s\n", qPrintable(again->parseError().reason));
            std::abort();
        }
    }
    return 0;
}
