#pragma once
// The fixed-pitch font of the code windows: one that renders Chinese text in the same grid
// (a double-width character takes two columns, as it does in the host's columns).
#include <QFont>

namespace ide {

class CodeFont {
public:
    static QFont Font();
};

}  // namespace ide
