#pragma once
#include "vbide/CodeModule.h"
#include "host/CodeLine.h"
#include "host/PlainTextSearch.h"
#include "host/ProcedureTable.h"

#include <QStringList>
#include <QStringMatcher>

#include <memory>
#include <vector>

namespace host {

class HostCodePane;
class HostVBComponent;
class HostVBE;
class WildcardPattern;

// The code of one component, one stored line per line of code.
class HostCodeModule : public vbide::CodeModule, public std::enable_shared_from_this<HostCodeModule> {
public:
    HostCodeModule(std::weak_ptr<HostVBE> vbe, std::weak_ptr<HostVBComponent> component);
    ~HostCodeModule() override;
    HostCodeModule(const HostCodeModule&) = delete;
    HostCodeModule& operator=(const HostCodeModule&) = delete;

    std::shared_ptr<vbide::VBComponent> Parent() override;
    std::shared_ptr<vbide::CodePane> CodePane() override;
    int32_t CountOfLines() override;
    int32_t CountOfDeclarationLines() override;
    QString Lines(int32_t startLine, int32_t count) override;
    QString ProcOfLine(int32_t line, vbide::vbext_ProcKind& procKind) override;
    int32_t ProcStartLine(const QString& procName, vbide::vbext_ProcKind procKind) override;
    int32_t ProcBodyLine(const QString& procName, vbide::vbext_ProcKind procKind) override;
    int32_t ProcCountLines(const QString& procName, vbide::vbext_ProcKind procKind) override;
    bool Find(const QString& target, int32_t& startLine, int32_t& startColumn, int32_t& endLine, int32_t& endColumn,
              bool wholeWord = false, bool matchCase = false, bool patternSearch = false) override;
    void DeleteLines(int32_t startLine, int32_t count = 1) override;
    void InsertLines(int32_t line, const QString& text) override;
    void ReplaceLine(int32_t line, const QString& text) override;
    void AddFromString(const QString& text) override;

    // The host's own access.
    const std::vector<CodeLine>& StoredLines() const { return m_lines; }
    const CodeLine& LineAt(int32_t line) const { return m_lines[static_cast<size_t>(line - 1)]; }
    std::shared_ptr<HostCodePane> Pane();  // made on first use
    const std::shared_ptr<HostCodePane>& ExistingPane() const { return m_pane; }
    std::shared_ptr<HostVBComponent> Component() const { return m_component.lock(); }
    // Replaces the whole code without marking the component changed (loading).
    void SetText(const QString& text);
    void SetLines(const QStringList& lines);
    // The whole code, lines joined by CR LF.
    QString Text() const;
    // Splits a text into lines at CR LF, CR or LF.
    static std::vector<QString> SplitLines(const QString& text);

private:
    const ProcedureTable& Procs();
    const ProcedureTable::Procedure& NamedProc(const QString& procName, vbide::vbext_ProcKind kind);
    void CheckLine(int32_t line, const char* what) const;
    void Changed(int32_t line, int32_t deleted, int32_t inserted);
    bool FindInLine(const CodeLine& line, const QStringMatcher& matcher, qsizetype len, qsizetype from, qsizetype limit,
                    bool mustPassFrom, bool wholeWord, const WildcardPattern* pattern, qsizetype& matchStart,
                    qsizetype& matchEnd) const;
    bool FindInText(qsizetype len, int32_t& startLine, int32_t& startColumn, int32_t& endLine, int32_t& endColumn,
                    int32_t lastLine, bool toLineEnd, bool wholeWord);
    // Lines first .. last (1-based, inclusive, within the module) joined by CR LF.
    QString JoinLines(int32_t first, int32_t last) const;
    // The whole code joined by CR LF and where every line starts in it; made on first use after
    // a change, so that a search walks one text instead of every line on its own.
    void MakeJoined() const;

    std::weak_ptr<HostVBE> m_vbe;
    std::weak_ptr<HostVBComponent> m_component;
    std::vector<CodeLine> m_lines;
    std::shared_ptr<HostCodePane> m_pane;
    ProcedureTable m_procs;
    bool m_procsValid = false;
    std::unique_ptr<WildcardPattern> m_lastPattern;  // the last pattern searched, kept compiled
    QStringMatcher m_lastText;                       // the last plain text searched, its skip table kept
    PlainTextSearch m_textSearch;                    // the last plain text searched in the joined code
    mutable QString m_joined;                        // the code joined by CR LF, while m_joinedValid
    mutable std::vector<qsizetype> m_lineStarts;     // where each line starts in m_joined
    mutable bool m_joinedValid = false;
};

}  // namespace host
