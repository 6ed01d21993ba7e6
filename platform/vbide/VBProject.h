#pragma once
// One project of the host.
#include "vbide/HostObject.h"

#include <QString>
#include <memory>

namespace vbide {

class VBComponents;
class VBProjects;

class VBProject : public HostObject {
public:
    virtual QString Name() = 0;
    virtual void SetName(const QString& name) = 0;
    // The project's file on disk, empty for a project never saved.
    virtual QString FileName() = 0;
    // The components in the order of the project.
    virtual std::shared_ptr<vbide::VBComponents> VBComponents() = 0;
    // The project list that holds this project.
    virtual std::shared_ptr<VBProjects> Collection() = 0;
    // False when a component has changes not yet saved.
    virtual bool Saved() = 0;
};

}  // namespace vbide
