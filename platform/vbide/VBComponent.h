#pragma once
// One component of a project: a module, a class, a form, a designer, a resource file...
#include "vbide/HostObject.h"
#include "vbide/VBIDEConstants.h"

#include <QString>
#include <memory>

namespace vbide {

class CodeModule;
class VBComponents;

class VBComponent : public HostObject {
public:
    virtual QString Name() = 0;
    virtual void SetName(const QString& name) = 0;
    virtual vbext_ComponentType Type() = 0;
    // The component's code; nothing for a resource file or a related document.
    virtual std::shared_ptr<vbide::CodeModule> CodeModule() = 0;
    // The component list of the project; its Parent is the project.
    virtual std::shared_ptr<VBComponents> Collection() = 0;
    // False when the code has changed since it was loaded or saved.
    virtual bool Saved() = 0;
};

}  // namespace vbide
