/*
 * Stores a module's code as a vector of lines and answers line reads, procedure queries, searches
 * and edits on it. Callers count lines from 1, while m_lines is indexed from 0. Two things are
 * derived from the lines when first needed: the joined text with the offset of each line, and the
 * procedure table. An edit changes m_lines first and then goes through Changed, which drops both,
 * marks the component dirty and informs the pane and the VBE; SetLines replaces the whole code and
 * does the same except for the dirty mark.
 */
#include "host/HostCodeModule.h"

#include "host/HostCodePane.h"
#include "host/HostColumns.h"
#include "host/HostError.h"
#include "host/HostVBComponent.h"
#include "host/HostVBE.h"
#include "host/WildcardPattern.h"

#include <algorithm>

namespace host {
namespace {

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// A whole word: no word character touches the match on either side.
bool WordBounded(QStringView line, qsizetype start, qsizetype end)
{
    // Looking for "Len" in "LenB(s)" fails here because B touches the match, while in "Len(s)" the
    // bracket bounds it. The ends of the text bound a word too.
    if (start > 0 && IsWordChar(line[start - 1]))
        return false;
    if (end < line.size() && IsWordChar(line[end]))
        return false;
    return true;
}

// Used for the wording of the error in NamedProc only.
const char* KindName(vbide::vbext_ProcKind kind)
{
    switch (kind) {
    case vbide::vbext_pk_Let: return "Property Let";
    case vbide::vbext_pk_Set: return "Property Set";
    case vbide::vbext_pk_Get: return "Property Get";
    default: return "Sub or Function";
    }
}

}  // namespace

HostCodeModule::HostCodeModule(std::weak_ptr<HostVBE> vbe, std::weak_ptr<HostVBComponent> component)
    : m_vbe(std::move(vbe)), m_component(std::move(component))
{
}

HostCodeModule::~HostCodeModule() = default;

std::shared_ptr<vbide::VBComponent> HostCodeModule::Parent()
{
    // Null once the component is gone, as the module refers to it weakly.
    return m_component.lock();
}

std::shared_ptr<vbide::CodePane> HostCodeModule::CodePane()
{
    // The module of a component that left its project has no window to show any more.
    if (m_component.expired())
        RaiseHostError(vb::rt::InvalidProcedureCall,
                       QStringLiteral("CodePane: the module's component has been removed"));
    return Pane();
}

std::shared_ptr<HostCodePane> HostCodeModule::Pane()
{
    // Created on first use and then kept, so callers get the same pane each time. The pane is
    // given a weak reference because the module owns it.
    if (!m_pane)
        m_pane = HostCodePane::Create(m_vbe, weak_from_this());
    return m_pane;
}

int32_t HostCodeModule::CountOfLines()
{
    return static_cast<int32_t>(m_lines.size());
}

int32_t HostCodeModule::CountOfDeclarationLines()
{
    return Procs().DeclarationLines();
}

// Callers index m_lines straight after this check, so it has to leave by the error for a line
// outside 1 to n. An empty module fails for every line.
void HostCodeModule::CheckLine(int32_t line, const char* what) const
{
    const auto n = static_cast<int32_t>(m_lines.size());
    if (line < 1 || line > n)
        RaiseHostError(
            vb::rt::SubscriptOutOfRange,
            n == 0 ? QStringLiteral("%1: line %2 does not exist, the module has no lines").arg(what).arg(line)
                   : QStringLiteral("%1: line %2 is outside the module's lines 1 to %3").arg(what).arg(line).arg(n));
}

QString HostCodeModule::Lines(int32_t startLine, int32_t count)
{
    if (count < 0)
        RaiseHostError(vb::rt::InvalidProcedureCall, QStringLiteral("Lines: the count %1 is negative").arg(count));
    // A count of 0 is accepted with a start line past the end, but not with one below 1: in a
    // module of 10 lines, Lines(50, 0) gives an empty string and Lines(0, 0) raises an error.
    if (startLine < 1)
        CheckLine(startLine, "Lines");
    if (count == 0)
        return QString();
    CheckLine(startLine, "Lines");
    // The end is computed in 64 bits because a caller may pass a huge count to mean the rest,
    // which would overflow 32 bits. It is cut at the last line: start 8 and count 100 in 10 lines
    // give 8 to 10.
    const auto last =
        static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(startLine) + count - 1, CountOfLines()));
    if (last == startLine)
        return m_lines[static_cast<size_t>(startLine - 1)].text;
    // The whole code is read for every search: it is kept, and handed out without a copy.
    if (startLine == 1 && last == CountOfLines())
        MakeJoined();
    // A partial range is cut out of the joined text when that exists, but does not cause it to be
    // built.
    if (m_joinedValid) {
        if (startLine == 1 && last == CountOfLines())
            return m_joined;
        const qsizetype from = m_lineStarts[static_cast<size_t>(startLine - 1)];
        const qsizetype to =
            m_lineStarts[static_cast<size_t>(last - 1)] + m_lines[static_cast<size_t>(last - 1)].text.size();
        return m_joined.mid(from, to - from);
    }
    return JoinLines(startLine, last);
}

