/*
 * Lists visibility hooks from construction to destruction and reports changes in whether they are
 * seen.
 */
#include "engine/graphics/RenderHooks.h"

#include <utility>

#include "engine/graphics/internal/ActiveList.h"

namespace Engine {

std::span<VisibilityHooks* const> VisibilityHooks::All() {
    return ActiveList<VisibilityHooks>();
}

VisibilityHooks::VisibilityHooks() {
    ActiveList<VisibilityHooks>().push_back(this);
}

VisibilityHooks::~VisibilityHooks() {
    std::erase(ActiveList<VisibilityHooks>(), this);
}

void VisibilityHooks::SetSeen(bool seen) {
    // The new state is stored before the callback runs, so a repeated value calls nothing.
    if (std::exchange(m_seen, seen) != seen) seen ? OnBecameVisible() : OnBecameInvisible();
}

}  // namespace Engine
