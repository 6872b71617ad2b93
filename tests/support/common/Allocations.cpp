#include "tests/support/common/Allocations.h"

#include <atomic>
#include <cstddef>
#ifndef __SANITIZE_ADDRESS__
#include <malloc.h>
#endif

// The address sanitizer calls these on every allocation and release; absent in a build without it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*)) __attribute__((weak));
#ifdef __SANITIZE_ADDRESS__
// The address sanitiser's runtime has it; the compiler ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace Testing {
namespace {

std::atomic<bool> g_counting = false;
std::atomic<int> g_count = 0;

void OnAllocate(const volatile void*, std::size_t) {
    if (g_counting) ++g_count;
}

void OnFree(const volatile void*) {}

/// Once: the sanitizer keeps a hook for good.
bool HooksInstalled() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks(&OnAllocate, &OnFree) != 0;
    return installed;
}

}  // namespace

std::optional<int> Allocations(const std::function<void()>& work) {
    if (!HooksInstalled()) return std::nullopt;
    g_count = 0;
    g_counting = true;
    work();
    g_counting = false;
    return g_count.load();
}

size_t HeapInUse() {
#ifdef __SANITIZE_ADDRESS__
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace Testing
