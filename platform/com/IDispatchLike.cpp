#include "com/IDispatchLike.h"

#include "vbrt/Error.h"

namespace com {

IDispatchLike::~IDispatchLike() = default;

namespace {

[[noreturn]] void RaiseNoSuchMember(const QString& name)
{
    vb::RaiseRuntime(vb::rt::NoSuchMember, name);
}

[[noreturn]] void RaiseWrongArguments(const QString& name)
{
    throw vb::Error(vb::rt::WrongNumberOfArguments, QStringLiteral("VBRuntime"),
                    QStringLiteral("Wrong number of arguments or invalid property assignment: ") + name);
}

}  // namespace

IDispatchLike::Member& IDispatchLike::MemberFor(const QString& name)
{
    const QString key = name.toCaseFolded();
    if (!m_members.contains(key))
        m_order << name;
    Member& m = m_members[key];
    m.name = name;
    return m;
}

void IDispatchLike::PublishMethod(const QString& name, Method fn)
{
    MemberFor(name).method = std::move(fn);
}

void IDispatchLike::PublishMethod(const QString& name, std::function<void()> fn)
{
    PublishMethod(name, Method([name, fn = std::move(fn)](const QVariantList& args) {
                      if (!args.isEmpty())
                          RaiseWrongArguments(name);
                      fn();
                      return QVariant();
                  }));
}

void IDispatchLike::PublishProperty(const QString& name, Getter get, Letter let)
{
    Member& m = MemberFor(name);
    m.get = std::move(get);
    m.let = std::move(let);
}

bool IDispatchLike::HasMember(const QString& name, CallType callType) const
{
    auto it = m_members.find(name.toCaseFolded());
    if (it == m_members.end())
        return false;
    switch (callType) {
    case VbMethod: return static_cast<bool>(it->method);
    // A method also answers VbGet, since late-bound code may read its result like a property
    // value.
    case VbGet: return it->get || it->method;
    case VbLet:
    case VbSet: return static_cast<bool>(it->let);
    }
    return false;
}

QStringList IDispatchLike::MemberNames() const
{
    return m_order;
}

QVariant IDispatchLike::Invoke(const QString& name, CallType callType, const QVariantList& args)
{
    auto it = m_members.find(name.toCaseFolded());
    if (it == m_members.end())
        RaiseNoSuchMember(name);
    // Copy the callable: a member may unpublish or republish itself while it runs.
    Member m = it.value();
    switch (callType) {
    case VbMethod:
        if (!m.method)
            RaiseNoSuchMember(name);
        return m.method(args);
    case VbGet:
        // The getter wins over a method of the same name. It takes no arguments, so any given
        // raise 450 instead of being dropped.
        if (m.get) {
            if (!args.isEmpty())
                RaiseWrongArguments(name);
            return m.get();
        }
        if (m.method)
            return m.method(args);
        RaiseNoSuchMember(name);
    case VbLet:
    case VbSet:
        if (!m.let)
            RaiseNoSuchMember(name);
        // A letter receives just the new value, so exactly one argument is accepted.
        if (args.size() != 1)
            RaiseWrongArguments(name);
        m.let(args.back());
        return QVariant();
    }
    // Reached when callType is none of the four enum values.
    RaiseNoSuchMember(name);
}

}  // namespace com
