/*
 * Finds where each procedure of a module starts and ends by reading its lines as text. Build walks
 * the lines once, joins continued ones into a statement and sorts it with the static tests, which
 * keep no state and can be used on their own. AtLine and Find only read the finished table, so
 * Build has to run again after the lines change. The pointers they return lead into the table's
 * vector and hold until the next Build.
 */
#include "host/ProcedureTable.h"

#include <algorithm>

namespace host {
namespace {

bool IsIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Splits the next word (letters, digits, underscore) off `s`, after blanks.
QStringView NextWord(QStringView& s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    qsizetype j = i;
    while (j < s.size() && IsIdentChar(s[j]))
        ++j;
    // Before a character such as "(" the word is empty, which matches no keyword; the blanks are
    // dropped from `s` all the same.
    QStringView w = s.mid(i, j - i);
    s = s.mid(j);
    return w;
}

bool Is(QStringView word, const char16_t* keyword)
{
    return word.compare(QStringView(keyword), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool ProcedureTable::Continues(QStringView line)
{
    qsizetype n = line.size();
    while (n > 0 && (line[n - 1] == u' ' || line[n - 1] == u'\t'))
        --n;
    if (n == 0 || line[n - 1] != u'_')
        return false;
    // The underscore must stand alone or after a blank: "a = b _" goes on, "x = my_" does not.
    return n == 1 || line[n - 2] == u' ' || line[n - 2] == u'\t';
}

bool ProcedureTable::IsBlankOrComment(QStringView s)
{
    s = s.trimmed();
    if (s.isEmpty() || s.front() == u'\'')
        return true;
    QStringView rest = s;
    QStringView w = NextWord(rest);
    return Is(w, u"Rem") && (rest.isEmpty() || rest.front() == u' ' || rest.front() == u'\t');
}

// On false, `kind` may already be overwritten, so the outputs count only after true.
bool ProcedureTable::ParseHeader(QStringView s, QString& name, vbide::vbext_ProcKind& kind)
{
    QStringView rest = s;
    QStringView w = NextWord(rest);
    // Modifiers may come in any number and order. "Private Declare Function" stops at Declare and
    // is therefore no header.
    while (Is(w, u"Public") || Is(w, u"Private") || Is(w, u"Friend") || Is(w, u"Static"))
        w = NextWord(rest);
    if (Is(w, u"Sub") || Is(w, u"Function")) {
        kind = vbide::vbext_pk_Proc;
    } else if (Is(w, u"Property")) {
        QStringView k = NextWord(rest);
        if (Is(k, u"Get"))
            kind = vbide::vbext_pk_Get;
        else if (Is(k, u"Let"))
            kind = vbide::vbext_pk_Let;
        else if (Is(k, u"Set"))
            kind = vbide::vbext_pk_Set;
        else
            return false;
    } else {
        return false;
    }
    // The name: an identifier, or one in brackets.
    qsizetype i = 0;
    while (i < rest.size() && (rest[i] == u' ' || rest[i] == u'\t'))
        ++i;
    if (i < rest.size() && rest[i] == u'[') {
        const qsizetype close = rest.indexOf(u']', i);
        if (close < 0)
            return false;
        // The name is stored without its brackets, so Find expects it that way too.
        name = rest.mid(i + 1, close - i - 1).toString();
        return !name.isEmpty();
    }
    qsizetype j = i;
    while (j < rest.size() && IsIdentChar(rest[j]))
        ++j;
    if (j == i)
        return false;
    name = rest.mid(i, j - i).toString();
    return true;
}

bool ProcedureTable::IsEnd(QStringView s)
{
    QStringView rest = s;
    QStringView w = NextWord(rest);
    if (!Is(w, u"End"))
        return false;
    QStringView k = NextWord(rest);
    // "End" alone, "End If" or "End With" closes no procedure.
    if (!(Is(k, u"Sub") || Is(k, u"Function") || Is(k, u"Property")))
        return false;
    rest = rest.trimmed();
    return rest.isEmpty() || rest.front() == u'\'' || rest.front() == u':';
}

void ProcedureTable::Build(const std::vector<CodeLine>& lines)
{
    m_procedures.clear();
    m_declarationLines = 0;
    const int32_t n = static_cast<int32_t>(lines.size());
    int32_t lastCode = 0;      // last statement line seen outside a procedure
    int32_t lastNonBlank = 0;  // for a module without procedures
    bool inside = false;
    int32_t prevEnd = 0;  // last line of the previous procedure
    QString statement;
    for (int32_t first = 1; first <= n;) {
        // One statement: the line and the lines it continues into.
        int32_t last = first;
        statement = lines[first - 1].text;
        while (last < n && Continues(lines[last - 1].text)) {
            ++last;
            // Continues has shown that the last underscore ends the line. The blank before it
            // stays and keeps the words apart: "Public _" and "Sub A()" join to "Public Sub A()".
            statement.truncate(statement.lastIndexOf(u'_'));
            statement += lines[last - 1].text;
        }
        const bool blank = IsBlankOrComment(statement);
        if (!statement.trimmed().isEmpty())
            lastNonBlank = last;
        QString name;
        vbide::vbext_ProcKind kind = vbide::vbext_pk_Proc;
        if (!inside && !blank && ParseHeader(statement, name, kind)) {
            Procedure p;
            p.name = name;
            p.kind = kind;
            p.bodyLine = first;
            p.startLine = m_procedures.empty() ? lastCode + 1 : prevEnd + 1;
            if (m_procedures.empty())
                m_declarationLines = lastCode;
            // Holds until the End line is found; without one, the procedure takes all the
            // remaining lines.
            p.endLine = n;
            m_procedures.push_back(p);
            inside = true;
            if (IsEnd(statement)) {  // never on one line; kept for safety
                inside = false;
                prevEnd = last;
            }
        } else if (inside && !blank && IsEnd(statement)) {
            m_procedures.back().endLine = last;
            prevEnd = last;
            inside = false;
        } else if (!inside && !blank && m_procedures.empty()) {
            lastCode = last;
        }
        first = last + 1;
    }
    if (m_procedures.empty()) {
        // Trailing comments count here, trailing blank lines do not.
        m_declarationLines = lastNonBlank;
        return;
    }
    // The lines after the last procedure's end belong to it.
    m_procedures.back().endLine = n;
}

const ProcedureTable::Procedure* ProcedureTable::AtLine(int32_t line) const
{
    if (line <= m_declarationLines)
        return nullptr;
    // Procedures are in line order and cover every line after the declarations.
    auto it = std::upper_bound(m_procedures.begin(), m_procedures.end(), line,
                               [](int32_t l, const Procedure& p) { return l < p.startLine; });
    if (it == m_procedures.begin())
        return nullptr;
    --it;
    // Fails only for a line past the module's end.
    return line <= it->endLine ? &*it : nullptr;
}

const ProcedureTable::Procedure* ProcedureTable::Find(const QString& name, vbide::vbext_ProcKind kind) const
{
    // Of duplicates, the first in line order wins.
    for (const Procedure& p : m_procedures)
        if (p.kind == kind && p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

}  // namespace host
