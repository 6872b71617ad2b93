/*
 * Records the whole object behind a reference and what its life hangs on: an owner that keeps it,
 * a watcher that only reports its end, or neither when it is borrowed. Casts, comparison and
 * description rely on that recorded address and type.
 */
#include "engine/script/ObjectReference.h"

#include "engine/scene/SceneObject.h"

namespace Engine::Script {

std::string ObjectReference::Describe() const {
    if (IsDestroyed()) {
        return "null";
    }
    const Component* component = As<Component>();
    const SceneObject* named = component ? &component->Owner() : As<SceneObject>();
    return named ? named->Name() + " (" + TypeName(*m_type) + ")" : TypeName(*m_type);
}

bool ObjectReference::operator==(const ObjectReference& other) const {
    // A new object may have taken the address of one that has gone.
    return m_address == other.m_address && m_type == other.m_type && bool(*this) == bool(other);
}

void* ObjectReference::CastTo(const std::type_info& type, void* (*cast)(Object*)) const {
    if (&type == m_type) {
        return m_address;
    }
    return cast && m_object ? cast(m_object) : nullptr;
}

void ObjectReference::AttachTo(const ObjectReference& whole) {
    // Only a borrowed reference is attached; one that has an owner or a watcher keeps it.
    if (!m_owner && !m_watcher) {
        m_owner = whole.m_owner;
        m_watcher = whole.m_watcher;
    }
}

void ObjectReference::AttachTo(const Lifetime& loan) {
    if (!m_owner && !m_watcher) {
        m_watcher = loan.Watch();
    }
}

void ObjectReference::PointAtObject(Object& object) {
    // The cast to void* gives the start of the complete object, so references made through
    // different bases compare equal.
    m_address = dynamic_cast<void*>(&object);
    m_type = &typeid(object);
    m_object = &object;
}

void ObjectReference::WatchIfInScene() {
    if (const auto* entity = dynamic_cast<const Entity*>(m_object)) {
        m_watcher = entity->Watch();
    }
}

WeakObjectReference::WeakObjectReference(ObjectReference object) : m_reference(std::move(object)) {
    if (m_reference.m_owner && !m_reference.m_watcher) {
        // The watcher must be taken before the owner is released, as that release may destroy the
        // object.
        m_reference.m_watcher = m_reference.m_owner;
    }
    m_reference.m_owner.reset();
}

}  // namespace Engine::Script
