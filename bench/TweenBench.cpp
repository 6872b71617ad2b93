/*
 * Times one step of 10,000 live tweens against a plain loop that calls the same easing and setters
 * directly. Both write to a float per tween, so the difference is the engine's bookkeeping.
 */
#include <functional>
#include <vector>

#include "bench/Comparison.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Scene.h"

namespace {

using namespace Engine;

constexpr int kTweens = 10'000;
/// Longer than any run, so that every tween stays live.
constexpr float kDuration = 1e6f;
constexpr float kStep = 1.0f / 30;

void StepTweens(benchmark::State& state) {
    std::vector<float> values(kTweens);
    for (float& value : values) {
        // The setter keeps a reference into the vector, which therefore must not grow while the
        // tweens live.
        Tweens::Custom(SceneObject::Create(), kDuration, [&value](float t) { value = t; }).SetEase(Ease::QuadOut);
    }
    for (auto _ : state) Scene::Step(kStep);
    Scene::Reset();
}

void PlainLoop(benchmark::State& state) {
    struct Entry {
        float elapsed;
        std::function<void(float)> step;
    };
    std::vector<float> values(kTweens);
    std::vector<Entry> entries;
    for (float& value : values) entries.push_back({0, [&value](float t) { value = t; }});
    for (auto _ : state) {
        for (Entry& entry : entries) entry.step(Eased(Ease::QuadOut, (entry.elapsed += kStep) / kDuration));
    }
}

const Bench::Comparison kTweenStep("motion.tweens", 3, StepTweens, PlainLoop);

}  // namespace
