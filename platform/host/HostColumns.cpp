#include "host/HostColumns.h"

#include "win32/Acp.h"

#include <algorithm>

namespace host {
namespace {

// The first character boundary at host column `column` or after it, or, `before`, the last
// one at `column` or before it (the two differ inside a wide character).
qsizetype IndexNearColumn(const CodeLine& line, int32_t column, bool before)
{
    const qsizetype n = line.text.size();
    if (column <= 1)
        return 0;
    if (line.ascii)
        return std::min<qsizetype>(column - 1, n);
    const QChar* p = line.text.constData();
    int32_t x = 1;
    qsizetype i = 0;
    while (i < n && x < column) {
        const int32_t next = x + win32::AnsiByteWidth(p[i]);
        if (before && next > column)
            break;
        x = next;
        ++i;
    }
    return i;
}

}  // namespace

int32_t HostColumns::ColumnOfIndex(const CodeLine& line, qsizetype index)
{
    const qsizetype n = line.text.size();
    if (index > n)
        index = n;
    if (index < 0)
        index = 0;
    if (line.ascii)
        return static_cast<int32_t>(index + 1);
    const QChar* p = line.text.constData();
    int32_t column = 1;
    for (qsizetype i = 0; i < index; ++i)
        column += win32::AnsiByteWidth(p[i]);
    return column;
}

qsizetype HostColumns::IndexOfColumn(const CodeLine& line, int32_t column)
{
    return IndexNearColumn(line, column, false);
}

qsizetype HostColumns::IndexBeforeColumn(const CodeLine& line, int32_t column)
{
    return IndexNearColumn(line, column, true);
}

int32_t HostColumns::EndColumn(const CodeLine& line)
{
    return ColumnOfIndex(line, line.text.size());
}

}  // namespace host
