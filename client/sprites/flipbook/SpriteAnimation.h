#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/scene/Handle.h"

namespace Engine {
class SpriteRenderer;
}

namespace GameFramework {

class SpriteAnimationPool;

/// One playing flip-book: a sprite renderer whose picture its manager swaps. The pool that made it owns its object;
/// the manager's list holds it while it plays.
struct SpriteAnimation {
    static constexpr float kFrameTime = 0.05f;

    SpriteAnimation(Engine::Handle<Engine::SpriteRenderer> renderer, std::string atlas, std::string name, int loop,
                    std::weak_ptr<SpriteAnimationPool> pool, int frames)
        : Renderer(renderer),
          Pool(std::move(pool)),
          Altas(std::move(atlas)),
          Name(std::move(name)),
          Loop(loop),
          Frames(frames) {}

    /// For another run of the same renderer; the frame time stays.
    void Reset(Engine::Handle<Engine::SpriteRenderer> renderer, std::string atlas, std::string name, int loop,
               std::weak_ptr<SpriteAnimationPool> pool, int frames) {
        Renderer = renderer;
        Pool = std::move(pool);
        Altas = std::move(atlas);
        Name = std::move(name);
        Loop = loop;
        Frames = frames;
        Count = 0;
        Elapsed = 0;
        Index = 1;
    }

    Engine::Handle<Engine::SpriteRenderer> Renderer;
    /// Empty once the pools have been destroyed.
    std::weak_ptr<SpriteAnimationPool> Pool;
    std::string Altas;
    std::string Name;
    /// -1 for ever; n plays it n more times after the first.
    int Loop;
    /// Repeats done.
    int Count = 0;
    /// Seconds since the last change of frame.
    float Elapsed = 0;
    /// The highest frame number.
    int Frames;
    /// The next frame number to show, from 1.
    int Index = 1;
    float FrameTime = kFrameTime;
    /// Its place in the list of the manager that plays it, which that manager keeps.
    size_t Slot = 0;
};

}  // namespace GameFramework
