#pragma once
// The life cycle of the singletons that are wired to each other once all of them exist.
// Start-up calls Setup on every registered singleton that implements it, in registration
// order; shut-down calls TearDown the same way.

class ILib {
public:
    virtual ~ILib() = default;
    // Subscribe to the other singletons' events and take the references needed.
    virtual void Setup() = 0;
    // Drop those subscriptions and references.
    virtual void TearDown() = 0;
};
