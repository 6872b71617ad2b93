#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace Testing {

/// How many blocks of memory a piece of work takes from the heap, as the address sanitizer counts them; none in a
/// build without it. Main thread only: allocations on other threads meanwhile count too.
std::optional<int> Allocations(const std::function<void()>& work);

/// Bytes of the heap in use now, over all threads; the graphics driver's among them.
size_t HeapInUse();

}  // namespace Testing
