#pragma once
// The host IDE's root object: everything the add-in reaches of its host starts here.
#include "vbide/HostObject.h"

#include <QString>
#include <memory>

namespace vbide {

class VBProjects;
class VBProject;
class CodePane;
class Window;
class Windows;
class CommandBars;
class Events;
class Addins;

class VBE : public HostObject {
public:
    // The host's version text.
    virtual QString Version() const = 0;
    // Every open project, in the order of the host's project list.
    virtual std::shared_ptr<vbide::VBProjects> VBProjects() = 0;
    // The project selected in the host, or nothing.
    virtual std::shared_ptr<VBProject> ActiveVBProject() = 0;
    virtual void SetActiveVBProject(const std::shared_ptr<VBProject>& project) = 0;
    // The code pane of the host's active code window; it stays active while another window
    // (a tool window, a dialog) has the keyboard focus. Nothing when no code window is open.
    virtual std::shared_ptr<CodePane> ActiveCodePane() = 0;
    virtual void SetActiveCodePane(const std::shared_ptr<CodePane>& pane) = 0;
    // The IDE's main frame window; its caption is the frame's title.
    virtual std::shared_ptr<Window> MainWindow() = 0;
    virtual std::shared_ptr<vbide::Windows> Windows() = 0;
    virtual std::shared_ptr<vbide::CommandBars> CommandBars() = 0;
    virtual std::shared_ptr<vbide::Events> Events() = 0;
    virtual std::shared_ptr<vbide::Addins> Addins() = 0;
};

}  // namespace vbide
