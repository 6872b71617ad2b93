#pragma once

#include <functional>
#include <optional>

namespace Testing {

/// How many blocks of memory a piece of work takes from the heap, as the address sanitizer counts them; none in a
/// build without it. Main thread only: allocations on other threads meanwhile count too.
std::optional<int> Allocations(const std::function<void()>& work);

}  // namespace Testing
