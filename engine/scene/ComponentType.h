#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "engine/scene/ScriptComponent.h"

namespace Engine {

/// The components that a class needs beside it; `SceneObject::AddComponent` adds the missing ones first.
template <class... Components>
struct Requires {
    template <class Owner>
    static void AddTo(Owner& owner) {
        (owner.template GetOrAddComponent<Components>(), ...);
    }
};

/// What the scene knows of a component class. There is one per class, for the life of the process.
struct ComponentType {
    template <class T>
    static const ComponentType& Of();
    /// Null unless a `ComponentClass` registered the name.
    static const ComponentType* Find(std::string_view name);
    static void Register(std::string name, const ComponentType& type);

    std::string name;
    /// Null for a class without a default constructor, which clones then lack.
    Component* (*construct)() = nullptr;
    void (*addRequired)(SceneObject&) = nullptr;
    int executionOrder = 0;
    /// By `FrameHookKind`.
    std::array<bool, kFrameHookKinds> hooks{};

private:
    template <class T>
    static ComponentType Describe();
};

/// Registers a class under its own name, or another, for templates and `SceneObject::AddComponent(name)`.
template <class T>
struct ComponentClass {
    ComponentClass() : ComponentClass(ComponentType::Of<T>().name) {}
    explicit ComponentClass(std::string name) { ComponentType::Register(std::move(name), ComponentType::Of<T>()); }
};

template <class T>
const ComponentType& ComponentType::Of() {
    static const ComponentType& type = *new ComponentType(Describe<T>());
    return type;
}

template <class T>
ComponentType ComponentType::Describe() {
    ComponentType type{TypeName(typeid(T))};
    if constexpr (std::is_default_constructible_v<T>) type.construct = []() -> Component* { return new T; };
    if constexpr (requires { typename T::Required; }) type.addRequired = &T::Required::template AddTo<SceneObject>;
    if constexpr (requires { T::kExecutionOrder; }) type.executionOrder = T::kExecutionOrder;
    if constexpr (std::derived_from<T, ScriptComponent>) {
        // A hook that still is the base's has the base's type; an override has another, or is out of reach.
        using Inherited = void (ScriptComponent::*)();
        // clang-format off
        type.hooks = {!requires { { &T::OnFixedUpdate } -> std::same_as<Inherited>; },
                      !requires { { &T::OnUpdate } -> std::same_as<Inherited>; },
                      !requires { { &T::OnLateUpdate } -> std::same_as<Inherited>; }};
// clang-format on
}  // namespace Engine
return type;
}

}  // namespace Engine
