/*
 * Plays sound clips on a timeline. The track notes the clips' ends in their settings, while
 * `CreateBehaviour` hands a behaviour those settings, an emitter and the clip's own end. From
 * there `OnPlay` runs the start actions once, and `OnPause` runs the end actions only if
 * `IsClipFinished` says that the clip is over. The two share the started flag, which that check
 * also clears, so asking is not free of effects.
 */
#include "client/audio/components/SoundTimeline.h"

#include <utility>

#include "client/audio/MvEngineHelper.h"
#include "client/audio/components/TimelineSound.h"
#include "engine/motion/Director.h"

namespace Melvane::Components {

const Engine::DataClass<SoundTimelineTrack> kTrack;
const Engine::DataClass<SoundTimelineClip> kClip;

constexpr auto kTrigger = AudioTriggerSource::SoundTimelineClip;

std::shared_ptr<Engine::TrackPlayer> SoundTimelineTrack::CreatePlayer(Engine::Director& director) {
    for (const Clip& clip : clips) {
        if (const auto sound = std::dynamic_pointer_cast<SoundTimelineClip>(clip.asset)) sound->EndTime = clip.End();
    }
    return BehaviourTrack::CreatePlayer(director);
}

void SoundTimelineClip::Reflect(Engine::Fields& fields) {
    fields("StartEvents", StartEvents);
    fields("EndEvents", EndEvents);
    fields("StartStates", StartStates);
    fields("EndStates", EndStates);
    fields("EmitterIndex", EmitterIndex);
    fields("EndTime", EndTime);
}

std::unique_ptr<Engine::ClipBehaviour> SoundTimelineClip::CreateBehaviour(Engine::SceneObject& owner,
                                                                          const Engine::TimelineSpan& span) {
    const std::vector<AudioObject>& emitters = MvEngineHelper::GetOrAddComponent<TimelineSound>(owner)->Emitters;
    // Number 1 picks the first entry. With three entries, 0 and 4 are not listed, and the null
    // passed on makes `Init` fall back to the owner.
    const bool isListed = EmitterIndex >= 1 && EmitterIndex <= std::ssize(emitters);
    auto behaviour = std::make_unique<SoundTimelineComponent>();
    // From the clip itself, not from `EndTime`: settings that serve two clips hold the end of only one, and on a track
    // of the game's own clips nothing writes it.
    behaviour->Init(Engine::SharedFrom(this), isListed ? emitters[EmitterIndex - 1] : nullptr, owner, span.End());
    return behaviour;
}

void SoundTimelineComponent::Init(std::shared_ptr<const SoundTimelineClip> clip, AudioObject emitter,
                                  Engine::SceneObject& owner, double endTime) {
    m_component = std::move(clip);
    m_director = owner.GetComponent<Engine::Director>();
    m_endTime = endTime;
    m_emitter = emitter ? emitter : AudioObject(owner);
}

void SoundTimelineComponent::OnPlay() {
    if (!std::exchange(m_started, true)) ProcessStartActions();
}

void SoundTimelineComponent::OnPause() {
    if (IsClipFinished()) ProcessEndActions();
}

void SoundTimelineComponent::ProcessStartActions() const {
    // States come before events, so that the events are posted with the states already set.
    for (const StateRef& state : m_component->StartStates) state.SetValue(m_emitter, kTrigger);
    MvComponent::PostEvents(m_component->StartEvents, kTrigger, m_emitter);
}

void SoundTimelineComponent::ProcessEndActions() const {
    // The resets come first, so that they cannot undo a value that an end state sets below.
    for (const StateRefExt& state : m_component->StartStates) {
        if (state.ResetOnDisable) state.Reset(m_emitter, kTrigger);
    }
    for (const StateRef& state : m_component->EndStates) state.SetValue(m_emitter, kTrigger);
    for (const AudioEventRefExt& event : m_component->StartEvents) event.StopIfAsked(m_emitter, kTrigger);
    MvComponent::PostEvents(m_component->EndEvents, kTrigger, m_emitter);
}

bool SoundTimelineComponent::IsClipFinished() {
    if (!m_director) return true;
    const double time = m_director->GetTime();
    // With an end of 5, a pause at 3 is not finished: the flag stays set and the next `OnPlay`
    // does nothing. Time 0 counts only after a start, since at 0 the clip may not have played yet.
    const bool finished = time >= m_endTime || (time == 0 && m_started);
    if (finished) m_started = false;
    return finished;
}

}  // namespace Melvane::Components
