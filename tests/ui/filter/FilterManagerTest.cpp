// The results XML of a page and the rendering of its matches through the style sheet: the
// seventeen attributes of a match in their order, the saved file byte for byte, blank and
// unparsable sheets, refreshing on a change of the sheet, clearing, and Item by number when
// an element could not be built.
#include "ui/result_window/PageFixture.h"

#include "msxml/DOMDocument.h"
#include "msxml/IXMLDOMElement.h"
#include "msxml/IXMLDOMNodeList.h"
#include "vbrt/Error.h"
#include "win32/Acp.h"

#include <QFile>
#include <QTemporaryDir>

#include <utility>
#include <vector>

using pagetest::PageTest;

namespace {

class FilterManagerTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        win32::SetACPForTesting(936);
        gobjSetting->mintRelativeLineCount = 1;
        page = NewPage();
    }
    void TearDown() override
    {
        page.reset();
        win32::SetACPForTesting(0);
        PageTest::TearDown();
    }

    FilterManager& Filter() const { return *page->mobjFilter; }

    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // A sheet rendering each match through `body`, a template for MatchItem, as text.
    static QString TextSheet(const QString& body)
    {
        return QStringLiteral(
                   "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                   "<xsl:output method='text'/><xsl:template match='MatchItem'>%1</xsl:template>"
                   "</xsl:stylesheet>")
            .arg(body);
    }

    std::shared_ptr<Page> page;
};

TEST_F(FilterManagerTest, EveryMatchBecomesAMatchItemWithItsSeventeenAttributesInOrder)
{
    auto m = AddModule("Module1", {"Sub Main()", "    s = \"中文\" & \"<a & b>\" ' it's", "End Sub",
                                   "Property Get Total()", "  abc", "End Property"});
    Search(*page, m, "\"<a & b>\"");
    ASSERT_EQ(page->mcolResult->Count(), 1);

    auto one = Filter().Item(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(Filter().ResultDocument()->documentElement()->childNodes()->length(), 1);

    // The match over two lines: EndPos counts through the text from its first line.
    Search(*page, m, "abc\\r\\nEnd", gsRegular);
    ASSERT_EQ(page->mcolResult->Count(), 1);
    auto two = Filter().Item(1);
    ASSERT_TRUE(two);

    // clang-format off
    const QStringList names = {"ID",       "Y1",       "Y2",          "X1",          "X2",
                               "ScreenX1", "ScreenX2", "StartPos",    "EndPos",      "MatchStr",
                               "ComponentName", "ProjectName", "RelativeStartPos", "RelativeEndPos",
                               "ProcName", "ProcType", "Line"};
    // clang-format on
    EXPECT_EQ(one->attributeNames(), names);
    EXPECT_EQ(two->attributeNames(), names);

    struct Row {
        std::shared_ptr<msxml::IXMLDOMElement> element;
        QStringList values;
    };
    const std::vector<Row> rows = {
        // Line 2: the quote before '<' is column 16; the two Chinese letters take two host
        // columns each under code page 936. One line of context before: "Sub Main()" + CR LF.
        {one,
         {"1", "2", "2", "16", "25", "18", "27", "16", "25", "\"<a & b>\"", "Module1", "Project1", "28", "37", "Main",
          "Proc", "    s = \"中文\" & \"<a & b>\" ' it's"}},
        // Lines 5 to 6: "  abc" (5 + 2) then "End" ends at column 4, so EndPos is 7 + 4 - 1 + 1.
        {two,
         {"1", "5", "6", "3", "4", "3", "4", "3", "11", "abc\r\nEnd", "Module1", "Project1", "25", "33", "Total", "Get",
          "  abc"}},
    };
    for (const Row& row : rows) {
        QStringList values;
        for (const QString& name : names)
            values << row.element->getAttribute(name);
        EXPECT_EQ(values, row.values);
    }
}

TEST_F(FilterManagerTest, SaveWritesTheDocumentAloneByteForByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto m = AddModule("Module1", {"x = \"<&>\" ' 中"});
    Search(*page, m, "NoSuchText");
    const QString empty = dir.filePath("empty.xml");
    Filter().Save(empty);
    EXPECT_EQ(ReadAll(empty), "<SearchResult/>");

    Search(*page, m, "<&>");
    const QString one = dir.filePath("one.xml");
    Filter().Save(one);
    EXPECT_EQ(QString::fromUtf8(ReadAll(one)),
              "<SearchResult><MatchItem ID=\"1\" Y1=\"1\" Y2=\"1\" X1=\"6\" X2=\"9\" ScreenX1=\"6\" ScreenX2=\"9\" "
              "StartPos=\"6\" EndPos=\"9\" MatchStr=\"&lt;&amp;&gt;\" ComponentName=\"Module1\" "
              "ProjectName=\"Project1\" RelativeStartPos=\"6\" RelativeEndPos=\"9\" ProcName=\"(Declarations)\" "
              "ProcType=\"Proc\" Line=\"x = &quot;&lt;&amp;&gt;&quot; ' 中\"/></SearchResult>");
    // Saving again replaces the file; a folder that is not there is an error for the caller
    // and changes nothing.
    Filter().Save(one);
    EXPECT_EQ(ReadAll(one).count("<MatchItem"), 1);
    EXPECT_THROW(Filter().Save(dir.filePath("no/such/folder/x.xml")), vb::Error);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"empty.xml", "one.xml"}))
        << "no temporary file is left beside the target";
    EXPECT_TRUE(Filter().Item(1));
}

