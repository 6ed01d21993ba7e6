/*
 * Creates controls from a table of factories keyed by ProgID and keeps the list of controls
 * belonging to one owner. Add builds a control and hands it to Place, which makes its checks
 * before it changes the control or the list. Remove and Clear go through Detach, which takes a
 * container's children out before the container itself. Lookups scan the list in placement order
 * and ignore the case of names.
 */
#include "forms/ControlCollection.h"

#include "forms/Control.h"
#include "forms/FormBase.h"
#include "vbrt/Error.h"

#include <QWidget>

#include <algorithm>
#include <map>

namespace vb::forms {

namespace {

// The table is built on the first call, so a registration that runs during static initialisation
// finds it ready whatever the order of the source files.
std::map<QString, ControlFactory>& Classes()
{
    static std::map<QString, ControlFactory> classes;
    return classes;
}

[[noreturn]] void Raise(int32_t number, const QString& text)
{
    throw Error(number, QStringLiteral("Controls"), text);
}

}  // namespace

void RegisterControlClass(const QString& progId, ControlFactory factory)
{
    // Registering the same ProgID again, in any letter case, replaces the earlier factory.
    Classes()[progId.toLower()] = std::move(factory);
}

bool IsControlClassRegistered(const QString& progId)
{
    return Classes().count(progId.toLower()) != 0;
}

std::shared_ptr<Control> CreateControl(const QString& progId)
{
    // An entry with an empty factory raises the same error as a missing one.
    auto it = Classes().find(progId.toLower());
    if (it == Classes().end() || !it->second)
        Raise(rt::InvalidClassString,
              QStringLiteral("Invalid class string. Looking for object with ProgID: %1").arg(progId));
    std::shared_ptr<Control> c = it->second();
    if (!c)
        RaiseRuntime(rt::CantCreateObject);
    return c;
}

std::shared_ptr<Control> ControlCollection::Add(const QString& progId, const QString& name, Control* container)
{
    std::shared_ptr<Control> c = CreateControl(progId);
    Place(c, name, container, -1, true);
    return c;
}

void ControlCollection::Place(const std::shared_ptr<Control>& c, const QString& name, Control* container, int16_t index,
                              bool dynamic)
{
    if (!c)
        RaiseRuntime(rt::ObjectNotSet);
    if (c->m_parent)
        RaiseRuntime(rt::InvalidProcedureCall);
    if (name.isEmpty())
        RaiseRuntime(rt::InvalidProcedureCall);
    // A name may repeat only between array elements with different indexes. With element 0 of
    // "optArea" placed, index 1 passes, index 0 raises "Object already loaded" and index -1 raises
    // the name-in-use error.
    for (const auto& other : m_items)
        if (other->m_name.compare(name, Qt::CaseInsensitive) == 0) {
            if (index < 0 || other->m_index < 0)
                Raise(rt::ControlNameInUse, QStringLiteral("There is already a control with the name '%1'").arg(name));
            if (other->m_index == index)
                Raise(rt::ObjectAlreadyLoaded, QStringLiteral("Object already loaded"));
        }
    // The container must already be placed with this same owner.
    if (container && (container->m_parent != &m_owner || !container->IsContainer()))
        RaiseRuntime(rt::InvalidProcedureCall);

    c->m_name = name;
    c->m_index = index;
    c->m_parent = &m_owner;
    c->m_container = container;
    c->m_dynamic = dynamic;
    if (dynamic)
        c->m_visible = false;
    if (QWidget* w = c->Widget()) {
        // Qt's setParent hides the widget and moves it to (0, 0), so position and visibility are
        // put back afterwards.
        QPoint at = w->pos();
        w->setParent(c->ContainerWidget());
        w->move(at);
        w->setVisible(c->m_visible);
    }
    m_items.push_back(c);
    m_owner.ControlPlaced(*c);
    if (container)
        container->ChildAdded(*c);
    // Runs last, when the control is named, listed and known to its owner and container.
    c->Attached();
}

void ControlCollection::Remove(const QString& name)
{
    std::shared_ptr<Control> c = Find(name);
    if (!c)
        Raise(rt::ControlNotFound, QStringLiteral("Control '%1' not found").arg(name));
    Detach(c);
}

void ControlCollection::Remove(const std::shared_ptr<Control>& control)
{
    if (!control || control->m_parent != &m_owner)
        RaiseRuntime(rt::InvalidProcedureCall);
    Detach(control);
}

// Taken by value, so the control outlives the erase below even if the list held the last other
// reference.
void ControlCollection::Detach(std::shared_ptr<Control> c)
{
    // Children first, innermost first.
    std::vector<std::shared_ptr<Control>> children;
    // Children are copied out first because each nested Detach erases from m_items, which would
    // invalidate this loop's iterators.
    for (const auto& other : m_items)
        if (other->m_container == c.get())
            children.push_back(other);
    for (const auto& child : children)
        Detach(child);

    auto it = std::find(m_items.begin(), m_items.end(), c);
    if (it == m_items.end())
        return;
    m_items.erase(it);
    // The container and owner are told while the control's links to them are still set, but after
    // it has left the list.
    if (c->m_container)
        c->m_container->ChildRemoved(*c);
    m_owner.ControlRemoved(*c);
    c->m_container = nullptr;
    c->m_parent = nullptr;
    // The control object may live on in references the program holds; its window goes now.
    c->ReleaseWindow();
    c->Detached();
}

void ControlCollection::Clear()
{
    // One Detach may remove several controls, so the list is searched afresh each round.
    while (!m_items.empty()) {
        // Top-level controls first; Detach takes their children with them.
        auto it = std::find_if(m_items.begin(), m_items.end(), [](const auto& c) { return !c->m_container; });
        std::shared_ptr<Control> next = it != m_items.end() ? *it : m_items.front();
        Detach(next);
    }
}

std::shared_ptr<Control> ControlCollection::Item(int32_t position) const
{
    if (position < 0 || position >= Count())
        RaiseRuntime(rt::SubscriptOutOfRange);
    return m_items[static_cast<std::size_t>(position)];
}

std::shared_ptr<Control> ControlCollection::Item(const QString& name) const
{
    std::shared_ptr<Control> c = Find(name);
    if (!c)
        Raise(rt::ControlNotFound, QStringLiteral("Control '%1' not found").arg(name));
    return c;
}

std::shared_ptr<Control> ControlCollection::Item(const QString& name, int16_t index) const
{
    std::shared_ptr<Control> c = Find(name, index);
    if (!c)
        Raise(rt::ControlArrayElementMissing,
              RuntimeErrorText(rt::ControlArrayElementMissing).replace(u'%', QString::number(index)));
    return c;
}

// A negative index matches any element, so the one placed first is returned; without a match the
// result is null.
std::shared_ptr<Control> ControlCollection::Find(const QString& name, int16_t index) const
{
    for (const auto& c : m_items)
        if (c->m_name.compare(name, Qt::CaseInsensitive) == 0 && (index < 0 || c->m_index == index))
            return c;
    return nullptr;
}

}  // namespace vb::forms
