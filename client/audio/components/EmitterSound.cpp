/*
 * Posts ambient events once on enabling or from a repeating routine, and sets where they sound
 * from according to the position type. Shared emitters register with `EmitterManager` and post
 * through the object it names, while the others post on their own. A second routine, started on
 * enabling and stopped on disabling, pauses and resumes the events as the object goes out of sight
 * and returns.
 */
#include "client/audio/components/EmitterSound.h"

#include "client/audio/AudioManager.h"
#include "client/audio/EmitterManager.h"
#include "client/audio/ListenerManager.h"
#include "client/audio/MvEngineHelper.h"
#include "client/audio/SoundHost.h"
#include "engine/base/Random.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"

namespace Melvane::Components {

const Engine::ComponentClass<EmitterSound> kRegistered;

constexpr auto kTrigger = AudioTriggerSource::EmitterSound;

void EmitterSound::PostEvents() {
    if (!IsShared()) return MvComponent::PostEvents(AudioEvents, kTrigger, Owner());
    // Asked for each event separately, since this object can be the first emitter for one event
    // and not for another.
    for (const AudioEventRef& event : AudioEvents) {
        if (EmitterManager::IsFirstMultiPosEmitter(event, Owner()))
            event.Post(EmitterManager::GetActualMultiPosEmitter(event), kTrigger);
    }
}

// The enabled state is read only when a wait ends, so disabling does not break the loop at once.
// With the default intervals it may linger for up to 10 seconds, and enabling again within that
// time carries on the same wait without a new initial delay.
Engine::Routine EmitterSound::PlaySoundPeriod() {
    co_await Engine::Seconds(InitialDelay);
    while (IsActiveAndEnabled()) {
        // Only what plays when the emitter is hidden is paused: a period that falls while it is hidden stays silent.
        if (!PauseIfInvisible || !IsHidden()) PostEvents();
        co_await Engine::Seconds(Engine::Random::Range(MinInterval, MaxInterval));
    }
}

void EmitterSound::Reflect(Engine::Fields& fields) {
    AudioEmitter3D::Reflect(fields);
    fields("AudioEvents", AudioEvents);
    fields("FadeOutTime", FadeOutTime);
    fields("InitialDelay", InitialDelay);
    fields("MinInterval", MinInterval);
    fields("MaxInterval", MaxInterval);
    fields("MultiPositionArray", MultiPositionArray);
    fields("MultiPositionType", MultiPositionType, "SimpleMode LargeMode MultiPositionMode MovingPointMode");
    fields("PlayMode", PlayMode, "SingleLoop PeriodTrigger");
    fields("PauseIfInvisible", PauseIfInvisible);
}

void EmitterSound::Init() {
    StopOnDestroy = true;
    IsUpdatePosition = true;
    if (IsShared() || MultiPositionType == MultiPositionType::LargeMode) UpdateFrequency = UpdateFrequency::Never;
    if (MultiPositionType != MultiPositionType::MovingPointMode) return;
    // The moving point is taken from a collider, so an object without one is given a box.
    m_trigger = GetComponent<Engine::Collider>();
    if (!m_trigger) m_trigger = Owner().AddComponent<Engine::BoxCollider>();
}

void EmitterSound::SetObjectPosition() {
    const Engine::Transform& transform = GetTransform();
    if (MultiPositionType == MultiPositionType::LargeMode) {
        std::vector<Engine::SoundPose> poses;
        // Offsets are added without the object's rotation or scale: at (10, 0, 0), an offset of
        // (0, 0, 5) gives (10, 0, 5) whichever way it faces.
        for (const Engine::Vector3& offset : MultiPositionArray)
            poses.push_back(PoseOf(transform, transform.Position() + offset));
        Sound().SetPositions(SoundId(Owner()), poses, Engine::MultiPositionMode::Sources);
    } else if (MultiPositionType == MultiPositionType::MovingPointMode && m_trigger) {
        const Engine::Vector3 closest = m_trigger->ClosestPoint(ListenerManager::DefaultListenerPosition());
        Sound().SetPosition(SoundId(Owner()), PoseOf(transform, closest));
    } else {
        AudioEmitter3D::SetObjectPosition();
    }
}

void EmitterSound::HandleEnableEvent() {
    if (IsShared()) EmitterManager::RegisterMultiPositionEmitter(*this);
    if (PlayMode == EventPlayMode::SingleLoop) {
        PostEvents();
    } else if (m_period.IsDone()) {
        // The loop outlives a short spell of being disabled, and then carries on.
        m_period = StartRoutine(PlaySoundPeriod());
    }
    if (PauseIfInvisible) m_visibilityWatch = StartRoutine(WatchVisibility());
}

void EmitterSound::HandleDisableEvent() {
    m_visibilityWatch.Stop();
    if (IsShared()) return EmitterManager::UnregisterMultiPositionEmitter(*this);
    // Always posted under their plain names, so stopped under those.
    for (const AudioEventRef& event : AudioEvents) event.Stop(Owner(), FadeOutTime, kTrigger);
}

Engine::Routine EmitterSound::WatchVisibility() {
    // Each watch begins by taking the object as visible, so one that is hidden already is paused
    // at the end of the first frame. After that only a change sends an action.
    for (bool hidden = false;;) {
        co_await Engine::EndOfFrame();
        if (IsHidden() == hidden) continue;
        hidden = !hidden;
        for (const AudioEventRef& event : AudioEvents) {
            Sound().ExecuteAction(event.name, hidden ? Engine::SoundAction::Pause : Engine::SoundAction::Resume,
                                  SoundId(Owner()), AudioManager::FadeMilliseconds(FadeOutTime));
        }
    }
}

bool EmitterSound::IsHidden() const {
    const auto renderers = GetComponents<Engine::Renderer>();
    // An object with no renderers never counts as hidden; without the first test `none_of` would
    // be true for the empty list.
    return !renderers.empty() &&
           std::ranges::none_of(renderers, [](const auto& renderer) { return renderer->IsVisible(); });
}

}  // namespace Melvane::Components
