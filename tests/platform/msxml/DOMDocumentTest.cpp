/*
 * Builds, saves, parses and edits XML trees through DOMDocument and its nodes, and checks what
 * callers can rely on: attribute order, exact bytes on disk, error numbers and node lifetimes.
 * Tests make their own documents, with files written under TestDir and read back raw through
 * ReadFile, so that a save is judged by its bytes and not only by the loader. Parse failures are
 * expected as a false return with parseError filled in, while refused edits and failed saves are
 * expected as vb::Error.
 */
#include "msxml/DOMDocument.h"
#include "msxml/IXMLDOMNodeList.h"
#include "MsxmlTestData.h"
#include "vbrt/Error.h"

#include <gtest/gtest.h>

#include <limits>

#include <QDir>
#include <QFile>

using namespace msxml;
using msxmltest::AddMatch;
using msxmltest::MatchAttributes;

namespace {

QString TestDir()
{
    // The file names used under this folder are fixed, so a new run overwrites the files of the
    // one before.
    return qEnvironmentVariable("TROVEX_TEST_DIR", QDir::tempPath());
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes, so the comparison in the calling test
    // fails instead of the helper.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

std::shared_ptr<DOMDocument> ResultsDocument()
{
    auto doc = DOMDocument::Create();
    doc->setDocumentElement(doc->createElement("SearchResult"));
    return doc;
}

}  // namespace

TEST(DOMDocumentResults, AttributesKeepTheirOrderThroughSaveAndLoad)
{
    auto doc = ResultsDocument();
    // The line holds characters that XML must escape in an attribute, and a tab. A parser turns a
    // raw tab in an attribute value into a blank, so the value survives the reload only if the tab
    // is saved as a character reference.
    const QString line1 = "    If a < b And c > d Then s = \"x & y\"\t' 注释";
    const QString line2 = "    中文 = 'it''s'";
    const auto first = MatchAttributes(1, line1);
    const auto second = MatchAttributes(2, line2, "项目", "Form_Load");
    AddMatch(*doc, first);
    AddMatch(*doc, second);

    // The names of the first match serve for the second as well, since MatchAttributes gives the
    // same names in the same order whatever its arguments.
    QStringList expectedNames;
    for (const auto& [name, value] : first)
        expectedNames << name;
    auto root = doc->documentElement();
    ASSERT_EQ(root->childNodes()->length(), 2);
    auto item = std::dynamic_pointer_cast<IXMLDOMElement>(root->childNodes()->item(0));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->attributeNames(), expectedNames);
    // Setting an attribute again keeps its place.
    item->setAttribute("Y1", 99);
    // Y1 goes back to 3, the value it had from MatchAttributes (ID 1 plus 2), and the saved bytes
    // below must show it as Y1="3".
    item->setAttribute("Y1", 3);
    EXPECT_EQ(item->attributeNames(), expectedNames);

    const QString path = TestDir() + "/results.xml";
    doc->save(path);
    const QByteArray bytes = ReadFile(path);
    EXPECT_TRUE(bytes.startsWith("<SearchResult><MatchItem ID=\"1\" Y1=\"3\" Y2=\"3\" X1=\"5\""))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith("\"/></SearchResult>")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("<?xml"));
    EXPECT_TRUE(bytes.contains("\"/><MatchItem ID=\"2\""));
    // The saved text must hold no line break or blank between elements. Those inside the code
    // lines don't disturb the check, as neither sample has a > directly before a line feed or
    // before a blank and a <.
    EXPECT_FALSE(bytes.contains(">\n") || bytes.contains("> <"));
    EXPECT_TRUE(bytes.contains("&lt;") && bytes.contains("&amp;") && bytes.contains("&quot;"));
    EXPECT_TRUE(bytes.contains(QString("项目").toUtf8()));  // written as UTF-8

    auto back = DOMDocument::Create();
    ASSERT_TRUE(back->load(path)) << back->parseError().reason.toStdString();
    EXPECT_EQ(back->parseError().errorCode, 0);
    auto items = back->documentElement()->childNodes();
    ASSERT_EQ(items->length(), 2);
    const std::vector<msxmltest::Attributes> expected = {first, second};
    for (int i = 0; i < 2; ++i) {
        auto e = std::dynamic_pointer_cast<IXMLDOMElement>(items->item(i));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->attributeNames(), expectedNames);
        for (const auto& [name, value] : expected[static_cast<size_t>(i)])
            if (!(i == 0 && name == "Y1")) {
                EXPECT_EQ(e->getAttribute(name), value) << name.toStdString();
            }
    }
}

