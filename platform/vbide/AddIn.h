#pragma once
// The host's entry for one add-in.
#include "vbide/HostObject.h"

#include <QString>
#include <memory>

namespace vbide {

class Addins;

class AddIn : public HostObject {
public:
    virtual QString ProgId() = 0;
    virtual QString Guid() = 0;
    virtual QString Description() = 0;
    // Whether the add-in is connected; setting it connects or disconnects it.
    virtual bool Connect() = 0;
    virtual void SetConnect(bool connect) = 0;
    // The add-in object while it is connected.
    virtual std::shared_ptr<void> Object() = 0;
    virtual void SetObject(const std::shared_ptr<void>& object) = 0;
    virtual std::shared_ptr<Addins> Collection() = 0;
};

}  // namespace vbide
