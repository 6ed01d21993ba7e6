#pragma once
// The search condition of search_bench's scenarios, written into the live settings as the
// search dialog writes it: the current project, comments included. The rendering scenarios
// search with a case-sensitive multi-line regular expression and the built-in style sheet.
#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"

#include <QString>

inline void UseCondition(const QString& text, gsMode mode, bool matchCase, bool wholeWord = false,
                         bool singleLine = false, const QString& replacement = {})
{
    GlobalSetting& g = *gobjSetting;
    g.mstrSearchStr = text;
    g.menumMode = mode;
    g.menumArea = gsCurProject;
    g.menumIgnoreComment = gsIncludeComment;
    g.mblnMatchCase = matchCase;
    g.mblnWholeWord = wholeWord;
    g.mblnRegSingleLine = singleLine;
    g.mstrReplaceStr = replacement;
}

inline void UseRegularCondition(const QString& pattern)
{
    gobjSetting->SetXSL(gobjSetting->DefaultXSL());
    UseCondition(pattern, gsRegular, true);
}
