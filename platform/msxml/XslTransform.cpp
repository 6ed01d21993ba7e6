#include "msxml/XslTransform.h"

#include "msxml/ErrorSink.h"
#include "msxml/IXMLDOMNode.h"
#include "msxml/Markup.h"
#include "msxml/XmlReader.h"
#include "vbrt/Error.h"

#include <QRegularExpression>

#include <libxslt/extensions.h>
#include <libxslt/extra.h>
#include <libxslt/functions.h>
#include <libxslt/imports.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>

namespace msxml {

namespace {

const char* const kXslNamespace = "http://www.w3.org/1999/XSL/Transform";
const char* const kMsxslNamespace = "urn:schemas-microsoft-com:xslt";

struct FreeDoc {
    void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};
struct FreeStyle {
    void operator()(xsltStylesheetPtr s) const { xsltFreeStylesheet(s); }
};
struct FreeContext {
    void operator()(xsltTransformContextPtr c) const { xsltFreeTransformContext(c); }
};
struct CloseOutput {
    void operator()(xmlOutputBufferPtr b) const { xmlOutputBufferClose(b); }
};
using DocPtr = std::unique_ptr<xmlDoc, FreeDoc>;

[[noreturn]] void Fail(const QString& description)
{
    throw vb::Error(hr::Fail, QStringLiteral("msxml3.dll"), description);
}

QString Details(const ErrorSink& sink)
{
    const QString all = sink.Messages().trimmed();
    return all.isEmpty() ? QString() : QStringLiteral("\r\n") + all;
}

// A document holding a copy of `node` (or of the whole document) to transform. The copy
// shares the names of the original's dictionary instead of duplicating each of them.
DocPtr CopyToDocument(xmlNodePtr node)
{
    xmlDocPtr source = node->type == XML_DOCUMENT_NODE ? reinterpret_cast<xmlDocPtr>(node) : node->doc;
    DocPtr doc(xmlNewDoc(source && source->version ? source->version : BAD_CAST "1.0"));
    if (!doc)
        return doc;
    if (source && source->dict) {
        doc->dict = source->dict;
        xmlDictReference(doc->dict);
    }
    if (node->type == XML_DOCUMENT_NODE) {
        for (xmlNodePtr c = node->children; c; c = c->next) {
            if (c->type == XML_DTD_NODE)
                continue;
            xmlNodePtr copy = xmlDocCopyNode(c, doc.get(), 1);
            if (!copy)
                return nullptr;
            xmlAddChild(reinterpret_cast<xmlNodePtr>(doc.get()), copy);
        }
        return doc;
    }
    xmlNodePtr copy = xmlDocCopyNode(node, doc.get(), 1);
    if (!copy)
        return nullptr;
    if (copy->type == XML_ELEMENT_NODE)
        xmlDocSetRootElement(doc.get(), copy);
    else
        xmlAddChild(reinterpret_cast<xmlNodePtr>(doc.get()), copy);
    return doc;
}

// The node to transform as the whole of a document of its own. Mostly a copy; an element
// without children and namespaces (a result filter's MatchItem) is instead lent to a document
// for the transformation and put back as it was afterwards: copying its attributes would cost
// more than much of the transformation. The transformation sees the same either way: the
// element as the root of a document, with its attributes, without siblings or ancestors.
class SourceDocument {
public:
    explicit SourceDocument(xmlNodePtr node)
    {
        if (!Lendable(node)) {
            m_doc = CopyToDocument(node);
            return;
        }
        m_doc.reset(xmlNewDoc(node->doc->version ? node->doc->version : BAD_CAST "1.0"));
        if (!m_doc)
            return;
        if (node->doc->dict) {
            m_doc->dict = node->doc->dict;
            xmlDictReference(m_doc->dict);
        }
        m_lent = node;
        m_parent = node->parent;
        m_prev = node->prev;
        m_next = node->next;
        node->parent = reinterpret_cast<xmlNodePtr>(m_doc.get());
        node->prev = nullptr;
        node->next = nullptr;
        m_doc->children = node;
        m_doc->last = node;
    }

