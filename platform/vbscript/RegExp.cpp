/*
 * Runs regular expressions over UTF-16 text with PCRE2. Changing the pattern, the case flag or the
 * line flag drops the compiled engine; Test, Execute and Replace go through Compiled(), which
 * translates and compiles on first use and throws the kept error for a bad pattern. Find then
 * leaves the offsets of one match in the engine's match data. The next Find overwrites them, so
 * Execute copies them out, and Replace expands its tokens, before searching on.
 */
#include "vbscript/RegExp.h"

#include "vbscript/JsPattern.h"
#include "vbscript/MatchList.h"
#include "vbrt/Error.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <vector>

namespace vbscript {

namespace {

const QString kSource = QStringLiteral("Microsoft VBScript runtime error");
// The longest text Replace builds (in UTF-16 units): far beyond any line or module, well
// within memory.
constexpr qsizetype kMaxReplaceLength = qsizetype(1) << 26;

QString Pcre2Message(int code)
{
    PCRE2_UCHAR16 buffer[256];
    // The buffer size counts 16-bit units, not bytes. A negative result means PCRE2 has no text
    // for the code or the text does not fit; the bare number then stands in.
    int n = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
    if (n < 0)
        return QStringLiteral("error %1").arg(code);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n);
}

PCRE2_SPTR16 Units(const QString& s)
{
    // Borrows the string's own buffer, so the pointer holds only while s lives unchanged.
    return reinterpret_cast<PCRE2_SPTR16>(s.utf16());
}

// Where the search for the next match starts: at the end of this one, or, after an empty
// match, one unit further; a CR LF is one line break, so an empty match right before it
// moves past both units (no match ever starts between the CR and the LF).
int32_t NextStart(const QString& subject, int32_t matchStart, int32_t matchEnd, int32_t start)
{
    // The result is greater than start in every branch, which is what ends the loops in Execute
    // and Replace. A match whose end does not pass start is treated like an empty one.
    if (matchEnd > matchStart && matchEnd > start)
        return matchEnd;
    // In "a\r\nb" an empty match at 1 finds the CR there and gives 3. At the end of the text the
    // result is length + 1, which stops the caller's loop.
    int32_t at = std::max(matchEnd, start);
    if (at + 1 < subject.size() && subject[at] == u'\r' && subject[at + 1] == u'\n')
        return at + 2;
    return at + 1;
}

}  // namespace

// Owns the PCRE2 objects of one compiled pattern. Either code is set or error says why not;
// Compiled keeps both outcomes.
struct RegExp::Engine {
    pcre2_code* code = nullptr;
    pcre2_match_data* matchData = nullptr;
    pcre2_match_context* matchContext = nullptr;
    pcre2_jit_stack* jitStack = nullptr;
    // Capture groups without the whole match, so the ovector has groups + 1 pairs.
    int32_t groups = 0;
    // When the pattern does not compile: the error to raise at every use.
    QString error;

    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine()
    {
        // The free functions accept null, so an engine without code, or one left half built, is
        // released the same way.
        pcre2_match_data_free(matchData);
        pcre2_match_context_free(matchContext);
        pcre2_jit_stack_free(jitStack);
        pcre2_code_free(code);
    }
};

RegExp::RegExp() = default;
// Defined here because unique_ptr needs the complete Engine to delete it.
RegExp::~RegExp() = default;

void RegExp::Invalidate()
{
    m_engine.reset();
}

void RegExp::setPattern(const QString& pattern)
{
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    Invalidate();
}

void RegExp::setIgnoreCase(bool on)
{
    if (on == m_ignoreCase)
        return;
    m_ignoreCase = on;
    Invalidate();
}

void RegExp::setMultiline(bool on)
{
    if (on == m_multiline)
        return;
    m_multiline = on;
    Invalidate();
}