// Needs at least one line in the range: the length counts two break characters per line and takes
// the last pair off again, so an empty range would give -2. For "ab" and "c" it is 4 + 3 - 2 = 5.
QString HostCodeModule::JoinLines(int32_t first, int32_t last) const
{
    qsizetype total = 0;
    for (int32_t i = first; i <= last; ++i)
        total += m_lines[static_cast<size_t>(i - 1)].text.size() + 2;
    total -= 2;
    // The string starts uninitialized, so the loop below must write exactly the number of
    // characters counted above.
    QString result(total, Qt::Uninitialized);
    QChar* out = result.data();
    for (int32_t i = first; i <= last; ++i) {
        const QString& text = m_lines[static_cast<size_t>(i - 1)].text;
        std::copy_n(text.constData(), text.size(), out);
        out += text.size();
        if (i < last) {
            *out++ = u'\r';
            *out++ = u'\n';
        }
    }
    return result;
}

// Fills the joined text and the line offsets together. The offsets are not cleared by an edit, so
// they may be read only while m_joinedValid is set.
void HostCodeModule::MakeJoined() const
{
    if (m_joinedValid)
        return;
    const auto n = static_cast<int32_t>(m_lines.size());
    m_joined = n > 0 ? JoinLines(1, n) : QString();
    m_lineStarts.resize(m_lines.size());
    qsizetype at = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        m_lineStarts[i] = at;
        // The 2 is the line break JoinLines writes between lines; the two must agree, or every
        // later offset is wrong.
        at += m_lines[i].text.size() + 2;
    }
    m_joinedValid = true;
}

// Rebuilds the table on the first query after an edit. A reference into it should not be kept
// across an edit, since the next query replaces the contents.
const ProcedureTable& HostCodeModule::Procs()
{
    if (!m_procsValid) {
        m_procs.Build(m_lines);
        m_procsValid = true;
    }
    return m_procs;
}

// The name alone does not identify a procedure, as a Property Get and a Property Let may share it;
// the kind picks one. A missing one raises an error, so callers can use the result without a test.
const ProcedureTable::Procedure& HostCodeModule::NamedProc(const QString& procName, vbide::vbext_ProcKind kind)
{
    if (const auto* p = Procs().Find(procName, kind))
        return *p;
    throw vb::Error(vb::rt::SubOrFunctionNotDefined, QStringLiteral("VBIDE"),
                    QStringLiteral("Sub or Function not defined: the module has no %1 named \"%2\"")
                        .arg(QLatin1String(KindName(kind)), procName));
}

QString HostCodeModule::ProcOfLine(int32_t line, vbide::vbext_ProcKind& procKind)
{
    CheckLine(line, "ProcOfLine");
    const auto* p = Procs().AtLine(line);
    // Lines outside any procedure give an empty name together with the kind vbext_pk_Proc, so the
    // name and not the kind tells the cases apart.
    if (!p) {
        procKind = vbide::vbext_pk_Proc;
        return QString();
    }
    procKind = p->kind;
    return p->name;
}

