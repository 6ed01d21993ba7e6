/*
 * Renders match elements and whole documents through XSL sheets and checks the text or the error
 * that comes out. A sheet is given either as a loaded node to transformNode or as plain text to
 * transformNodeWithSheetText. The fixture's Render runs both ways and demands the same result, so
 * many tests check the two against each other as a side effect. The later tests change sheet
 * texts, sheet trees and outside files between renderings, to show that no stale compilation is
 * used.
 */
#include "msxml/DOMDocument.h"
#include "msxml/IXMLDOMNodeList.h"
#include "MsxmlTestData.h"
#include "vbrt/Error.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

using namespace msxml;
using msxmltest::AddMatch;
using msxmltest::DefaultXsl;
using msxmltest::LoadedSheet;
using msxmltest::MatchAttributes;
using msxmltest::Sheet;

namespace {

// Gives each test a results document with two matches, and the helpers that render through both
// ways of giving a sheet.
class XslTransformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The document is built anew for each test, so a test may alter the tree without touching
        // the others. The samples differ on purpose: the first has characters that XML escapes,
        // the second has Chinese text and another procedure name.
        doc = DOMDocument::Create();
        doc->setDocumentElement(doc->createElement("SearchResult"));
        first = AddMatch(*doc, MatchAttributes(1, "    If a < b And c > d Then s = \"x & y\"", "P&Q"));
        second = AddMatch(*doc, MatchAttributes(2, "    中文 = 1 ' 注释", "项目", "Form_Load"));
    }

    // The output through a loaded sheet, checked against the output of the same sheet read
    // straight from its text: both give the same text, or both raise the same error.
    QString Render(const std::shared_ptr<IXMLDOMNode>& node, const QString& sheetText)
    {
        // LoadedSheet returns null for a text that does not parse. Such sheets can't go through
        // Render and are tested with transformNodeWithSheetText directly.
        auto sheet = LoadedSheet(sheetText);
        EXPECT_TRUE(sheet) << sheetText.toStdString();
        if (!sheet)
            return "<no sheet>";
        QString fromText;
        // The way through the text runs first. If it raises, the loaded sheet must raise too, with
        // the same number and description.
        try {
            fromText = node->transformNodeWithSheetText(sheetText);
        } catch (const vb::Error& e) {
            try {
                node->transformNode(sheet);
                ADD_FAILURE() << "only the sheet read from text raised: " << e.what();
            } catch (const vb::Error& loaded) {
                EXPECT_EQ(e.Number(), loaded.Number());
                EXPECT_EQ(e.Description(), loaded.Description());
            }
            // The error goes on to the caller after the comparison, so tests can expect it with
            // EXPECT_THROW or catch it. A difference between the two ways is already recorded by
            // then.
            throw;
        }
        const QString loaded = node->transformNode(sheet);
        EXPECT_EQ(fromText, loaded);
        return loaded;
    }

    // Both ways of giving the sheet fail alike; returns the error of the loaded sheet.
    vb::Error RenderError(const std::shared_ptr<IXMLDOMNode>& node, const QString& sheetText)
    {
        // Relies on Render passing on the error once it has compared both ways.
        try {
            Render(node, sheetText);
        } catch (const vb::Error& e) {
            return e;
        }
        ADD_FAILURE() << "rendered with " << sheetText.toStdString();
        // The failure is recorded above; this value only gives the function something to return.
        return vb::Error(0, QString(), QString());
    }

    std::shared_ptr<DOMDocument> doc;
    std::shared_ptr<IXMLDOMElement> first;
    std::shared_ptr<IXMLDOMElement> second;
};

}  // namespace

TEST_F(XslTransformTest, DefaultSheetRendersOneLinePerMatch)
{
    // Text is escaped as XML output escapes it; the code line goes out as it stands.
    EXPECT_EQ(Render(first, DefaultXsl()),
              "P&amp;Q\\Module1\\Proc\\Main[3,5]    If a < b And c > d Then s = \"x & y\"");
    // The brackets hold Y1 and X1. Y1 is the ID plus 2, so match 2 gives [4,5], where match 1 gave
    // [3,5].
    EXPECT_EQ(Render(second, DefaultXsl()), "项目\\Module1\\Proc\\Form_Load[4,5]    中文 = 1 ' 注释");
    // The element is rendered where it stands in the document, again and again.
    auto third = std::dynamic_pointer_cast<IXMLDOMElement>(doc->documentElement()->childNodes()->item(1));
    // The element fetched again from the tree is the same match as second, so both must render
    // alike, and the repeated calls must not wear the document out.
    EXPECT_EQ(Render(third, DefaultXsl()), Render(second, DefaultXsl()));
}

