#pragma once

#include <map>
#include <optional>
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

    void Add(Collider& collider);
    void Remove(Collider& collider);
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

    const std::vector<Handle<Collider>>& Listening();
    Contacts FindContacts();
    Vector3 VelocityOf(const Collider& collider) const;
    void Report(const Contact& contact, bool entering) const;

    std::map<int, Body> m_bodies;
    std::vector<ContactListener*> m_listeners;
    /// The colliders beside the listeners, until one of either comes or goes. Every sound emitter is a listener.
    std::optional<std::vector<Handle<Collider>>> m_listening;
    Contacts m_contacts;
};

}  // namespace Engine
