#pragma once

#include <map>
#include <optional>
#include <unordered_map>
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
    /// Ends every contact of a collider that is being destroyed, while both sides can still be asked.
    void EndContactsOf(const Collider& collider);
    /// By instance id, so that equal hits and simultaneous contacts come in the same order in every run.
    const std::map<int, Body>& Bodies() const { return m_bodies; }

    void Step();

private:
    friend class ContactListener;

    /// As one listening side sees it.
    struct Contact {
        Handle<Collider> own, other;
        bool isTrigger = false;
        /// Its beginning has been reported, so its end must be.
        bool began = false;

        bool Joins(const Contact& contact) const;
    };
    using Contacts = std::map<std::pair<int, int>, Contact>;

    const std::vector<Handle<Collider>>& Listening();
    void CloseListenerGaps();
    Contacts FindContacts();
    Vector3 VelocityOf(const Collider& collider) const;
    void Report(const Contact& contact, bool entering);
    void Begin(const Contact& contact);
    void Tell(const Contact& contact, bool entering, const std::vector<Handle<ContactListener>>& listeners);

    std::map<int, Body> m_bodies;
    /// In the order they were made; one that goes leaves an empty place, closed for all of them once the colliders
    /// beside the listeners are looked for again, so that a crowd's emitters that go together cost no reading of all
    /// the others for each.
    std::vector<ContactListener*> m_listeners;
    std::unordered_map<const ContactListener*, size_t> m_listenerSlots;
    size_t m_listenerGaps = 0;
    /// The colliders beside the listeners, until one of either comes or goes. Every sound emitter is a listener.
    std::optional<std::vector<Handle<Collider>>> m_listening;
    Contacts m_contacts;
    /// The contacts that the running step ends, until it reports each.
    std::vector<Contact> m_leaving;
    /// The contact whose beginning is being reported, those told of it so far, and whether it has ended meanwhile.
    const Contact* m_beginning = nullptr;
    std::vector<Handle<ContactListener>> m_told;
    bool m_beginningEnded = false;
};

}  // namespace Engine
