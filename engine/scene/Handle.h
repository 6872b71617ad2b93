#pragma once

#include <concepts>
#include <functional>
#include <stdexcept>

#include "engine/scene/Entity.h"

namespace Engine {

class EmptyHandleError : public std::logic_error {
public:
    EmptyHandleError() : std::logic_error("the object is missing or has been destroyed") {}
};

[[noreturn]] void ThrowEmptyHandle();

/// A weak reference to a scene object or a component: a plain value that turns false once its target is destroyed.
/// `T` may be only declared, and may be an interface that a component implements.
template <class T>
class Handle {
public:
    using element_type = T;

    Handle() = default;
    Handle(std::nullptr_t) {}
    template <std::derived_from<Entity> U>
    requires std::convertible_to<U*, T*> Handle(U* target)
        : m_target(target), m_id(target ? target->Id() : EntityId()) {}
    template <std::derived_from<Entity> U>
    requires std::convertible_to<U*, T*> Handle(U& target) : Handle(&target) {}
    template <class U>
    requires std::convertible_to<U*, T*> Handle(const Handle<U>& other) : m_target(other.Get()), m_id(other.Id()) {}
    /// For an interface, which doesn't know the entity that it is part of.
    Handle(T* target, EntityId id) : m_target(target), m_id(target ? id : EntityId()) {}

    explicit operator bool() const { return m_id.IsAlive(); }
    /// Null when empty.
    T* Get() const { return *this ? m_target : nullptr; }
    /// These throw `EmptyHandleError` when empty.
    T* operator->() const {
        if (!*this) ThrowEmptyHandle();
        return m_target;
    }
    T& operator*() const { return *operator->(); }

    /// Empty when the target is not a `U`.
    template <class U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()), m_id);
    }

    EntityId Id() const { return m_id; }

    /// Handles keep their identity after their target has gone, so they are sound as keys.
    bool operator==(const Handle& other) const { return m_id == other.m_id; }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    T* m_target = nullptr;
    EntityId m_id;
};

template <std::derived_from<Entity> T>
Handle(T*) -> Handle<T>;
template <std::derived_from<Entity> T>
Handle(T&) -> Handle<T>;

/// `Entity::Destroy` and `DestroyNow` for a handle that may be empty.
template <class T>
void Destroy(const Handle<T>& handle, float delay = 0) {
    if (handle) handle->Destroy(delay);
}
template <class T>
void DestroyNow(const Handle<T>& handle) {
    if (handle) handle->DestroyNow();
}

}  // namespace Engine

template <class T>
struct std::hash<Engine::Handle<T>> {
    size_t operator()(const Engine::Handle<T>& handle) const { return handle.Id().Key(); }
};