int32_t HostCodeModule::ProcStartLine(const QString& procName, vbide::vbext_ProcKind procKind)
{
    return NamedProc(procName, procKind).startLine;
}

int32_t HostCodeModule::ProcBodyLine(const QString& procName, vbide::vbext_ProcKind procKind)
{
    return NamedProc(procName, procKind).bodyLine;
}

int32_t HostCodeModule::ProcCountLines(const QString& procName, vbide::vbext_ProcKind procKind)
{
    const auto& p = NamedProc(procName, procKind);
    return p.endLine - p.startLine + 1;
}

bool HostCodeModule::FindInLine(const CodeLine& line, const QStringMatcher& matcher, qsizetype len, qsizetype from,
                                qsizetype limit, bool mustPassFrom, bool wholeWord, const WildcardPattern* pattern,
                                qsizetype& matchStart, qsizetype& matchEnd) const
{
    const QStringView text(line.text);
    // Only a pattern can match empty text, so mustPassFrom matters to it alone; Find turns an
    // empty target away beforehand.
    if (pattern)
        return pattern->Search(text, from, limit, wholeWord, mustPassFrom, matchStart, matchEnd);
    if (len > limit - from)
        return false;
    // The search is cut at the limit, but word bounds are tested on the whole line. "Tot" in
    // "Total" with a limit of 3 is found and still refused as a whole word, because of the "a"
    // after it.
    const QStringView searchable = text.left(limit);
    qsizetype pos = from;
    while (true) {
        const qsizetype i = matcher.indexIn(searchable, pos);
        if (i < 0)
            return false;
        if (!wholeWord || WordBounded(text, i, i + len)) {
            matchStart = i;
            matchEnd = i + len;
            return true;
        }
        // Goes on by one character and not by the length of the match, so that an overlapping
        // candidate is not skipped.
        pos = i + 1;
    }
}

// The four position arguments give the range on entry and the match on success, with endColumn
// just past its last character. They are left unchanged when nothing is found.
bool HostCodeModule::Find(const QString& target, int32_t& startLine, int32_t& startColumn, int32_t& endLine,
                          int32_t& endColumn, bool wholeWord, bool matchCase, bool patternSearch)
{
    if (startLine < 1)
        RaiseHostError(vb::rt::SubscriptOutOfRange,
                       QStringLiteral("Find: the start line %1 is below 1").arg(startLine));
    const auto n = static_cast<int32_t>(m_lines.size());
    // A start past the last line is simply no match, whereas a start below 1 raises an error.
    if (target.isEmpty() || startLine > n)
        return false;
    int32_t lastLine = endLine;
    // An end column below 1 means the end of the last line. The same holds when the end line lies
    // past the module, where the given column belongs to no existing line.
    bool toLineEnd = endColumn < 1;
    if (lastLine > n) {
        lastLine = n;
        toLineEnd = true;
    }
    if (lastLine < startLine)
        return false;
    // Stays null for a plain text search, which is how FindInLine tells the two apart.
    const WildcardPattern* pattern = nullptr;
    if (patternSearch) {
        // The pattern is kept between calls and built anew only when its text or case rule
        // differs.
        if (!m_lastPattern || m_lastPattern->Pattern() != target || m_lastPattern->MatchCase() != matchCase)
            m_lastPattern = std::make_unique<WildcardPattern>(target, matchCase);
        pattern = m_lastPattern.get();
    } else {
        const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // A text without a line break never crosses a line: it is looked for in the joined
        // code at once, from the start to the end of the range.
        if (!target.contains(u'\r') && !target.contains(u'\n')) {
            m_textSearch.Prepare(target, cs);
            return FindInText(target.size(), startLine, startColumn, endLine, endColumn, lastLine, toLineEnd,
                              wholeWord);
        }
        // One skip table for every line (and every call of a search that walks from match to
        // match), not one per line.
        if (m_lastText.caseSensitivity() != cs)
            m_lastText.setCaseSensitivity(cs);
        if (m_lastText.pattern() != target)
            m_lastText.setPattern(target);
    }
    for (int32_t l = startLine; l <= lastLine; ++l) {
        const CodeLine& line = m_lines[static_cast<size_t>(l - 1)];
        // The start column applies to the first line only, and the end column to the last; lines
        // between are searched in full.
        const qsizetype from = l == startLine ? HostColumns::IndexOfColumn(line, std::max(startColumn, 1)) : 0;
        const qsizetype limit =
            (l == lastLine && !toLineEnd) ? HostColumns::IndexBeforeColumn(line, endColumn) : line.text.size();
        // Equal ends are let through, as a pattern may match empty text there.
        if (from > limit)
            continue;
        qsizetype ms = 0, me = 0;
        // On the first line an empty match may not sit where the search starts.
        const bool mustPassFrom = l == startLine && HostColumns::ColumnOfIndex(line, from) <= startColumn;
        if (FindInLine(line, m_lastText, target.size(), from, limit, mustPassFrom, wholeWord, pattern, ms, me)) {
            startLine = l;
            endLine = l;
            startColumn = HostColumns::ColumnOfIndex(line, ms);
            endColumn = HostColumns::ColumnOfIndex(line, me);
            return true;
        }
    }
    return false;
}

