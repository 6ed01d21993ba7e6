// The string table compiled into the test program from TestStrings.txt, and the peer
// library's own table.
#include "vbrt/LoadResString.h"

#include "platform/vbrt/peer/Peer.h"

#include "support/ErrorOf.h"

#include <gtest/gtest.h>

using testsupport::ErrorOf;

namespace {

TEST(LoadResString, FindsTheTextsOfTheCallingLibrary)
{
    // Each row is asked twice, once for the text and once through HasResString, so the two calls
    // must agree. 0 and 65535 are found like the ids between them.
    struct Case {
        int32_t id;
        QString text;
    };
    const Case cases[] = {
        {101, QStringLiteral("Hello")},
        {102, QStringLiteral("你好，世界")},
        {103, QStringLiteral("line one\r\nline two\ttabbed\\end ")},
        {104, QStringLiteral("trailing blank kept ")},
        {0, QStringLiteral("zero id")},
        {65535, QStringLiteral("last id")},
        {1101, QStringLiteral("English hello")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(vb::LoadResString(c.id), c.text);
        EXPECT_TRUE(vb::HasResString(c.id));
    }
    // Id 101 is in both tables, so the text shows whose code asked: "Hello" for the program, "Peer
    // hello" for the peer.
    EXPECT_EQ(peer::LoadResString(101), QStringLiteral("Peer hello"));
    EXPECT_EQ(peer::LoadResString(500), QStringLiteral("only in the peer"));
}

TEST(LoadResString, AStaticLibrarysTableAndCodeBelongToTheLibraryThatLinksIt)
{
    EXPECT_EQ(peer::LoadResString(900), QStringLiteral("from the static library"));
    EXPECT_EQ(peer::LoadResStringFromStaticPart(900), QStringLiteral("from the static library"));
    EXPECT_EQ(peer::LoadResStringFromStaticPart(101), QStringLiteral("Peer hello"));
    EXPECT_EQ(peer::TitleFromStaticPart(), peer::Title());
    // The program's own table has no 900, and linking the peer does not lend it the peer's entry.
    EXPECT_EQ(ErrorOf([] { vb::LoadResString(900); }), 326);
}

TEST(LoadResString, AnIdWithoutTextRaises326)
{
    // -1 and 65536 lie just outside the range that ends at 65535, and 500 is a text of the peer
    // alone.
    for (int32_t id : {100, 105, 1102, -1, 65536, 500}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(vb::HasResString(id));
        try {
            vb::LoadResString(id);
            // ADD_FAILURE does not leave the test, so the remaining ids are still tried.
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), 326);
            EXPECT_EQ(e.Description(), QStringLiteral("Resource with identifier '%1' not found").arg(id));
        }
    }
    // The peer does not see the program's texts.
    EXPECT_EQ(ErrorOf([] { peer::LoadResString(102); }), 326);
}

}  // namespace