TEST_F(FilterManagerTest, TheBuiltInSheetRendersTheLineWithItsCharactersUnescaped)
{
    auto m = AddModule("Module1", {"Sub Main()", "  If a < b And c > d Then s = \"&\"", "End Sub"});
    Search(*page, m, "c > d");
    EXPECT_EQ(Lines(*page), QStringList({"Project1\\Module1\\Proc\\Main[2,16]  If a < b And c > d Then s = \"&\""}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FilterManagerTest, ASheetThatDoesNotParseRendersNothingSilentlyUntilAValidOneComes)
{
    auto m = AddModule("Module1", {"abc", "abc abc"});
    Search(*page, m, "abc");
    ASSERT_EQ(Lines(*page).size(), 3);
    int refreshes = 0;
    auto c = Filter().OnRefresh.Connect([&] { ++refreshes; });

    gobjSetting->SetXSL("<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>");
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(Lines(*page).isEmpty()) << "the refresh cleared the list and added nothing";
    EXPECT_FALSE(Filter().StyleSheet()->documentElement());

    Search(*page, m, "abc");
    EXPECT_TRUE(Lines(*page).isEmpty());
    EXPECT_EQ(page->mcolResult->Count(), 3);
    EXPECT_EQ(Filter().ResultDocument()->documentElement()->childNodes()->length(), 3)
        << "every match is still in the document";
    EXPECT_TRUE(Boxes().empty()) << "no message for a sheet that does not parse";

    // The same text again changes nothing; a valid sheet renders every element in order.
    gobjSetting->SetXSL(gobjSetting->XSL());
    EXPECT_EQ(refreshes, 1);
    gobjSetting->SetXSL(TextSheet("<xsl:value-of select='@Y1'/>:<xsl:value-of select='@X1'/>"));
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(Lines(*page), QStringList({"1:1", "2:1", "2:5"}));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(page->mlstResultList->ItemData(i), i + 1);
}

TEST_F(FilterManagerTest, ARefreshThatFailsKeepsTheLinesBeforeTheFailureAndIsShown)
{
    auto m = AddModule("Module1", {"abc", "abc"});
    Search(*page, m, "abc");
    vb::MsgBoxSeam::Reset();
    vb::MsgBoxSeam::Activate();
    // The second match makes the sheet stop with a message of its own.
    gobjSetting->SetXSL(
        TextSheet("<xsl:if test='@Y1 = 2'><xsl:message terminate='yes'>stop</xsl:message></xsl:if>"
                  "<xsl:value-of select='@Y1'/>"));
    EXPECT_EQ(Lines(*page), QStringList({"1"}));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].prompt.contains("XSL")) << Boxes()[0].prompt.toStdString();
}

TEST_F(FilterManagerTest, ItemFindsAnElementByTheMatchNumberEvenAfterAMatchWithoutElement)
{
    auto m = AddModule("Module1", {"one", "two", "three"});
    Search(*page, m, "NoSuchText");
    auto add = [&](int32_t line) {
        auto pi = std::make_shared<PositionInfo>();
        pi->mobjCodeObject = line > 0 ? m : nullptr;  // without a module its element cannot be built
        pi->mlngY1 = pi->mlngY2 = std::max(line, 1);
        pi->mlngX1 = 1;
        pi->mlngX2 = 2;
        page->mcolResult->Add(pi);
    };
    add(1);
    add(0);
    add(3);
    EXPECT_EQ(Filter().ResultDocument()->documentElement()->childNodes()->length(), 2);
    ASSERT_TRUE(Filter().Item(1));
    EXPECT_EQ(Filter().Item(1)->getAttribute("Y1"), "1");
    EXPECT_FALSE(Filter().Item(2)) << "the match without element has none";
    ASSERT_TRUE(Filter().Item(3));
    EXPECT_EQ(Filter().Item(3)->getAttribute("ID"), "3");
    EXPECT_EQ(Filter().Item(3)->getAttribute("Line"), "three");
    for (int32_t id : {0, -1, 4, 1000})
        EXPECT_FALSE(Filter().Item(id)) << id;
    EXPECT_EQ(Lines(*page).size(), 2);
    EXPECT_EQ(page->mlstResultList->ItemData(1), 3);
    EXPECT_TRUE(Boxes().empty());

    // Clearing the results empties the document and the index.
    page->mcolResult->Clear();
    EXPECT_EQ(Filter().ResultDocument()->documentElement()->xml(), "<SearchResult/>");
    EXPECT_FALSE(Filter().Item(1));
    EXPECT_TRUE(Lines(*page).isEmpty());
}

TEST_F(FilterManagerTest, AttributeValuesReachTheSheetUnescapedAndOnlyTheNameXslRefreshes)
{
    auto m = AddModule("Module1", {"If a<b & c>\"d\" Then"});
    gobjSetting->SetXSL(TextSheet("<xsl:value-of select='string-length(@Line)'/>|<xsl:value-of select='@MatchStr'/>"));
    Search(*page, m, "<b & c>\"");
    EXPECT_EQ(Lines(*page), QStringList({"19|<b & c>\""}));

    int refreshes = 0;
    auto c = Filter().OnRefresh.Connect([&] { ++refreshes; });
    gobjSetting->PropertyChange.Raise("xsl");
    gobjSetting->PropertyChange.Raise("Other");
    EXPECT_EQ(refreshes, 0);
    gobjSetting->PropertyChange.Raise("XSL");
    EXPECT_EQ(refreshes, 1);

    // TearDown unbinds the collection: later matches build nothing.
    Filter().TearDown();
    EXPECT_TRUE(Filter().mobjParent.expired());
    page->mcolResult->Clear();
    EXPECT_EQ(Filter().ResultDocument()->documentElement()->childNodes()->length(), 1);
}

}  // namespace
