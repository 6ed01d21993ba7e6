#pragma once
// Host columns of a line: column 1 is the first character; a character that takes two bytes
// in the ANSI code page is two columns wide, every other character (a tab too) one.
#include "host/CodeLine.h"

#include <cstdint>

namespace host {

class HostColumns {
public:
    // The host column of the character at 0-based `index` (an index at or past the end gives
    // the column just after the line).
    static int32_t ColumnOfIndex(const CodeLine& line, qsizetype index);
    // The 0-based index of the first character whose host column is `column` or more (the
    // line's length when there is none): a column on the second half of a wide character
    // gives the character after it.
    static qsizetype IndexOfColumn(const CodeLine& line, int32_t column);
    // The largest 0-based boundary whose host column is `column` or less: where a range that
    // ends before host column `column` ends.
    static qsizetype IndexBeforeColumn(const CodeLine& line, int32_t column);
    // The host column just after the line's last character.
    static int32_t EndColumn(const CodeLine& line);
};

}  // namespace host
