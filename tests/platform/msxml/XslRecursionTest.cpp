// A user's style sheet that recurses without end stops with the processor's depth error
// (its limit of nested templates and variables) instead of overflowing the stack; the
// document it rendered stays usable.
#include "msxml/DOMDocument.h"
#include "MsxmlTestData.h"
#include "vbrt/Error.h"

#include <gtest/gtest.h>

using namespace msxml;

TEST(XslRecursion, ASheetThatRecursesWithoutEndRaisesAClearError)
{
    auto doc = DOMDocument::Create();
    doc->setDocumentElement(doc->createElement("SearchResult"));
    // The same element is rendered with each sheet and once more at the end, so a failed run that
    // left it moved or changed would show.
    auto match = msxmltest::AddMatch(*doc, msxmltest::MatchAttributes(1, "    x = 1", "Project1"));
    // The sheets recurse in different ways: by name while opening nested output elements, by
    // matching the same node again, and by passing on a parameter that grows (1, 2, 3 and so on),
    // which adds a variable at each level.
    const struct {
        const char* name;
        QString body;
    } cases[] = {
        {"a named template calling itself",
         "<xsl:template match='MatchItem'><xsl:call-template name='r'/></xsl:template>"
         "<xsl:template name='r'><b><xsl:call-template name='r'/></b></xsl:template>"},
        {"a template applying itself to the same node",
         "<xsl:template match='MatchItem'><xsl:apply-templates select='.'/></xsl:template>"},
        {"a variable defined through itself",
         "<xsl:template match='MatchItem'><xsl:call-template name='r'><xsl:with-param name='n' select='1'/>"
         "</xsl:call-template></xsl:template><xsl:template name='r'><xsl:param name='n'/>"
         "<xsl:variable name='m' select='$n + 1'/><xsl:call-template name='r'><xsl:with-param name='n' "
         "select='$m'/></xsl:call-template></xsl:template>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = msxmltest::LoadedSheet(msxmltest::Sheet(c.body));
        // The sheets are well-formed XML, so loading succeeds and the error has to come from
        // transformNode.
        ASSERT_TRUE(sheet);
        try {
            match->transformNode(sheet);
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            // The description opens with a fixed sentence and carries the processor's own message
            // after it, so both parts are looked for.
            EXPECT_TRUE(e.Description().startsWith("The XSL transformation failed.")) << e.what();
            EXPECT_TRUE(e.Description().contains("infinite template recursion")) << e.what();
        }
    }
    // The next rendering works as before.
    auto plain = msxmltest::LoadedSheet(msxmltest::Sheet(
        "<xsl:output method='text'/><xsl:template match='MatchItem'><xsl:value-of select='@ID'/></xsl:template>"));
    EXPECT_EQ(match->transformNode(plain), "1");
}
