/*
 * Times a scene's frame update and its search for objects by name. The update is set against a
 * plain loop that calls the same components directly, and the search against itself in a scene a
 * hundredth of the size. Each benchmark fills the scene first and resets it afterwards, so the
 * next starts without its objects.
 */
#include <vector>

#include <fmt/format.h>

#include "bench/Comparison.h"
#include "engine/scene/Scene.h"

namespace {

using namespace Engine;

constexpr int kUpdating = 10'000;
// Gives 50,000 idle objects beside the 10,000 that update.
constexpr int kIdlePerUpdating = 5;

struct Idle : ScriptComponent {};

struct Counting : ScriptComponent {
    void OnUpdate() override { ++count; }
    int count = 0;
};

// The pointers don't own the components and are valid until the scene is reset.
std::vector<ScriptComponent*> Populate() {
    std::vector<ScriptComponent*> updating;
    for (int i = 0; i < kUpdating; ++i) updating.push_back(SceneObject::Create()->AddComponent<Counting>().Get());
    for (int i = 0; i < kUpdating * kIdlePerUpdating; ++i) SceneObject::Create()->AddComponent<Idle>();
    // One step before the timing takes the new components' first-frame work out of the
    // measurement.
    Scene::Step(0);
    return updating;
}

void Frame(benchmark::State& state) {
    Populate();
    for (auto _ : state) Scene::Step(1.0 / 30);
    Scene::Reset();
}

void PlainLoop(benchmark::State& state) {
    const std::vector<ScriptComponent*> updating = Populate();
    for (auto _ : state) {
        for (ScriptComponent* component : updating) component->OnUpdate();
    }
    Scene::Reset();
}

template <int kObjects>
void FindAmong(benchmark::State& state) {
    constexpr int kSought = 100;
    std::vector<std::string> sought;
    for (int i = 0; i < kObjects; ++i) {
        const auto object = SceneObject::Create(fmt::format("object{:05}", i));
        // Picks 100 names spread evenly over the scene: every 5th of 500, every 500th of 50,000.
        // The object count must be a multiple of 100, and a count below 100 would divide by zero.
        if (i % (kObjects / kSought) == 0) sought.push_back(object->Name());
    }
    for (auto _ : state) {
        for (const std::string& name : sought) benchmark::DoNotOptimize(Scene::Find(name));
    }
    Scene::Reset();
}

const Bench::Comparison kUpdate("scene.update", 2, Frame, PlainLoop);
const Bench::Comparison kFind("scene.find", 2, FindAmong<50'000>, FindAmong<500>);

}  // namespace
