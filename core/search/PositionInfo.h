#pragma once
// One range of text in one host code module: a search area (a whole module, a procedure, the
// declarations section, a selection) or a match of a search.
//
// The record keeps only the module, the lines and the character columns; every other value
// is read from the module's current text when it is asked for, so it follows later edits.
//
// Columns: the fields hold character columns (one per 16-bit unit of the line's text,
// 1-based, the end exclusive). The host's selection and find count host columns, where a
// character that takes two bytes in the ANSI code page counts two. ScreenX1/ScreenX2 convert
// at that boundary, in 16-bit arithmetic: a column past 32,767 raises error 6.
//
// Text positions: position p in "the text from line a" is the module's lines from line a on,
// joined by CR LF; position 1 is column 1 of line a; the CR after a line is its column
// (length + 1) and the LF its column (length + 2).
#include "core/support/Enums.h"
#include "core/support/ObjStat.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace vbide {
class CodeModule;
class CodePane;
class VBComponent;
class VBProject;
}  // namespace vbide

class ResultCollection;
class TextPositions;

class PositionInfo {
    // Counted under "PositionInfo", through the class's entry looked up once: a new match
    // costs no text and no look-up.
    ObjStatEntry mobjStat{StatKey()};
    static const ObjStatKey& StatKey();

public:
    PositionInfo() = default;
    PositionInfo(const PositionInfo&) = delete;
    PositionInfo& operator=(const PositionInfo&) = delete;

    // The collection that holds the match (set by ResultCollection::Add, cleared by
    // TearDown and when the collection goes); nullptr for an area.
    ResultCollection* mobjParent = nullptr;
    // The number of the match in its collection, 1-based; 0 for an area.
    int32_t mlngID = 0;
    std::shared_ptr<vbide::CodeModule> mobjCodeObject;
    int32_t mlngY1 = 0;  // first line
    int32_t mlngY2 = 0;  // last line, inclusive
    int32_t mlngX1 = 0;  // character column of the first character on line mlngY1
    int32_t mlngX2 = 0;  // character column just after the last character on line mlngY2

    // Host columns of mlngX1 on line mlngY1 and of mlngX2 on line mlngY2. The writes take a
    // host column and store the first character column whose host column is that or more
    // (line length + 1 past the end); set the line fields first.
    int32_t ScreenX1();
    void SetScreenX1(int32_t hostColumn);
    int32_t ScreenX2();
    void SetScreenX2(int32_t hostColumn);

    // The range's text (lines joined by CR LF); the write replaces it in the module and the
    // range then covers exactly the new text.
    QString MatchStr();
    void SetMatchStr(const QString& v);

    // Whether the range lies in a comment: an apostrophe outside a string literal, or "rem "
    // at column 1, before the range's end on its last line, on the range's other lines, or on
    // lines above that continue into it ("_" at their end). An empty line ends the test.
    bool HaveComment();

    // 1 for the empty text, else the number of LF characters plus 1.
    int32_t GetLineCount(const QString& text);

    // The module's component, and that component's project.
    std::shared_ptr<vbide::VBComponent> component();
    std::shared_ptr<vbide::VBProject> project();
    // Kind of the procedure at line mlngY1: "Proc", "Let", "Set" or "Get".
    QString ProcType();
    // Name of the procedure at line mlngY1, or "(Declarations)".
    QString ProcName();
    // The text of line mlngY1.
    QString line();

    // Selects the range in its code pane, shows the pane (maximised when the settings say
    // so), brings its code window to the front and yields once to the message loop.
    void Show();

    // The range's lines with up to rlc lines of context before and after (the settings'
    // relative line count when rlc is not given); the empty text on any error.
    QString RelativeText(std::optional<int16_t> rlc = std::nullopt);
    // The positions of the range's start and just after its end within RelativeText.
    int32_t RelativeMatchStartPos(std::optional<int16_t> rlc = std::nullopt);
    int32_t RelativeMatchEndPos(std::optional<int16_t> rlc = std::nullopt);

    // Area fills. GetSelection: the pane's selection. GetProcedure: the procedure (or the
    // declarations section) where the pane's selection starts, whole lines. GetAllCode: the
    // whole module. GetSelInfo: the range of a search area from the host's active code pane
    // (current module, current procedure, selection); the other areas leave the record as it
    // is. Without an active code pane those three fail with 0x80040202.
    void GetSelection(const std::shared_ptr<vbide::CodePane>& pane);
    void GetProcedure(const std::shared_ptr<vbide::CodePane>& pane);
    void GetAllCode(const std::shared_ptr<vbide::CodeModule>& module);
    void GetSelInfo(gsArea Area);
    void CheckActiveCodePane();

    void Setup();
    // Releases the module and the collection; a second call changes nothing.
    void TearDown();

    // Position of the range's start (StartPos) or just after its end (EndPos) in the text from
    // line a, and the writes that set (mlngY1, mlngX1) or (mlngY2, mlngX2) from a position.
    // A position on an LF counts on the line that the LF ends.
    int32_t StartPos(int32_t a);
    void SetStartPos(int32_t a, int32_t p);
    int32_t EndPos(int32_t a);
    void SetEndPos(int32_t a, int32_t p);
    // The same writes with the line breaks of the text already known (many matches in one
    // text): the base line is the map's.
    void SetStartPos(const TextPositions& map, int32_t p);
    void SetEndPos(const TextPositions& map, int32_t p);

    // The two column conversions on a line text, as ScreenX1/ScreenX2 use them.
    static int32_t HostColumnOf(const QString& s, int32_t characterColumn);
    static int32_t CharacterColumnOf(const QString& s, int32_t hostColumn);

private:
    vbide::CodeModule& Module();
    // (line, column) of position p in the text from line a.
    void Locate(int32_t a, int32_t p, int32_t& y, int32_t& x);
    int32_t PositionOf(int32_t a, int32_t y, int32_t x);
    int32_t RelativeFirst(std::optional<int16_t> rlc, int32_t& count);
};
