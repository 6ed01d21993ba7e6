#include "ui/result_window/PageCollection.h"

#include "ui/result_window/Page.h"
#include "ui/result_window/PageManager.h"

#include "forms/DTab.h"
#include "vbrt/Error.h"

#include <algorithm>

PageCollection::PageCollection() = default;

PageCollection::~PageCollection() = default;

void PageCollection::Add(const std::shared_ptr<Page>& page, const QString& key)
{
    for (const auto& item : mcolItems)
        if (item.first == key)
            vb::RaiseRuntime(vb::rt::DuplicateKey);
    mcolItems.emplace_back(key, page);
    vb::Obj(page).mstrKey = key;
}

std::shared_ptr<Page> PageCollection::Item(const QString& key) const
{
    for (const auto& item : mcolItems)
        if (item.first == key)
            return item.second;
    vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
}

std::shared_ptr<Page> PageCollection::Item(int32_t index) const
{
    if (index < 1 || index > Count())
        vb::RaiseRuntime(vb::rt::SubscriptOutOfRange);
    return mcolItems[static_cast<std::size_t>(index - 1)].second;
}

std::vector<std::shared_ptr<Page>> PageCollection::Pages() const
{
    std::vector<std::shared_ptr<Page>> pages;
    pages.reserve(mcolItems.size());
    for (const auto& item : mcolItems)
        pages.push_back(item.second);
    return pages;
}

void PageCollection::Remove(const QString& key, bool bPassive)
{
    if (key == PageManager::NewTabKey)
        return;
    RemovePage(Item(key), QVariant(key), bPassive);
}

void PageCollection::Remove(int32_t index, bool bPassive)
{
    RemovePage(Item(index), QVariant(index), bPassive);
}

void PageCollection::RemovePage(const std::shared_ptr<Page>& page, const QVariant& key, bool bPassive)
{
    // The page stays alive until the removal has been reported, also when a listener drops
    // its own references.
    const std::shared_ptr<Page> keep = page;
    vb::Obj(keep).TearDown();
    // Taken out by identity: what the tear-down set off may have moved the page's position.
    const auto it =
        std::find_if(mcolItems.begin(), mcolItems.end(), [&](const auto& item) { return item.second == keep; });
    if (it != mcolItems.end())
        mcolItems.erase(it);
    ItemRemoved(key, bPassive);
}

void PageCollection::RemoveExcept(const QString& key)
{
    // The keys first, so that the removals do not disturb the walk.
    QStringList keys;
    for (const auto& item : mcolItems) {
        const QString tabKey = vb::Obj(vb::Obj(item.second).mobjTab).Key();
        if (tabKey != key)
            keys << tabKey;
    }
    for (const QString& k : keys)
        Remove(k, false);
}

void PageCollection::RemoveAll()
{
    const int32_t n = Count();
    for (int32_t i = 0; i < n; ++i)
        Remove(1, false);
}
