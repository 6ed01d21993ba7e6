#pragma once
// The small pictures of the project list: one per component type, the project, the folders.
#include "vbide/VBIDEConstants.h"

#include <QIcon>

namespace ide {

class ComponentIcons {
public:
    static QIcon ForType(vbide::vbext_ComponentType type);
    static QIcon Project();
    static QIcon Folder();
};

}  // namespace ide
