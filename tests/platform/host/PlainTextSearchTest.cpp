// The host's search for a plain text in a module's joined code finds what QStringMatcher
// finds, with and without match case, on the quick path (many places at a time) and at the
// text's end.
#include "host/PlainTextSearch.h"

#include <QStringMatcher>

#include <gtest/gtest.h>

#include <random>

namespace {

qsizetype Reference(const QString& text, const QString& target, Qt::CaseSensitivity cs, qsizetype from)
{
    return QStringMatcher(target, cs).indexIn(text, from);
}

}  // namespace

TEST(PlainTextSearch, EveryCharacterThatFoldsAlikeIsFound)
{
    // Every character of the basic plane in the place of the target's first or last
    // character, at a place the quick path looks at (index 11 of 24) and at the last place a
    // match can start: without match case the Kelvin sign counts as k and the long s as s.
    struct Case {
        QString target;
        bool varyFirst;  // the first character is replaced, else the last
    };
    const Case cases[] = {{"k", true},   {"s", true},       {"Ka", true}, {"as", false}, {"é", true}, {"ß", true},
                          {"xI", false}, {"\u0130x", true}, {"Σ", true},  {"ǅ", true},   {"-", true}};
    for (const Case& c : cases) {
        const qsizetype m = c.target.size();
        for (Qt::CaseSensitivity cs : {Qt::CaseInsensitive, Qt::CaseSensitive}) {
            host::PlainTextSearch search;
            search.Prepare(c.target, cs);
            for (uint32_t u = 0; u <= 0xFFFF; ++u) {
                QString piece = c.target;
                piece[c.varyFirst ? 0 : m - 1] = QChar(static_cast<char16_t>(u));
                QString text(24, u'.');
                text.replace(11, m, piece);
                text.replace(24 - m, m, piece);
                for (qsizetype from : {qsizetype(0), qsizetype(12)})
                    ASSERT_EQ(search.IndexIn(text, from), Reference(text, c.target, cs, from))
                        << "target " << c.target.toStdString() << " unit " << u << " from " << from << " cs " << cs;
            }
        }
    }
}

TEST(PlainTextSearch, AgreesWithTheMatcherOnRandomTexts)
{
    std::mt19937 rng(20261231);
    const char16_t alphabet[] = {u'a',  u'b', u'A',      u'B', u'x',    u' ',    u'\r',     u'\n',
                                 u'中', u'K', u'\u212A', u'k', u'\xE9', u'\xC9', u'\xD800', u'\xDC00'};
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    int found = 0;
    for (int round = 0; round < 4000; ++round) {
        QString text;
        const size_t length = pick(70);
        for (size_t i = 0; i < length; ++i)
            text += QChar(alphabet[pick(std::size(alphabet))]);
        QString target;
        const size_t targetLength = 1 + pick(4);
        for (size_t i = 0; i < targetLength; ++i)
            target += QChar(alphabet[pick(8) + (pick(3) == 0 ? 8 : 0)]);
        const Qt::CaseSensitivity cs = pick(2) ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const auto from = static_cast<qsizetype>(pick(length + 2));
        host::PlainTextSearch search;
        search.Prepare(target, cs);
        const qsizetype got = search.IndexIn(text, from);
        ASSERT_EQ(got, Reference(text, target, cs, from)) << text.toStdString() << " / " << target.toStdString();
        found += got >= 0;
        // A view that ends early: no match may run past its end.
        const QStringView head = QStringView(text).left(length / 2);
        ASSERT_EQ(search.IndexIn(head, from), QStringMatcher(target, cs).indexIn(head, from));
    }
    EXPECT_GT(found, 500);
}