TEST_F(XslTransformTest, OutputMethodsAndBlankOutput)
{
    struct Case {
        const char* name;
        QString body;
        QString expectedFirst;
        QString expectedSecond;
    };
    // Each body is rendered for both matches. An odd ID takes the branch with three blanks, and 1
    // mod 2 is 1, so match 1 gives blanks and match 2 its procedure name. The sibling case gives 0
    // for match 2 as well, although match 1 stands before it in the document: during the
    // transformation the node is the only top element, and its parent has no name.
    const std::vector<Case> cases = {
        {"blank text for odd matches",
         "<xsl:output method='text'/><xsl:template match='MatchItem'><xsl:choose>"
         "<xsl:when test='@ID mod 2 = 1'><xsl:text>   </xsl:text></xsl:when>"
         "<xsl:otherwise><xsl:value-of select='@ProcName'/></xsl:otherwise></xsl:choose></xsl:template>",
         "   ", "Form_Load"},
        {"nothing at all", "<xsl:template match='MatchItem'/>", "", ""},
        {"tabs and line breaks",
         "<xsl:output method='text'/><xsl:template match='*'>\t<xsl:text>&#10;</xsl:text></xsl:template>", "\n", "\n"},
        {"text method leaves characters alone",
         "<xsl:output method='text' encoding='gb2312'/><xsl:template match='MatchItem'><xsl:value-of "
         "select='@ProjectName'/>"
         "|<xsl:value-of select='@Line'/></xsl:template>",
         "P&Q|    If a < b And c > d Then s = \"x & y\"", "项目|    中文 = 1 ' 注释"},
        {"xml method with elements",
         "<xsl:output omit-xml-declaration='yes'/><xsl:template match='MatchItem'><i n='{@ID}'><xsl:value-of "
         "select='@MatchStr'/></i></xsl:template>",
         "<i n=\"1\">If </i>", "<i n=\"2\">中文 </i>"},
        {"xml method keeps a line feed the sheet wrote",
         "<xsl:output omit-xml-declaration='yes'/><xsl:template match='MatchItem'><xsl:value-of "
         "select='@ID'/><xsl:text>&#10;</xsl:text></xsl:template>",
         "1\n", "2\n"},
        {"a declaration names UTF-16",
         "<xsl:output encoding='gb2312'/><xsl:template match='MatchItem'><x/></xsl:template>",
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<x/>", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<x/>"},
        {"templates start at the node, not at the root",
         "<xsl:output method='text'/><xsl:template match='/'>ROOT</xsl:template>"
         "<xsl:template match='MatchItem'>ITEM <xsl:value-of select='count(/*)'/></xsl:template>",
         "ITEM 1", "ITEM 1"},
        {"the node has no siblings in the transformation",
         "<xsl:output method='text'/><xsl:template match='MatchItem'><xsl:value-of "
         "select='count(preceding-sibling::*)'/>/<xsl:value-of select='name(..)'/></xsl:template>",
         "0/", "0/"},
        {"msxsl node-set",
         "<xsl:output method='text'/><xsl:variable name='v'><a>1</a><a>2</a></xsl:variable>"
         "<xsl:template match='MatchItem' xmlns:msxsl='urn:schemas-microsoft-com:xslt'>"
         "<xsl:value-of select='count(msxsl:node-set($v)/a)'/></xsl:template>",
         "2", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Output is compared without trimming, since several cases are about blanks and line feeds
        // that must come through unchanged.
        EXPECT_EQ(Render(first, Sheet(c.body)), c.expectedFirst);
        EXPECT_EQ(Render(second, Sheet(c.body)), c.expectedSecond);
    }
}

TEST_F(XslTransformTest, SheetsWithADeclarationOrADocumentType)
{
    // What a sheet's text holds besides its elements: a declared encoding other than the one
    // of the text, a document type declaring an entity, the sheet reading itself.
    struct Case {
        const char* name;
        QString text;
        QString expected;
    };
    // An empty expected text means that either outcome is accepted, output or error, as with the
    // sheet that opens itself through document(''). What counts there is that both ways of giving
    // the sheet agree.
    const std::vector<Case> cases = {
        {"declared gb2312",
         "<?xml version='1.0' encoding='gb2312'?>" +
             Sheet("<xsl:output method='text'/>"
                   "<xsl:template match='MatchItem'>中<xsl:value-of select='@ProjectName'/></xsl:template>"),
         "中P&Q"},
        {"document type with an entity",
         "<!DOCTYPE xsl:stylesheet [<!ENTITY sep '|'>]>" +
             Sheet("<xsl:output method='text'/><xsl:template match='MatchItem'>&sep;<xsl:value-of "
                   "select='@ID'/>&sep;</xsl:template>"),
         "|1|"},
        {"the sheet reads itself",
         "<!DOCTYPE xsl:stylesheet [<!ENTITY e 'x'>]>" +
             Sheet("<xsl:output method='text'/><xsl:template match='MatchItem'><xsl:value-of "
                   "select=\"count(document('')//xsl:template)\"/></xsl:template>"),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const QString out = Render(first, c.text);
            // Output that arrives where none is expected is not compared here, as Render has
            // already checked it against the other way.
            if (!c.expected.isEmpty()) {
                EXPECT_EQ(out, c.expected);
            }
        } catch (const vb::Error&) {
            // Failing is allowed where nothing is expected, as long as both ways fail alike
            // (Render checks that).
            EXPECT_TRUE(c.expected.isEmpty()) << c.name;
        }
    }
}

TEST_F(XslTransformTest, HtmlOutputAndWholeDocument)
{
    const QString html = Sheet(
        "<xsl:output method='html'/><xsl:template match='MatchItem'><b><xsl:value-of "
        "select='@ProcName'/></b></xsl:template>");
    // Trimming leaves out white space that the HTML output may put around the element.
    EXPECT_EQ(Render(first, html).trimmed(), "<b>Main</b>");

    const QString whole = Sheet(
        "<xsl:output method='text'/><xsl:template match='/'>ROOT:<xsl:value-of "
        "select='count(SearchResult/MatchItem)'/></xsl:template>");
    // With the document itself as the source, the template for the root is the one that starts,
    // and it sees both matches: ROOT:2.
    EXPECT_EQ(Render(doc, whole), "ROOT:2");
    // The source document is not changed by a transformation.
    EXPECT_EQ(doc->documentElement()->childNodes()->length(), 2);
}

TEST_F(XslTransformTest, EveryRenderingUsesTheSheetAsItIsNow)
{
    // One sheet object is used throughout and passed to transformNode directly, because Render
    // would load a new copy from text at each call and hide a stale compilation.
    auto sheet =
        LoadedSheet(Sheet("<xsl:output method='text'/><xsl:template match='MatchItem'>A<xsl:value-of "
                          "select='@ID'/></xsl:template>"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(first->transformNode(sheet), "A1");
    EXPECT_EQ(second->transformNode(sheet), "A2");
    // A change made in the sheet's tree shows at once.
    auto output = std::dynamic_pointer_cast<IXMLDOMElement>(sheet->documentElement()->firstChild());
    ASSERT_TRUE(output);
    // The output element is the first child of the sheet and the template the last, so both are
    // changed in the live tree without parsing it again.
    output->setAttribute("method", "xml");
    output->setAttribute("omit-xml-declaration", "yes");
    auto tmpl = std::dynamic_pointer_cast<IXMLDOMElement>(sheet->documentElement()->lastChild());
    ASSERT_TRUE(tmpl);
    // With no template for MatchItem left, the built-in rules apply and copy nothing but text
    // nodes. The element has only attributes, so the output is empty. Omitting the XML declaration
    // is needed for that, as the xml method would write one otherwise.
    tmpl->setAttribute("match", "nothing");
    EXPECT_EQ(first->transformNode(sheet), "");
    // So does a sheet loaded anew with other text.
    ASSERT_TRUE(
        sheet->loadXML(Sheet("<xsl:output method='text'/><xsl:template match='MatchItem'>B<xsl:value-of "
                             "select='@ID'/></xsl:template>")));
    EXPECT_EQ(first->transformNode(sheet), "B1");
    // The same sheet on a whole document starts at its root.
    ASSERT_TRUE(
        sheet->loadXML(Sheet("<xsl:output method='text'/><xsl:template match='/'>R</xsl:template>"
                             "<xsl:template match='MatchItem'>B</xsl:template>")));
    // Element, document and element again take turns with one sheet, so the start node of one
    // rendering must not carry over into the next.
    EXPECT_EQ(first->transformNode(sheet), "B");
    EXPECT_EQ(doc->transformNode(sheet), "R");
    EXPECT_EQ(first->transformNode(sheet), "B");
}

TEST_F(XslTransformTest, AnIncludedFileIsReadAsItIsAtEveryRendering)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString part = dir.filePath("part.xsl");
    // ASSERT_TRUE inside the lambda leaves only the lambda, not the test. The file closes when the
    // lambda returns, so its content is complete on disk before the next rendering.
    auto writePart = [&](const char* prefix) {
        QFile f(part);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Sheet(QStringLiteral("<xsl:template match='MatchItem'>%1<xsl:value-of select='@ID'/></xsl:template>")
                          .arg(QLatin1String(prefix)))
                    .toUtf8());
    };
    writePart("old");
    // An absolute file URL lets the include be found without a base address, which a sheet given
    // as text does not have.
    const QString href = QUrl::fromLocalFile(part).toString();
    const QString text = Sheet("<xsl:output method='text'/><xsl:include href='" + href + "'/>");
    EXPECT_EQ(Render(first, text), "old1");
    writePart("new");
    EXPECT_EQ(Render(first, text), "new1") << "the same sheet text must not reuse the earlier compilation";
    ASSERT_TRUE(QFile::remove(part));
    // With the file gone both ways must raise. A compilation kept from the rendering before would
    // wrongly go on giving "new1".
    EXPECT_THROW(Render(first, text), vb::Error);
}

TEST_F(XslTransformTest, ASheetThatIsAnElementOfAnotherDocument)
{
    auto holder = DOMDocument::Create();
    ASSERT_TRUE(holder->loadXML("<sheets>" +
                                Sheet("<xsl:output method='text'/><xsl:template match='MatchItem'>#<xsl:value-of "
                                      "select='@ID'/></xsl:template>") +
                                "</sheets>"));
    // The sheet handed over is an element inside a foreign root and not a document. It declares
    // the xsl prefix on itself, so it can be compiled apart from its surroundings.
    auto sheet = holder->documentElement()->firstChild();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(second->transformNode(sheet), "#2");
}

TEST_F(XslTransformTest, InvalidSheetsRaiseWithTheProcessorsMessage)
{
    struct Case {
        const char* name;
        QString sheet;
        QString inDescription;
    };
    // The last column is a piece of the processor's own message that must reach the description.
    // All of these texts are well-formed XML; the terminating message fails only when its template
    // runs.
    const std::vector<Case> cases = {
        {"missing select", Sheet("<xsl:template match='MatchItem'><xsl:value-of/></xsl:template>"), "select"},
        {"bad expression", Sheet("<xsl:template match='MatchItem'><xsl:value-of select='@@'/></xsl:template>"), "'@@'"},
        {"unknown instruction", Sheet("<xsl:template match='MatchItem'><xsl:bogus/></xsl:template>"), "bogus"},
        {"not a style sheet", "<html><body/></html>", "valid XSL"},
        {"terminating message",
         Sheet("<xsl:template match='MatchItem'><xsl:message terminate='yes'>stop here</xsl:message></xsl:template>"),
         "stop here"},
        {"unknown function", Sheet("<xsl:template match='MatchItem'><xsl:value-of select='nope(1)'/></xsl:template>"),
         "nope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // RenderError also demands that the sheet given as text fails with the same number and
        // description.
        const vb::Error e = RenderError(first, c.sheet);
        EXPECT_EQ(e.Number(), hr::Fail);
        EXPECT_TRUE(e.Description().contains(c.inDescription)) << e.what();
    }

    // A style sheet text that does not parse leaves a document without root; read straight
    // from the text it fails the same way.
    const QString brokenText = DefaultXsl().replace("</xsl:template>", "");
    auto broken = DOMDocument::Create();
    EXPECT_FALSE(broken->loadXML(brokenText));
    EXPECT_EQ(broken->documentElement(), nullptr);
    QString emptySheetError;
    try {
        first->transformNode(broken);
        ADD_FAILURE() << "rendered with an empty sheet";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), hr::Fail);
        EXPECT_TRUE(e.Description().contains("document element")) << e.what();
        // The description is kept as the model for the texts below, which must fail in the same
        // words.
        emptySheetError = e.Description();
    }
    // A broken text, a null one and a bare declaration have in common that none yields a document
    // element, so each must raise the error of the empty sheet.
    for (const QString& text : {brokenText, QString(), QStringLiteral("<?xml version='1.0'?>")}) {
        try {
            first->transformNodeWithSheetText(text);
            ADD_FAILURE() << "rendered with " << text.toStdString();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), hr::Fail);
            EXPECT_EQ(e.Description(), emptySheetError);
        }
    }
    // A null sheet is a different mistake from an empty one and has its own number, that of an
    // object that is not set.
    try {
        first->transformNode(nullptr);
        ADD_FAILURE() << "rendered with Nothing";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::rt::ObjectNotSet);
    }
    // After the failures, rendering works as before.
    EXPECT_EQ(Render(second, DefaultXsl()), "项目\\Module1\\Proc\\Form_Load[4,5]    中文 = 1 ' 注释");
}

