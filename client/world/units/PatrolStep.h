#pragma once

#include "engine/base/Math.h"

namespace GameFramework {

/// One leg of a wandering unit's patrol, the animal's, the monster's or a rebel's: to a point picked at random in the
/// square of half-side `radius` round `centre`, walked from `from` at `speed` units a second.
struct PatrolStep {
    Engine::Vector3 target;
    /// From `from` to the target.
    Engine::Vector3 way;
    float distance = 0;
    /// Seconds; a leg of no length, at no speed or at an endless one, takes the shortest that a move takes.
    float duration = 0;

    static PatrolStep Pick(const Engine::Vector3& from, const Engine::Vector3& centre, float radius, float speed);
};

}  // namespace GameFramework
