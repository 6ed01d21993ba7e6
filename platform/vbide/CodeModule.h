#pragma once
// The code of one component. Lines are 1-based; columns are host columns: a character that
// takes two bytes in the ANSI code page counts two columns, every other character one.
// Out-of-range arguments raise an error (9 or 5), never anything worse.
#include "vbide/HostObject.h"
#include "vbide/VBIDEConstants.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace vbide {

class CodePane;
class VBComponent;

class CodeModule : public HostObject {
public:
    // The component whose code this is.
    virtual std::shared_ptr<VBComponent> Parent() = 0;
    // The pane that shows the code (made on first use).
    virtual std::shared_ptr<vbide::CodePane> CodePane() = 0;

    virtual int32_t CountOfLines() = 0;
    // Lines of the declarations section at the top of the module.
    virtual int32_t CountOfDeclarationLines() = 0;
    // `count` lines from `startLine`, joined by CR LF, none after the last; a count running
    // past the end gives the lines there are.
    virtual QString Lines(int32_t startLine, int32_t count) = 0;

    // The procedure that holds `line` and its kind; "" (kind 0) in the declarations section.
    // The blank and comment lines above a procedure belong to it; Property Get, Let and Set of
    // one name are three procedures.
    virtual QString ProcOfLine(int32_t line, vbext_ProcKind& procKind) = 0;
    // First line of the procedure (its leading comments included); unknown names raise 35.
    virtual int32_t ProcStartLine(const QString& procName, vbext_ProcKind procKind) = 0;
    // Line of the procedure's Sub/Function/Property statement.
    virtual int32_t ProcBodyLine(const QString& procName, vbext_ProcKind procKind) = 0;
    virtual int32_t ProcCountLines(const QString& procName, vbext_ProcKind procKind) = 0;

    // Looks for `target` from (startLine, startColumn) to (endLine, endColumn). A match lies
    // within one line; an end column past the end of its line searches to the line's end; a
    // match always ends after the start position. On success the four positions hold the
    // match: its first line and column and its last line and the column just after it.
    virtual bool Find(const QString& target, int32_t& startLine, int32_t& startColumn, int32_t& endLine,
                      int32_t& endColumn, bool wholeWord = false, bool matchCase = false,
                      bool patternSearch = false) = 0;

    virtual void DeleteLines(int32_t startLine, int32_t count = 1) = 0;
    // Inserts `text` before `line`; CR LF in the text separates lines. A line past the end
    // appends.
    virtual void InsertLines(int32_t line, const QString& text) = 0;
    virtual void ReplaceLine(int32_t line, const QString& text) = 0;
    virtual void AddFromString(const QString& text) = 0;
};

}  // namespace vbide
