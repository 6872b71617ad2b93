#pragma once

#include "client/audio/components/AudioTag.h"
#include "engine/physics/ContactListener.h"

namespace Melvane::Components {

enum class TriggerCondition { EnableDisable, TriggerEnterExit, CollisionEnterExit, ManuallyControl };
enum class PostFrom { Self, Other };

/// A component that is activated and deactivated by being enabled, by contacts, or by hand. A contact that has not
/// ended when it is destroyed deactivates it then, since a trigger that goes reports no exit.
class MvPhysicsHandler : public MvComponent, public Engine::ContactListener {
public:
    virtual void Activate(AudioObject /*source*/) {}
    virtual void Deactivate(AudioObject /*source*/) {}

    /// Whether the other object's `AudioTag` shares a bit with `MatchTags`, or no tag is asked for.
    bool CompareAudioTag(const Engine::Collider& other) const;
    /// The object that a contact with `other` acts on.
    AudioObject GetEmitter(AudioObject other) const;

    void Reflect(Engine::Fields& fields) override;
    void HandleEnableEvent() override;
    void HandleDisableEvent() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;
    void OnDestroy() override;

    TriggerCondition SetOn = TriggerCondition::EnableDisable;
    Components::PostFrom PostFrom = Components::PostFrom::Self;
    AudioTagSet MatchTags;

private:
    struct OpenContact {
        Engine::Handle<Engine::Collider> other;
        AudioObject source;
    };

    void OnContact(TriggerCondition kind, bool begins, Engine::Collider& other);

    /// Those that activated it, oldest first.
    std::vector<OpenContact> m_openContacts;
};

}  // namespace Melvane::Components
