/*
 * Posts events for contacts with objects that pass `CompareAudioTag`, and for a collision first
 * passes on how hard it was.
 */
#include "client/audio/components/ColliderSound.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"

namespace Melvane::Components {

const Engine::ComponentClass<ColliderSound> kRegistered;

void ColliderSound::Reflect(Engine::Fields& fields) {
    AudioEmitter3D::Reflect(fields);
    fields("EnterEvents", EnterEvents);
    fields("ExitEvents", ExitEvents);
    fields("CollisionForceRTPC", CollisionForceRTPC);
    fields("ValueScale", ValueScale);
}

void ColliderSound::OnCollisionEnter(const Engine::Collision& collision) {
    // `PostFor` checks the tag again, but without the check here the parameter would be set for
    // contacts that make no sound.
    if (EnterEvents.empty() || !CompareAudioTag(collision.collider)) return;
    // A relative velocity of (3, 0, 4) has length 5, so a `ValueScale` of 2 sends 10.
    CollisionForceRTPC.SetValue(glm::length(collision.relativeVelocity) * ValueScale,
                                GetEmitter(collision.collider.Owner()));
    PostFor(collision.collider, EnterEvents);
}

void ColliderSound::PostFor(const Engine::Collider& other, const std::vector<AudioEventRef>& events) {
    if (CompareAudioTag(other)) PostEvents(events, AudioTriggerSource::ColliderSound, GetEmitter(other.Owner()));
}

}  // namespace Melvane::Components
