/*
 * Turns enabling or physics contacts into calls of `Activate` and `Deactivate`, with `SetOn`
 * choosing the one source that counts; under `ManuallyControl` none of them gets through. All four
 * contact callbacks meet in `OnContact`, which filters by tag and tracks the contacts still open.
 * Destruction closes whatever is left.
 */
#include "client/audio/components/MvPhysicsHandler.h"

#include <utility>

#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"

namespace Melvane::Components {

bool MvPhysicsHandler::CompareAudioTag(const Engine::Collider& other) const {
    // With no tags asked for, a collider passes even without an `AudioTag`; otherwise lacking one
    // fails.
    if (MatchTags == AudioTags::None) return true;
    const auto tag = other.GetComponent<AudioTag>();
    return tag && MatchTags.Shares(tag->Tags);
}

AudioObject MvPhysicsHandler::GetEmitter(AudioObject other) const {
    return PostFrom == PostFrom::Other ? other : Owner();
}

void MvPhysicsHandler::Reflect(Engine::Fields& fields) {
    fields("SetOn", SetOn, "EnableDisable TriggerEnterExit CollisionEnterExit ManuallyControl");
    fields("PostFrom", PostFrom, "Self Other");
    fields("MatchTags", MatchTags);
}

void MvPhysicsHandler::HandleEnableEvent() {
    if (SetOn == TriggerCondition::EnableDisable) Activate(Owner());
}

void MvPhysicsHandler::HandleDisableEvent() {
    if (SetOn == TriggerCondition::EnableDisable) Deactivate(Owner());
}

void MvPhysicsHandler::OnTriggerEnter(Engine::Collider& other) {
    OnContact(TriggerCondition::TriggerEnterExit, true, other);
}
void MvPhysicsHandler::OnTriggerExit(Engine::Collider& other) {
    OnContact(TriggerCondition::TriggerEnterExit, false, other);
}
void MvPhysicsHandler::OnCollisionEnter(const Engine::Collision& collision) {
    OnContact(TriggerCondition::CollisionEnterExit, true, collision.collider);
}
void MvPhysicsHandler::OnCollisionExit(const Engine::Collision& collision) {
    OnContact(TriggerCondition::CollisionEnterExit, false, collision.collider);
}

void MvPhysicsHandler::OnDestroy() {
    // The member is emptied before the first call. A source with two open contacts is deactivated
    // twice, once for each.
    for (const OpenContact& contact : std::exchange(m_openContacts, {})) Deactivate(contact.source);
}

void MvPhysicsHandler::OnContact(TriggerCondition kind, bool begins, Engine::Collider& other) {
    if (SetOn != kind || !CompareAudioTag(other)) return;
    const AudioObject source = GetEmitter(other.Owner());
    if (begins) {
        // The source is stored too, so that `OnDestroy` need not ask the collider for it.
        m_openContacts.push_back({other, source});
        return Activate(source);
    }
    const auto open = std::ranges::find(m_openContacts, Engine::Handle<Engine::Collider>(other), &OpenContact::other);
    // An exit removes one entry at most, and deactivates even when it finds none.
    if (open != m_openContacts.end()) m_openContacts.erase(open);
    Deactivate(source);
}

}  // namespace Melvane::Components
