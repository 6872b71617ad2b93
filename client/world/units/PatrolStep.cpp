#include "client/world/units/PatrolStep.h"

#include <cmath>

#include "client/framework/tools/Util.h"

namespace GameFramework {
namespace {

constexpr float kShortestStep = 0.01f;

}  // namespace

PatrolStep PatrolStep::Pick(const Engine::Vector3& from, const Engine::Vector3& centre, float radius, float speed) {
    PatrolStep step;
    step.target = centre + Engine::Vector3(Util::Random(-radius, radius), 0, Util::Random(-radius, radius));
    step.way = step.target - from;
    step.distance = std::sqrt(Engine::Math::SqrMagnitude(step.way));
    step.duration = step.distance > 0 && speed > 0 ? step.distance / speed : kShortestStep;
    // An endless speed makes a leg of no time, and a rebel's move of no time only turns it and never ends.
    if (!(step.duration > 0)) step.duration = kShortestStep;
    return step;
}

}  // namespace GameFramework
