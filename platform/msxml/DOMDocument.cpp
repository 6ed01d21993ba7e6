#include "msxml/DOMDocument.h"

#include "msxml/DocData.h"
#include "msxml/ErrorSink.h"
#include "msxml/Markup.h"
#include "msxml/XmlReader.h"
#include "vbrt/Error.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace msxml {

namespace {

// XML parse errors reach VB as negative numbers (facility 0xC00CE...). The low bits carry
// the parser's own error code, so that different faults give different numbers.
int32_t ParseErrorCode(int code)
{
    // Keeps the low 12 bits: parser code 4 gives 0xC00CE004, negative as int32_t because the top
    // bit is set.
    return static_cast<int32_t>(0xC00CE000u | (static_cast<uint32_t>(code) & 0xFFFu));
}

// Reported by load when the file cannot be opened.
constexpr int32_t kObjectNotFound = static_cast<int32_t>(0x800C0006);

// The text of line `line` (1-based) of `text`, without its line break.
QString LineOf(const QString& text, int line)
{
    if (line < 1)
        return QString();
    qsizetype start = 0;
    for (int i = 1; i < line; ++i) {
        qsizetype lf = text.indexOf(u'\n', start);
        if (lf < 0)
            return QString();
        start = lf + 1;
    }
    qsizetype end = text.indexOf(u'\n', start);
    QString s = text.mid(start, end < 0 ? -1 : end - start);
    if (s.endsWith(u'\r'))
        s.chop(1);
    return s;
}

// Offset of the first character of a 1-based line. Past the last line it gives the text's length,
// where LineOf gives an empty string.
qsizetype LineStart(const QString& text, int line)
{
    qsizetype start = 0;
    for (int i = 1; i < line; ++i) {
        qsizetype lf = text.indexOf(u'\n', start);
        if (lf < 0)
            return text.size();
        start = lf + 1;
    }
    return start;
}

bool StartsWithDeclaration(const QByteArray& bytes)
{
    // Byte-order marks of UTF-8 and UTF-16 before the declaration count as nothing.
    QByteArray head = bytes.left(12);
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.mid(3);
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        QByteArray narrow;
        for (int i = 3; i < head.size(); i += 2)
            narrow += head.startsWith("\xFF\xFE") ? head[i - 1] : head[i];
        head = narrow;
    }
    // The blank after the name matters: without it, an instruction such as xml-stylesheet would
    // pass for the declaration.
    return head.startsWith("<?xml") && head.size() > 5 && QByteArray(" \t\r\n").contains(head[5]);
}

// A load that fails leaves an empty document behind.
void ReplaceWithEmpty(DocData& data)
{
    xmlDocPtr empty = xmlNewDoc(BAD_CAST "1.0");
    if (!empty)
        vb::RaiseRuntime(vb::rt::OutOfMemory);
    data.Replace(empty);
    data.hasDeclaration = false;
}

}  // namespace

std::shared_ptr<DOMDocument> DOMDocument::Create()
{
    auto data = std::make_shared<DocData>();
    auto doc = std::make_shared<DOMDocument>(data);
    // The owner is held weakly, so the document and its data do not keep each other alive.
    data->owner = doc;
    return doc;
}

DOMDocument::DOMDocument() : IXMLDOMNode(std::make_shared<DocData>(), nullptr)
{
}

DOMDocument::DOMDocument(std::shared_ptr<DocData> data) : IXMLDOMNode(std::move(data), nullptr)
{
}

// A constructor cannot set the owner, as no shared_ptr holds the object yet, so createElement and
// documentElement call this first. A living owner is kept; a document not held by a shared_ptr
// stays unclaimed.
void DOMDocument::Claim()
{
    if (!m_data->owner.expired())
        return;
    std::weak_ptr<IXMLDOMNode> self = weak_from_this();
    if (auto me = self.lock())
        m_data->owner = std::static_pointer_cast<DOMDocument>(me);
}

const IXMLDOMParseError& DOMDocument::parseError() const
{
    return m_data->parseError;
}

bool DOMDocument::preserveWhiteSpace() const
{
    return m_data->preserveWhiteSpace;
}

// Parse reads this flag, so it must be set before loading; the present tree is not altered here.
void DOMDocument::setPreserveWhiteSpace(bool on)
{
    m_data->preserveWhiteSpace = on;
}

std::shared_ptr<IXMLDOMElement> DOMDocument::createElement(const QString& tagName)
{
    Claim();
    const QByteArray name = tagName.toUtf8();
    // xmlValidateName returns 0 for a valid name; the second argument 0 forbids blanks around it.
    if (tagName.isEmpty() || xmlValidateName(BAD_CAST name.constData(), 0) != 0)
        Raise(hr::Fail, QStringLiteral("'%1' is not a valid element name.").arg(tagName));
    xmlNodePtr node = xmlNewDocNode(m_data->doc, nullptr, BAD_CAST name.constData(), nullptr);
    if (!node)
        vb::RaiseRuntime(vb::rt::OutOfMemory);
    auto element = std::make_shared<IXMLDOMElement>(m_data, node);
    // The node belongs to the xmlDoc but has no parent, so freeing the tree would not reach it.
    m_data->Orphan(node);
    return element;
}

