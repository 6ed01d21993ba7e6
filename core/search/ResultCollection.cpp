#include "core/search/ResultCollection.h"

#include "core/search/PositionInfo.h"
#include "vbrt/Error.h"

ResultCollection::~ResultCollection()
{
    // The parent is a raw pointer and would dangle in a match that outlives the collection. The
    // comparison spares a match since added to another collection.
    for (const auto& pi : mcolItems)
        if (pi->mobjParent == this)
            pi->mobjParent = nullptr;
}

void ResultCollection::Add(const std::shared_ptr<PositionInfo>& pi)
{
    PositionInfo& match = vb::Obj(pi);
    // Matches come module by module: one in the module of the last match is known.
    const vbide::CodeModule* module = match.mobjCodeObject.get();
    if ((mcolModules.empty() || module != mpLastModule) && msetModules.insert(module).second)
        mcolModules.push_back(pi);
    mpLastModule = module;
    match.mobjParent = this;
    match.mlngID = Count() + 1;
    mcolItems.push_back(pi);
    OnAdd.Raise(pi);
}

void ResultCollection::Clear()
{
    // Taken out first, so that a handler that adds while the old matches go finds an empty
    // collection; torn down in the order they were added.
    std::vector<std::shared_ptr<PositionInfo>> items;
    items.swap(mcolItems);
    std::vector<std::shared_ptr<PositionInfo>> modules;
    modules.swap(mcolModules);
    msetModules.clear();
    mpLastModule = nullptr;
    for (const auto& pi : items)
        pi->TearDown();
    items.clear();
    // The next search most likely finds about as many: the list keeps its room.
    if (mcolItems.empty())
        mcolItems.swap(items);
    for (const auto& pi : modules)
        pi->TearDown();
    modules.clear();
    OnClear.Raise();
}

std::shared_ptr<PositionInfo> ResultCollection::Item(int32_t Index) const
{
    if (Index < 1 || Index > Count())
        vb::RaiseRuntime(vb::rt::SubscriptOutOfRange);
    return mcolItems[static_cast<size_t>(Index - 1)];
}

int32_t ResultCollection::Count() const
{
    return static_cast<int32_t>(mcolItems.size());
}

int32_t ResultCollection::ModuleCount() const
{
    return static_cast<int32_t>(mcolModules.size());
}

void ResultCollection::Setup(const std::shared_ptr<IResultPage>& page)
{
    mobjParent = page;
}

void ResultCollection::TearDown()
{
    vb::IgnoreErrors({
        [this] { Clear(); },
        [this] { mobjParent.reset(); },
    });
}
