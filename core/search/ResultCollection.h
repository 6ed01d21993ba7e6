#pragma once
// The matches of one result page, in the order found and numbered from 1, with the distinct
// code modules they lie in. The collection owns its matches: Clear tears them down.
#include "core/support/ObjStat.h"
#include "vbrt/Event.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace vbide {
class CodeModule;
}  // namespace vbide

class IResultPage;
class PositionInfo;

class ResultCollection {
    ObjStatEntry mobjStat{"ResultCollection"};

public:
    ResultCollection() = default;
    // Matches still held elsewhere lose their parent.
    ~ResultCollection();
    ResultCollection(const ResultCollection&) = delete;
    ResultCollection& operator=(const ResultCollection&) = delete;

    // The page that owns the collection (Setup); nothing reads it.
    std::weak_ptr<IResultPage> mobjParent;

    // Numbers the match (Count + 1), makes this collection its parent, appends it and raises
    // OnAdd. A module not seen before joins the module list.
    void Add(const std::shared_ptr<PositionInfo>& pi);
    // Tears every match down, empties both lists and raises OnClear.
    void Clear();
    // The match with number Index (1-based); outside 1 ... Count raises 9.
    std::shared_ptr<PositionInfo> Item(int32_t Index) const;
    int32_t Count() const;
    int32_t ModuleCount() const;
    void Setup(const std::shared_ptr<IResultPage>& page);
    // Clear, then release the page; every error inside is ignored.
    void TearDown();
    // The matches in order (for-each over the collection).
    const std::vector<std::shared_ptr<PositionInfo>>& NewEnum() const { return mcolItems; }
    auto begin() const { return mcolItems.begin(); }
    auto end() const { return mcolItems.end(); }

    // Events, in declaration order.
    vb::Event<std::shared_ptr<PositionInfo> /*pi*/> OnAdd;
    vb::Event<> OnClear;

private:
    std::vector<std::shared_ptr<PositionInfo>> mcolItems;
    // The first match of every distinct module, in order, and the modules seen (by identity).
    std::vector<std::shared_ptr<PositionInfo>> mcolModules;
    std::unordered_set<const vbide::CodeModule*> msetModules;
    const vbide::CodeModule* mpLastModule = nullptr;  // the module of the last match added
};
