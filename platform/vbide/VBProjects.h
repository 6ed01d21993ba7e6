#pragma once
// The host's open projects, in order.
#include "vbide/HostObject.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace vbide {

class VBE;
class VBProject;

class VBProjects : public HostObject {
public:
    virtual int32_t Count() = 0;
    // 1-based; an index outside 1..Count or an unknown name raises error 9.
    virtual std::shared_ptr<VBProject> Item(int32_t index) = 0;
    virtual std::shared_ptr<VBProject> Item(const QString& name) = 0;
    virtual std::shared_ptr<vbide::VBE> VBE() = 0;
};

}  // namespace vbide
