#pragma once
// The add-ins known to the host.
#include "vbide/HostObject.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace vbide {

class AddIn;

class Addins : public HostObject {
public:
    virtual int32_t Count() = 0;
    virtual std::shared_ptr<AddIn> Item(int32_t index) = 0;  // 1-based; error 9 outside
    // By class name ("Project.Connect"); unknown names raise error 9.
    virtual std::shared_ptr<AddIn> Item(const QString& progId) = 0;
    // Reads the add-in list of the registry again.
    virtual void Update() = 0;
};

}  // namespace vbide
