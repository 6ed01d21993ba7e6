#pragma once
// A read-only search condition: the live one of the settings object or the one frozen for a
// result page. The search engine reads a condition only through this interface.
#include "core/support/Enums.h"

#include <QString>

#include <memory>

class PositionInfo;

class ICondInfo {
public:
    virtual ~ICondInfo() = default;
    virtual QString SearchStr() = 0;
    virtual gsArea Area() = 0;
    virtual gsMode Mode() = 0;
    virtual bool MatchCase() = 0;
    virtual gsCommentStat IgnoreComment() = 0;
    virtual bool WholeWord() = 0;
    virtual bool RegSingleLine() = 0;
    virtual QString ReplaceStr() = 0;
    // The range of the search area.
    virtual std::shared_ptr<PositionInfo> PosInfo() = 0;
};
