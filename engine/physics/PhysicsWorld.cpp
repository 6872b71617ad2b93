#include "engine/physics/PhysicsWorld.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

const FrameHook kStep(FramePhase::FixedStep, [] { PhysicsWorld::Get().Step(); });

}  // namespace

ContactListener::ContactListener() {
    PhysicsWorld::Get().m_listeners.push_back(this);
    PhysicsWorld::Get().m_listening.reset();
}

ContactListener::~ContactListener() {
    std::erase(PhysicsWorld::Get().m_listeners, this);
    PhysicsWorld::Get().m_listening.reset();
}

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld& world = *new PhysicsWorld;
    return world;
}

void PhysicsWorld::Add(Collider& collider) {
    m_bodies[collider.InstanceId()] = {collider};
    m_listening.reset();
}

void PhysicsWorld::Remove(Collider& collider) {
    m_bodies.erase(collider.InstanceId());
    m_listening.reset();
}

void PhysicsWorld::Step() {
    const Contacts before = std::exchange(m_contacts, FindContacts());
    for (const auto& [pair, contact] : before) {
        if (!m_contacts.contains(pair)) Report(contact, false);
    }
    for (const auto& [pair, contact] : m_contacts) {
        if (!before.contains(pair)) Report(contact, true);
    }
}

const std::vector<Handle<Collider>>& PhysicsWorld::Listening() {
    if (m_listening) return *m_listening;
    auto& listening = m_listening.emplace();
    for (ContactListener* listener : m_listeners) {
        const auto* component = dynamic_cast<Component*>(listener);
        if (!component || component->IsDestroyed()) continue;
        for (const Handle<Collider>& collider : component->GetComponents<Collider>()) {
            if (collider->IsActiveAndEnabled()) listening.push_back(collider);
        }
    }
    return listening;
}

PhysicsWorld::Contacts PhysicsWorld::FindContacts() {
    const std::vector<Handle<Collider>>& listening = Listening();
    if (listening.empty()) return {};

    for (auto& [id, body] : m_bodies) {
        const Shape shape = body.collider->WorldShape();
        // Objects move once a frame, however many fixed steps it has, so the speed is the frame's.
        const double elapsed = Time::PreciseNow() - body.steppedAt;
        if (body.steppedAt >= 0 && elapsed > 0)
            body.velocity = (shape.center - body.shape.center) / static_cast<float>(elapsed);
        body.shape = shape;
        body.bounds = shape.WorldBounds();
        body.steppedAt = Time::PreciseNow();
    }

    Contacts contacts;
    for (const Handle<Collider>& collider : listening) {
        const Body& own = m_bodies.at(collider->InstanceId());
        for (const auto& [id, other] : m_bodies) {
            if (!own.bounds.Intersects(other.bounds) || &other.collider->Owner() == &collider->Owner()) continue;
            if (!own.shape.Overlaps(other.shape)) continue;
            const bool isTrigger = collider->IsTrigger() || other.collider->IsTrigger();
            contacts.try_emplace({collider->InstanceId(), id}, Contact{collider, other.collider, isTrigger});
        }
    }
    return contacts;
}

Vector3 PhysicsWorld::VelocityOf(const Collider& collider) const {
    const auto body = m_bodies.find(collider.InstanceId());
    return body == m_bodies.end() ? Vector3(0) : body->second.velocity;
}

void PhysicsWorld::Report(const Contact& contact, bool entering) const {
    if (!contact.own || !contact.other) return;
    const Collision collision{*contact.other, VelocityOf(*contact.other) - VelocityOf(*contact.own)};
    for (const Handle<ContactListener>& listener : contact.own->GetComponents<ContactListener>()) {
        if (!listener || !contact.other) continue;
        Log::Guard([&] {
            if (contact.isTrigger) {
                entering ? listener->OnTriggerEnter(collision.collider) : listener->OnTriggerExit(collision.collider);
            } else {
                entering ? listener->OnCollisionEnter(collision) : listener->OnCollisionExit(collision);
            }
        });
    }
}

}  // namespace Engine
