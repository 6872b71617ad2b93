#pragma once

#include <atomic>
#include <mutex>

#include "engine/base/Lifetime.h"

namespace GameFramework {

/// Asks for `release` to run when the client shuts down. For state that lives in a static and must not reach the next
/// client of the same process. Any thread may ask; asking again before the shutdown changes nothing.
void ReleaseAtShutdown(void (*release)());

/// Runs what `ReleaseAtShutdown` collected, latest first. `Scene::Reset`, with which an application ends, calls it.
void ReleaseSingletons();

/// The one instance of a plain class, created on first use by whichever thread comes first.
/// A reference to it goes stale at `DestroyInstance` and when the client shuts down.
template <typename T>
class Singleton {
public:
    /// When the constructor throws, the instance stays unset and the next call tries again.
    static T& Instance() {
        if (T* instance = m_singleton.load(std::memory_order_acquire)) return *instance;

        const std::scoped_lock lock(m_objectLock);
        if (!HasInstance()) {
            m_singleton.store(new T(), std::memory_order_release);
            ReleaseAtShutdown(&DestroyInstance);
        }
        return *m_singleton.load(std::memory_order_acquire);
    }

    /// For destructors, which should not bring an instance back to life.
    static bool HasInstance() { return m_singleton.load(std::memory_order_acquire) != nullptr; }

    /// Main thread only.
    static void DestroyInstance() { delete m_singleton.exchange(nullptr); }

    /// Lets an instance own delegates and subscriptions.
    Engine::Lifetime::Watcher Watch() const { return m_singletonLifetime.Watch(); }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::atomic<T*> m_singleton = nullptr;
    static inline std::mutex m_objectLock;

    Engine::Lifetime m_singletonLifetime;
};

}  // namespace GameFramework