TEST(DOMDocumentResults, ClearingReplacesTheRootAndChildrenAreFoundByPosition)
{
    auto doc = ResultsDocument();
    EXPECT_EQ(doc->documentElement()->xml(), "<SearchResult/>");
    for (int id = 1; id <= 500; ++id)
        AddMatch(*doc, MatchAttributes(id, "    x = 1"));
    auto list = doc->documentElement()->childNodes();
    EXPECT_EQ(list->length(), 500);
    // First, middle and last are looked up. Positions count from 0 while IDs count from 1, so ID
    // 250 stands at position 249.
    for (int id : {1, 250, 500}) {
        auto e = std::dynamic_pointer_cast<IXMLDOMElement>(list->item(id - 1));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->getAttribute("ID"), QString::number(id));
    }
    // A position outside the list, below 0 or equal to the length, gives a null pointer and raises
    // nothing.
    EXPECT_EQ(list->item(-1), nullptr);
    EXPECT_EQ(list->item(500), nullptr);
    // The list is live.
    AddMatch(*doc, MatchAttributes(501, "    y = 2"));
    EXPECT_EQ(list->length(), 501);
    EXPECT_EQ(std::dynamic_pointer_cast<IXMLDOMElement>(list->item(500))->getAttribute("ID"), "501");

    // Position 7 holds ID 8. This element and the old root are held across the replacement of the
    // root, to be read again afterwards.
    auto kept = std::dynamic_pointer_cast<IXMLDOMElement>(list->item(7));
    auto oldRoot = doc->documentElement();
    doc->setDocumentElement(doc->createElement("SearchResult"));
    EXPECT_EQ(doc->documentElement()->childNodes()->length(), 0);
    EXPECT_EQ(doc->documentElement()->xml(), "<SearchResult/>");
    // The xml text of the whole document ends with a line break, which that of the element lacks.
    // The saved file checked below lacks it too.
    EXPECT_EQ(doc->xml(), "<SearchResult/>\r\n");
    // References taken before the clearing still work.
    EXPECT_EQ(kept->getAttribute("ID"), "8");
    EXPECT_EQ(oldRoot->childNodes()->length(), 501);
    // The replaced root is detached from the document but keeps its 501 children, so code still
    // holding it sees the full old tree.
    EXPECT_EQ(oldRoot->parentNode(), nullptr);

    const QString path = TestDir() + "/empty.xml";
    doc->save(path);
    EXPECT_EQ(ReadFile(path), "<SearchResult/>");
}

