#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace Engine {

/// The moments at which the folders above this one do their work. A frame is:
///
///     Input, posted completions, starts, { fixed updates, FixedStep }..., updates, delayed calls, routines, Animation,
///     late updates, starts, Prepare, Render, end-of-frame routines, Present, destruction
///
/// `Reset` is no part of a frame: it follows `Scene::Reset`, for dropping what a folder keeps between frames.
enum class FramePhase { Input, FixedStep, Animation, Prepare, Render, Present, Reset };

/// Runs a function in one phase of every frame, for as long as it lives: usually as a constant at namespace scope.
/// Within a phase, lower orders run first. What the function throws is logged.
class FrameHook {
public:
    FrameHook(FramePhase phase, std::function<void()> function, int order = 0);
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;
    ~FrameHook();

    static void RunAll(FramePhase phase);

private:
    FramePhase m_phase;
    int m_order;
    std::function<void()> m_function;
};

/// The one tree of objects, and its frame.
namespace Scene {

/// Runs one frame that lasted `unscaledDelta` seconds. It must not be called from inside a frame.
void Step(double unscaledDelta);

/// Destroys every root that isn't marked to survive, and restarts the time since scene load.
void Load();
/// Destroys everything, drops all queued work and sets time back to 0: for shutdown and between tests. Not in a frame.
void Reset();

/// Oldest first, active or not.
std::vector<Handle<SceneObject>> Roots();

// These searches see only objects that are active in the hierarchy.

/// By name, or by "a/b/c" whose first name may lie anywhere, or by "/a/b" from a root.
Handle<SceneObject> Find(std::string_view path);
Handle<SceneObject> FindWithTag(std::string_view tag);
std::vector<Handle<SceneObject>> FindAllWithTag(std::string_view tag);

template <class T>
Handle<T> FindComponent() {
    for (const Handle<SceneObject>& root : Roots()) {
        if (!root->ActiveSelf()) continue;
        if (const Handle<T> found = root->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<Handle<T>> FindComponents() {
    std::vector<Handle<T>> all;
    for (const Handle<SceneObject>& root : Roots()) {
        if (!root->ActiveSelf()) continue;
        for (const Handle<T>& found : root->GetComponentsInChildren<T>()) all.push_back(found);
    }
    return all;
}

// The application's news, passed to the hooks of `ScriptComponent`.
void NotifyPause(bool paused);
void NotifyFocus(bool focused);
void NotifyLowMemory();
/// Asks every component, and returns false when any refuses.
bool RequestQuit();
void NotifyQuit();

}  // namespace Scene
}  // namespace Engine
