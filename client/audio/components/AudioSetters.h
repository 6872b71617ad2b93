#pragma once

#include "client/audio/components/AudioEmitter3D.h"

namespace Melvane::Components {

// Components that change a setting of the sound for as long as they are activated.

/// States are global, so a zone that several walkers are in sets its states once, when the first comes, and resets
/// them when the last leaves: set again, a state would become its own previous one and never be reset.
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
    /// Activations not yet deactivated.
    int m_holds = 0;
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
};

/// Opens sends for every emitter that uses the listener's environment. `PostFrom` has no effect on it. What it opened,
/// by contact or by hand, closes when it is destroyed.
class GlobalAuxSend : public MvPhysicsHandler {
public:
    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override { return AnyValid(AuxBuses); }
    void Activate(AudioObject source) override;
    void Deactivate(AudioObject source) override;
    void OnDestroy() override;

    std::vector<AuxBusRefExt> AuxBuses;

private:
    void Log(AudioAction action);

    bool m_isActive = false;
};

}  // namespace Melvane::Components
