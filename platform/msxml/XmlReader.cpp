#include "msxml/XmlReader.h"

#include "vbrt/Error.h"

#include <libxml/dict.h>
#include <libxml/parser.h>

namespace msxml {

namespace {

// A parser context kept from one read to the next with the same options: reading the same
// text again and again (a style sheet at every rendering) then reuses its dictionary of names
// and its buffers instead of making them anew. libxml2 resets a context at the start of every
// read; options that change its handlers are set again by every read with the same options.
class KeptParser {
public:
    // `withoutTree`: the contexts it makes report what they read to no one, so that a read
    // checks the text without building a document.
    explicit KeptParser(bool withoutTree) : m_withoutTree(withoutTree) {}
    ~KeptParser()
    {
        if (m_ctxt)
            xmlFreeParserCtxt(m_ctxt);
    }

    // A context for a read with `options`: the kept one when it is free and was made for
    // them, otherwise a new one (Return frees it then or keeps it for the next read). A read
    // with negative options gets a context of its own, never kept.
    xmlParserCtxtPtr Take(int options)
    {
        if (options >= 0 && m_ctxt && !m_busy && m_options == options) {
            m_busy = true;
            return m_ctxt;
        }
        xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
        if (ctxt && m_withoutTree) {
            *ctxt->sax = xmlSAXHandler{};
            ctxt->sax->initialized = XML_SAX2_MAGIC;
        }
        return ctxt;
    }

    void Return(xmlParserCtxtPtr ctxt, int options)
    {
        // A dictionary that has grown with the names of many different texts is let go.
        constexpr int kMostNames = 4096;
        if (ctxt == m_ctxt) {
            m_busy = false;
            if (xmlDictSize(ctxt->dict) <= kMostNames)
                return;
            m_ctxt = nullptr;
        } else if (options >= 0 && !m_busy && xmlDictSize(ctxt->dict) <= kMostNames) {
            if (m_ctxt)
                xmlFreeParserCtxt(m_ctxt);
            m_ctxt = ctxt;
            m_options = options;
            return;
        }
        xmlFreeParserCtxt(ctxt);
    }

private:
    const bool m_withoutTree;
    xmlParserCtxtPtr m_ctxt = nullptr;
    int m_options = 0;
    bool m_busy = false;
};

KeptParser& TreeParsers()
{
    static KeptParser kept(false);
    return kept;
}

KeptParser& CheckingParsers()
{
    static KeptParser kept(true);
    return kept;
}

// The parser options of a read, and the encoding to hand the parser (null: its own choice).
int OptionsFor(const QByteArray& bytes, const char*& encoding, bool preserveWhiteSpace)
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
    if (encoding && qstricmp(encoding, "UTF-8") == 0 && bytes.size() >= 4 && !bytes.left(4).contains('\0'))
        encoding = nullptr;
    return options;
}

}  // namespace

xmlDocPtr ReadXml(const QByteArray& bytes, const char* encoding, const char* url, bool preserveWhiteSpace)
{
    const int options = OptionsFor(bytes, encoding, preserveWhiteSpace);
    // A read through a converter is not one whose context is kept.
    const int kept = encoding ? -1 : options;
    xmlParserCtxtPtr ctxt = TreeParsers().Take(kept);
    if (!ctxt)
        vb::RaiseRuntime(vb::rt::OutOfMemory);
    xmlDocPtr parsed =
        xmlCtxtReadMemory(ctxt, bytes.constData(), static_cast<int>(bytes.size()), url, encoding, options);
    const bool wellFormed = ctxt->wellFormed;
    TreeParsers().Return(ctxt, kept);
    if (parsed && (!wellFormed || !xmlDocGetRootElement(parsed))) {
        xmlFreeDoc(parsed);
        parsed = nullptr;
    }
    return parsed;
}

bool CheckXml(const QByteArray& bytes, const char* encoding, bool preserveWhiteSpace)
{
    const int options = OptionsFor(bytes, encoding, preserveWhiteSpace);
    const int kept = encoding ? -1 : options;
    xmlParserCtxtPtr ctxt = CheckingParsers().Take(kept);
    if (!ctxt)
        vb::RaiseRuntime(vb::rt::OutOfMemory);
    xmlDocPtr none =
        xmlCtxtReadMemory(ctxt, bytes.constData(), static_cast<int>(bytes.size()), nullptr, encoding, options);
    // A well-formed document has its root element. The declarations of a document type only
    // a tree takes in: such a text counts as not checked.
    const bool wellFormed = ctxt->wellFormed && !ctxt->intSubName && !none;
    if (none)
        xmlFreeDoc(none);
    CheckingParsers().Return(ctxt, kept);
    return wellFormed;
}

}  // namespace msxml