TEST(DOMDocumentNodes, RemoveAppendAndRefusedInsertions)
{
    auto doc = DOMDocument::Create();
    ASSERT_TRUE(doc->loadXML("<a><b id='1'><c/></b><d/></a>"));
    auto a = doc->documentElement();
    auto b = std::dynamic_pointer_cast<IXMLDOMElement>(a->firstChild());
    ASSERT_TRUE(b);
    // The removed node comes back with its attributes and children, which lets it be appended
    // again. It then lands after <d/>, so the order of the two children is swapped.
    auto removed = a->removeChild(b);
    EXPECT_EQ(a->xml(), "<a><d/></a>");
    EXPECT_EQ(removed->xml(), "<b id=\"1\"><c/></b>");
    a->appendChild(removed);
    EXPECT_EQ(a->xml(), "<a><d/><b id=\"1\"><c/></b></a>");
    // Moving a node takes it from its old place.
    a->firstChild()->appendChild(b->firstChild());
    // By now <d/> is the first child of a, so <c/> moved from b into d and left b empty.
    EXPECT_EQ(a->xml(), "<a><d><c/></d><b id=\"1\"/></a>");

    // Runs one edit and requires a vb::Error with the given number and some description. Returning
    // without an error is recorded as a failure, and the test goes on with the next edit.
    auto expectRefused = [](const std::function<void()>& f, int32_t number) {
        try {
            f();
            ADD_FAILURE() << "not refused";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), number);
            EXPECT_FALSE(e.Description().isEmpty());
        }
    };
    // The moves above left b as a child of a, so this append would close a cycle in the tree.
    expectRefused([&] { b->appendChild(a); }, hr::Fail);                               // ancestor under itself
    expectRefused([&] { doc->appendChild(doc->createElement("second")); }, hr::Fail);  // two roots
    auto other = DOMDocument::Create();
    // A node made by another document is refused, not adopted.
    expectRefused([&] { a->appendChild(other->createElement("x")); }, hr::Fail);
    // Removing a node that is no child of a counts as a bad argument and has its own number,
    // unlike the refusals around it.
    expectRefused([&] { a->removeChild(doc->createElement("loose")); }, hr::InvalidArg);
    expectRefused([&] { doc->createElement("1bad name"); }, hr::Fail);
    expectRefused([&] { b->setAttribute("no good", "v"); }, hr::Fail);
    try {
        a->appendChild(nullptr);
        ADD_FAILURE() << "Nothing accepted";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::rt::ObjectNotSet);
    }

    // A null string means that the attribute is absent. One set to empty text reads back as empty
    // but not null, so callers can tell the two apart with isNull().
    EXPECT_TRUE(b->getAttribute("missing").isNull());
    b->setAttribute("empty", "");
    EXPECT_FALSE(b->getAttribute("empty").isNull());
    b->removeAttribute("empty");
    EXPECT_TRUE(b->getAttribute("empty").isNull());
}

TEST(DOMDocumentNodes, AttributeValuesReadBackAsTheyWereSet)
{
    auto doc = DOMDocument::Create();
    auto e = doc->createElement("e");
    doc->setDocumentElement(e);
    // Short and long texts, ASCII and not, around the length a value is converted in place.
    const QString ascii63(63, u'a');
    const QString ascii64(64, u'b');
    const QString chinese = QStringLiteral("中文 = 1 ' 注释 <&\"");
    // The value of 62 letters and an é has 63 characters but takes 64 bytes in UTF-8, so it falls
    // on different sides of a limit depending on which of the two is counted.
    for (const QString& value : {QString(), QString(""), ascii63, ascii64, QString(200, u'c'), chinese,
                                 ascii63.left(62) + u'é', QString(chinese).repeated(10)}) {
        e->setAttribute("v", value);
        // Qt compares a null and an empty string as equal, so for the null value this checks only
        // that nothing but empty text comes back.
        EXPECT_EQ(e->getAttribute("v"), value.isNull() ? QString("") : value);
    }
    // A non-ASCII or long name goes the same way.
    e->setAttribute(QStringLiteral("名前"), "x");
    EXPECT_EQ(e->getAttribute(QStringLiteral("名前")), "x");
    const QString longName = "n" + QString(80, u'x');
    e->setAttribute(longName, "y");
    EXPECT_EQ(e->getAttribute(longName), "y");
    // Numbers as plain decimal digits.
    const std::pair<qint64, const char*> numbers[] = {
        {0, "0"},
        {-1, "-1"},
        {2147483647, "2147483647"},
        {-2147483648LL, "-2147483648"},
        {std::numeric_limits<qint64>::min(), "-9223372036854775808"},
        {std::numeric_limits<qint64>::max(), "9223372036854775807"},
    };
    // The two ends of the 64-bit range are included because the smallest value has no positive
    // counterpart: code that negates first and then writes digits would overflow on it.
    for (const auto& [number, text] : numbers) {
        e->setAttribute("n", number);
        EXPECT_EQ(e->getAttribute("n"), QString(text));
    }
    e->setAttribute("i", int32_t{-42});
    EXPECT_EQ(e->getAttribute("i"), "-42");
    // Both v and n were set many times and are listed once each, at the place where they were
    // first set.
    EXPECT_EQ(e->attributeNames(), (QStringList{"v", QStringLiteral("名前"), longName, "n", "i"}));
}