bool HostCodeModule::FindInText(qsizetype len, int32_t& startLine, int32_t& startColumn, int32_t& endLine,
                                int32_t& endColumn, int32_t lastLine, bool toLineEnd, bool wholeWord)
{
    // Must come before the offsets are read, since it brings them up to date.
    MakeJoined();
    const CodeLine& first = m_lines[static_cast<size_t>(startLine - 1)];
    const CodeLine& last = m_lines[static_cast<size_t>(lastLine - 1)];
    const qsizetype from =
        m_lineStarts[static_cast<size_t>(startLine - 1)] + HostColumns::IndexOfColumn(first, std::max(startColumn, 1));
    const qsizetype limit = m_lineStarts[static_cast<size_t>(lastLine - 1)] +
                            (toLineEnd ? last.text.size() : HostColumns::IndexBeforeColumn(last, endColumn));
    // Also catches a range whose start lies behind its end, where the difference is negative.
    if (len > limit - from)
        return false;
    const QStringView text(m_joined);
    const QStringView searchable = text.left(limit);
    qsizetype pos = from;
    for (;;) {
        const qsizetype i = m_textSearch.IndexIn(searchable, pos);
        if (i < 0)
            return false;
        // The characters around a line hold no word character: a line break bounds a word as
        // the line's own ends do.
        if (!wholeWord || WordBounded(text, i, i + len)) {
            const auto at =
                std::upper_bound(m_lineStarts.begin() + (startLine - 1), m_lineStarts.begin() + lastLine, i);
            const auto l = static_cast<int32_t>(at - m_lineStarts.begin());
            const CodeLine& line = m_lines[static_cast<size_t>(l - 1)];
            const qsizetype start = i - m_lineStarts[static_cast<size_t>(l - 1)];
            startLine = l;
            endLine = l;
            startColumn = HostColumns::ColumnOfIndex(line, start);
            endColumn = HostColumns::ColumnOfIndex(line, start + len);
            return true;
        }
        pos = i + 1;
    }
}

void HostCodeModule::DeleteLines(int32_t startLine, int32_t count)
{
    if (count < 0)
        RaiseHostError(vb::rt::InvalidProcedureCall,
                       QStringLiteral("DeleteLines: the count %1 is negative").arg(count));
    // The start line is checked even for a count of 0, so that call still fails on an empty
    // module.
    CheckLine(startLine, "DeleteLines");
    if (count == 0)
        return;
    const int64_t last = static_cast<int64_t>(startLine) + count - 1;
    // Unlike Lines, a range past the end is refused and not shortened, and nothing has been
    // deleted by then.
    if (last > CountOfLines())
        RaiseHostError(vb::rt::SubscriptOutOfRange,
                       QStringLiteral("DeleteLines: lines %1 to %2 run past the module's %3 lines")
                           .arg(startLine)
                           .arg(last)
                           .arg(CountOfLines()));
    // The range is half open: start 3 and count 2 give last = 4 and erase the indexes 2 and 3.
    m_lines.erase(m_lines.begin() + (startLine - 1), m_lines.begin() + static_cast<qsizetype>(last));
    Changed(startLine, count, 0);
}

