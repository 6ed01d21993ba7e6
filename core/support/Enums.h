#pragma once
// The enumerations of a search condition. Their values are public: the option buttons of the
// search dialog are indexed by them.
#include <cstdint>

enum gsArea : int32_t {
    gsCurModule = 0,
    gsCurProject = 1,
    gsAllProjects = 2,
    gsCurProcedure = 3,
    gsSelection = 4,
};

enum gsMode : int32_t {
    gsCommon = 0,   // plain text through the host's find
    gsPattern = 1,  // the host's wildcard pattern find
    gsRegular = 2,  // regular expression
};

enum gsCommentStat : int32_t {
    gsIncludeComment = 0,
    gsExcludeComment = 1,
    gsCommentOnly = 2,
};
