#pragma once
// The result pages in creation order under their keys (a page's key is its name and the key
// of its tab). A page is found by its key or by its 1-based position. Removing a page tears
// it down and then reports the removal through ItemRemoved, with the key exactly as Remove
// received it: a page key (a QString) or a 1-based position (an int32_t).
//
// Errors, as a VB collection gives them: a key already present 457, an unknown key 5, a
// position outside the collection 9.
#include "core/support/ObjStat.h"
#include "vbrt/Event.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class Page;

class PageCollection {
    ObjStatEntry mobjStat{"PageCollection"};

public:
    PageCollection();
    ~PageCollection();
    PageCollection(const PageCollection&) = delete;
    PageCollection& operator=(const PageCollection&) = delete;

    // Appends the page under `key` and writes the key into the page's mstrKey. Raises nothing.
    void Add(const std::shared_ptr<Page>& page, const QString& key);
    // Removes the page with that key (or at that position): tears it down, takes it out and
    // raises ItemRemoved. The key "AddNewTab" is never a page: it is refused silently.
    void Remove(const QString& key, bool bPassive);
    void Remove(int32_t index, bool bPassive);
    // Removes every page whose tab key differs from `key`, in collection order.
    void RemoveExcept(const QString& key);
    // Removes every page, always the first one, by position 1.
    void RemoveAll();

    std::shared_ptr<Page> Item(const QString& key) const;
    std::shared_ptr<Page> Item(int32_t index) const;
    int32_t Count() const { return static_cast<int32_t>(mcolItems.size()); }

    // The pages in order, for a range-for over a copy that removals do not disturb.
    std::vector<std::shared_ptr<Page>> Pages() const;

    // A page left the collection: the key (QString) or position (int32_t) given to Remove.
    vb::Event<QVariant /*key*/, bool /*bPassive*/> ItemRemoved;

private:
    void RemovePage(const std::shared_ptr<Page>& page, const QVariant& key, bool bPassive);

    std::vector<std::pair<QString, std::shared_ptr<Page>>> mcolItems;
};
