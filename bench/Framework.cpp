#include "bench/Comparison.h"
#include "client/framework/tools/TimeTool.h"
#include "engine/scene/Scene.h"

namespace {

/// A frame with so many delays pending, none of which falls due.
template <int Pending>
void FrameWithDelays(benchmark::State& state) {
    constexpr float kFarOff = 1e9f;
    constexpr double kFrame = 1.0 / 30;

    for (int i = 0; i < Pending; ++i) GameFramework::Timer::TimeTool::Instance()->Delay(kFarOff, [] {});
    Engine::Scene::Step(kFrame);
    for (auto _ : state) Engine::Scene::Step(kFrame);
    Engine::Scene::Reset();
}

const Bench::Comparison kTimers("framework.timers", 3.0, FrameWithDelays<5000>, FrameWithDelays<50>);

}  // namespace
