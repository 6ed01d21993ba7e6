#pragma once
// The VB error that a call raises, for tests that expect one.
#include "vbrt/Error.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// The error that `body` raises; number 0 when it raises none.
inline vb::Error CaughtError(const std::function<void()>& body)
{
    try {
        body();
    } catch (const vb::Error& e) {
        return e;
    }
    return vb::Error(0, {}, {});
}

// The number of the error that `body` raises, 0 when none; when `mention` is given, the
// error's description must contain it (in any case).
inline int32_t ErrorOf(const std::function<void()>& body, const QString& mention = {})
{
    try {
        body();
    } catch (const vb::Error& e) {
        if (!mention.isEmpty()) {
            EXPECT_TRUE(e.Description().contains(mention, Qt::CaseInsensitive))
                << e.Description().toStdString() << " should mention " << mention.toStdString();
        }
        return e.Number();
    }
    return 0;
}

}  // namespace testsupport
