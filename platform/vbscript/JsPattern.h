#pragma once
// Turns a pattern written with JavaScript's escapes into one that PCRE2 (compiled with
// PCRE2_UCP for Unicode case folding) reads the same way:
// - \d \D \w \W \s \S keep their ASCII meaning ([0-9], [A-Za-z0-9_], [ \t\n\v\f\r]) and \b \B
//   their ASCII word boundaries, inside and outside character classes;
// - \v is the vertical tab; inside a class \b is the backspace;
// - a letter escape that JavaScript does not know (\A, \Q, \h, \z, ...) is the letter itself;
// - "[" inside a class is a literal "[" (no POSIX classes).
// Everything else passes unchanged.
#include <QString>

#include <vector>

namespace vbscript {

struct JsPattern {
    QString pcre;                 // the pattern for PCRE2
    std::vector<qsizetype> from;  // for each unit of pcre, its position in the original

    // The position in the original pattern of position `at` of the PCRE2 pattern.
    qsizetype OriginalPosition(qsizetype at) const;
};

JsPattern TranslateJsPattern(const QString& pattern);

}  // namespace vbscript