RegExp::Engine& RegExp::Compiled()
{
    if (!m_engine) {
        // Built aside and moved into m_engine at the end, so an exception on the way leaves
        // m_engine empty and the next use starts over.
        auto e = std::make_unique<Engine>();
        // PCRE2_UCP gives Unicode case folding; the translated pattern keeps \w, \d, \s
        // and \b to ASCII, as JavaScript has them.
        uint32_t options = PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_NEVER_UTF |
                           PCRE2_NEVER_BACKSLASH_C | PCRE2_UCP;
        if (m_ignoreCase)
            options |= PCRE2_CASELESS;
        // Without PCRE2_DOLLAR_ENDONLY a "$" would also match before a line break that ends the
        // text.
        options |= m_multiline ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;

        pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
        if (!cc)
            vb::RaiseRuntime(vb::rt::OutOfMemory);
        pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
        pcre2_set_bsr(cc, PCRE2_BSR_ANYCRLF);
        int errorCode = 0;
        PCRE2_SIZE errorOffset = 0;
        const JsPattern translated = TranslateJsPattern(m_pattern);
        e->code = pcre2_compile(Units(translated.pcre), static_cast<PCRE2_SIZE>(translated.pcre.size()), options,
                                &errorCode, &errorOffset, cc);
        pcre2_compile_context_free(cc);

        // A bad pattern is stored, not thrown, so later uses raise the same error without
        // compiling again. The offset counts in the translated text; OriginalPosition brings it
        // back to the pattern, and + 1 makes the first character position 1.
        if (!e->code) {
            e->error =
                QStringLiteral("Syntax error in regular expression: %1 at position %2 of the pattern")
                    .arg(Pcre2Message(errorCode))
                    .arg(static_cast<qulonglong>(translated.OriginalPosition(static_cast<qsizetype>(errorOffset)) + 1));
        } else {
            uint32_t captures = 0;
            pcre2_pattern_info(e->code, PCRE2_INFO_CAPTURECOUNT, &captures);
            e->groups = static_cast<int32_t>(captures);
            e->matchData = pcre2_match_data_create_from_pattern(e->code, nullptr);
            e->matchContext = pcre2_match_context_create(nullptr);
            if (!e->matchData || !e->matchContext)
                vb::RaiseRuntime(vb::rt::OutOfMemory);
            // A JIT failure is no error: pcre2_match then interprets the pattern. The larger stack
            // lets JIT code go deeper before it gives PCRE2_ERROR_JIT_STACKLIMIT.
            if (pcre2_jit_compile(e->code, PCRE2_JIT_COMPLETE) == 0) {
                e->jitStack = pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr);
                if (e->jitStack)
                    pcre2_jit_stack_assign(e->matchContext, nullptr, e->jitStack);
            }
        }
        m_engine = std::move(e);
    }
    if (!m_engine->code)
        throw vb::Error(rxerr::SyntaxError, kSource, m_engine->error);
    return *m_engine;
}

bool RegExp::Find(Engine& e, const QString& subject, int32_t start)
{
    // The whole subject goes in with an offset, rather than a cut-off tail, so that "^", \b and
    // lookbehind still see the text before start.
    int rc = pcre2_match(e.code, Units(subject), static_cast<PCRE2_SIZE>(subject.size()),
                         static_cast<PCRE2_SIZE>(start), 0, e.matchData, e.matchContext);
    if (rc >= 0)
        return true;
    if (rc == PCRE2_ERROR_NOMATCH)
        return false;
    switch (rc) {
    case PCRE2_ERROR_MATCHLIMIT:
    case PCRE2_ERROR_DEPTHLIMIT:
    case PCRE2_ERROR_HEAPLIMIT:
    case PCRE2_ERROR_JIT_STACKLIMIT:
    case PCRE2_ERROR_NOMEMORY: vb::RaiseRuntime(vb::rt::OutOfStackSpace, Pcre2Message(rc), kSource);
    default: vb::RaiseRuntime(vb::rt::InternalError, Pcre2Message(rc), kSource);
    }
}

bool RegExp::Test(const QString& sourceString)
{
    return Find(Compiled(), sourceString, 0);
}

MatchCollection RegExp::Execute(const QString& sourceString)
{
    Engine& e = Compiled();
    auto list = std::make_shared<MatchList>();
    list->subject = sourceString;
    list->groups = e.groups;
    const int32_t length = static_cast<int32_t>(sourceString.size());
    const int32_t pairs = e.groups + 1;
    int32_t start = 0;
    // start may equal length, since a pattern can still match the empty text at the very end.
    while (start <= length && Find(e, sourceString, start)) {
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(e.matchData);
        // (a)|(b) on "b" appends 0, 1, -1, -1, 0, 1: the whole match, the unset first group, the
        // second group. Each match adds the same number of entries, so a match can be located by
        // its number.
        for (int32_t i = 0; i < 2 * pairs; ++i)
            list->offsets.push_back(ov[i] == PCRE2_UNSET ? -1 : static_cast<int32_t>(ov[i]));
        if (!m_global)
            break;
        start = NextStart(sourceString, static_cast<int32_t>(ov[0]), static_cast<int32_t>(ov[1]), start);
    }
    return MatchCollection(std::move(list));
}