TEST(DOMDocumentNodes, ANewDocumentIsTheOwnerOfItsNodes)
{
    // The document is made with make_shared here and not with Create(), and its nodes must still
    // name this very object as their owner and topmost parent.
    auto doc = std::make_shared<DOMDocument>();
    doc->setPreserveWhiteSpace(true);
    // The failed load comes between setting the option and the good load. The blank counted at the
    // end shows that the option outlives a failed parse.
    EXPECT_FALSE(doc->loadXML("<a>"));
    ASSERT_TRUE(doc->loadXML("<a> <b/></a>"));
    auto b = doc->documentElement()->lastChild();
    ASSERT_TRUE(b);
    auto owner = b->ownerDocument();
    EXPECT_EQ(owner.get(), doc.get());
    EXPECT_EQ(b->parentNode()->parentNode().get(), doc.get());
    EXPECT_EQ(doc->ownerDocument(), nullptr);
    EXPECT_EQ(owner->documentElement()->childNodes()->length(), 2);  // the blank kept
}

TEST(DOMDocumentNodes, NodesOutliveReloadsAndTheDocumentObject)
{
    std::shared_ptr<IXMLDOMElement> old;
    std::shared_ptr<IXMLDOMElement> loose;
    {
        // The block drops the test's own reference to the document, so the checks after it reach
        // the trees through the two kept elements alone.
        auto doc = DOMDocument::Create();
        ASSERT_TRUE(doc->loadXML("<r><x v='1'/></r>"));
        old = std::dynamic_pointer_cast<IXMLDOMElement>(doc->documentElement()->firstChild());
        ASSERT_TRUE(doc->loadXML("<other/>"));
        EXPECT_EQ(doc->documentElement()->tagName(), "other");
        loose = doc->createElement("loose");
    }
    EXPECT_EQ(old->getAttribute("v"), "1");
    // The old element still has its parent from the first tree, although a second load has
    // replaced that tree in the document.
    EXPECT_EQ(old->parentNode()->nodeName(), "r");
    EXPECT_EQ(loose->xml(), "<loose/>");
    // The loose element was never put into the tree, yet it leads to its owner, which holds the
    // tree of the second load.
    EXPECT_EQ(loose->ownerDocument()->documentElement()->tagName(), "other");
}

