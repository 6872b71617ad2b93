#pragma once

#include "client/audio/components/AudioEmitter3D.h"

namespace Melvane::Components {

/// The numbers of the middle two are the sound engine's `MultiPositionMode`s.
enum class MultiPositionType {
    SimpleMode,
    /// From every point of `MultiPositionArray`.
    LargeMode,
    /// As one sound with the other emitters that hold the same reference.
    MultiPositionMode,
    /// From the point of its collider that is nearest the default listener.
    MovingPointMode,
};

enum class EventPlayMode { SingleLoop, PeriodTrigger };

/// An ambient sound: its events once for each time that it is enabled, or again and again at random intervals.
class EmitterSound : public AudioEmitter3D {
public:
    void PostEvents();
    Engine::Routine PlaySoundPeriod();

    void Reflect(Engine::Fields& fields) override;
    void Init() override;
    bool IsValid() const override { return AnyValid(AudioEvents); }
    std::vector<AudioEventRef> GetEvents() const override { return AudioEvents; }
    void SetObjectPosition() override;
    void HandleEnableEvent() override;
    void HandleDisableEvent() override;

    std::vector<AudioEventRef> AudioEvents;
    /// All in seconds. The fade serves for pausing and resuming too.
    float FadeOutTime = 0.5f;
    float InitialDelay = 0;
    float MinInterval = 5;
    float MaxInterval = 10;
    /// Offsets in world axes.
    std::vector<Engine::Vector3> MultiPositionArray;
    Components::MultiPositionType MultiPositionType = Components::MultiPositionType::SimpleMode;
    EventPlayMode PlayMode = EventPlayMode::SingleLoop;
    /// Pauses while no camera sees any renderer of its object, and posts no period then.
    bool PauseIfInvisible = false;

private:
    bool IsShared() const { return MultiPositionType == Components::MultiPositionType::MultiPositionMode; }
    Engine::Routine WatchVisibility();
    bool IsHidden() const;

    Engine::RoutineHandle m_period;
    Engine::RoutineHandle m_visibilityWatch;
    Engine::Handle<Engine::Collider> m_trigger;
};

}  // namespace Melvane::Components
