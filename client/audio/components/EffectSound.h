#pragma once

#include "client/audio/components/AudioEmitter3D.h"

namespace Melvane::Components {

/// The sound of an effect: some events when it appears and some when it goes. What it has started rings on unless the
/// event's reference asks to be stopped.
class EffectSound : public AudioEmitter3D {
public:
    Engine::Routine PlaySoundDelayed();
    void StopEnableEvents();

    void Reflect(Engine::Fields& fields) override;
    void Init() override { StopOnDestroy = false; }
    bool IsValid() const override { return AnyValid(EnableEvents, DisableEvents); }
    std::vector<AudioEventRef> GetEvents() const override { return Joined(EnableEvents, DisableEvents); }
    void HandleEnableEvent() override;
    void HandleDisableEvent() override;

    std::vector<AudioEventRefExt> EnableEvents;
    std::vector<AudioEventRef> DisableEvents;
    /// Seconds of game time. Disabling the component meanwhile doesn't cancel the sound.
    float DelayTime = 0;
};

}  // namespace Melvane::Components
