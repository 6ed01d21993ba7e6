#pragma once
// The enumerations of the settings. Their values are the numbers kept in the settings store
// and "config.ini", and the indexes of the option buttons of the options dialog.
#include <cstdint>

// When the search dialog hides itself (menumAutoHideSearchDlg).
enum AutoHideSearchDlg : int32_t {
    ahWhenTaskBegins = 0,
    ahWhenTaskEnds = 1,  // and was not cancelled
    ahNever = 2,
};

// Where a search puts its results (menumSearchTo), and the target chosen at start-up
// (menumDefaultSearchTo), which may also be the one in use at the last shut-down.
enum SearchTo : int32_t {
    stNewTab = 0,
    stCurrentTab = 1,
    stLastChoice = 2,  // menumDefaultSearchTo only
};

// When the automatic update check runs (menumUpdateInterval).
enum UpdateInterval : int32_t {
    updEveryStart = 0,
    updDaily = 1,
    updWeekly = 2,
    updMonthly = 3,
    updNever = 4,
};

// Which version numbers an automatic update check compares (menumSensibility).
enum UpdateSensibility : int32_t {
    sensMajor = 0,  // the first only
    sensMinor = 1,  // the first and the second
    sensBuild = 2,  // the first, the second and the fourth
};

// The UI language (LanguageManager.Language). A text's id in a language is its Chinese id
// plus the language times LanguageIdStep.
enum UILanguage : int32_t {
    lngChinese = 0,  // simplified
    lngEnglish = 1,
};
constexpr int32_t LanguageIdStep = 1000;
