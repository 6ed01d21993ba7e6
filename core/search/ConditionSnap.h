#pragma once
// The search condition of one result page, frozen by TakeSnap when a new search starts, so
// that the page can repeat that search and describe it whatever the user has changed since.
// Only the replace text is not frozen: ReplaceStr reads the live one of the settings object.
#include "core/support/CondInfoFields.h"
#include "core/support/Enums.h"
#include "core/support/ObjStat.h"

#include <QString>

#include <memory>

class IResultPage;
class PositionInfo;

class ConditionSnap : public CondInfoFields {
    ObjStatEntry mobjStat{"ConditionSnap"};

public:
    ConditionSnap();
    ~ConditionSnap() override;
    ConditionSnap(const ConditionSnap&) = delete;
    ConditionSnap& operator=(const ConditionSnap&) = delete;

    // The range of the search area at the last TakeSnap (an empty range before the first).
    std::shared_ptr<PositionInfo> mobjPosInfo;

    // The parts of the description, in the current UI language, each ending with a comma
    // (or empty).
    QString ModeDescription();
    QString MatchCaseDescription();
    QString IgnoreCommentDescription();
    QString WholeWordDescription();
    QString RegSingleLineDescription();
    // Copies the live condition (the active project's name, the search text, area, mode and
    // flags), takes the area's range from the active code pane for the current module,
    // procedure and selection (0x80040202 without one; the tab caption then stays) and sets
    // the caption of the page's tab to text PageTabCaption ("Search '%0'").
    void TakeSnap();
    // area, mode, match case, comment and, for regular expressions the single-line part,
    // else the whole-word part; without the comma that ends the last part.
    QString Description();
    void Setup(const std::shared_ptr<IResultPage>& page);
    void TearDown();

    // The frozen condition: the search text, area, mode and flags as CondInfoFields answers
    // them from the copy, the replace text live.
    QString ReplaceStr() override;
    std::shared_ptr<PositionInfo> PosInfo() override;

private:
    QString AreaDescription();

    QString mstrProjectName;
    std::weak_ptr<IResultPage> mobjParent;
};
