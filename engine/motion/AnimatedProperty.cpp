/*
 * Turns a class name and a property name into a setter that takes four numbers, so that a track
 * can drive a bool, a vector or a rotation in the same way. Bind picks the source: the object
 * itself, a behaviour's enabled flag or a reflected field. Through then records the present value
 * as the rest value and wraps the setter, which turns the numbers back into the property's own
 * type at each call.
 */
#include "engine/motion/AnimatedProperty.h"

#include "engine/scene/Fields.h"

namespace Engine {
namespace {

using Bound = std::optional<AnimatedProperty>;

template <class T>
Vector4 ToNumbers(const T& value) {
    if constexpr (std::is_arithmetic_v<T>) {
        return {value, 0, 0, 0};
    } else if constexpr (std::same_as<T, Color>) {
        return value.ToVector();
    } else if constexpr (std::same_as<T, Quaternion>) {
        return {value.x, value.y, value.z, value.w};
    } else {
        Vector4 numbers;
        for (int i = 0; i < T::length(); ++i) numbers[i] = value[i];
        return numbers;
    }
}

template <class T>
T FromNumbers(const Vector4& numbers) {
    if constexpr (std::same_as<T, bool>) {
        // A bool switches halfway between 0 and 1: 0.4 is false, 0.5 is true.
        return numbers.x >= 0.5f;
    } else if constexpr (std::same_as<T, int>) {
        return Math::RoundToInt(numbers.x);
    } else if constexpr (std::same_as<T, float>) {
        return numbers.x;
    } else if constexpr (std::same_as<T, Quaternion>) {
        // Blended numbers need not have unit length. The constructor takes w first, though the
        // numbers hold it last.
        return glm::normalize(Quaternion(numbers.w, numbers.x, numbers.y, numbers.z));
    } else {
        return T(numbers);
    }
}

template <class Target, class T, class Setter>
Bound Through(Target& target, const T& rest, Setter set) {
    // The lambda refers to the target without owning it; AnimatedProperty::Set calls it only while
    // its handle to that target is alive.
    return AnimatedProperty(target, ToNumbers(rest), [&target, set](const Vector4& numbers) {
        std::invoke(set, target, FromNumbers<T>(numbers));
    });
}

template <class T, class... Others>
Bound BindField(Component& component, const Field& field) {
    if (T* member = field.As<T>()) {
        return Through(component, *member, [member](Component& owner, const T& value) {
            // The old value is compared with the new one, so holding a value over many frames does
            // not raise OnFieldsChanged again.
            if (std::exchange(*member, value) != value) owner.OnFieldsChanged();
        });
    }
    // Tries the next type until one matches; a field of none of them, such as a text, cannot be
    // bound.
    if constexpr (sizeof...(Others) > 0) return BindField<Others...>(component, field);
    return std::nullopt;
}

Bound BindObject(SceneObject& object, std::string_view property) {
    Transform& transform = object.GetTransform();
    if (property == "position") return Through(transform, transform.LocalPosition(), &Transform::SetLocalPosition);
    if (property == "rotation") return Through(transform, transform.LocalRotation(), &Transform::SetLocalRotation);
    if (property == "euler") return Through(transform, transform.LocalEulerAngles(), &Transform::SetLocalEulerAngles);
    if (property == "scale") return Through(transform, transform.LocalScale(), &Transform::SetLocalScale);
    if (property == "active") return Through(object, object.ActiveSelf(), &SceneObject::SetActive);
    return std::nullopt;
}

}  // namespace

Bound AnimatedProperty::Bind(SceneObject& object, std::string_view className, std::string_view property) {
    if (className.empty()) return BindObject(object, property);
    const Handle<Component> component = object.GetComponent(className);
    if (!component) return std::nullopt;
    // Comes before the fields, so that the change goes through SetEnabled.
    if (const auto behaviour = component.As<Behaviour>(); behaviour && property == "enabled") {
        return Through(*behaviour, behaviour->Enabled(), &Behaviour::SetEnabled);
    }
    const std::optional<Field> field = Fields::Of(*component).Find(property);
    return field ? BindField<float, int, bool, Vector2, Vector3, Vector4, Color>(*component, *field) : std::nullopt;
}

}  // namespace Engine
