#pragma once

#include <vector>

namespace Engine {

/// The enabled components of one kind. The list is never destroyed, as components may outlive other statics.
template <class T>
std::vector<T*>& ActiveList() {
    static auto& list = *new std::vector<T*>;
    return list;
}

}  // namespace Engine
