#pragma once

#include <memory>
#include <string>
#include <typeinfo>

namespace Engine {

/// The root of everything that scripts and reflection hold by its dynamic type.
/// Scene objects and components are owned by the scene and held by `Handle`; all others by `std::shared_ptr`.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    /// True once the object has been destroyed, unloaded or disposed of, although something still refers to it.
    virtual bool IsDestroyed() const { return false; }
};

/// `shared_from_this` as the object's own type.
template <class T>
std::shared_ptr<T> SharedFrom(T* object) {
    return std::static_pointer_cast<T>(object->shared_from_this());
}

/// The name of a type as the source spells it, without namespaces.
std::string TypeName(const std::type_info& type);

}  // namespace Engine
