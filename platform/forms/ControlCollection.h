#pragma once
// A form's (or user document's) `Controls`: every control of it in the order it was added,
// found by name (and index for control arrays), added by ProgID and removed by name.
//
// Control classes are known by ProgID ("VB.Label", "VB.CommandButton", ...). A control
// library registers each class it offers once, typically from a static object of its .cpp:
//
//     static const vb::forms::ControlClassRegistration reg(u"MSComctlLib.ProgCtrl.2"_s,
//         [] { return std::make_shared<ProgressBar>(); });
//
// ProgIDs compare without regard to letter case. Errors keep VB's numbers: an unknown ProgID
// raises 711, a name already used 727, a name not found 730.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vb::rt {
// VB's runtime error numbers of the controls collection.
constexpr int32_t InvalidClassString = 711;
constexpr int32_t ControlNameInUse = 727;
constexpr int32_t ControlNotFound = 730;
}  // namespace vb::rt

namespace vb::forms {

class Control;
class FormBase;

using ControlFactory = std::function<std::shared_ptr<Control>()>;

// Makes `progId` creatable by Controls.Add; a later registration of the same ProgID replaces
// the earlier one.
void RegisterControlClass(const QString& progId, ControlFactory factory);
bool IsControlClassRegistered(const QString& progId);
// A new, unplaced control of the class; raises 711 for an unknown ProgID.
std::shared_ptr<Control> CreateControl(const QString& progId);

struct ControlClassRegistration {
    ControlClassRegistration(const QString& progId, ControlFactory factory)
    {
        RegisterControlClass(progId, std::move(factory));
    }
};

class ControlCollection {
public:
    explicit ControlCollection(FormBase& owner) : m_owner(owner) {}
    ControlCollection(const ControlCollection&) = delete;
    ControlCollection& operator=(const ControlCollection&) = delete;

    // Controls.Add(ProgID, Name[, Container]): creates the control, places it in `container`
    // (nullptr: the form itself) and returns it. As in VB, a control added this way starts
    // invisible; set Visible to show it.
    std::shared_ptr<Control> Add(const QString& progId, const QString& name, Control* container = nullptr);
    // Controls.Remove(Name): takes the control off the form and destroys its window.
    // A container's children go with it.
    void Remove(const QString& name);
    void Remove(const std::shared_ptr<Control>& control);

    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    // By position, 0 first (raises 9 outside), by name (raises 730), by name and array index.
    std::shared_ptr<Control> Item(int32_t position) const;
    std::shared_ptr<Control> Item(const QString& name) const;
    std::shared_ptr<Control> Item(const QString& name, int16_t index) const;
    std::shared_ptr<Control> operator()(const QString& name) const { return Item(name); }
    // nullptr instead of an error.
    std::shared_ptr<Control> Find(const QString& name, int16_t index = -1) const;

    using const_iterator = std::vector<std::shared_ptr<Control>>::const_iterator;
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    // Places an already made control: the form's typed Add and control arrays use this.
    // `index` >= 0 makes it an element of the control array `name`.
    void Place(const std::shared_ptr<Control>& control, const QString& name, Control* container, int16_t index,
               bool dynamic);
    // Destroys every control (the form unloads).
    void Clear();

private:
    void Detach(std::shared_ptr<Control> control);  // by value: the caller's may live in m_items

    FormBase& m_owner;
    std::vector<std::shared_ptr<Control>> m_items;
};

}  // namespace vb::forms
