/*
 * Finds, in each fixed step, which colliders beside a listener overlap those of other objects, and
 * tells listeners what changed since the step before. Step swaps in the new contacts, reports the
 * ended ones, then the begun ones. A listener may destroy colliders while it is being told, which
 * re-enters through EndContactsOf. The contact map, the leaving list and the contact now beginning
 * are therefore members that both paths read and edit, so that an end is told once.
 */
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
    PhysicsWorld& world = PhysicsWorld::Get();
    world.m_listenerSlots[this] = world.m_listeners.size();
    world.m_listeners.push_back(this);
    // Only the cached list is dropped here. The derived object is not built yet, so the cast to a
    // component must wait for Listening.
    world.m_listening.reset();
}

ContactListener::~ContactListener() {
    PhysicsWorld& world = PhysicsWorld::Get();
    if (const auto slot = world.m_listenerSlots.find(this); slot != world.m_listenerSlots.end()) {
        // Emptied rather than erased, so the slots stored for the other listeners still hold.
        world.m_listeners[slot->second] = nullptr;
        world.m_listenerSlots.erase(slot);
        // With no step to close them, they are kept at most as many as those that listen.
        if (2 * ++world.m_listenerGaps > world.m_listeners.size()) world.CloseListenerGaps();
    }
    world.m_listening.reset();
}

void PhysicsWorld::CloseListenerGaps() {
    if (std::exchange(m_listenerGaps, 0) == 0) return;
    std::erase(m_listeners, nullptr);
    // Erasing moved the later listeners down, so their stored slots are written again.
    for (size_t slot = 0; slot < m_listeners.size(); ++slot) m_listenerSlots[m_listeners[slot]] = slot;
}

PhysicsWorld& PhysicsWorld::Get() {
    // Never deleted, so colliders and listeners that go during program exit can still reach it.
    static PhysicsWorld& world = *new PhysicsWorld;
    return world;
}

void PhysicsWorld::Add(Collider& collider) {
    // A fresh body has a negative step time, so a collider enabled again gets no speed measured
    // across the time it was off.
    m_bodies[collider.InstanceId()] = {collider};
    m_listening.reset();
}

void PhysicsWorld::Remove(Collider& collider) {
    m_bodies.erase(collider.InstanceId());
    // FindContacts looks up each listed collider with at(), which throws for one that has left the
    // bodies, so the cached list must go with it.
    m_listening.reset();
}

void PhysicsWorld::EndContactsOf(const Collider& collider) {
    // Taken out before any report, as a listener may destroy further colliders.
    const auto names = [&](const Contact& contact) {
        return contact.own.Get() == &collider || contact.other.Get() == &collider;
    };
    std::vector<Contact> ended;
    std::erase_if(m_contacts, [&](const auto& entry) {
        if (!names(entry.second)) return false;
        // A contact found but not yet reported as beginning is dropped without a word.
        if (entry.second.began) ended.push_back(entry.second);
        return true;
    });
    // Those that the step is reporting as ended, and has not reached yet.
    for (Contact& contact : m_leaving) {
        // The emptied contact keeps its place, so the index loop in Step stays valid and skips it.
        if (names(contact)) ended.push_back(std::exchange(contact, {}));
    }
    for (const Contact& contact : ended) {
        // One that ends while its beginning is being told ends for those already told, and the rest hear neither.
        const bool beginning = m_beginning && m_beginning->Joins(contact);
        // Set even when nobody can be told of the end, because it is what stops the Tell still
        // running further up the stack.
        m_beginningEnded |= beginning;
        if (!contact.own || !contact.other || contact.own->Owner().IsBeingDestroyed()) continue;
        if (beginning) {
            Tell(contact, false, std::vector(m_told));
        } else {
            Report(contact, false);
        }
    }
}

void PhysicsWorld::Step() {
    // The new contacts are in place before any listener runs, so a collider destroyed during a
    // report is taken out of the current map.
    const Contacts before = std::exchange(m_contacts, FindContacts());
    std::vector<std::pair<int, int>> beginning;
    for (auto& [pair, contact] : m_contacts) {
        contact.began = before.contains(pair);
        if (!contact.began) beginning.push_back(pair);
    }
    m_leaving.clear();
    for (const auto& [pair, contact] : before) {
        if (!m_contacts.contains(pair)) m_leaving.push_back(contact);
    }
    for (size_t i = 0; i < m_leaving.size(); ++i) {
        // Emptied before the report, so a listener that destroys one of the two colliders cannot
        // have this end told twice.
        if (m_leaving[i].own) Report(std::exchange(m_leaving[i], {}), false);
    }
    m_leaving.clear();
    // A report may end contacts that have not yet been reported as beginning; those are never reported.
    for (const std::pair<int, int>& pair : beginning) {
        // Looked up again by key, since an earlier report may have erased the entry.
        const auto contact = m_contacts.find(pair);
        if (contact == m_contacts.end()) continue;
        contact->second.began = true;
        Begin(Contact(contact->second));  // a copy: a listener may end it
    }
}

const std::vector<Handle<Collider>>& PhysicsWorld::Listening() {
    if (m_listening) return *m_listening;
    CloseListenerGaps();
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
    // Bodies are not measured while nobody listens. The first speed after such a pause is the
    // average over the whole pause.
    if (listening.empty()) return {};

    for (auto& [id, body] : m_bodies) {
        const Shape shape = body.collider->WorldShape();
        // Objects move once a frame, however many fixed steps it has, so the speed is the frame's.
        const double elapsed = Time::PreciseNow() - body.steppedAt;
        // With no time passed the old speed stays, as dividing by zero would spoil it. The body
        // still holds the previous shape here: a centre 0.5 further on after 0.02 seconds gives
        // 25.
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
            // The key puts the listening side first, so if colliders 3 and 7 both listen there are
            // two contacts, (3, 7) and (7, 3), one told to each side. An object with two listeners
            // lists its colliders twice, and try_emplace keeps one contact of the two.
            contacts.try_emplace({collider->InstanceId(), id}, Contact{collider, other.collider, isTrigger});
        }
    }
    return contacts;
}

Vector3 PhysicsWorld::VelocityOf(const Collider& collider) const {
    const auto body = m_bodies.find(collider.InstanceId());
    // A disabled collider has no body but can still be named in the contact that ends, and it then
    // counts as still.
    return body == m_bodies.end() ? Vector3(0) : body->second.velocity;
}

bool PhysicsWorld::Contact::Joins(const Contact& contact) const {
    return own == contact.own && other == contact.other;
}

void PhysicsWorld::Report(const Contact& contact, bool entering) {
    if (contact.own && contact.other) Tell(contact, entering, contact.own->GetComponents<ContactListener>());
}

void PhysicsWorld::Begin(const Contact& contact) {
    m_beginning = &contact;
    m_beginningEnded = false;
    m_told.clear();
    Report(contact, true);
    m_beginning = nullptr;
}

void PhysicsWorld::Tell(const Contact& contact, bool entering, const std::vector<Handle<ContactListener>>& listeners) {
    // Both handles are dereferenced, so callers check them first.
    const Collision collision{*contact.other, VelocityOf(*contact.other) - VelocityOf(*contact.own)};
    for (const Handle<ContactListener>& listener : listeners) {
        if (entering && m_beginningEnded) return;
        if (!listener || !contact.other) continue;
        // Noted before the call, so a listener that ends the contact from within its own enter
        // call also hears the exit.
        if (entering) m_told.push_back(listener);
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
