#pragma once
// Code of a static library linked into the peer: what it looks up is the peer's.
#include <QString>

#include <cstdint>

namespace staticpart {
QString LoadResString(int32_t id);
QString Title();
}  // namespace staticpart
