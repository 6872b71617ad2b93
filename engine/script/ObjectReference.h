#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/base/Lifetime.h"
#include "engine/base/Object.h"

namespace Engine {
template <class T>
class Handle;
}

namespace Engine::Script {

/// A host object of any class, held as its class wants to be held: a shared one is kept alive, one that the scene
/// owns (or that has a `Watch`) is watched, and any other is borrowed and must outlive the reference.
class ObjectReference {
public:
    ObjectReference() = default;

    template <class T>
    explicit ObjectReference(const std::shared_ptr<T>& object) {
        if (object) {
            PointAt(*object);
            m_owner = std::const_pointer_cast<std::remove_const_t<T>>(object);
        }
    }

    template <class T>
    explicit ObjectReference(const Handle<T>& object) : ObjectReference(object.Get()) {}

    template <class T>
    explicit ObjectReference(T* object) {
        if (!object) {
            return;
        }
        PointAt(*object);
        if constexpr (requires { object->weak_from_this(); }) {
            m_owner = const_cast<std::remove_const_t<T>*>(object)->weak_from_this().lock();
        }
        if constexpr (requires { Lifetime::Watcher(object->Watch()); }) {
            if (!m_owner) {
                m_watcher = object->Watch();
            }
        } else if constexpr (std::is_same_v<const T, const Object>) {
            WatchIfInScene();
        }
    }

    /// False when empty, or when a watched object has gone.
    explicit operator bool() const { return m_address && !(m_watcher && m_watcher->expired()); }

    /// The object as a `T`, or null when it is none or has gone.
    template <class T>
    T* As() const {
        return *this ? static_cast<T*>(CastTo(typeid(T), CastOf<T>())) : nullptr;
    }

    /// The same, shared; null also when the object is not reference-counted.
    template <class T>
    std::shared_ptr<T> AsShared() const {
        T* object = m_owner ? As<T>() : nullptr;
        return object ? std::shared_ptr<T>(m_owner, object) : nullptr;
    }

    /// Null unless the class derives from `Object` and the object is still there.
    Object* AsObject() const { return *this ? m_object : nullptr; }

    /// Whether it has gone, or says that it is destroyed.
    bool IsDestroyed() const { return !*this || (m_object && m_object->IsDestroyed()); }

    /// The name of the class, after the scene object's where there is one; "null" once destroyed.
    std::string Describe() const;

    bool operator==(const ObjectReference& other) const;

    // For the runtime.

    /// The address and type of the whole object. The reference must not be empty.
    void* Address() const { return m_address; }
    const std::type_info& Type() const { return *m_type; }
    const std::shared_ptr<void>& Owner() const { return m_owner; }
    void* CastTo(const std::type_info& type, void* (*cast)(Object*)) const;

    /// Makes a borrowed object share the life of the one it is a part of.
    void AttachTo(const ObjectReference& whole);
    void AttachTo(const Lifetime& loan);

    template <class T>
    static constexpr auto CastOf() -> void* (*)(Object*) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return &Cast<T>;
        } else {
            return nullptr;
        }
    }

private:
    friend class WeakObjectReference;

    template <class T>
    static void* Cast(Object* object) {
        return dynamic_cast<T*>(object);
    }

    template <class T>
    void PointAt(const T& object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            PointAtObject(const_cast<T&>(object));
        } else {
            m_address = const_cast<T*>(&object);
            m_type = &typeid(T);
        }
    }
    void PointAtObject(Object& object);
    void WatchIfInScene();

    void* m_address = nullptr;
    const std::type_info* m_type = nullptr;
    Object* m_object = nullptr;
    std::shared_ptr<void> m_owner;
    std::optional<Lifetime::Watcher> m_watcher;
};

/// An `ObjectReference` that does not keep even a shared object alive.
class WeakObjectReference {
public:
    WeakObjectReference() = default;
    explicit WeakObjectReference(ObjectReference object);

    bool IsAlive() const { return !m_reference.IsDestroyed(); }
    bool Watches(const ObjectReference& object) const { return IsAlive() && m_reference == object; }

private:
    ObjectReference m_reference;
};

}  // namespace Engine::Script
