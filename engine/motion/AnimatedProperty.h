#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/scene/SceneObject.h"

namespace Engine {

/// What an `AnimationTrack` drives on one object, seen as up to four numbers. Harmless once its target is destroyed.
class AnimatedProperty {
public:
    /// Nothing when the object has no such property, or one that is not made of numbers.
    static std::optional<AnimatedProperty> Bind(SceneObject& object, std::string_view component,
                                                std::string_view property);

    /// Its value when it was bound.
    const Vector4& Rest() const { return m_rest; }
    void Set(const Vector4& value) const {
        if (m_target) m_set(value);
    }

    AnimatedProperty(Entity& target, const Vector4& rest, std::function<void(const Vector4&)> set)
        : m_target(target), m_rest(rest), m_set(std::move(set)) {}

private:
    Handle<Entity> m_target;
    Vector4 m_rest;
    std::function<void(const Vector4&)> m_set;
};

}  // namespace Engine
