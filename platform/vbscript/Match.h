#pragma once
// One match of RegExp.Execute: where it starts (0-based, in UTF-16 units), how long it is,
// its text and its captured groups. A light value: copies share what Execute found.
#include "vbscript/SubMatches.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace vbscript {

struct MatchList;

class Match {
public:
    Match(std::shared_ptr<const MatchList> list, int32_t index);

    int32_t FirstIndex() const;
    int32_t Length() const;
    QString Value() const;
    vbscript::SubMatches SubMatches() const;

private:
    std::shared_ptr<const MatchList> m_list;
    int32_t m_index;
};

}  // namespace vbscript
