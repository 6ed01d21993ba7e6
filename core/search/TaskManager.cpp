/*
 * Runs one search or replace task over the area named by its condition and reports its progress
 * through events. Run picks the condition, ScanArea breaks the area into regions, and ScanRegion
 * sends each region to the host's find, a regular-expression search or a regular-expression
 * replace, depending on the mode and the task's bits. Matches found pass the comment filter into
 * the page's result collection, with a yield after each that can end the task. Errors, a cancel
 * included, travel up to Run, which ends the task and raises them again. Setup must come before
 * Run, as it supplies the collection and the frozen condition.
 */
#include "core/search/TaskManager.h"

#include "core/addin/Globals.h"
#include "core/search/ConditionSnap.h"
#include "core/search/IResultPage.h"
#include "core/search/PositionInfo.h"
#include "core/search/ResultCollection.h"
#include "core/search/TextPositions.h"
#include "core/search/VbFunctions.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ErrBuffer.h"
#include "core/support/ErrorManager.h"
#include "core/support/ICondInfo.h"
#include "core/support/SystemErrors.h"
#include "core/support/Utilities.h"
#include "vbide/CodeModule.h"
#include "vbide/VBComponent.h"
#include "vbide/VBComponents.h"
#include "vbide/VBE.h"
#include "vbide/VBProject.h"
#include "vbide/VBProjects.h"
#include "vbrt/DoEvents.h"
#include "vbrt/Error.h"
#include "vbscript/RegExp.h"

namespace {

using vbfn::Add32;
using vbfn::Left;
using vbfn::Mid;
using vbfn::Sub32;

const QString& CrLf()
{
    static const QString s = QStringLiteral("\r\n");
    return s;
}

// A text that ends with CR LF loses them (a line written back must not add an empty line).
void DropTrailingCrLf(QString& s)
{
    // One break goes at most: a text ending in two of them keeps the first.
    if (s.size() >= 2 && s.endsWith(CrLf()))
        s.chop(2);
}

QString Text(int32_t id)
{
    return vb::Obj(gobjLanguage()).GetString(id);
}

vbscript::RegExp& Made(std::unique_ptr<vbscript::RegExp>& re)
{
    // Created at first use and then kept. Search, multi-line and single-line replace each have
    // their own object, so one does not displace another's compiled pattern.
    if (!re)
        re = std::make_unique<vbscript::RegExp>();
    return *re;
}

// The settings of a regular-expression object, assigned anew at every use (the object keeps
// its compiled pattern while they stay the same).
void SetUp(vbscript::RegExp& re, bool multiline, bool matchCase, const QString& pattern)
{
    // Global makes Execute return every match and Replace change every match, rather than the
    // first alone.
    re.setGlobal(true);
    re.setMultiline(multiline);
    re.setIgnoreCase(!matchCase);
    re.setPattern(pattern);
}

}  // namespace

TaskManager::TaskManager() = default;

TaskManager::~TaskManager() = default;

std::shared_ptr<GlobalSetting> TaskManager::Setting() const
{
    return gobjSetting;
}

ICondInfo& TaskManager::Cond()
{
    return vb::Obj(mobjCond);
}

void TaskManager::Run(int32_t tt)
{
    const bool ok = vb::Try([&] {
        mblnRunning = true;
        mblnCancel = false;
        mlngTaskType = tt;
        TaskBegin.Raise(tt);
        // A new search alone freezes the condition; another task that uses the snapshot repeats
        // the one taken earlier.
        if (tt == ttSearch)
            vb::Obj(mobjCondSnap).TakeSnap();
        // Replace-all follows the live settings, so the snapshot that describes the page's last
        // search stays as it is.
        if (tt == ttReplaceAll)
            mobjCond = Setting();
        else
            mobjCond = mobjCondSnap;
        // Comes after the snapshot, so a search that fails there, for instance without an active
        // code pane, leaves the earlier results standing.
        if (tt & ttCollectBit)
            vb::Obj(mcolResult).Clear();
        ScanArea();
    });
    if (!ok) {
        // The error is kept aside first, because handlers of TaskDone run before it is raised
        // again and may meet errors of their own. The running flag is already down when they are
        // called.
        ErrBuffer saved;
        saved.Save();
        mblnRunning = false;
        TaskDone.Raise(tt);
        saved.Raise();
    }
    // Outside the guarded steps, so that a failing TaskDone handler does not see a second
    // TaskDone: its error goes to the caller as it is.
    mblnRunning = false;
    TaskDone.Raise(tt);
}

