#pragma once
// The add-in connection: what the host calls on an add-in object when it connects and
// disconnects it. An add-in object implements this class.
#include "vbide/VBIDEConstants.h"

#include <QVariant>
#include <memory>

namespace vbide {

class AddIn;
class HostObject;

class AddinInstance {
public:
    virtual ~AddinInstance() = default;
    // `application` is the host's IDE object; `addInInst` the host's entry of this add-in.
    virtual void AddinInstance_OnConnection(const std::shared_ptr<HostObject>& application, ext_ConnectMode connectMode,
                                            const std::shared_ptr<AddIn>& addInInst, QVariantList& custom) = 0;
    virtual void AddinInstance_OnDisconnection(ext_DisconnectMode removeMode, QVariantList& custom) = 0;
};

}  // namespace vbide