std::shared_ptr<IXMLDOMElement> DOMDocument::documentElement() const
{
    const_cast<DOMDocument*>(this)->Claim();
    xmlNodePtr root = xmlDocGetRootElement(m_data->doc);
    if (!root)
        return nullptr;
    return std::static_pointer_cast<IXMLDOMElement>(Wrap(m_data, root));
}

void DOMDocument::setDocumentElement(const std::shared_ptr<IXMLDOMElement>& element)
{
    IXMLDOMElement& e = vb::Obj(element);
    xmlNodePtr fresh = e.Handle();
    // Both are compared because an element can share the DocData and still belong to a different
    // xmlDoc.
    if (e.Data() != m_data || fresh->doc != m_data->doc)
        Raise(hr::Fail, QStringLiteral("The new root element belongs to another document."));
    xmlNodePtr old = xmlDocGetRootElement(m_data->doc);
    if (old == fresh)
        return;
    if (!old) {
        appendChild(element);
        return;
    }
    // The new root may sit deeper in this same tree. When b inside root a is promoted, b is
    // unlinked first, then takes a's place, and a becomes an orphan without b.
    if (fresh->parent) {
        xmlUnlinkNode(fresh);
        m_data->Changed();
    } else {
        m_data->Adopt(fresh);
    }
    xmlReplaceNode(old, fresh);
    m_data->Changed();
    m_data->Orphan(old);
}

bool DOMDocument::Parse(const QByteArray& bytes, const char* encoding, const QString& url, const QString& sourceText)
{
    m_data->parseError = IXMLDOMParseError();
    m_data->parseError.url = url;
    xmlDocPtr parsed = nullptr;
    {
        ErrorSink sink;
        const QByteArray urlBytes = url.toUtf8();
        parsed = ReadXml(bytes, encoding, url.isEmpty() ? nullptr : urlBytes.constData(), m_data->preserveWhiteSpace);
        if (!parsed) {
            m_data->parseError.errorCode = ParseErrorCode(sink.HasError() ? sink.Code() : XML_ERR_DOCUMENT_EMPTY);
            m_data->parseError.reason = sink.HasError() ? sink.FirstMessage() : QStringLiteral("Document is empty");
            m_data->parseError.line = sink.Line();
            m_data->parseError.linepos = sink.Column();
            m_data->parseError.srcText = LineOf(sourceText, sink.Line());
            m_data->parseError.filepos =
                sink.Line() > 0
                    ? static_cast<int32_t>(LineStart(sourceText, sink.Line()) + std::max(0, sink.Column() - 1))
                    : 0;
        }
    }
    if (!parsed) {
        ReplaceWithEmpty(*m_data);
        return false;
    }
    m_data->Replace(parsed);
    m_data->hasDeclaration = StartsWithDeclaration(bytes);
    return true;
}

bool DOMDocument::loadXML(const QString& text)
{
    return Parse(ToXml(text), "UTF-8", QString(), text);
}

bool DOMDocument::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_data->parseError = IXMLDOMParseError();
        m_data->parseError.errorCode = kObjectNotFound;
        m_data->parseError.reason = QStringLiteral("The system cannot locate the object specified.");
        m_data->parseError.url = path;
        ReplaceWithEmpty(*m_data);
        return false;
    }
    const QByteArray bytes = file.readAll();
    return Parse(bytes, nullptr, QFileInfo(path).absoluteFilePath(), QString::fromUtf8(bytes));
}

void DOMDocument::save(const QString& path) const
{
    const QByteArray bytes = DocumentMarkup(m_data->doc, m_data->hasDeclaration, "\r\n", false);
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok)
        ok = file.write(bytes) == bytes.size();
    // The bytes are buffered: a disk that fills up shows only when they are flushed, and a
    // commit after a failed flush would put the cut file in the place of the old one.
    if (ok)
        ok = file.flush();
    if (ok)
        ok = file.commit();
    if (ok)
        return;
    const QString why = file.errorString();
    file.cancelWriting();
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        Raise(hr::PathNotFound,
              QStringLiteral("The system cannot find the path specified: \"%1\" (%2)").arg(path, why));
    if (file.error() == QFileDevice::PermissionsError || (info.exists() && !info.isWritable()) || info.isDir())
        Raise(hr::AccessDenied, QStringLiteral("Access is denied: \"%1\" (%2)").arg(path, why));
    Raise(hr::Fail, QStringLiteral("The file \"%1\" could not be written (%2)").arg(path, why));
}

}  // namespace msxml
