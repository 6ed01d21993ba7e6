#pragma once
// Sets the ANSI code page for one test and puts the machine's back afterwards.
#include "win32/Acp.h"

namespace testsupport {

class AcpScope {
public:
    explicit AcpScope(unsigned cp) { win32::SetACPForTesting(cp); }
    ~AcpScope() { win32::SetACPForTesting(0); }
    AcpScope(const AcpScope&) = delete;
    AcpScope& operator=(const AcpScope&) = delete;
};

}  // namespace testsupport