namespace {

// One piece of a replacement text: a literal run of the text, or a reference.
struct Token {
    enum Kind { Literal, Group, Whole, Before, After } kind;
    int32_t from = 0;  // Literal: start in the replacement text; Group: the group number
    int32_t length = 0;
};

std::vector<Token> ParseReplacement(const QString& r, int32_t groups)
{
    std::vector<Token> tokens;
    const int32_t n = static_cast<int32_t>(r.size());
    int32_t literalStart = 0;
    auto flush = [&](int32_t end) {
        if (end > literalStart)
            tokens.push_back({Token::Literal, literalStart, end - literalStart});
    };
    int32_t i = 0;
    while (i < n) {
        if (r[i] != u'$' || i + 1 >= n) {
            ++i;
            continue;
        }
        const QChar c = r[i + 1];
        Token t{Token::Literal, 0, 0};
        int32_t used = 2;
        if (c == u'$') {
            t = {Token::Literal, i + 1, 1};
        } else if (c == u'&') {
            t.kind = Token::Whole;
        } else if (c == u'`') {
            t.kind = Token::Before;
        } else if (c == u'\'') {
            t.kind = Token::After;
        } else if (c >= u'0' && c <= u'9') {
            const int d1 = c.unicode() - u'0';
            // With 1 group "$12" is group 1 and a literal 2; with 12 groups it is group 12. "$01"
            // is group 1 by its two digits, while "$00" stays text.
            const bool second = i + 2 < n && r[i + 2] >= u'0' && r[i + 2] <= u'9';
            const int two = second ? d1 * 10 + (r[i + 2].unicode() - u'0') : 0;
            if (second && two >= 1 && two <= groups) {
                t = {Token::Group, two, 0};
                used = 3;
            } else if (d1 >= 1 && d1 <= groups) {
                t = {Token::Group, d1, 0};
            } else {
                ++i;
                continue;
            }
        } else {
            ++i;
            continue;
        }
        flush(i);
        tokens.push_back(t);
        i += used;
        literalStart = i;
    }
    flush(n);
    return tokens;
}

}  // namespace

QString RegExp::Replace(const QString& sourceString, const QString& replaceString)
{
    Engine& e = Compiled();
    const int32_t length = static_cast<int32_t>(sourceString.size());
    if (!Find(e, sourceString, 0))
        return sourceString;

    const std::vector<Token> tokens = ParseReplacement(replaceString, e.groups);
    QString result;
    // $` and $' copy the text around each match, so a short template can ask for far more
    // text than memory holds: past the limit the replacement fails instead of the host.
    auto append = [&](QStringView piece) {
        // Subtracting from the limit cannot overflow, and result never passes it because every
        // piece comes through here.
        if (piece.size() > kMaxReplaceLength - result.size())
            throw vb::Error(vb::rt::OutOfMemory, kSource,
                            QStringLiteral("Out of memory: the replaced text would be longer than %1 characters")
                                .arg(kMaxReplaceLength));
        result += piece;
    };
    result.reserve(length + replaceString.size());
    const QStringView src(sourceString);
    const QStringView rep(replaceString);
    // End of the source text already dealt with; what lies between it and the next match is copied
    // as it is.
    int32_t copied = 0;
    int32_t start = 0;
    bool found = true;
    // Replacing \d by "<$&>" in "a1b2" with Global on appends a, <1>, b, <2>.
    while (found) {
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(e.matchData);
        const int32_t mStart = static_cast<int32_t>(ov[0]);
        const int32_t mEnd = static_cast<int32_t>(ov[1]);
        if (mStart > copied)
            append(src.mid(copied, mStart - copied));
        for (const Token& t : tokens) {
            switch (t.kind) {
            case Token::Literal: append(rep.mid(t.from, t.length)); break;
            case Token::Group:
                if (ov[2 * t.from] != PCRE2_UNSET)
                    append(src.mid(static_cast<qsizetype>(ov[2 * t.from]),
                                   static_cast<qsizetype>(ov[2 * t.from + 1] - ov[2 * t.from])));
                break;
            case Token::Whole: append(src.mid(mStart, mEnd - mStart)); break;
            case Token::Before: append(src.left(mStart)); break;
            case Token::After: append(src.mid(mEnd)); break;
            }
        }
        copied = std::max(copied, mEnd);
        if (!m_global)
            break;
        start = NextStart(sourceString, mStart, mEnd, start);
        found = start <= length && Find(e, sourceString, start);
    }
    if (copied < length)
        append(src.mid(copied));
    return result;
}

}  // namespace vbscript