TEST_F(XslTransformTest, ASheetRenderedAgainFromTheSameTextGivesWhatAFreshCompilationGives)
{
    // Each text is rendered several times in a row (after the first, from the compilation kept
    // for that text) and between other texts (compiled anew); every output and every error
    // must be the one of the sheet loaded and compiled on its own.
    const std::vector<QString> sheets = {
        DefaultXsl(),
        Sheet("<xsl:output method='text'/><xsl:key name='k' match='MatchItem' use='@ID'/>"
              "<xsl:template match='MatchItem'><xsl:value-of select='count(key(\"k\", @ID))'/>:"
              "<xsl:value-of select='@ID'/></xsl:template>"),
        Sheet("<xsl:output method='text'/><xsl:param name='p' select='concat(\"P\", 1)'/><xsl:variable name='v' "
              "select='string-length($p)'/><xsl:template match='MatchItem'><xsl:value-of select='$p'/>"
              "<xsl:value-of select='$v + @ID'/></xsl:template>"),
        Sheet("<xsl:strip-space elements='*'/><xsl:attribute-set name='a'><xsl:attribute name='id'>"
              "<xsl:value-of select='@ID'/></xsl:attribute></xsl:attribute-set><xsl:output omit-xml-declaration='yes'/>"
              "<xsl:template match='MatchItem'><e xsl:use-attribute-sets='a'><xsl:number/></e></xsl:template>"),
        Sheet("<xsl:output method='html'/><xsl:template match='MatchItem'><xsl:message>seen <xsl:value-of "
              "select='@ID'/></xsl:message><b><xsl:for-each select='@*'><xsl:sort select='name()'/>"
              "<xsl:value-of select='name()'/>,</xsl:for-each></b></xsl:template>"),
        Sheet(
            "<xsl:namespace-alias/><xsl:template match='MatchItem'><xsl:message terminate='yes'>stop at <xsl:value-of "
            "select='@ID'/></xsl:message></xsl:template>"),
    };
    // Rendering both elements and the whole document with the same kept compilation shows whether
    // keys, parameters or variables worked out for one source leak into the next.
    const std::vector<std::shared_ptr<IXMLDOMNode>> nodes = {first, second, doc};
    // The text taken here is compared at the end, as 108 calls of Render (2 rounds, 6 sheets, 3
    // repeats, 3 nodes) with two transformations each might move or alter the elements.
    const QString before = doc->xml();
    // The second round comes back to each text after the other five have been rendered in between,
    // while the inner repeats stay with one text.
    for (int round = 0; round < 2; ++round) {
        for (size_t s = 0; s < sheets.size(); ++s) {
            SCOPED_TRACE(testing::Message() << "sheet " << s << ", round " << round);
            for (int again = 0; again < 3; ++again) {
                for (const auto& node : nodes) {
                    try {
                        // The output is not looked at here, since Render itself compares it with
                        // that of the freshly loaded sheet.
                        Render(node, sheets[s]);
                    } catch (const vb::Error&) {
                        // Render has compared the error with the fresh compilation's.
                    }
                }
            }
        }
    }
    // The elements transformed are where they were, as they were.
    EXPECT_EQ(doc->xml(), before);
    // The links between the elements are checked through their handles, which does not require two
    // calls to return the same wrapper object.
    EXPECT_EQ(first->nextSibling()->Handle(), second->Handle());
    EXPECT_EQ(second->previousSibling()->Handle(), first->Handle());
    EXPECT_EQ(first->parentNode()->Handle(), doc->documentElement()->Handle());
}

