#pragma once
// The components of one project, in order.
#include "vbide/HostObject.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace vbide {

class VBComponent;
class VBProject;

class VBComponents : public HostObject {
public:
    virtual int32_t Count() = 0;
    // 1-based; an index outside 1..Count or an unknown name raises error 9.
    virtual std::shared_ptr<VBComponent> Item(int32_t index) = 0;
    virtual std::shared_ptr<VBComponent> Item(const QString& name) = 0;
    // The project of the components.
    virtual std::shared_ptr<VBProject> Parent() = 0;
};

}  // namespace vbide
