#include "tests/support/common/Allocations.h"

#include <atomic>
#include <cstddef>

// The address sanitizer calls these on every allocation and release; absent in a build without it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*)) __attribute__((weak));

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

}  // namespace Testing
