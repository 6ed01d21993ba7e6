#pragma once
// The fixed-pitch font of the code windows, one that also draws Chinese text (the sample and
// the add-in's texts are Chinese); the faces after the first serve characters it lacks.
#include <QFont>

namespace ide {

class CodeFont {
public:
    static QFont Font();
};

}  // namespace ide