void TaskManager::Setup(const std::shared_ptr<IResultPage>& page)
{
    // Keeps the collection and the snapshot that the page returns at this moment, so the page must
    // have created both before it calls this.
    IResultPage& p = vb::Obj(page);
    mobjParent = page;
    mcolResult = p.Results();
    mobjCondSnap = p.CondSnap();
}

void TaskManager::TearDown()
{
    vb::IgnoreErrors({
        [this] { mobjParent.reset(); },
        [this] { mcolResult.reset(); },
        [this] { mobjCondSnap.reset(); },
    });
}

// ---- The area ----

void TaskManager::ScanArea()
{
    ICondInfo& cond = Cond();
    switch (cond.Area()) {
    case gsCurModule:
    case gsCurProcedure:
    case gsSelection: {
        // These areas are one region whose range the condition already carries. The local pointer
        // keeps the record alive while ScanRegion works on a reference to it.
        const std::shared_ptr<PositionInfo> region = cond.PosInfo();
        ScanRegion(vb::Obj(region));
        break;
    }
    case gsCurProject: {
        const std::shared_ptr<vbide::VBProject> project = vb::Obj(gobjVBE).ActiveVBProject();
        // With no active project the task ends normally, with nothing scanned.
        if (!project)
            break;
        PositionInfo region;
        ScanProject(*project, region);
        break;
    }
    case gsAllProjects: {
        // One record serves all the projects; ScanProject refills it for each component.
        PositionInfo region;
        const std::shared_ptr<vbide::VBProjects> projects = vb::Obj(gobjVBE).VBProjects();
        const int32_t projectCount = vb::Obj(projects).Count();
        for (int32_t p = 1; p <= projectCount; ++p) {
            const std::shared_ptr<vbide::VBProject> project = projects->Item(p);
            ScanProject(vb::Obj(project), region);
        }
        break;
    }
    }
}

// Every component of the project that holds searchable code, in order, each taken whole into
// the one region record the scan reuses.
void TaskManager::ScanProject(vbide::VBProject& project, PositionInfo& region)
{
    const std::shared_ptr<vbide::VBComponents> components = project.VBComponents();
    const int32_t n = vb::Obj(components).Count();
    for (int32_t i = 1; i <= n; ++i) {
        const std::shared_ptr<vbide::VBComponent> component = components->Item(i);
        if (!vb::Obj(gobjUtilities).IsNormalComp(component))
            continue;
        // Sets the module and the whole range anew, so nothing of the previous component's range
        // remains.
        region.GetAllCode(component->CodeModule());
        ScanRegion(region);
    }
}

void TaskManager::ScanRegion(PositionInfo& region)
{
    // Raised before the mode is looked at, so listeners hear of a region even when nothing is
    // found in it.
    OnScanModule.Raise(vb::Obj(region.component()).Name());
    switch (Cond().Mode()) {
    case gsCommon:
    case gsPattern:
        // The replace bit is tested first and wins over the collect bit. In these two modes a
        // replace is refused with an error, which ends the task at its first region.
        if (mlngTaskType & ttReplaceBit)
            vb::Obj(gobjErrorManager).Raise(SystemErrors::ErrCommonReplace, Text(SystemErrors::TextCommonReplace));
        else if (mlngTaskType & ttCollectBit)
            FindLoop(region);
        break;
    case gsRegular:
        if (mlngTaskType & ttReplaceBit)
            Replace(region);
        else if (mlngTaskType & ttCollectBit)
            RegSearch(region);
        break;
    }
}

