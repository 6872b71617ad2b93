#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Object.h"
#include "engine/scene/Handle.h"

namespace Hzn::Framework::Managers {

/// A weak reference to anything at all, whose survival keeps bundles loaded. It converts from what callers have to
/// hand: a `Handle`, a component's `this`, a shared pointer, or the `Lifetime` member of a plain class. Null is none.
class LifeRef {
public:
    LifeRef() = default;
    LifeRef(std::nullptr_t) {}

    LifeRef(const Engine::Lifetime& lifetime) : LifeRef(&lifetime) {}

    template <Engine::Watchable T>
    LifeRef(const T* owner) {
        if (owner) Follow(owner->Watch(), nullptr);
    }

    template <class T>
    LifeRef(const Engine::Handle<T>& handle) : LifeRef(handle.Get()) {}

    /// An engine object also ends when it is destroyed or disposed of, whoever still holds it.
    template <class T>
    LifeRef(const std::shared_ptr<T>& owner) {
        if constexpr (std::derived_from<T, Engine::Object>) {
            Follow(owner, owner.get());
        } else {
            Follow(owner, nullptr);
        }
    }

    /// For what only its holder can vouch for, such as a script's table. Two with one `identity` are one holder.
    static LifeRef While(std::function<bool()> isLiving, const void* identity = nullptr) {
        LifeRef reference;
        reference.m_isLiving = std::move(isLiving);
        reference.m_identity = identity;
        return reference;
    }

    /// Whether something was given, living or not.
    explicit operator bool() const { return m_identity || m_isLiving; }

    bool IsLiving() const {
        if (m_isLiving) return m_isLiving();
        return !m_watcher.expired() && !(m_object && m_object->IsDestroyed());
    }

    bool IsSameAs(const LifeRef& other) const { return m_identity && m_identity == other.m_identity; }

private:
    void Follow(Engine::Lifetime::Watcher watcher, const Engine::Object* object) {
        m_identity = watcher.lock().get();
        m_watcher = std::move(watcher);
        m_object = object;
    }

    const void* m_identity = nullptr;
    Engine::Lifetime::Watcher m_watcher;
    const Engine::Object* m_object = nullptr;  ///< Valid until the watcher expires.
    std::function<bool()> m_isLiving;
};

/// Something that can be asked to stay loaded for as long as another thing lives.
class IAddLifeRef {
public:
    virtual ~IAddLifeRef() = default;

    virtual void AddLifeRef(const LifeRef& lifeRef) = 0;
    virtual std::string MainResName() const = 0;
};

}  // namespace Hzn::Framework::Managers
