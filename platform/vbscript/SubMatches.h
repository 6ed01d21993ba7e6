#pragma once
// The captured groups of one Match: Item(0) is the first group. A group that took no part in
// the match gives the empty text.
#include <QString>

#include <cstdint>
#include <memory>

namespace vbscript {

struct MatchList;

class SubMatches {
public:
    SubMatches(std::shared_ptr<const MatchList> list, int32_t match);

    int32_t Count() const;
    // Raises runtime error 5 for an index outside 0..Count-1.
    QString Item(int32_t index) const;
    QString operator[](int32_t index) const { return Item(index); }

    // Whether group `index` took part in the match (VBScript gives Empty for one that did not).
    bool IsSet(int32_t index) const;

private:
    std::shared_ptr<const MatchList> m_list;
    int32_t m_match;
};

}  // namespace vbscript
