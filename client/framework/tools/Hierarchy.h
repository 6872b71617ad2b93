#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/HideFlags.h"
#include "engine/scene/SceneObject.h"

// Searches and settings that reach through a tree of scene objects.

namespace GameFramework::Util {

/// The transform itself or one of its children by name, else the same search in each child, `recCount` levels down.
/// Nothing in `skipped`, or below it, is found.
Engine::Handle<Engine::Transform> FindNameRecursively(Engine::Handle<Engine::Transform> tran, std::string_view name,
                                                      int recCount, const Engine::Transform* skipped = nullptr);

/// A layer outside 0 to 31 is ignored.
void SetLayerRecursively(Engine::SceneObject& go, int layer);

/// For a scene object, also sets those of its script components and descendants.
void SetHideFlagsRecursively(Engine::Entity& obj, Engine::HideFlags flags);

}  // namespace GameFramework::Util

namespace GameFramework::EngineObjectExtensions {

/// The engine logs a layer outside 0 to 31.
void SetLayerRecursively(Engine::SceneObject& go, int layer);

template <class T>
Engine::Handle<T> GetOrAddCompoment(Engine::SceneObject& go) {
    return go.GetOrAddComponent<T>();
}

/// Those of the active descendants, in hierarchy order.
template <class T>
std::vector<Engine::Handle<T>> GetComponentsInChildrenWithoutSelf(const Engine::SceneObject& go) {
    // The object's own come first.
    std::vector<Engine::Handle<T>> components = go.GetComponentsInChildren<T>();
    components.erase(components.begin(), components.begin() + std::ssize(go.GetComponents<T>()));
    return components;
}

}  // namespace GameFramework::EngineObjectExtensions

namespace GameFramework::TransformExtensions {

template <class T>
std::vector<Engine::Handle<T>> GetComponentsInChildrenWithoutSelf(const Engine::Transform& transform) {
    return EngineObjectExtensions::GetComponentsInChildrenWithoutSelf<T>(transform.Owner());
}

}  // namespace GameFramework::TransformExtensions

namespace GameFramework::ComponentExtensions {

/// Both act on the component's object.
template <class T>
Engine::Handle<T> AddComponent(const Engine::Component& component) {
    return component.Owner().AddComponent<T>();
}

template <class T>
Engine::Handle<T> GetOrAddCompoment(const Engine::Component& component) {
    return component.Owner().GetOrAddComponent<T>();
}

}  // namespace GameFramework::ComponentExtensions

namespace GameFramework::TransformPathExtensions {

/// "Root/Child/Leaf"
std::string GetPath(const Engine::Transform& transform);
/// The same from the nearest object of that name on the way up, or from the root when there is none.
std::string GetPath(const Engine::Transform& transform, std::string_view firstName);

}  // namespace GameFramework::TransformPathExtensions
