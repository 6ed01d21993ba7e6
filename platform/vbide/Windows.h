#pragma once
// The host's windows, and the creation of an add-in's tool window.
#include "vbide/HostObject.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace vbide {

class AddIn;
class Window;
class VBE;

class Windows : public HostObject {
public:
    virtual int32_t Count() = 0;
    virtual std::shared_ptr<Window> Item(int32_t index) = 0;  // 1-based; error 9 outside
    virtual std::shared_ptr<Window> Item(const QString& caption) = 0;
    // A new, hidden tool window for `addInInst` whose one document the host creates from the
    // class `progId` through the add-in's class factory; `docObj` receives that document.
    // `guidPosition` names the place the host remembers for the window.
    virtual std::shared_ptr<Window> CreateToolWindow(const std::shared_ptr<AddIn>& addInInst, const QString& progId,
                                                     const QString& caption, const QString& guidPosition,
                                                     std::shared_ptr<void>& docObj) = 0;
    virtual std::shared_ptr<vbide::VBE> VBE() = 0;
};

}  // namespace vbide
