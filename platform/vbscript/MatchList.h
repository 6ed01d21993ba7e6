#pragma once
// What one Execute found, shared by its MatchCollection and every Match and SubMatches taken
// from it. The searched text is held as an implicitly shared QString, so keeping it costs no
// copy; values are cut out of it only when they are read.
#include <QString>

#include <cstdint>
#include <vector>

namespace vbscript {

struct MatchList {
    QString subject;
    int32_t groups = 0;            // capturing groups of the pattern
    std::vector<int32_t> offsets;  // per match: groups + 1 pairs (start, end); -1 when unset

    int32_t Stride() const { return 2 * (groups + 1); }
    int32_t Count() const { return static_cast<int32_t>(offsets.size()) / Stride(); }
    const int32_t* At(int32_t match) const { return offsets.data() + static_cast<size_t>(match) * Stride(); }
};

}  // namespace vbscript
