#pragma once
// The task types that TaskManager::Run carries out and its TaskBegin and TaskDone events
// report. The engine reads a type as bits (TaskTypeBits) besides comparing it.
#include <cstdint>

enum TaskTypes : int32_t {
    ttSearch = 1,        // search the page's area with a newly frozen condition
    ttReplaceAll = 2,    // replace all with the live condition, on a task of no page
    ttRepeatSearch = 5,  // search again with the page's frozen condition
};

enum TaskTypeBits : int32_t {
    ttCollectBit = 1,  // clear the results before the scan, and collect matches
    ttReplaceBit = 2,  // replace; tested before ttCollectBit where both decide
};
