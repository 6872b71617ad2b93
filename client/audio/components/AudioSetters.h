#pragma once

#include "client/audio/components/AudioEmitter3D.h"

namespace Melvane::Components {

// Components that change a setting of the sound for as long as they are activated.

/// Activations not yet undone, of a setting that is global: several walkers in one zone change it when the first comes
/// and undo it when the last leaves. Told once per walker, a state set again becomes its own previous one, and the
/// music "from before" a second leaving is the zone's own, so neither would ever be undone.
class ActivationHolds {
public:
    /// Whether this is the first.
    bool Take() { return m_count++ == 0; }
    /// Whether this was the last. One without an activation before it, by hand, undoes too.
    bool Give() {
        if (m_count <= 1) {
            m_count = 0;
            return true;
        }
        --m_count;
        return false;
    }

private:
    int m_count = 0;
};

class SetState : public MvPhysicsHandler {
public:
    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override { return AnyValid(OnStates, OffStates); }
    void Activate(AudioObject source) override;
    void Deactivate(AudioObject source) override;

    std::vector<StateRefExt> OnStates;
    /// Set after those of `OnStates` that ask for it have been reset.
    std::vector<StateRef> OffStates;

private:
    ActivationHolds m_holds;
};

class SetSwitch : public MvPhysicsHandler {
public:
    static void SetSwitches(const std::vector<SwitchRef>& switches, AudioObject object);

    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override { return AnyValid(OnSwitches, OffSwitches); }
    void Activate(AudioObject source) override { SetSwitches(OnSwitches, source); }
    void Deactivate(AudioObject source) override { SetSwitches(OffSwitches, source); }

    std::vector<SwitchRef> OnSwitches;
    std::vector<SwitchRef> OffSwitches;
};

/// An emitter too, for the events that follow a load.
class LoadBank : public AudioEmitter3D {
public:
    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override { return AnyValid(Banks); }
    void Activate(AudioObject source) override;
    void Deactivate(AudioObject source) override;

    std::vector<BankRefExt> Banks;
};

class MusicSwitch : public MvPhysicsHandler {
public:
    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override { return OnMusic.IsValid() || OffMusic.IsValid() || PlayLastMusic; }
    void Activate(AudioObject source) override;
    void Deactivate(AudioObject source) override;

    /// Goes back to the music from before, in place of `OffMusic`.
    bool PlayLastMusic = false;
    AudioEventRef OnMusic;
    AudioEventRef OffMusic;
    TriggerRef OnTrigger;
    TriggerRef OffTrigger;

private:
    /// The music is global; the triggers go to each source.
    ActivationHolds m_musicHolds;
};

/// Opens sends for every emitter that uses the listener's environment, as long as any of its activations is not undone:
/// a zone stays open until the last walker leaves. `PostFrom` has no effect on it. What it opened, by contact or by
/// hand, closes when it is destroyed.
class GlobalAuxSend : public MvPhysicsHandler {
public:
    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override { return AnyValid(AuxBuses); }
    void Activate(AudioObject source) override;
    void Deactivate(AudioObject source) override;
    void OnDestroy() override;

    std::vector<AuxBusRefExt> AuxBuses;

private:
    void Close();
    void Log(AudioAction action);

    /// The sends are global, as a state is.
    ActivationHolds m_holds;
    bool m_isActive = false;
};

}  // namespace Melvane::Components