TEST_F(XslTransformTest, AChangedTextIsCompiledAnew)
{
    // The two texts differ in a single letter and have the same length, so only their content
    // tells them apart.
    const QString a = Sheet(
        "<xsl:output method='text'/><xsl:template match='MatchItem'>A<xsl:value-of "
        "select='@ID'/></xsl:template>");
    QString b = a;
    b.replace(QStringLiteral(">A<"), QStringLiteral(">B<"));
    EXPECT_EQ(first->transformNodeWithSheetText(a), "A1");
    EXPECT_EQ(first->transformNodeWithSheetText(a), "A1");
    EXPECT_EQ(first->transformNodeWithSheetText(b), "B1");
    // Going back to the first text after the second must bring back the A sheet, now for the other
    // match: A2.
    EXPECT_EQ(second->transformNodeWithSheetText(a), "A2");
    // The same text that no longer parses fails as any text that does not parse.
    QString broken = a;
    // Cutting the last character takes the > from the closing tag. The text is then almost the one
    // just rendered, but the kept compilation must not stand in for it.
    broken.chop(1);
    EXPECT_THROW(first->transformNodeWithSheetText(broken), vb::Error);
    // The failure in between must not spoil the next rendering of the intact text.
    EXPECT_EQ(first->transformNodeWithSheetText(a), "A1");
}

