#pragma once
// A class factory: what DllGetClassObject hands out for one class of a library.
#include "com/IDispatchLike.h"

#include <memory>

namespace com {

class IClassFactory : public IDispatchLike {
public:
    // A new object of the class. Raises what the class's creation raises.
    virtual std::shared_ptr<IDispatchLike> CreateInstance() = 0;
    // Keeps the library loaded (true) or lets it go again (false), in pairs.
    virtual void LockServer(bool lock) = 0;
};

}  // namespace com
