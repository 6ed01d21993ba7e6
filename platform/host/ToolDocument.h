#pragma once
// The one document of a tool window, as the add-in's class factory made it: the object (given
// back to the add-in) and, when it is a visible document, the widget that shows it.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vbide {
class AddIn;
}

namespace host {

struct ToolDocument {
    std::shared_ptr<void> object;
    QPointer<QWidget> widget;
};

// Makes the document of class `progId` for the add-in `addIn`, through that add-in's class
// factory. The IDE program wires this to the COM activation of the platform; an empty object
// means the class cannot be created.
using DocumentFactory = std::function<ToolDocument(const std::shared_ptr<vbide::AddIn>& addIn, const QString& progId)>;

}  // namespace host
