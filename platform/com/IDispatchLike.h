#pragma once
// The common base of every object that COM hands out here: an object reference is a
// std::shared_ptr<IDispatchLike>, its interfaces are reached with dynamic_cast (QueryInterface),
// and its public members can be called late-bound by name (IDispatch::Invoke).
//
// A class publishes the members that late binding may reach, typically in its constructor:
//
//     PublishMethod(u"ShowSearchDialog", &HotkeyProxy::ShowSearchDialog);   // void ()
//     PublishMethod(u"Find", [this](const QVariantList& args) { ... return QVariant(...); });
//     PublishProperty(u"Caption", getter, letter);                            // Get / Let
//
// Names compare without regard to letter case, as VB's do. Invoke of a name the object does
// not publish, or with a call type the member does not take, raises 438 "Object doesn't support
// this property or method"; a wrong number of arguments raises 450. A class may also override
// Invoke to answer names of its own. Object values travel inside Variants as
// scripting::ObjectRef.
#include <QHash>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>

namespace com {

// VB's call types (vbMethod, vbGet, vbLet, vbSet).
enum CallType : int32_t {
    VbMethod = 1,
    VbGet = 2,
    VbLet = 4,
    VbSet = 8,
};

class IDispatchLike {
public:
    using Method = std::function<QVariant(const QVariantList&)>;
    using Getter = std::function<QVariant()>;
    using Letter = std::function<void(const QVariant&)>;

    IDispatchLike() = default;
    IDispatchLike(const IDispatchLike&) = delete;
    IDispatchLike& operator=(const IDispatchLike&) = delete;
    virtual ~IDispatchLike();

    // Calls member `name`. A method is called with VbMethod (or VbGet, for its value); a
    // property is read with VbGet and written with VbLet or VbSet, the value being the last
    // argument.
    virtual QVariant Invoke(const QString& name, CallType callType, const QVariantList& args);
    // Whether Invoke would find `name` for `callType` (the members published here).
    virtual bool HasMember(const QString& name, CallType callType = VbMethod) const;
    // The published member names, in publishing order.
    QStringList MemberNames() const;

protected:
    void PublishMethod(const QString& name, Method fn);
    void PublishMethod(const QString& name, std::function<void()> fn);
    void PublishProperty(const QString& name, Getter get, Letter let = {});

    template <class T>
    void PublishMethod(const QString& name, void (T::*method)())
    {
        T* self = static_cast<T*>(this);
        PublishMethod(name, std::function<void()>([self, method] { (self->*method)(); }));
    }
    template <class T>
    void PublishMethod(const QString& name, QVariant (T::*method)(const QVariantList&))
    {
        T* self = static_cast<T*>(this);
        PublishMethod(name, Method([self, method](const QVariantList& args) { return (self->*method)(args); }));
    }

private:
    struct Member {
        QString name;
        Method method;
        Getter get;
        Letter let;
    };
    // The member published under `name` (in any case), added at the end when there is none;
    // it takes the name as given.
    Member& MemberFor(const QString& name);

    QHash<QString, Member> m_members;
    QStringList m_order;
};

}  // namespace com