// Breaks at CR LF, a lone CR or a lone LF. There is one piece more than there are breaks, so "a"
// with a line break after it gives "a" and an empty piece, and an empty text gives one empty
// piece.
std::vector<QString> HostCodeModule::SplitLines(const QString& text)
{
    std::vector<QString> parts;
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == u'\r' || p[i] == u'\n') {
            parts.push_back(text.mid(start, i - start));
            // Steps over the LF of a pair, which would otherwise end a second, empty line.
            if (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    parts.push_back(text.mid(start));
    return parts;
}

void HostCodeModule::InsertLines(int32_t line, const QString& text)
{
    if (line < 1)
        RaiseHostError(vb::rt::SubscriptOutOfRange, QStringLiteral("InsertLines: line %1 is below 1").arg(line));
    // A line past the end appends to the code.
    line = std::min(line, CountOfLines() + 1);
    std::vector<QString> pieces = SplitLines(text);
    std::vector<CodeLine> added;
    added.reserve(pieces.size());
    for (auto& s : pieces)
        added.emplace_back(std::move(s));
    m_lines.insert(m_lines.begin() + (line - 1), std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    // Moving the elements out leaves the size of the vector as it was, so it still gives the
    // number of inserted lines.
    Changed(line, 0, static_cast<int32_t>(added.size()));
}

void HostCodeModule::ReplaceLine(int32_t line, const QString& text)
{
    CheckLine(line, "ReplaceLine");
    std::vector<QString> pieces = SplitLines(text);
    m_lines[static_cast<size_t>(line - 1)] = CodeLine(pieces.front());
    std::vector<CodeLine> more;
    for (size_t i = 1; i < pieces.size(); ++i)
        more.emplace_back(std::move(pieces[i]));
    m_lines.insert(m_lines.begin() + line, std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    Changed(line, 1, static_cast<int32_t>(pieces.size()));
}

void HostCodeModule::AddFromString(const QString& text)
{
    // Before the first procedure, or at the end of a module without procedures.
    const bool hasProcs = !Procs().Procedures().empty();
    InsertLines(hasProcs ? Procs().Procedures().front().startLine : CountOfLines() + 1, text);
}

void HostCodeModule::SetText(const QString& text)
{
    QStringList lines;
    // An empty text makes a module without lines; SplitLines would give it one blank line.
    if (!text.isEmpty())
        for (auto& s : SplitLines(text))
            lines.push_back(std::move(s));
    SetLines(lines);
}

void HostCodeModule::SetLines(const QStringList& lines)
{
    // Read before the lines are cleared, because the notice at the end reports how many were
    // replaced.
    const auto old = CountOfLines();
    m_lines.clear();
    m_lines.reserve(static_cast<size_t>(lines.size()));
    for (const QString& s : lines)
        m_lines.emplace_back(s);
    m_procsValid = false;
    m_joinedValid = false;
    m_joined.clear();
    // The pane is told only once m_lines has its new size.
    if (m_pane)
        m_pane->Clamp();
    if (auto vbe = m_vbe.lock())
        vbe->LinesChanged(shared_from_this(), 1, old, CountOfLines());
}

QString HostCodeModule::Text() const
{
    MakeJoined();
    return m_joined;
}

// Call this after m_lines has been edited. The cached data is dropped first and the VBE told last,
// so that whoever reads the module on that notice gets the new code. It needs the module to be
// owned by a shared_ptr.
void HostCodeModule::Changed(int32_t line, int32_t deleted, int32_t inserted)
{
    m_procsValid = false;
    m_joinedValid = false;
    m_joined.clear();
    // A module whose component is gone can still be edited; there is just nothing to mark.
    if (auto c = m_component.lock())
        c->SetDirty(true);
    if (m_pane)
        m_pane->Clamp();
    if (auto vbe = m_vbe.lock())
        vbe->LinesChanged(shared_from_this(), line, deleted, inserted);
}

}  // namespace host
