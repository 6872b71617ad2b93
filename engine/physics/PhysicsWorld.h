#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

class ContactListener;

/// The running colliders and the contacts between them. Internal to this folder.
class PhysicsWorld {
public:
    struct Body {
        Handle<Collider> collider;
        /// As of the last step.
        Shape shape;
        Bounds bounds;
        Vector3 velocity;
        /// Game time; negative before the first step.
        double steppedAt = -1;
    };

    static PhysicsWorld& Get();

    void Add(Collider& collider) { m_bodies[collider.InstanceId()] = {collider}; }
    void Remove(Collider& collider) { m_bodies.erase(collider.InstanceId()); }
    /// By instance id, so that equal hits and simultaneous contacts come in the same order in every run.
    const std::map<int, Body>& Bodies() const { return m_bodies; }

    void Step();

private:
    friend class ContactListener;

    /// As one listening side sees it.
    struct Contact {
        Handle<Collider> own, other;
        bool isTrigger;
    };
    using Contacts = std::map<std::pair<int, int>, Contact>;

    Contacts FindContacts();
    Vector3 VelocityOf(const Collider& collider) const;
    void Report(const Contact& contact, bool entering) const;

    std::map<int, Body> m_bodies;
    std::vector<ContactListener*> m_listeners;
    Contacts m_contacts;
};

}  // namespace Engine
