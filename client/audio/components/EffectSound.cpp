/*
 * Posts one list of events when the component is enabled, at once or after a delay, and another
 * when it is disabled.
 */
#include "client/audio/components/EffectSound.h"

#include "engine/scene/Fields.h"

namespace Melvane::Components {

const Engine::ComponentClass<EffectSound> kRegistered;

constexpr auto kTrigger = AudioTriggerSource::EffectSound;

Engine::Routine EffectSound::PlaySoundDelayed() {
    co_await Engine::Seconds(DelayTime);
    PostEvents(EnableEvents, kTrigger, Owner(), UnderPlayerControl());
}

void EffectSound::StopEnableEvents() {
    for (const AudioEventRefExt& event : EnableEvents) event.StopIfAsked(Owner(), kTrigger, UnderPlayerControl());
}

void EffectSound::Reflect(Engine::Fields& fields) {
    AudioEmitter3D::Reflect(fields);
    fields("EnableEvents", EnableEvents);
    fields("DisableEvents", DisableEvents);
    fields("DelayTime", DelayTime);
}

void EffectSound::HandleEnableEvent() {
    // A delay of zero or less posts within this call, with no routine started.
    if (DelayTime > 0) {
        StartRoutine(PlaySoundDelayed());
    } else {
        PostEvents(EnableEvents, kTrigger, Owner(), UnderPlayerControl());
    }
}

void EffectSound::HandleDisableEvent() {
    // Stopped before the next line posts, so that an event held in both lists is not cut off just
    // after it starts.
    StopEnableEvents();
    PostEvents(DisableEvents, kTrigger, Owner(), UnderPlayerControl());
    AudioEmitter3D::HandleDisableEvent();
}

}  // namespace Melvane::Components
