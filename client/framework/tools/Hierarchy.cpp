/*
 * Walks trees of scene objects to find a transform by name, to set layers and hide flags on whole
 * subtrees, and to spell out paths. The searches and flags go down through the children, while the
 * paths are built upward through the parents. The two layer setters end in the same call and
 * differ in the range check that one makes first.
 */
#include "client/framework/tools/Hierarchy.h"

#include "engine/scene/Layers.h"

namespace GameFramework {

using Engine::Handle;
using Engine::SceneObject;
using Engine::Transform;

Handle<Transform> Util::FindNameRecursively(Handle<Transform> tran, std::string_view name, int recCount,
                                            const Transform* skipped) {
    if (!tran || tran.Get() == skipped) return nullptr;
    if (tran->Name() == name) return tran;

    const std::vector<Handle<Transform>> children = tran->Children();
    // All children are compared before the search descends, so a direct child wins over a deeper
    // match in an earlier branch.
    for (const Handle<Transform>& child : children) {
        if (child.Get() != skipped && child->Name() == name) return child;
    }
    // At 0 the search ends with the children; 1 also takes in the grandchildren.
    if (recCount <= 0) return nullptr;
    for (const Handle<Transform>& child : children) {
        if (const Handle<Transform> found = FindNameRecursively(child, name, recCount - 1, skipped)) return found;
    }
    return nullptr;
}

void Util::SetLayerRecursively(SceneObject& go, int layer) {
    if (Engine::Layers::IsValid(layer)) EngineObjectExtensions::SetLayerRecursively(go, layer);
}

void Util::SetHideFlagsRecursively(Engine::Entity& obj, Engine::HideFlags flags) {
    Engine::SetHideFlags(obj, flags);
    const auto* go = dynamic_cast<SceneObject*>(&obj);
    if (!go) return;
    for (const auto& script : go->GetComponents<Engine::ScriptComponent>()) Engine::SetHideFlags(*script, flags);
    for (const Handle<Transform>& child : go->GetTransform().Children()) SetHideFlagsRecursively(child->Owner(), flags);
}

void EngineObjectExtensions::SetLayerRecursively(SceneObject& go, int layer) {
    go.SetLayerOfTree(layer);
}

std::string TransformPathExtensions::GetPath(const Transform& transform) {
    return transform.Parent() ? GetPath(*transform.Parent()) + "/" + transform.Name() : transform.Name();
}

std::string TransformPathExtensions::GetPath(const Transform& transform, std::string_view firstName) {
    // For Root/Child/Leaf and the name "Child", the recursion stops at Child and gives
    // "Child/Leaf".
    if (!transform.Parent() || transform.Name() == firstName) return transform.Name();
    return GetPath(*transform.Parent(), firstName) + "/" + transform.Name();
}

}  // namespace GameFramework
