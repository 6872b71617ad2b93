#pragma once

namespace Testing {

/// Counts the C++ heap allocations (every form of global `operator new`) made on the calling thread while it lives.
/// Allocations on other threads, and plain `malloc` (which the GL driver uses), are not counted. Counts nest: an inner
/// count does not hide its allocations from an outer one on the same thread.
/// Only an executable that links `support-allocations` counts; the replacement forwards to `malloc`, so sanitisers
/// still see every block.
class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    /// Allocations since construction or the last `Reset`.
    long Count() const;
    void Reset();

private:
    long m_start;
};

}  // namespace Testing
