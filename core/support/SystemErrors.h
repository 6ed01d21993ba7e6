#pragma once
// The system's own error numbers. They are raised through ErrorManager::Raise with the source
// "VBTrovex" (ErrSource) and the UI text named beside each.
#include "resources/StringIds.h"

#include <cstdint>

namespace SystemErrors {

constexpr const char* ErrSource = "VBTrovex";

// Replace All in common or pattern mode (text CommonReplaceRefused).
constexpr int32_t ErrCommonReplace = static_cast<int32_t>(0x80040200u);
// A running search found its cancel flag set (text UserCancelled); never shown.
constexpr int32_t ErrUserCancel = static_cast<int32_t>(0x80040201u);
// The current module, procedure or selection asked for with no active code pane (text
// NoActiveCodePane).
constexpr int32_t ErrNoActiveCodePane = static_cast<int32_t>(0x80040202u);
// The version text of the update page could not be read (text VersionParseFailed); reported
// by event only.
constexpr int32_t ErrParseVersion = static_cast<int32_t>(0x80040400u);
// A registry call failed (texts Registry*Failed and RegistryTypeUnsupported).
constexpr int32_t ErrRegistry = static_cast<int32_t>(0x80040001u);

// The text ids of those errors.
constexpr int32_t TextCommonReplace = strings::CommonReplaceRefused;
constexpr int32_t TextUserCancel = strings::UserCancelled;
constexpr int32_t TextNoActiveCodePane = strings::NoActiveCodePane;
constexpr int32_t TextParseVersion = strings::VersionParseFailed;

}  // namespace SystemErrors
