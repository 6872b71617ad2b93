#pragma once

#include <cstdint>
#include <limits>

#include "engine/base/Lifetime.h"
#include "engine/base/Object.h"

namespace Engine {

/// Names an entity for good: a slot is reused, but never with the same generation.
struct EntityId {
    uint32_t slot = 0;
    uint32_t generation = 0;

    bool IsAlive() const { return s_generations[slot] == generation; }
    uint64_t Key() const { return uint64_t{generation} << 32 | slot; }
    bool operator==(const EntityId&) const = default;

private:
    friend class Entity;

    /// The current generation of every slot.
    static const uint32_t* s_generations;
};

/// What scene objects and components share: the scene owns them, and everyone else holds a `Handle`.
/// A destroyed entity's memory is freed only between frames, so a reference lasts to the end of the frame.
/// All of the scene belongs to the main thread.
class Entity : public Object {
public:
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    ~Entity() override;

    EntityId Id() const { return m_id; }
    /// Positive, and unique for the life of the process.
    int InstanceId() const { return m_instanceId; }
    /// True from just after the destroy hooks.
    bool IsDestroyed() const final { return !m_id.IsAlive(); }
    Lifetime::Watcher Watch() const { return IsDestroyed() ? Lifetime::Watcher() : m_lifetime.Watch(); }

    /// Destroys it at the end of this frame, or of the one in which `delay` seconds of game time have passed.
    void Destroy(float delay = 0);
    /// Whether it is gone by the end of this frame: destroyed, being destroyed, or with a `Destroy` due then. Such an
    /// entity still answers through its handles until then, but whoever asks whether one stands should not count it. A
    /// scene object counts its ancestors' destruction too, and a component its owner's.
    virtual bool IsDestroyDue() const;
    /// Destroys it before returning. Either kind of destruction is harmless a second time.
    virtual void DestroyNow() = 0;

protected:
    Entity();

    /// Empties every handle, and hands the memory to the scene to free.
    void Retire();

private:
    friend class SceneState;

    void FreeSlot();

    EntityId m_id;
    int m_instanceId;
    Lifetime m_lifetime;
    /// The game time of the earliest `Destroy` asked for; infinite for none.
    double m_destroyDue = std::numeric_limits<double>::infinity();
};

}  // namespace Engine
