#pragma once
// The search condition as fields, with the ICondInfo getters that answer them: the settings
// object holds the live condition in them, a result page's snapshot the frozen one. The replace
// text and the area's range are each holder's own.
#include "core/support/Enums.h"
#include "core/support/ICondInfo.h"

#include <QString>

class CondInfoFields : public ICondInfo {
public:
    QString SearchStr() override { return mstrSearchStr; }
    gsArea Area() override { return menumArea; }
    gsMode Mode() override { return menumMode; }
    bool MatchCase() override { return mblnMatchCase; }
    gsCommentStat IgnoreComment() override { return menumIgnoreComment; }
    bool WholeWord() override { return mblnWholeWord; }
    bool RegSingleLine() override { return mblnRegSingleLine; }

protected:
    CondInfoFields() = default;
    CondInfoFields(const CondInfoFields&) = default;
    CondInfoFields& operator=(const CondInfoFields&) = default;
    ~CondInfoFields() override = default;

    // Takes the search text, area, mode and flags of another condition.
    void CopyCondition(const CondInfoFields& from) { *this = from; }

    QString mstrSearchStr;
    gsArea menumArea = gsCurModule;
    gsMode menumMode = gsCommon;
    bool mblnMatchCase = false;
    gsCommentStat menumIgnoreComment = gsIncludeComment;
    bool mblnWholeWord = false;
    bool mblnRegSingleLine = false;
};
