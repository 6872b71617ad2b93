#pragma once

#include "client/audio/AudioReferences.h"
#include "engine/motion/TimelineTracks.h"

namespace Melvane::Components {

/// A track of `SoundTimelineClip`s.
class SoundTimelineTrack : public Engine::BehaviourTrack {
public:
    std::shared_ptr<Engine::TrackPlayer> CreatePlayer(Engine::Director& director) override;
};

/// What a timeline sets and posts when it reaches a clip, and when it has played it through.
class SoundTimelineClip : public Engine::ClipAsset {
public:
    bool IsValid() const { return AnyValid(StartEvents, EndEvents, StartStates, EndStates); }

    void Reflect(Engine::Fields& fields) override;
    std::unique_ptr<Engine::ClipBehaviour> CreateBehaviour(Engine::SceneObject& owner,
                                                           const Engine::TimelineSpan& span) override;

    /// At the end, those that ask for it are stopped and reset.
    std::vector<AudioEventRefExt> StartEvents;
    std::vector<AudioEventRef> EndEvents;
    std::vector<StateRefExt> StartStates;
    std::vector<StateRef> EndStates;
    /// Into `TimelineSound::Emitters`, from 1. Any other number means the director's own object.
    int32_t EmitterIndex = 0;
    /// Seconds on the timeline. The track writes it, for the last of its clips that these settings serve: each clip
    /// ends at its own end.
    double EndTime = 0;
};

/// One sound clip in one playing timeline. A pause inside the clip neither ends it nor makes it start again.
class SoundTimelineComponent : public Engine::ClipBehaviour {
public:
    /// `endTime` is where the clip ends on the timeline, in seconds.
    void Init(std::shared_ptr<const SoundTimelineClip> clip, AudioObject emitter, Engine::SceneObject& owner,
              double endTime);

    void OnPlay() override;
    void OnPause() override;
    void ProcessStartActions() const;
    void ProcessEndActions() const;
    /// Whether the timeline has passed its end or gone back to 0. If so, the clip can start again.
    bool IsClipFinished();

private:
    AudioObject m_emitter;
    std::shared_ptr<const SoundTimelineClip> m_component;
    bool m_started = false;
    Engine::Handle<Engine::Director> m_director;
    double m_endTime = 0;
};

}  // namespace Melvane::Components
