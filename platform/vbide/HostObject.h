#pragma once
// The root of every object of the host's object model. An object handed over as a plain
// object reference (the application object of the add-in connection) is one of these, so the
// receiver can test what it is with a dynamic cast, the way VB tests an interface.

namespace vbide {

class HostObject {
public:
    virtual ~HostObject() = default;
};

}  // namespace vbide