// ---- Searching ----

void TaskManager::AddMatch(const std::shared_ptr<PositionInfo>& match)
{
    // A refused match gets no number and raises no OnAdd, but its caller still yields after it.
    if (CommentFilter(*match))
        vb::Obj(mcolResult).Add(match);
}

void TaskManager::FindLoop(PositionInfo& region)
{
    const std::shared_ptr<vbide::CodeModule>& module = region.mobjCodeObject;
    vbide::CodeModule& code = vb::Obj(module);
    // The region's end is kept apart because Find overwrites the four range variables with the
    // match. It is held in host columns, the unit in which Find counts.
    const int32_t lastLine = region.mlngY2;
    const int32_t endColumn = region.ScreenX2();
    int32_t y1 = region.mlngY1;
    int32_t x1 = region.ScreenX1();
    int32_t y2 = lastLine;
    int32_t x2 = endColumn;
    for (;;) {
        ICondInfo& cond = Cond();
        // The arguments go in as the range to search and come back as the range of the match.
        if (!code.Find(cond.SearchStr(), y1, x1, y2, x2, cond.WholeWord(), cond.MatchCase(), cond.Mode() == gsPattern))
            break;
        // A match that ends outside the region is not taken.
        if (y2 > lastLine || (y2 == lastLine && x2 > endColumn))
            break;
        // A new record for each match, since the collection keeps it.
        const auto match = std::make_shared<PositionInfo>();
        match->mobjCodeObject = module;
        // The lines are set first, as the column writes read them from the module.
        match->mlngY1 = y1;
        match->mlngY2 = y2;
        match->SetScreenX1(x1);
        match->SetScreenX2(x2);
        AddMatch(match);
        DoYield();
        // On from the match's end to the region's end.
        y1 = y2;
        x1 = x2;
        y2 = lastLine;
        x2 = endColumn;
        if (y1 == y2 && x1 == x2)
            break;
    }
}

void TaskManager::RegSearch(PositionInfo& region)
{
    const QString text = region.MatchStr();
    ICondInfo& cond = Cond();
    vbscript::RegExp& re = Made(mobjRegSearch);
    // With RegSingleLine on, Multiline is off, and ^ and $ match at the two ends of the region's
    // text instead of at each line.
    SetUp(re, !cond.RegSingleLine(), cond.MatchCase(), cond.SearchStr());
    const vbscript::MatchCollection matches = re.Execute(text);
    const int32_t n = matches.Count();
    if (n == 0)
        return;
    // The line breaks of the region's text, read once: the text starts at column mlngX1 of
    // the region's first line.
    const int32_t x1 = region.mlngX1;
    const TextPositions positions(region.mlngY1, text, Sub32(x1, 1));
    const std::shared_ptr<vbide::CodeModule> module = region.mobjCodeObject;
    for (int32_t i = 0; i < n; ++i) {
        const vbscript::Match m = matches.Item(i);
        const int32_t start = Add32(x1, m.FirstIndex());
        const auto match = std::make_shared<PositionInfo>();
        match->mobjCodeObject = module;
        match->SetStartPos(positions, start);
        // The end is exclusive, so a match of length 0 starts and ends at the same place.
        match->SetEndPos(positions, Add32(start, m.Length()));
        AddMatch(match);
        DoYield();
    }
}

bool TaskManager::CommentFilter(PositionInfo& match)
{
    // The match is tested for a comment in the two modes that ask for it; including comments costs
    // no reading of lines. A value outside the three refuses the match.
    switch (Cond().IgnoreComment()) {
    case gsIncludeComment: return true;
    case gsExcludeComment: return !match.HaveComment();
    case gsCommentOnly: return match.HaveComment();
    }
    return false;
}

