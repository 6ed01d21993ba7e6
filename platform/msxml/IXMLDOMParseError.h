#pragma once
// Why the last load or loadXML failed: errorCode is 0 after a successful load.
// line and linepos are 1-based; filepos is the 0-based offset of the error in the text;
// srcText is the whole line that holds the error.
#include <QString>

#include <cstdint>

namespace msxml {

class IXMLDOMParseError {
public:
    int32_t errorCode = 0;
    QString reason;
    int32_t line = 0;
    int32_t linepos = 0;
    int32_t filepos = 0;
    QString srcText;
    QString url;
};

}  // namespace msxml
