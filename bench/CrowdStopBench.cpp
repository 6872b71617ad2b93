#include <algorithm>
#include <random>
#include <span>
#include <vector>

#include "bench/Comparison.h"
#include "client/sprites/flipbook/SpriteAnimationManager.h"
#include "client/sprites/flipbook/SpriteAnimationPool.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Sprite.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace {

using namespace Engine;
using namespace GameFramework;

/// A crowd, of which some stop in one frame, in no particular order.
constexpr int kCrowd = 40'000, kStopped = 400;

/// Times, round after round, what `stop` costs for the first `kStopped` of the crowd in a fresh random order; `refill`
/// then makes them whole again, for the next round, untimed.
template <class Item, class Stop, class Refill>
void TimeStops(benchmark::State& state, std::vector<Item>& crowd, std::mt19937& random, Stop stop, Refill refill) {
    for (auto _ : state) {
        state.PauseTiming();
        std::shuffle(crowd.begin(), crowd.end(), random);
        state.ResumeTiming();
        for (int i = 0; i < kStopped; ++i) stop(crowd[i]);
        state.PauseTiming();
        refill(std::span<Item>(crowd.data(), kStopped));
        state.ResumeTiming();
    }
}

/// The crowd's units play a flip-book each, from one atlas.
struct Flipbooks {
    Flipbooks() {
        const auto texture = std::make_shared<ImageTexture>(64, 64);
        std::vector<std::shared_ptr<Sprite>> frames;
        for (int frame = 1; frame <= 4; ++frame) {
            frames.push_back(std::make_shared<Sprite>(texture, Rect(0, 0, 16, 16), Vector2(0.5f), 16));
            frames.back()->SetName("Walk-" + std::to_string(frame));
        }
        pool.OnSpritesLoadFinished(frames);
    }
    ~Flipbooks() {
        SpriteAnimationPool::DestroyAllPools();
        Scene::Reset();
    }

    Handle<SpriteAnimationManager> manager = SceneObject::Create("manager")->AddComponent<SpriteAnimationManager>();
    SpriteAnimationPool& pool = SpriteAnimationPool::GetSpriteAnimationPool("Crowd", *manager, 0);
    std::mt19937 random{7};
};

void StopAnimations(benchmark::State& state) {
    Flipbooks crowd;
    std::vector<SpriteAnimationManager::SpriteAnimationPointer> playing;
    for (int i = 0; i < kCrowd; ++i) playing.push_back(crowd.manager->PlayAnimation("Crowd", "Walk", -1, Vector3(0)));
    TimeStops(
        state, playing, crowd.random, [&](auto& animation) { crowd.manager->StopAnimation(animation); },
        [&](auto stopped) {
            for (auto& animation : stopped) animation = crowd.manager->PlayAnimation("Crowd", "Walk", -1, Vector3(0));
        });
}

/// What the manager must do for each at the least: give its renderer back to the pool.
void RecycleAnimations(benchmark::State& state) {
    Flipbooks crowd;
    std::vector<SpriteAnimationManager::SpriteAnimationPointer> playing;
    int frames = 0;
    for (int i = 0; i < kCrowd; ++i) playing.push_back(crowd.pool.Spawn("Walk", Vector3(0), -1, frames));
    TimeStops(
        state, playing, crowd.random, [&](auto& animation) { crowd.pool.Recycle(animation); },
        [&](auto stopped) {
            for (auto& animation : stopped) animation = crowd.pool.Spawn("Walk", Vector3(0), -1, frames);
        });
}

/// The crowd's objects have a tween each; some have theirs stopped, by their object or by the tweens' ids.
template <bool ByObject>
void StopTweens(benchmark::State& state) {
    struct Walker {
        Handle<SceneObject> object;
        int tween;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < kCrowd; ++i) {
        const Handle<SceneObject> object = SceneObject::Create();
        walkers.push_back({object, Tweens::Custom(object, 1e6f, [](float) {}).Id()});
    }
    std::mt19937 random(7);
    TimeStops(
        state, walkers, random,
        [](const Walker& walker) {
            ByObject ? Tweens::StopAll(walker.object, true) : void(Tweens::Stop(walker.tween, true));
        },
        [](auto stopped) {
            Scene::Step(1.0f / 30);
            for (Walker& walker : stopped) walker.tween = Tweens::Custom(walker.object, 1e6f, [](float) {}).Id();
        });
    Scene::Reset();
}

/// A page of widgets that each have a tween by key, of which some ask whether theirs runs and stop it: as the widgets'
/// `IsTweening` and `KillAll` do, or as a scene object's tweens are asked for and stopped.
template <bool ByKey>
void AskTweens(benchmark::State& state) {
    std::vector<Handle<SceneObject>> objects;
    std::vector<int> keys(kCrowd);
    for (int i = 0; i < kCrowd; ++i) {
        objects.push_back(SceneObject::Create());
        Tween& tween = Tweens::Custom(ByKey ? Handle<SceneObject>() : objects.back(), 1e6f, [](float) {});
        if (ByKey) tween.SetTarget(&keys[i]);
    }
    std::vector<int> order(kCrowd);
    for (int i = 0; i < kCrowd; ++i) order[i] = i;
    std::mt19937 random(7);
    TimeStops(
        state, order, random,
        [&](int asked) {
            const bool running = ByKey ? !Tweens::OfKey(&keys[asked]).empty() : !Tweens::Of(objects[asked]).empty();
            benchmark::DoNotOptimize(running);
            ByKey ? Tweens::StopAllOfKey(&keys[asked], true) : Tweens::StopAll(objects[asked], true);
        },
        [&](auto stopped) {
            Scene::Step(1.0f / 30);
            for (const int asked : stopped) {
                Tween& tween = Tweens::Custom(ByKey ? Handle<SceneObject>() : objects[asked], 1e6f, [](float) {});
                if (ByKey) tween.SetTarget(&keys[asked]);
            }
        });
    Scene::Reset();
}

// Stopping costs the same however many play on.
const Bench::Comparison animations("sprites.stop", 3, StopAnimations, RecycleAnimations);
const Bench::Comparison tweens("motion.stopall", 3, StopTweens<true>, StopTweens<false>);
const Bench::Comparison keyed("motion.stopkey", 3, AskTweens<true>, AskTweens<false>);

}  // namespace
