#pragma once
// Where the procedures of a module lie, by the host's rules: the declarations section runs to
// its last statement; the blank and comment lines above a procedure belong to it, as do the
// lines after the last procedure; a procedure ends with its End Sub, End Function or End
// Property line; a statement continued with " _" spans its lines; Property Get, Let and Set
// of one name are three procedures.
#include "vbide/VBIDEConstants.h"
#include "host/CodeLine.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace host {

class ProcedureTable {
public:
    struct Procedure {
        QString name;
        vbide::vbext_ProcKind kind = vbide::vbext_pk_Proc;
        int32_t startLine = 0;  // first line, leading comments included (1-based)
        int32_t bodyLine = 0;   // the Sub/Function/Property statement
        int32_t endLine = 0;    // last line, inclusive
    };

    void Build(const std::vector<CodeLine>& lines);

    int32_t DeclarationLines() const { return m_declarationLines; }
    const std::vector<Procedure>& Procedures() const { return m_procedures; }
    // The procedure that holds `line`, or nullptr in the declarations section.
    const Procedure* AtLine(int32_t line) const;
    const Procedure* Find(const QString& name, vbide::vbext_ProcKind kind) const;

    // Whether a statement declares a procedure; gives its name and kind.
    static bool ParseHeader(QStringView statement, QString& name, vbide::vbext_ProcKind& kind);
    static bool IsEnd(QStringView statement);
    // A blank line or a comment.
    static bool IsBlankOrComment(QStringView statement);
    // Whether a line goes on in the next one (it ends with " _").
    static bool Continues(QStringView line);

private:
    int32_t m_declarationLines = 0;
    std::vector<Procedure> m_procedures;
};

}  // namespace host