TEST_F(XslTransformTest, ASheetThatReadsAnotherFileSeesItAsItIsAtEveryRendering)
{
    // Whatever the sheet reads besides its text (a sheet it includes or imports, a document it
    // opens, an entity its document type takes from a file) is read again at every rendering
    // of the same text.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("other.xml");
    const QString href = QUrl::fromLocalFile(file).toString();
    auto write = [&](const QString& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    };
    // Builds a complete sheet around the word, since an imported or included file has to be a
    // style sheet itself.
    auto templateSaying = [](const char* word) {
        return Sheet(QStringLiteral("<xsl:template match='MatchItem'>%1<xsl:value-of select='@ID'/></xsl:template>")
                         .arg(QLatin1String(word)));
    };
    // The function in each case turns a word into the file's content in the form its way of
    // reading needs: a sheet for import and include, a <w> element for document(), bare text for
    // the entity.
    struct Case {
        const char* name;
        QString text;
        std::function<QString(const char*)> content;
    };
    // The import stands before xsl:output because XSLT wants imports first in a sheet. The blank
    // in "document (" is valid in XPath, so a search of the text for "document(" would miss this
    // call.
    const std::vector<Case> cases = {
        {"import", Sheet("<xsl:import href='" + href + "'/><xsl:output method='text'/>"), templateSaying},
        {"include", Sheet("<xsl:output method='text'/><xsl:include href='" + href + "'/>"), templateSaying},
        {"document()",
         Sheet("<xsl:output method='text'/><xsl:template match='MatchItem'><xsl:value-of select=\"document ('" + href +
               "')/w\"/><xsl:value-of select='@ID'/></xsl:template>"),
         [](const char* word) { return QStringLiteral("<w>%1</w>").arg(QLatin1String(word)); }},
        {"external entity",
         "<!DOCTYPE xsl:stylesheet [<!ENTITY w SYSTEM '" + href + "'>]>" +
             Sheet("<xsl:output method='text'/><xsl:template match='MatchItem'>&w;<xsl:value-of "
                   "select='@ID'/></xsl:template>"),
         [](const char* word) { return QString::fromLatin1(word); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is rewritten while the sheet's text stays the same, so the text alone gives no
        // sign of the change.
        write(c.content("old"));
        EXPECT_EQ(first->transformNodeWithSheetText(c.text), "old1");
        EXPECT_EQ(first->transformNodeWithSheetText(c.text), "old1");
        write(c.content("new"));
        // The two renderings before this one gave the processor the chance to keep a compilation.
        // Had it been used here, the result would still be "old1".
        EXPECT_EQ(first->transformNodeWithSheetText(c.text), "new1");
    }
}