void TaskManager::DoYield()
{
    // Messages are handled and the progress event raised before the flag is tested, so a cancel
    // set during either takes effect at once. The error unwinds the scan up to Run; matches
    // already added stay in the collection.
    vb::DoEvents();
    OnProgress.Raise(mblnCancel);
    if (mblnCancel)
        vb::Obj(gobjErrorManager).Raise(SystemErrors::ErrUserCancel, Text(SystemErrors::TextUserCancel));
}

// ---- Replacing ----

void TaskManager::Replace(PositionInfo& region)
{
    // Single-line replace works on one line at a time, while the other hands the region's whole
    // text to the expression, so that a match may span lines.
    if (Cond().RegSingleLine())
        ReplaceSingleLine(region);
    else
        ReplaceMultiLine(region);
}

namespace {

// The text of the region's first line before the region.
QString Prefix(vbide::CodeModule& code, const PositionInfo& region)
{
    return Left(code.Lines(region.mlngY1, 1), Sub32(region.mlngX1, 1));
}

// The rest of the region's last line after the region, and a line break.
QString Suffix(vbide::CodeModule& code, const PositionInfo& region)
{
    // mlngX2 is the exclusive end, so it is also the first column of the rest. The break added
    // here is the one DropTrailingCrLf takes off before the text is written.
    return Mid(code.Lines(region.mlngY2, 1), region.mlngX2) + CrLf();
}

}  // namespace

void TaskManager::ReplaceMultiLine(PositionInfo& region)
{
    ICondInfo& cond = Cond();
    vbscript::RegExp& re = Made(mobjRegMulti);
    SetUp(re, true, cond.MatchCase(), cond.SearchStr());
    const QString text = region.MatchStr();
    // Without a match the module is not touched at all.
    if (!re.Test(text))
        return;
    vbide::CodeModule& code = vb::Obj(region.mobjCodeObject);
    // Both are read before the delete, as they come from the lines about to go. They restore what
    // lies outside the region: in "abcdef" with columns 3 to 5, "ab" and "ef" are put back around
    // the replaced "cd".
    const QString prefix = Prefix(code, region);
    const QString suffix = Suffix(code, region);
    const QString replacement = vb::Obj(gobjUtilities).ReplaceSpecialChar(cond.ReplaceStr());
    QString result = prefix + re.Replace(text, replacement) + suffix;
    DropTrailingCrLf(result);
    const int32_t y1 = region.mlngY1;
    code.DeleteLines(y1, Add32(Sub32(region.mlngY2, y1), 1));
    code.InsertLines(y1, result);
}

void TaskManager::ReplaceSingleLine(PositionInfo& region)
{
    ICondInfo& cond = Cond();
    vbscript::RegExp& re = Made(mobjRegSingle);
    SetUp(re, false, cond.MatchCase(), cond.SearchStr());
    if (!re.Test(region.MatchStr()))
        return;
    vbide::CodeModule& code = vb::Obj(region.mobjCodeObject);
    // Read before the loop, which rewrites the very lines they come from.
    const QString prefix = Prefix(code, region);
    const QString suffix = Suffix(code, region);
    const int32_t y1 = region.mlngY1;
    const int32_t y2 = region.mlngY2;
    for (int32_t i = y1; i <= y2; ++i) {
        QString s = code.Lines(i, 1);
        // The end is cut before the start because mlngX2 counts from the beginning of the full
        // line. In a one-line region, "abcdef" with columns 3 and 5 becomes "abcd" and then "cd";
        // cutting the start first would shift the end.
        if (i == y2)
            s = Left(s, Sub32(region.mlngX2, 1));
        if (i == y1)
            s = Mid(s, region.mlngX1);
        // The cuts were made on a copy, so a line without a match keeps its full text in the
        // module.
        if (!re.Test(s))
            continue;
        s = re.Replace(s, cond.ReplaceStr());
        // Two separate tests, so a region of one line gets both its suffix and its prefix back.
        if (i == y2)
            s += suffix;
        if (i == y1)
            s = prefix + s;
        DropTrailingCrLf(s);
        code.DeleteLines(i, 1);
        code.InsertLines(i, s);
    }
}
