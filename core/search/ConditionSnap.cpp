#include "core/search/ConditionSnap.h"

#include "core/addin/Globals.h"
#include "core/search/IResultPage.h"
#include "core/search/PositionInfo.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "vbide/VBComponent.h"
#include "vbide/VBE.h"
#include "vbide/VBProject.h"
#include "vbrt/Error.h"

namespace {

QString Text(int32_t id, const QVariantList& args = {})
{
    return vb::Obj(gobjLanguage()).GetString(id, args);
}

}  // namespace

ConditionSnap::ConditionSnap() : mobjPosInfo(std::make_shared<PositionInfo>()) {}

ConditionSnap::~ConditionSnap() = default;

QString ConditionSnap::AreaDescription()
{
    PositionInfo& pi = vb::Obj(mobjPosInfo);
    switch (menumArea) {
    case gsCurModule:
        return Text(190, {vb::Obj(pi.component()).Name()});
    case gsCurProject:
        return Text(192, {mstrProjectName});
    case gsAllProjects:
        return Text(189);
    case gsCurProcedure:
        return Text(191, {pi.ProcName()});
    case gsSelection:
        return Text(193, {vb::Obj(pi.component()).Name(), pi.mlngY1, pi.ScreenX1(), pi.mlngY2, pi.ScreenX2()});
    }
    return QString();
}

QString ConditionSnap::ModeDescription()
{
    switch (menumMode) {
    case gsCommon:
        return Text(194);
    case gsPattern:
        return Text(195);
    case gsRegular:
        return Text(196);
    }
    return QString();
}

QString ConditionSnap::MatchCaseDescription()
{
    return mblnMatchCase ? Text(197) : QString();
}

QString ConditionSnap::IgnoreCommentDescription()
{
    switch (menumIgnoreComment) {
    case gsIncludeComment:
        return Text(200);
    case gsExcludeComment:
        return Text(199);
    case gsCommentOnly:
        return Text(198);
    }
    return QString();
}

QString ConditionSnap::WholeWordDescription()
{
    return mblnWholeWord ? Text(201) : QString();
}

QString ConditionSnap::RegSingleLineDescription()
{
    return mblnRegSingleLine ? Text(202) : Text(203);
}

void ConditionSnap::TakeSnap()
{
    const std::shared_ptr<vbide::VBProject> project = vb::Obj(gobjVBE).ActiveVBProject();
    mstrProjectName = project ? project->Name() : QString();

    GlobalSetting& setting = vb::Obj(gobjSetting);
    mstrSearchStr = setting.mstrSearchStr;
    menumArea = setting.menumArea;
    menumMode = setting.menumMode;
    mblnMatchCase = setting.mblnMatchCase;
    menumIgnoreComment = setting.menumIgnoreComment;
    mblnWholeWord = setting.mblnWholeWord;
    mblnRegSingleLine = setting.mblnRegSingleLine;

    vb::Obj(mobjPosInfo).GetSelInfo(menumArea);

    const std::shared_ptr<IResultPage> page = mobjParent.lock();
    vb::Obj(page).SetTabCaption(Text(204, {mstrSearchStr}));
}

QString ConditionSnap::Description()
{
    QString s = AreaDescription() + ModeDescription() + MatchCaseDescription() + IgnoreCommentDescription() +
                (menumMode == gsRegular ? RegSingleLineDescription() : WholeWordDescription());
    // VB's Left(s, Len(s) - 1): nothing to cut is an invalid argument.
    if (s.isEmpty())
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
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

QString ConditionSnap::SearchStr()
{
    return mstrSearchStr;
}

gsArea ConditionSnap::Area()
{
    return menumArea;
}

gsMode ConditionSnap::Mode()
{
    return menumMode;
}

bool ConditionSnap::MatchCase()
{
    return mblnMatchCase;
}

gsCommentStat ConditionSnap::IgnoreComment()
{
    return menumIgnoreComment;
}

bool ConditionSnap::WholeWord()
{
    return mblnWholeWord;
}

bool ConditionSnap::RegSingleLine()
{
    return mblnRegSingleLine;
}

QString ConditionSnap::ReplaceStr()
{
    return vb::Obj(gobjSetting).mstrReplaceStr;
}

std::shared_ptr<PositionInfo> ConditionSnap::PosInfo()
{
    return mobjPosInfo;
}