    ~SourceDocument()
    {
        if (!m_lent)
            return;
        // What the processor noted on the element and its attributes (its document order, a
        // key's mark) goes with the document; both were empty before.
        m_lent->content = nullptr;
        m_lent->psvi = nullptr;
        for (xmlAttrPtr a = m_lent->properties; a; a = a->next)
            a->psvi = nullptr;
        m_lent->parent = m_parent;
        m_lent->prev = m_prev;
        m_lent->next = m_next;
        m_doc->children = nullptr;
        m_doc->last = nullptr;
    }

    SourceDocument(const SourceDocument&) = delete;
    SourceDocument& operator=(const SourceDocument&) = delete;

    xmlDocPtr get() const { return m_doc.get(); }

private:
    static bool Lendable(xmlNodePtr node)
    {
        if (node->type != XML_ELEMENT_NODE || node->children || node->ns || node->nsDef || node->content ||
            node->psvi || !node->doc)
            return false;
        for (xmlAttrPtr a = node->properties; a; a = a->next)
            if (a->ns || a->psvi)
                return false;
        return true;
    }

    DocPtr m_doc;
    xmlNodePtr m_lent = nullptr;
    xmlNodePtr m_parent = nullptr;
    xmlNodePtr m_prev = nullptr;
    xmlNodePtr m_next = nullptr;
};

bool IsXslElement(xmlNodePtr n, const char* localName)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && xmlStrEqual(n->ns->href, BAD_CAST kXslNamespace) &&
           xmlStrEqual(n->name, BAD_CAST localName);
}

// Makes the transformation begin at the node under the document root rather than at the
// root: a template for "/" that outranks every template of the sheet hands over to it.
void StartBelowRoot(xmlDocPtr sheet)
{
    xmlNodePtr root = xmlDocGetRootElement(sheet);
    if (!IsXslElement(root, "stylesheet") && !IsXslElement(root, "transform"))
        return;  // a literal result element as style sheet is one template for "/"
    xmlNodePtr tmpl = xmlNewDocNode(sheet, root->ns, BAD_CAST "template", nullptr);
    xmlSetProp(tmpl, BAD_CAST "match", BAD_CAST "/");
    xmlSetProp(tmpl, BAD_CAST "priority", BAD_CAST "1000000000");
    xmlNodePtr apply = xmlNewDocNode(sheet, root->ns, BAD_CAST "apply-templates", nullptr);
    xmlSetProp(apply, BAD_CAST "select", BAD_CAST "node()");
    xmlAddChild(tmpl, apply);
    xmlAddChild(root, tmpl);
}

// What every transformation shares, set up once: the security preferences (a rendering never
// writes files or reaches the network) and msxsl:node-set, which libxslt finds among the
// functions of its extension modules.
xsltSecurityPrefs& Restrictions()
{
    static xsltSecurityPrefsPtr prefs = [] {
        xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
        if (!p)
            vb::RaiseRuntime(vb::rt::OutOfMemory);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        xsltRegisterExtModuleFunction(BAD_CAST "node-set", BAD_CAST kMsxslNamespace, xsltFunctionNodeSet);
        return p;
    }();
    return *prefs;
}

const QString kNoDocumentElement = QStringLiteral(
    "The stylesheet does not contain a document element. The stylesheet may be empty, "
    "or it may not be a well-formed XML document.");

using StyleRef = std::shared_ptr<xsltStylesheet>;

// Compiles the sheet held by `sheetDoc`, taking it over (the compilation changes it).
StyleRef Compile(DocPtr sheetDoc, bool startBelowRoot, ErrorSink& sink)
{
    if (!xmlDocGetRootElement(sheetDoc.get()))
        Fail(kNoDocumentElement);
    if (startBelowRoot)
        StartBelowRoot(sheetDoc.get());

    xsltStylesheetPtr parsed = xsltParseStylesheetDoc(sheetDoc.get());
    if (!parsed)
        Fail(QStringLiteral("The style sheet is not a valid XSL style sheet.") + Details(sink));
    sheetDoc.release();  // the style sheet owns it now
    StyleRef style(parsed, FreeStyle());
    // An instruction the processor does not know is only a warning to it, yet makes the
    // sheet unusable: it is refused like any other compilation error.
    if (style->errors > 0 || (style->warnings > 0 && sink.Messages().contains(QLatin1String("compilation error"))))
        Fail(QStringLiteral("The style sheet is not a valid XSL style sheet.") + Details(sink));
    return style;
}

// Transforms `source` with the compiled sheet `style`.
QString Apply(xmlNodePtr source, xsltStylesheetPtr style, ErrorSink& sink)
{
    const SourceDocument input(source);
    if (!input.get())
        vb::RaiseRuntime(vb::rt::OutOfMemory);

    std::unique_ptr<xsltTransformContext, FreeContext> ctxt(xsltNewTransformContext(style, input.get()));
    if (!ctxt)
        vb::RaiseRuntime(vb::rt::OutOfMemory);
    xsltSetCtxtSecurityPrefs(&Restrictions(), ctxt.get());

    DocPtr result(xsltApplyStylesheetUser(style, input.get(), nullptr, nullptr, nullptr, ctxt.get()));
    if (!result || ctxt->state == XSLT_STATE_ERROR || ctxt->state == XSLT_STATE_STOPPED)
        Fail(QStringLiteral("The XSL transformation failed.") + Details(sink));

    std::unique_ptr<xmlOutputBuffer, CloseOutput> out(xmlAllocOutputBuffer(nullptr));
    if (!out)
        vb::RaiseRuntime(vb::rt::OutOfMemory);
    if (xsltSaveResultTo(out.get(), result.get(), style) < 0)
        Fail(QStringLiteral("The output of the XSL transformation could not be written.") + Details(sink));
    xmlOutputBufferFlush(out.get());
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out.get())),
                                     static_cast<qsizetype>(xmlOutputBufferGetSize(out.get())));

    // The XML writer ends its output with a line feed of its own; the text is what the sheet
    // produced, so that one goes.
    const xmlChar* method = nullptr;
    XSLT_GET_IMPORT_PTR(method, style, method)
    const bool xmlMethod = result->type != XML_HTML_DOCUMENT_NODE &&
                           (!method || xmlStrEqual(method, BAD_CAST "xml") || xmlStrEqual(method, BAD_CAST "xhtml"));
    if (xmlMethod && result->children && text.endsWith(u'\n'))
        text.chop(1);

    if (text.startsWith(QLatin1String("<?xml "))) {
        const qsizetype end = text.indexOf(QLatin1String("?>"));
        if (end > 0) {
            QString decl = text.left(end);
            static const QRegularExpression encoding(QStringLiteral("\\s+encoding\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
            decl.remove(encoding);
            static const QRegularExpression version(QStringLiteral("version\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
            const QRegularExpressionMatch m = version.match(decl);
            const qsizetype at = m.hasMatch() ? m.capturedEnd() : decl.size();
            decl.insert(at, QLatin1String(" encoding=\"UTF-16\""));
            text = decl + text.mid(end);
        }
    }
    return text;
}

// Compiles the sheet as it is now and transforms `source` with it, taking over `sheetDoc`.
// Nothing is kept: a sheet that includes or imports other files sees them as they are.
QString Transform(xmlNodePtr source, DocPtr sheetDoc, ErrorSink& sink)
{
    const StyleRef style = Compile(std::move(sheetDoc), source->type != XML_DOCUMENT_NODE, sink);
    return Apply(source, style.get(), sink);
}

// Whether `value` (an attribute value, where XPath expressions stand) may call document().
// A string that merely holds the word counts too: that only costs a compilation.
bool MayCallDocument(const xmlChar* value)
{
    static const char kName[] = "document";
    for (const xmlChar* at = value; (at = xmlStrstr(at, BAD_CAST kName)) != nullptr;) {
        at += sizeof kName - 1;
        const xmlChar* next = at;
        while (*next == ' ' || *next == '\t' || *next == '\r' || *next == '\n')
            ++next;
        if (*next == '(')
            return true;
    }
    return false;
}

// Whether what the sheet of `doc` does follows from its text alone, so that its compilation
// may serve a later rendering of the same text: it includes and imports no other sheet,
// reads no other document (document()), has no document type (whose entities may come from
// files) and no XInclude element.
bool FollowsFromTextAlone(xmlDocPtr doc)
{
    if (doc->intSubset || doc->extSubset)
        return false;
    for (xmlNodePtr n = doc->children; n;) {
        if (n->type == XML_DTD_NODE || n->type == XML_ENTITY_REF_NODE || n->type == XML_XINCLUDE_START)
            return false;
        if (n->type == XML_ELEMENT_NODE) {
            if (IsXslElement(n, "include") || IsXslElement(n, "import"))
                return false;
            if (n->ns && n->ns->href && xmlStrstr(n->ns->href, BAD_CAST "XInclude"))
                return false;
            for (xmlAttrPtr a = n->properties; a; a = a->next)
                for (xmlNodePtr v = a->children; v; v = v->next)
                    if (v->content && MayCallDocument(v->content))
                        return false;
        }
        // Depth first through the whole tree.
        if (n->children && n->type == XML_ELEMENT_NODE) {
            n = n->children;
            continue;
        }
        while (n && !n->next)
            n = n->parent == reinterpret_cast<xmlNodePtr>(doc) ? nullptr : n->parent;
        if (n)
            n = n->next;
    }
    return true;
}

// The sheet compiled from the text rendered last, kept for the renderings of the same text
// that follow: a search renders every match with one text. Only a sheet whose result follows
// from its text alone is kept; the text is still parsed at every rendering.
struct CompiledText {
    QString text;
    QByteArray bytes;  // the text as the parser reads it
    bool startBelowRoot = false;
    StyleRef style;
    // What the compilation reported: part of the details of a later failing transformation,
    // as it would be after a compilation of its own.
    QString messages;
};

CompiledText& LastCompiled()
{
    static CompiledText kept;
    return kept;
}

}  // namespace

QString XslTransform(xmlNodePtr source, xmlNodePtr sheet)
{
    ErrorSink sink;
    if (sheet->type == XML_DOCUMENT_NODE && !xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(sheet)))
        Fail(kNoDocumentElement);
    DocPtr sheetDoc = CopyToDocument(sheet);
    if (!sheetDoc)
        vb::RaiseRuntime(vb::rt::OutOfMemory);
    return Transform(source, std::move(sheetDoc), sink);
}

QString XslTransformText(xmlNodePtr source, const QString& sheetText)
{
    const bool startBelowRoot = source->type != XML_DOCUMENT_NODE;
    CompiledText& last = LastCompiled();
    if (last.style && last.startBelowRoot == startBelowRoot && last.text == sheetText) {
        // The text is read again, and found well formed, as the text the sheet was compiled
        // from was: the compilation stands for it. A text that fails the check takes the
        // full way below, which fails as a text that does not parse does.
        bool parses = false;
        {
            ErrorSink parsing;
            parses = CheckXml(last.bytes, "UTF-8", false);
        }
        if (parses) {
            // Held here, so that nothing done meanwhile frees it under the transformation.
            const StyleRef style = last.style;
            ErrorSink sink;
            if (!last.messages.isEmpty())
                sink.Add(last.messages);
            return Apply(source, style.get(), sink);
        }
    }

    // Read as loadXML reads it (what the parser reports stays out of the transformation's
    // messages, as it would), then given the form a copy of that document would have: no
    // document type node, no encoding of its own.
    const QByteArray bytes = ToXml(sheetText);
    DocPtr sheetDoc;
    {
        ErrorSink parsing;
        sheetDoc.reset(ReadXml(bytes, "UTF-8", nullptr, false));
    }
    if (!sheetDoc)
        Fail(kNoDocumentElement);

    const bool keep = FollowsFromTextAlone(sheetDoc.get());
    for (xmlNodePtr c = sheetDoc->children; c;) {
        xmlNodePtr next = c->next;
        if (c->type == XML_DTD_NODE) {
            xmlUnlinkNode(c);
            xmlFreeDtd(reinterpret_cast<xmlDtdPtr>(c));
        }
        c = next;
    }
    if (sheetDoc->encoding) {
        xmlFree(const_cast<xmlChar*>(sheetDoc->encoding));
        sheetDoc->encoding = nullptr;
    }
    ErrorSink sink;
    const StyleRef style = Compile(std::move(sheetDoc), startBelowRoot, sink);
    if (keep) {
        last.text = sheetText;
        last.bytes = bytes;
        last.startBelowRoot = startBelowRoot;
        last.style = style;
        last.messages = sink.Messages();
    }
    return Apply(source, style.get(), sink);
}

}  // namespace msxml
