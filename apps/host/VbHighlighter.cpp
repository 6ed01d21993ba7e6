/*
 * Colours Visual Basic source line by line, keywords in navy and comments in green. Strings get no
 * colour but are tracked, so that words and apostrophes inside them are not taken for code. The
 * block state carries a continued comment to the next line: when a line's state changes, Qt
 * highlights the following line again.
 */
#include "apps/host/VbHighlighter.h"

#include <QSet>

namespace ide {
namespace {

// Built on the first call and kept. The entries must be lower case, since highlightBlock lowers a
// word before looking it up.
const QSet<QString>& Keywords()
{
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w :
             {"addressof", "alias",      "and",        "as",       "boolean",  "byref",      "byte",     "byval",
              "call",      "case",       "const",      "currency", "date",     "declare",    "dim",      "do",
              "double",    "each",       "else",       "elseif",   "empty",    "end",        "enum",     "eqv",
              "erase",     "error",      "event",      "exit",     "explicit", "false",      "for",      "friend",
              "function",  "get",        "global",     "gosub",    "goto",     "if",         "imp",      "implements",
              "in",        "integer",    "is",         "let",      "lib",      "like",       "long",     "loop",
              "lset",      "me",         "mod",        "new",      "next",     "not",        "nothing",  "null",
              "object",    "on",         "option",     "optional", "or",       "paramarray", "preserve", "private",
              "property",  "public",     "raiseevent", "redim",    "resume",   "return",     "rset",     "select",
              "set",       "single",     "static",     "step",     "stop",     "string",     "sub",      "then",
              "to",        "true",       "type",       "typeof",   "until",    "variant",    "wend",     "while",
              "with",      "withevents", "xor",        "compare",  "binary",   "text",       "base",     "attribute",
              "begin",     "version"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The space before the underscore is required: "' note _" continues, "' my_name_" does not.
bool ContinuesComment(const QString& text)
{
    return text.endsWith(QStringLiteral(" _"));
}

}  // namespace

VbHighlighter::VbHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    m_keyword.setForeground(QColor(0, 0, 128));
    m_comment.setForeground(QColor(0, 128, 0));
}

void VbHighlighter::highlightBlock(const QString& text)
{
    // State 1: this line continues a comment of the line above.
    if (previousBlockState() == 1) {
        // The whole line is comment, even if it reads like code, and it may itself continue to the
        // next one.
        setFormat(0, static_cast<int>(text.size()), m_comment);
        setCurrentBlockState(ContinuesComment(text) ? 1 : 0);
        return;
    }
    // Set before the scan, so a line without a comment ends any continuation; the comment branches
    // below overwrite it.
    setCurrentBlockState(0);
    bool inString = false;
    bool statementStart = true;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (inString) {
            // A doubled quote needs no case of its own: in "a""b" the third quote reopens the
            // string that the second closed.
            if (c == u'"')
                inString = false;
            ++i;
            continue;
        }
        if (c == u'"') {
            inString = true;
            statementStart = false;
            ++i;
            continue;
        }
        // Reached only outside a string, so the apostrophe in "it's" does not start a comment.
        if (c == u'\'') {
            setFormat(static_cast<int>(i), static_cast<int>(n - i), m_comment);
            setCurrentBlockState(ContinuesComment(text) ? 1 : 0);
            return;
        }
        if (c == u':') {
            // A colon separates statements, so the Rem in "x = 1: Rem note" starts a comment.
            statementStart = true;
            ++i;
            continue;
        }
        if (IsWordChar(c) && (i == 0 || !IsWordChar(text[i - 1]))) {
            qsizetype j = i;
            while (j < n && IsWordChar(text[j]))
                ++j;
            const QString word = text.mid(i, j - i).toLower();
            // Rem counts only as the first word of a statement; it has no entry in Keywords(), so
            // elsewhere it stays plain.
            if (statementStart && word == QLatin1String("rem")) {
                setFormat(static_cast<int>(i), static_cast<int>(n - i), m_comment);
                setCurrentBlockState(ContinuesComment(text) ? 1 : 0);
                return;
            }
            // After a dot the word is a member name: Type is coloured in "Type Point" but not in
            // "x.Type".
            if (Keywords().contains(word) && (i == 0 || text[i - 1] != u'.'))
                setFormat(static_cast<int>(i), static_cast<int>(j - i), m_keyword);
            statementStart = false;
            i = j;
            continue;
        }
        // Blanks leave the flag alone, so an indented Rem is still recognised.
        if (!c.isSpace())
            statementStart = false;
        ++i;
    }
}

}  // namespace ide
