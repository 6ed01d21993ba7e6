#include "core/search/ConditionSnap.h"

#include "core/addin/Globals.h"
#include "core/search/IResultPage.h"
#include "core/search/PositionInfo.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "vbide/VBComponent.h"
#include "vbide/VBE.h"
#include "vbide/VBProject.h"
#include "forms/DTab.h"
#include "resources/StringIds.h"
#include "vbrt/Error.h"

namespace {

QString Text(int32_t id, const QVariantList& args = {})
{
    // Looked up anew at each call, so a description follows the language in force when it is asked
    // for, not when the snap was taken.
    return vb::Obj(gobjLanguage()).GetString(id, args);
}

}  // namespace

ConditionSnap::ConditionSnap() : mobjPosInfo(std::make_shared<PositionInfo>())
{
}

ConditionSnap::~ConditionSnap() = default;

QString ConditionSnap::AreaDescription()
{
    PositionInfo& pi = vb::Obj(mobjPosInfo);
    switch (menumArea) {
    case gsCurModule: return Text(strings::DescCurModule, {vb::Obj(pi.component()).Name()});
    case gsCurProject: return Text(strings::DescCurProject, {mstrProjectName});
    case gsAllProjects: return Text(strings::DescAllProjects);
    case gsCurProcedure: return Text(strings::DescCurProcedure, {pi.ProcName()});
    case gsSelection:
        return Text(strings::DescSelection,
                    {vb::Obj(pi.component()).Name(), pi.mlngY1, pi.ScreenX1(), pi.mlngY2, pi.ScreenX2()});
    }
    return QString();
}

QString ConditionSnap::ModeDescription()
{
    switch (menumMode) {
    case gsCommon: return Text(strings::DescModeCommon);
    case gsPattern: return Text(strings::DescModePattern);
    case gsRegular: return Text(strings::DescModeRegular);
    }
    return QString();
}

QString ConditionSnap::MatchCaseDescription()
{
    return mblnMatchCase ? Text(strings::DescMatchCase) : QString();
}

QString ConditionSnap::IgnoreCommentDescription()
{
    switch (menumIgnoreComment) {
    case gsIncludeComment: return Text(strings::DescIncludeComment);
    case gsExcludeComment: return Text(strings::DescExcludeComment);
    case gsCommentOnly: return Text(strings::DescCommentOnly);
    }
    return QString();
}

QString ConditionSnap::WholeWordDescription()
{
    return mblnWholeWord ? Text(strings::DescWholeWord) : QString();
}

QString ConditionSnap::RegSingleLineDescription()
{
    return mblnRegSingleLine ? Text(strings::DescSingleLine) : Text(strings::DescMultiLine);
}

void ConditionSnap::TakeSnap()
{
    const std::shared_ptr<vbide::VBProject> project = vb::Obj(gobjVBE).ActiveVBProject();
    mstrProjectName = project ? project->Name() : QString();

    GlobalSetting& setting = vb::Obj(gobjSetting);
    CopyCondition(setting);

    vb::Obj(mobjPosInfo).GetSelInfo(menumArea);

    const std::shared_ptr<IResultPage> page = mobjParent.lock();
    vb::Obj(page).SetTabCaption(Text(strings::PageTabCaption, {mstrSearchStr}));
}

QString ConditionSnap::Description()
{
    // The last part depends on the mode: a regular search reports the single-line option, the
    // other modes report whole word. The parts are joined with nothing between them, so any
    // separator has to come from the texts themselves.
    QString s = AreaDescription() + ModeDescription() + MatchCaseDescription() + IgnoreCommentDescription() +
                (menumMode == gsRegular ? RegSingleLineDescription() : WholeWordDescription());
    // VB's Left(s, Len(s) - 1): nothing to cut is an invalid argument.
    if (s.isEmpty())
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
    // Removes the final character of the last part: parts "A," and "B," would give "A,B".
    s.chop(1);
    return s;
}

void ConditionSnap::Setup(const std::shared_ptr<IResultPage>& page)
{
    mobjParent = page;
}

void ConditionSnap::TearDown()
{
    mobjParent.reset();
}

QString ConditionSnap::ReplaceStr()
{
    // Read from the settings at the time of the call; TakeSnap stores no replacement text.
    return vb::Obj(gobjSetting).mstrReplaceStr;
}

std::shared_ptr<PositionInfo> ConditionSnap::PosInfo()
{
    // Answers the shared object and not a copy, so a caller that keeps it sees what a later
    // TakeSnap puts into it.
    return mobjPosInfo;
}
