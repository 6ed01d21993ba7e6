#pragma once
// An interface that the test server's Counter class implements, seen from both sides.
#include <cstdint>

class ICounter {
public:
    virtual ~ICounter() = default;
    virtual int32_t Value() const = 0;
    virtual void Increment() = 0;
};

// Identity of the test server's classes.
#define TEST_COUNTER_PROGID "TrovexTest.Counter"
#define TEST_COUNTER_CLSID "{5B0E3C61-2F4D-4A8B-9C17-3E6D2A90B4F1}"
#define TEST_BROKEN_PROGID "TrovexTest.Broken"
#define TEST_BROKEN_CLSID "{9D47A2E8-61B3-4F0C-8E25-C4A1B7D36E02}"
