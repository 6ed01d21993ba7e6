#pragma once
// The line breaks of a text taken from a code module, so that many text positions in it turn
// into lines and columns without reading the module again. The text is the module's text
// from line BaseLine() on (its lines joined by CR LF), or a piece of it that starts at
// position offset + 1 of that text, as the text of a range starting at column X1 of the base
// line does with offset X1 - 1.
//
// Positions keep the rules of PositionInfo's position writes: a position on an LF counts on
// the line that the LF ends; a position past the text counts on the text's last line.
#include "core/support/ObjStat.h"

#include <QString>

#include <cstdint>
#include <vector>

class TextPositions {
    ObjStatEntry mobjStat{"TextPositions"};

public:
    TextPositions(int32_t baseLine, const QString& text, int32_t offset = 0);

    int32_t BaseLine() const { return mlngBaseLine; }
    // The line and column of position p (1-based) in the text from the base line.
    void Locate(int32_t p, int32_t& line, int32_t& column) const;

private:
    int32_t mlngBaseLine;
    // Positions of the LF characters, in the text from the base line, ascending.
    std::vector<int32_t> mvecLF;
    // The number of LFs before the last position located.
    mutable size_t mlngHint = 0;
};
