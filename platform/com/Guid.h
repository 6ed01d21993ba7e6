#pragma once
// Class identifiers as texts in registry form: "{8CA1F7E2-4D3B-4C5A-9E6F-0123456789AB}".
#include <QString>

namespace com {

// A new random identifier (version 4), in registry form, upper case.
QString NewGuid();
// Whether `text` is an identifier in registry form (braces, 8-4-4-4-12 hex digits).
bool IsGuid(const QString& text);
// The registry form of an identifier written with or without braces, in any case; empty
// when `text` is no identifier.
QString NormalizeGuid(const QString& text);

}  // namespace com
