/*
 * Replaces the global operator new and delete so that a test can tally heap allocations on its own
 * thread. The new forms lead to Allocate, which adds to the tally through CountedAllocation while
 * an AllocationCount lives on the thread, then takes the block from malloc or posix_memalign. An
 * AllocationCount only remembers where the tally stood, so nested ones share it.
 */
#include "tests/support/allocations/AllocationCount.h"

#include <cstdlib>
#include <new>

namespace Testing {

/// Every counted allocation passes here: break on it in a debugger to see where a frame allocates.
[[gnu::noinline]] void CountedAllocation(std::size_t size);

}  // namespace Testing

namespace {

// Per thread, so that the driver's worker threads and a sanitiser's own threads never show up in a count.
thread_local long t_allocations = 0;
// A depth rather than a flag: when the inner of two counts ends, it drops from 2 to 1 and the
// outer one goes on counting.
thread_local int t_counting = 0;

void* Allocate(std::size_t size, std::size_t alignment = 0) {
    if (t_counting > 0) Testing::CountedAllocation(size);
    // malloc(0) may return null, which AllocateOrThrow would take for a failure.
    if (size == 0) size = 1;
    void* block = nullptr;
    // malloc already meets alignments up to this limit, and posix_memalign refuses those below a
    // pointer's size. With a limit of 16, alignment 64 goes to posix_memalign and 8 to malloc.
    if (alignment > alignof(std::max_align_t)) {
        if (posix_memalign(&block, alignment, size) != 0) block = nullptr;
    } else {
        block = std::malloc(size);
    }
    return block;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0) {
    // The handler may free memory or install another handler, so each round fetches the current
    // one anew.
    for (;;) {
        if (void* block = Allocate(size, alignment)) return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}

// free accepts null and the blocks of both allocators, so no form needs the size or alignment.
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}

namespace Testing {

void CountedAllocation(std::size_t) {
    ++t_allocations;
}

// If the tally is 5 here, three allocations make it 8 and Count gives 3. Use the object on one
// thread, since the counters are per thread.
AllocationCount::AllocationCount() : m_start(t_allocations) {
    ++t_counting;
}

AllocationCount::~AllocationCount() {
    --t_counting;
}

long AllocationCount::Count() const {
    return t_allocations - m_start;
}

void AllocationCount::Reset() {
    m_start = t_allocations;
}

}  // namespace Testing
