/*
 * Runs the frame, tells components the application's news and searches the tree, all on the shared
 * `SceneState`. `Step` takes time, hooks, starts, routines and destruction through a fixed order,
 * and `inFrame` bars `Step` and `Reset` from being called within it. A `FrameHook` enters the list
 * of its phase when constructed and leaves it when destroyed. Searches return handles, so a caller
 * can tell when a result has since been destroyed.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Time.h"
#include "engine/scene/RoutineRun.h"
#include "engine/scene/SceneState.h"

namespace Engine {
namespace {

/// Never destroyed, since hooks at namespace scope leave it as the process exits.
std::vector<const FrameHook*>& HooksOf(FramePhase phase) {
    // Made on first use, because hooks at namespace scope in other files may be constructed before
    // this file's globals. A `std::map` also keeps a returned list in place when another phase is
    // added.
    static auto& hooks = *new std::map<FramePhase, std::vector<const FrameHook*>>;
    return hooks[phase];
}

bool inFrame = false;

void RequireNoFrame() {
    if (inFrame) throw std::logic_error("the scene cannot be stepped or reset from inside a frame");
}

void Broadcast(const std::function<void(ScriptComponent&)>& hook) {
    // The handles are gathered before the first hook runs. A component that an earlier hook
    // destroyed has an empty handle by its turn and is passed over.
    for (const Handle<ScriptComponent>& component : Scene::FindComponents<ScriptComponent>()) {
        if (component) Log::Guard([&] { hook(*component); });
    }
}

// Compares from the last name upwards. For "/a/b", "b" is matched here and "/a" against the
// parent, where the slash at 0 demands an object without a parent. For "a/b" the remaining "a" has
// no slash, so whatever lies above it is ignored.
bool EndsPath(const Transform& object, std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return object.Name() == path;
    if (object.Name() != path.substr(slash + 1)) return false;
    const Handle<Transform> parent = object.Parent();
    return slash == 0 ? !parent : parent && EndsPath(*parent, path.substr(0, slash));
}

}  // namespace

FrameHook::FrameHook(FramePhase phase, std::function<void()> function, int order)
    : m_phase(phase), m_order(order), m_function(std::move(function)) {
    auto& hooks = HooksOf(phase);
    // `upper_bound` places a hook behind those of equal order, so they run in the order of their
    // construction.
    hooks.insert(std::ranges::upper_bound(hooks, order, {}, &FrameHook::m_order), this);
}

FrameHook::~FrameHook() {
    std::erase(HooksOf(m_phase), this);
}

void FrameHook::RunAll(FramePhase phase) {
    const auto& hooks = HooksOf(phase);
    // On a copy, as a hook may add or remove hooks. The copy is kept from frame to frame, so that a steady frame
    // allocates nothing; a phase run from inside a hook copies into a list of its own.
    static std::vector<const FrameHook*> kept;
    static bool isKeptInUse = false;
    std::vector<const FrameHook*> own;
    const bool usesKept = !std::exchange(isKeptInUse, true);
    std::vector<const FrameHook*>& copy = usesKept ? kept : own;
    copy.assign(hooks.begin(), hooks.end());
    for (const FrameHook* hook : copy) {
        // An earlier hook may have destroyed this one, so the pointer is looked up in the live
        // list before it is followed.
        if (std::ranges::count(hooks, hook)) Log::Guard(hook->m_function);
    }
    if (usesKept) isKeptInUse = false;
}

namespace Scene {

void Step(double unscaledDelta) {
    RequireNoFrame();
    inFrame = true;
    SceneState& scene = SceneState::Get();
    Time::BeginFrame(unscaledDelta);
    FrameHook::RunAll(FramePhase::Input);
    MainThread::RunPosted();
    scene.RunStarts();
    while (Time::NextFixedStep()) {
        scene.RunHooks(FrameHookKind::FixedUpdate);
        FrameHook::RunAll(FramePhase::FixedStep);
    }
    scene.RunHooks(FrameHookKind::Update);
    scene.RunDelayedCalls();
    RoutineRun::ResumeAll(RoutineRun::Moment::AfterUpdates);
    FrameHook::RunAll(FramePhase::Animation);
    scene.RunHooks(FrameHookKind::LateUpdate);
    // What was created during the updates can start here, before the frame is prepared and drawn.
    scene.RunStarts();
    FrameHook::RunAll(FramePhase::Prepare);
    FrameHook::RunAll(FramePhase::Render);
    RoutineRun::ResumeAll(RoutineRun::Moment::EndOfFrame);
    FrameHook::RunAll(FramePhase::Present);
    scene.DestroyDoomed();
    inFrame = false;
    // Memory is released after the last phase, so that code within the frame can still ask a
    // destroyed object about its state.
    scene.FreeRetired();
}

void Load() {
    for (const Handle<SceneObject>& root : Roots()) {
        // `Roots` returns a copy. Destroying one root may destroy another or give it a parent, so
        // both are checked when its turn comes.
        if (root && !root->SurvivesSceneLoad() && !root->GetTransform().Parent()) root->DestroyNow();
    }
    Time::MarkSceneLoad();
}

void Reset() {
    RequireNoFrame();
    SceneState& scene = SceneState::Get();
    // Newest first, so that what was built upon goes last. Destroy hooks may make further objects.
    while (!scene.roots.empty()) scene.roots.back()->DestroyNow();
    MainThread::DiscardPosted();
    scene.starting.clear();
    scene.routines.clear();
    // The queue is emptied before its calls are destroyed, as destroying what a call captured may
    // reach the queue again.
    for (auto& queue : scene.calls) std::exchange(queue, {}).clear();
    scene.DropDoomed();
    scene.FreeRetired();
    FrameHook::RunAll(FramePhase::Reset);
    // Prototypes are not among the roots, so the loop above misses them. Whatever the `Reset`
    // hooks destroy is freed here.
    scene.FreeRetired();
    Time::Reset();
}

std::vector<Handle<SceneObject>> Roots() {
    const auto& roots = SceneState::Get().roots;
    return {roots.begin(), roots.end()};
}

Handle<SceneObject> Find(std::string_view path) {
    // The index is asked for the last name: "c" for "a/b/c". Without a slash, `npos + 1` wraps to
    // 0 and the whole path is the name.
    for (SceneObject* object : SceneState::Get().byName.At(path.substr(path.rfind('/') + 1))) {
        if (object->ActiveInHierarchy() && EndsPath(object->GetTransform(), path)) return object;
    }
    return nullptr;
}

Handle<SceneObject> FindWithTag(std::string_view tag) {
    const auto& tagged = SceneState::Get().byTag.At(tag);
    const auto found = std::ranges::find_if(tagged, &SceneObject::ActiveInHierarchy);
    return found == tagged.end() ? nullptr : *found;
}

std::vector<Handle<SceneObject>> FindAllWithTag(std::string_view tag) {
    std::vector<Handle<SceneObject>> found;
    for (SceneObject* object : SceneState::Get().byTag.At(tag)) {
        if (object->ActiveInHierarchy()) found.emplace_back(object);
    }
    return found;
}

void NotifyPause(bool paused) {
    Broadcast([paused](ScriptComponent& component) { component.OnPause(paused); });
}

void NotifyFocus(bool focused) {
    Broadcast([focused](ScriptComponent& component) { component.OnFocus(focused); });
}

void NotifyLowMemory() {
    Broadcast(&ScriptComponent::OnLowMemory);
}

bool RequestQuit() {
    bool agreed = true;
    // `&=` doesn't short-circuit, so the rest are still asked after a refusal. A hook that throws
    // leaves the answer as it was.
    Broadcast([&agreed](ScriptComponent& component) { agreed &= component.OnQuitRequest(); });
    return agreed;
}

void NotifyQuit() {
    Broadcast(&ScriptComponent::OnQuit);
}

}  // namespace Scene
}  // namespace Engine
