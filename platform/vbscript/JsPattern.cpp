#include "vbscript/JsPattern.h"

namespace vbscript {

namespace {

const char16_t* const kWord = u"[A-Za-z0-9_]";
const char16_t* const kNotWord = u"[^A-Za-z0-9_]";
const char16_t* const kDigit = u"[0-9]";
const char16_t* const kNotDigit = u"[^0-9]";
const char16_t* const kSpace = u"[\\t\\n\\x0B\\f\\r ]";
const char16_t* const kNotSpace = u"[^\\t\\n\\x0B\\f\\r ]";
const char16_t* const kBoundary = u"(?:(?<=[A-Za-z0-9_])(?![A-Za-z0-9_])|(?<![A-Za-z0-9_])(?=[A-Za-z0-9_]))";
const char16_t* const kNotBoundary = u"(?:(?<=[A-Za-z0-9_])(?=[A-Za-z0-9_])|(?<![A-Za-z0-9_])(?![A-Za-z0-9_]))";

// The same sets as members of a character class.
const char16_t* const kInWord = u"A-Za-z0-9_";
// A negated set cannot be nested in a class, so the complement is written as ranges. The gaps
// between them are 0-9 (30-39), A-Z (41-5A), _ (5F) and a-z (61-7A).
const char16_t* const kInNotWord = u"\\x00-\\x2F\\x3A-\\x40\\x5B-\\x5E\\x60\\x7B-\\uFFFF";
const char16_t* const kInDigit = u"0-9";
const char16_t* const kInNotDigit = u"\\x00-\\x2F\\x3A-\\uFFFF";
const char16_t* const kInSpace = u"\\t\\n\\x0B\\f\\r ";
const char16_t* const kInNotSpace = u"\\x00-\\x08\\x0E-\\x1F\\x21-\\uFFFF";

// Letters whose escape means something in JavaScript (and the same in PCRE2 once the
// classes above are spelled out).
bool KnownLetterEscape(QChar c)
{
    return QStringView(u"dDwWsSbBtnvfrcxuk").contains(c);
}

// The escape of the letter `d` spelled out so that PCRE2 reads it as JavaScript does, inside a
// character class or outside one; nullptr for an escape that needs no spelling out.
const char16_t* SpelledOut(QChar d, bool inClass)
{
    switch (d.unicode()) {
    case u'd': return inClass ? kInDigit : kDigit;
    case u'D': return inClass ? kInNotDigit : kNotDigit;
    case u'w': return inClass ? kInWord : kWord;
    case u'W': return inClass ? kInNotWord : kNotWord;
    case u's': return inClass ? kInSpace : kSpace;
    case u'S': return inClass ? kInNotSpace : kNotSpace;
    case u'b': return inClass ? u"\\x08" : kBoundary;
    case u'B': return inClass ? u"B" : kNotBoundary;
    case u'v': return u"\\x0B";
    default: return nullptr;
    }
}

}  // namespace

qsizetype JsPattern::OriginalPosition(qsizetype at) const
{
    if (from.empty())
        return 0;
    if (at < 0)
        return 0;
    // A position at or past the end maps to one past the last recorded origin: "(a" has origins 0
    // and 1, so position 2 gives 2.
    if (static_cast<size_t>(at) >= from.size())
        return from.back() + 1;
    return from[static_cast<size_t>(at)];
}

JsPattern TranslateJsPattern(const QString& p)
{
    JsPattern out;
    out.pcre.reserve(p.size() + 16);
    out.from.reserve(static_cast<size_t>(p.size()) + 16);
    auto put = [&](QStringView text, qsizetype origin) {
        out.pcre += text;
        out.from.insert(out.from.end(), static_cast<size_t>(text.size()), origin);
    };

    const qsizetype n = p.size();
    bool inClass = false;
    bool afterSet = false;  // the last class member was a set such as \d
    auto setEscapeAt = [&](qsizetype at) {
        return at + 1 < n && p[at] == u'\\' && QStringView(u"dDwWsS").contains(p[at + 1]);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = p[i];
        const bool wasAfterSet = afterSet;
        afterSet = false;
        if (c == u'\\' && i + 1 < n) {
            const QChar d = p[i + 1];
            if (const char16_t* set = SpelledOut(d, inClass)) {
                put(QStringView(set), i);
                afterSet = inClass && QStringView(u"dDwWsS").contains(d);
            } else if (d.isLetter() && d.unicode() < 128 && !KnownLetterEscape(d)) {
                put(QStringView(&p.constData()[i + 1], 1), i);  // an identity escape
            } else {
                put(QStringView(&p.constData()[i], 2), i);
            }
            ++i;
            continue;
        }
        if (inClass) {
            if (c == u'[') {
                put(u"\\[", i);
                continue;
            }
            // A hyphen next to a set (as in [\d-z] or [a-\w]) is no range but a hyphen.
            if (c == u'-' && (wasAfterSet || setEscapeAt(i + 1))) {
                put(u"\\-", i);
                continue;
            }
            if (c == u']')
                inClass = false;
            put(QStringView(&p.constData()[i], 1), i);
            continue;
        }
        if (c == u'[') {
            inClass = true;
            put(u"[", i);
            if (i + 1 < n && p[i + 1] == u'^') {
                put(u"^", i + 1);
                ++i;
            }
            continue;
        }
        put(QStringView(&p.constData()[i], 1), i);
    }
    return out;
}

}  // namespace vbscript
