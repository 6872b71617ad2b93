#pragma once

#include "engine/base/Math.h"

namespace Engine {

class Collider;

struct Collision {
    /// The other side's.
    Collider& collider;
    /// The other side's velocity less one's own, as their latest movement shows it.
    Vector3 relativeVelocity;
};

/// Implemented by a component that wants to hear when a collider of its object starts or stops overlapping that of
/// another object. Contacts are looked for in each fixed step, and only around objects that have such a component.
/// When either collider is disabled the contact ends in the next step. When one is destroyed it ends at once, from
/// that collider's destroy hook, and only a side that lives on hears it: a listener whose object is being destroyed is
/// not told, so it undoes what its contacts did in its own destroy hook. Every contact that began ends once.
class ContactListener {
public:
    ContactListener();
    ContactListener(const ContactListener&) = delete;
    ContactListener& operator=(const ContactListener&) = delete;
    virtual ~ContactListener();

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace Engine
