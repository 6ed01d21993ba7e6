#pragma once
// An object reference held inside a Variant (QVariant), as a Variant of VB holds an object.
//
// It keeps the object alive (std::shared_ptr) and remembers the static type it was stored
// under, so that it can be given back as that type or as any public base of it (an
// interface the class implements): `As<ILib>()` answers nothing when the object does not
// implement it, as VB's TypeOf test says no. A null reference is VB's Nothing.
#include <QMetaType>
#include <QVariant>

#include <memory>
#include <typeinfo>

namespace scripting {

class ObjectRef {
public:
    ObjectRef() = default;

    template <class T>
    explicit ObjectRef(std::shared_ptr<T> object)
        : m_object(std::const_pointer_cast<void>(std::static_pointer_cast<const void>(object))), m_type(&typeid(T)),
          m_throw(&ThrowAs<T>)
    {
    }

    bool IsNothing() const { return !m_object; }
    // The static type the reference was stored under.
    const std::type_info& StoredType() const { return m_type ? *m_type : typeid(void); }
    // Identity of the object (Is).
    const void* Address() const { return m_object.get(); }

    // The object as U, when U is the stored type or a public unambiguous base of it;
    // nothing otherwise (and for Nothing).
    template <class U>
    std::shared_ptr<U> As() const
    {
        if (!m_object)
            return nullptr;
        try {
            m_throw(m_object.get());
        } catch (U* p) {
            return std::shared_ptr<U>(m_object, p);
        } catch (...) {
        }
        return nullptr;
    }

    bool operator==(const ObjectRef& o) const { return m_object == o.m_object; }

private:
    template <class T>
    static void ThrowAs(void* p)
    {
        throw static_cast<T*>(p);
    }

    std::shared_ptr<void> m_object;
    const std::type_info* m_type = nullptr;
    void (*m_throw)(void*) = nullptr;
};

// Helpers for Variants that hold objects.
template <class T>
QVariant ObjectVariant(std::shared_ptr<T> object)
{
    return QVariant::fromValue(ObjectRef(std::move(object)));
}

inline bool IsObject(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<ObjectRef>();
}

}  // namespace scripting
