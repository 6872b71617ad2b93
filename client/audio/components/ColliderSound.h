#pragma once

#include "client/audio/components/AudioEmitter3D.h"

namespace Melvane::Components {

/// Sounds when a contact begins or ends, of either kind and whatever `SetOn` says.
class ColliderSound : public AudioEmitter3D {
public:
    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override { return AnyValid(EnterEvents, ExitEvents); }
    std::vector<AudioEventRef> GetEvents() const override { return Joined(EnterEvents, ExitEvents); }

    void OnTriggerEnter(Engine::Collider& other) override { PostFor(other, EnterEvents); }
    void OnTriggerExit(Engine::Collider& other) override { PostFor(other, ExitEvents); }
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override { PostFor(collision.collider, ExitEvents); }

    std::vector<AudioEventRef> EnterEvents;
    std::vector<AudioEventRef> ExitEvents;
    /// Gets the speed of a collision times `ValueScale`, ahead of its events.
    RTPCRef CollisionForceRTPC;
    float ValueScale = 1;

private:
    void PostFor(const Engine::Collider& other, const std::vector<AudioEventRef>& events);
};

}  // namespace Melvane::Components
