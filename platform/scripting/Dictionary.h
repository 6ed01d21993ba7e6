#pragma once
// Scripting.Dictionary: items under unique keys, kept in the order they were added.
//
//   Add            a new key; an existing one raises 457
//   Exists         whether a key is present
//   Item (get)     the item of a key; a missing key is added with an Empty item, as VB's is
//   Item (set)     replaces the item, or adds the key
//   Key (set)      renames a key in place; a missing key raises 32811, a taken one 457
//   Remove         a missing key raises 32811 "Element not found"
//   RemoveAll, Count, Keys, Items (in insertion order)
//   CompareMode    binary (0, the default) or text (1: keys that are texts match without
//                  regard to case); changing it while the dictionary holds items raises 5
//
// Keys and items are Variants (QVariant). Texts compare as texts, numbers by their value
// (1 and 1.0 are one key, "1" is another), objects by identity. An invalid QVariant is
// Empty. Objects are stored as ObjectRef (AddObject, SetObject) and read with ItemObject.
// Iterating (range for) visits the entries in order.
#include "scripting/ObjectRef.h"
#include "vbrt/Error.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <list>
#include <memory>

namespace scripting {

enum CompareMethod : int32_t {
    BinaryCompare = 0,
    TextCompare = 1,
    DatabaseCompare = 2,
};

class Dictionary {
public:
    struct Entry {
        QVariant Key;
        QVariant Item;
    };
    using const_iterator = std::list<Entry>::const_iterator;

    Dictionary() = default;

    void Add(const QVariant& key, const QVariant& item);
    bool Exists(const QVariant& key) const;
    QVariant Item(const QVariant& key);
    void SetItem(const QVariant& key, const QVariant& item);
    void SetKey(const QVariant& key, const QVariant& newKey);
    void Remove(const QVariant& key);
    void RemoveAll();
    int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
    QVariantList Keys() const;
    QVariantList Items() const;

    int32_t CompareMode() const { return m_compareMode; }
    void SetCompareMode(int32_t mode);

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    // Objects as items.
    template <class T>
    void AddObject(const QVariant& key, std::shared_ptr<T> object)
    {
        Add(key, ObjectVariant(std::move(object)));
    }
    template <class T>
    void SetObject(const QVariant& key, std::shared_ptr<T> object)
    {
        SetItem(key, ObjectVariant(std::move(object)));
    }
    // The item as an object of type U (Set x = d(key)): Nothing stays nullptr; an item that
    // is no object raises 424; an object that is no U raises 13. A missing key is added with
    // an Empty item first (and so raises 424), as VB does.
    template <class U>
    std::shared_ptr<U> ItemObject(const QVariant& key)
    {
        QVariant v = Item(key);
        if (!IsObject(v))
            vb::RaiseRuntime(vb::rt::ObjectRequired);
        auto ref = v.value<ObjectRef>();
        if (ref.IsNothing())
            return nullptr;
        auto p = ref.As<U>();
        if (!p)
            vb::RaiseRuntime(vb::rt::TypeMismatch);
        return p;
    }

private:
    QString Normalize(const QVariant& key) const;
    std::list<Entry>::iterator FindOrRaise(const QVariant& key);

    std::list<Entry> m_entries;
    QHash<QString, std::list<Entry>::iterator> m_index;
    int32_t m_compareMode = BinaryCompare;
};

}  // namespace scripting
