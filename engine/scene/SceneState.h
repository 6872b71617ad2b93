#pragma once

#include <list>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/base/Text.h"
#include "engine/scene/ScriptComponent.h"

// The scene's bookkeeping, for this folder's sources only.
namespace Engine {

/// Whether a moment has come. Thirty steps of 1/30 s make a second, whichever way the sum was rounded.
inline bool IsDue(double moment, double now) {
    return !(moment > now + 1e-6);
}

struct ScriptComponent::DelayedCall {
    Handle<ScriptComponent> owner;
    std::string name;
    /// Not positive for a single call.
    float interval;
    std::function<void()> call;
    bool pending = true;
};

/// The objects that share each text, oldest first.
class ObjectIndex {
public:
    using Objects = std::list<SceneObject*>;

    Objects::iterator Add(const std::string& key, SceneObject* object);
    void Remove(const std::string& key, Objects::iterator place);
    const Objects& At(std::string_view key) const;

private:
    std::unordered_map<std::string, Objects, Text::Hash, std::equal_to<>> m_objects;
};

/// The running components that have one per-frame hook and one execution order. It may change while it is run.
class HookList {
public:
    void Add(ScriptComponent& component, size_t kind);
    void Remove(ScriptComponent& component, size_t kind);
    void Run(FrameHookKind kind);

private:
    void Compact(size_t kind);
    template <void (ScriptComponent::*Hook)()>
    void RunAll();

    /// Null where one was removed since the last run.
    std::vector<ScriptComponent*> m_components;
    bool m_hasGaps = false;
};

class SceneState {
public:
    using CallQueue = std::multimap<double, std::shared_ptr<ScriptComponent::DelayedCall>>;

    /// Never destroyed, since destructors of statics destroy objects.
    static SceneState& Get();

    void RunStarts();
    void RunHooks(FrameHookKind kind);
    void RunDelayedCalls();
    /// The moment on `clock`: that of the frame's start, but for the steady clock, which is read afresh.
    static double Now(CallClock clock);
    static void RunDelayedCalls(CallQueue& queue, double now);
    void DestroyDoomed();
    /// Drops the destructions asked for and not yet due, so that what was to go no longer counts as going.
    void DropDoomed();
    void FreeRetired();

    std::list<SceneObject*> roots;
    ObjectIndex byName;
    ObjectIndex byTag;

    std::vector<Handle<ScriptComponent>> starting;
    /// By kind, then by execution order.
    std::array<std::map<int, HookList>, kFrameHookKinds> hooks;
    std::vector<std::shared_ptr<RoutineRun>> routines;
    /// By clock, keyed by the moment on it at which they are due.
    std::array<CallQueue, kCallClocks> calls;
    /// Keyed by the game time at which they are due.
    std::multimap<double, Handle<Entity>> doomed;
    std::vector<std::unique_ptr<Entity>> retired;
};

}  // namespace Engine
