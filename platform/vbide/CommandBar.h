#pragma once
// One command bar of the host.
#include "vbide/HostObject.h"

#include <QString>
#include <memory>

namespace vbide {

class CommandBarControls;

class CommandBar : public HostObject {
public:
    virtual QString Name() = 0;
    virtual bool Visible() = 0;
    virtual std::shared_ptr<CommandBarControls> Controls() = 0;
};

}  // namespace vbide
