#pragma once
// The regular-expression object: Pattern, IgnoreCase, Global, Multiline, Test, Execute and
// Replace, with the syntax and the matching rules of JavaScript regular expressions.
//
// Text is matched as it stands in the QString, one UTF-16 unit at a time, so FirstIndex and
// Length count 16-bit units (a character outside the BMP is two units, as for VB's Len).
//
// Rules worth knowing:
// - "." matches any unit except CR and LF (JavaScript's rule; VBScript's own "." also took
//   CR, which made "x.$" find "x" plus the CR of a CR LF line). In Multiline mode "^" and "$" match at the start
//   and end of every line, a line ending at CR, LF or CR LF (never between the CR and the LF
//   of a pair). Without Multiline, "^" is the start of the text and "$" its very end.
// - \w, \d and \s are the ASCII classes [A-Za-z0-9_], [0-9] and [ \t\n\v\f\r], \b the
//   boundary of an ASCII word; \v is the vertical tab; a letter escape JavaScript does not
//   know is the letter (\A is "A"); \uhhhh and \xhh are code units; "[^]" matches any unit
//   and "[]" none; a back reference to a group that took no part in the match matches the
//   empty text. IgnoreCase folds case by Unicode (é and É, Ａ and ａ, Ж and ж).
//   Beyond JavaScript, group syntax of PCRE2 also works (atomic groups, possessive
//   quantifiers, inline flags); escapes follow JavaScript throughout.
// - Execute and Replace with Global on take every match from left to right; after an empty
//   match the search goes on one unit further (past both units of a CR LF, so that no match
//   starts inside a line break). With Global off only the first match counts.
// - Replace tokens: $1..$99 (two digits only when that group exists, else one digit and a
//   literal one), $& the match, $` the text before it, $' the text after it, $$ a dollar;
//   anything else, "$0" included, is literal.
// - An invalid pattern raises error 5017 "Syntax error in regular expression" with the
//   position and reason, from Test, Execute or Replace (setting Pattern never fails).
//   A pattern that backtracks without end on a text raises error 28 "Out of stack space"
//   instead of hanging the host.
//
// The pattern is compiled (with the JIT where the machine has one) on the first use after
// Pattern, IgnoreCase or Multiline changed, and kept; assigning a property the value it
// already has keeps the compiled pattern.
#include "vbscript/MatchCollection.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace vbscript {

// VBScript's error numbers for regular expressions.
namespace rxerr {
constexpr int32_t SyntaxError = 5017;  // "Syntax error in regular expression"
}

class RegExp {
public:
    RegExp();
    ~RegExp();
    RegExp(const RegExp&) = delete;
    RegExp& operator=(const RegExp&) = delete;

    const QString& Pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    bool IgnoreCase() const { return m_ignoreCase; }
    void setIgnoreCase(bool on);
    bool Global() const { return m_global; }
    void setGlobal(bool on) { m_global = on; }
    bool Multiline() const { return m_multiline; }
    void setMultiline(bool on);

    // Whether the text holds a match (Global plays no part).
    bool Test(const QString& sourceString);
    // The matches: all of them with Global on, at most the first without.
    MatchCollection Execute(const QString& sourceString);
    // The text with the matches (all with Global on, the first without) replaced.
    QString Replace(const QString& sourceString, const QString& replaceString);

private:
    struct Engine;
    Engine& Compiled();
    // Finds the next match at or after `start`; false when there is none. The offsets of
    // the match and its groups are then in the engine's ovector.
    bool Find(Engine& e, const QString& subject, int32_t start);
    void Invalidate();

    QString m_pattern;
    bool m_ignoreCase = false;
    bool m_global = false;
    bool m_multiline = false;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace vbscript