TEST(DOMDocumentParse, ParseErrorsTellWhereAndWhy)
{
    struct Case {
        const char* name;
        QString text;
        int32_t line;
        QString srcText;
    };
    const std::vector<Case> cases = {
        {"tag mismatch", "<a>\r\n  <b></c>\r\n</a>", 2, "  <b></c>"},
        {"duplicate attribute", "<a x='1' x='2'/>", 1, "<a x='1' x='2'/>"},
        {"undefined entity", "<a>\n<b>&bad;</b>\n</a>", 2, "<b>&bad;</b>"},
        {"unclosed at the end", "<a>\n<b/>", 2, "<b/>"},
        {"two roots", "<a/><b/>", 1, "<a/><b/>"},
        {"empty text", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = DOMDocument::Create();
        // A good document is loaded first. Without it the later check for a null root would pass
        // even if a failed load left the old tree in place.
        ASSERT_TRUE(doc->loadXML("<ok/>"));
        EXPECT_FALSE(doc->loadXML(c.text));
        const IXMLDOMParseError& e = doc->parseError();
        EXPECT_NE(e.errorCode, 0);
        EXPECT_LT(e.errorCode, 0);
        EXPECT_FALSE(e.reason.isEmpty());
        if (c.line > 0) {
            EXPECT_EQ(e.line, c.line);
            EXPECT_GT(e.linepos, 0);
        }
        EXPECT_EQ(e.srcText, c.srcText);
        EXPECT_EQ(doc->documentElement(), nullptr);  // the document is left empty
        EXPECT_TRUE(doc->loadXML("<again/>"));
        EXPECT_EQ(doc->parseError().errorCode, 0);
        EXPECT_TRUE(doc->parseError().reason.isEmpty());
    }

    auto doc = DOMDocument::Create();
    EXPECT_FALSE(doc->loadXML("<a>\n  <b></c>"));
    // The second line, "  <b></c>", is 9 characters long. The position in the line counts from 1
    // and points just past its end, which gives 10. The position in the text counts from 0: 4
    // characters for "<a>" and the line feed, plus 9, gives 13.
    EXPECT_EQ(doc->parseError().linepos, 10);
    EXPECT_EQ(doc->parseError().filepos, 4 + 9);
    EXPECT_TRUE(doc->parseError().reason.contains("mismatch")) << doc->parseError().reason.toStdString();
}

TEST(DOMDocumentParse, DeclaredEncodingOfTextIsIgnoredAndDeclarationIsSaved)
{
    auto doc = DOMDocument::Create();
    // The text is already decoded when it is parsed, so following the declared gb2312 would garble
    // the Chinese characters.
    ASSERT_TRUE(doc->loadXML("<?xml version='1.0' encoding='gb2312'?>\r\n<a t='中文'>\r\n  <b> 文字 </b>\r\n</a>"));
    EXPECT_EQ(doc->documentElement()->getAttribute("t"), "中文");
    EXPECT_EQ(doc->documentElement()->xml(), "<a t=\"中文\"><b> 文字 </b></a>");  // blank text dropped
    // Blanks around real text are kept. Only the text nodes made up of nothing but white space
    // were dropped.
    EXPECT_EQ(doc->documentElement()->text(), " 文字 ");
    const QString path = TestDir() + "/declared.xml";
    doc->save(path);
    EXPECT_EQ(ReadFile(path),
              QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a t=\"中文\"><b> 文字 </b></a>").toUtf8());

    auto keep = DOMDocument::Create();
    keep->setPreserveWhiteSpace(true);
    ASSERT_TRUE(keep->loadXML("<a> <b/> </a>"));
    EXPECT_EQ(keep->documentElement()->xml(), "<a> <b/> </a>");
}

TEST(DOMDocumentFiles, LoadAndSaveFailuresAreReported)
{
    auto doc = ResultsDocument();
    struct Case {
        const char* name;
        QString path;
        int32_t number;
    };
    // A folder with the name of the target file makes the save fail at opening, after the path
    // itself was found.
    QDir().mkpath(TestDir() + "/a-folder");
    const std::vector<Case> cases = {
        {"missing folder", TestDir() + "/no/such/folder/out.xml", hr::PathNotFound},
        {"a folder in the way", TestDir() + "/a-folder", hr::AccessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            doc->save(c.path);
            ADD_FAILURE() << "saved";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), c.number) << e.what();
            EXPECT_TRUE(e.Description().contains(c.path)) << e.what();
        }
    }
    // A failed save leaves the tree in memory as it was.
    EXPECT_EQ(doc->documentElement()->tagName(), "SearchResult");

    // A missing file is reported by a false return and parseError, not by an exception, and the
    // document that had a root before is left empty.
    EXPECT_FALSE(doc->load(TestDir() + "/missing.xml"));
    EXPECT_NE(doc->parseError().errorCode, 0);
    EXPECT_EQ(doc->parseError().url, TestDir() + "/missing.xml");
    EXPECT_EQ(doc->documentElement(), nullptr);
}
