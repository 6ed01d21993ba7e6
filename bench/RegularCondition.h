#pragma once
// The condition the rendering scenarios of search_bench search with: the built-in style sheet,
// and a case-sensitive multi-line regular expression over the current project, comments
// included.
#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"

#include <QString>

inline void UseRegularCondition(const QString& pattern)
{
    GlobalSetting& g = *gobjSetting;
    g.SetXSL(g.DefaultXSL());
    g.mstrSearchStr = pattern;
    g.menumMode = gsRegular;
    g.menumArea = gsCurProject;
    g.menumIgnoreComment = gsIncludeComment;
    g.mblnMatchCase = true;
    g.mblnWholeWord = false;
    g.mblnRegSingleLine = false;
}
