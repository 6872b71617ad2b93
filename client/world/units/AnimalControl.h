#pragma once

#include "client/world/units/MonsterControl.h"

namespace GameFramework {

/// An animal of the map's own scenery, which wanders round the point where its nature object put it, with idle and
/// walk acts picked at random from the settings. Its nature object starts and stops it.
class AnimalControl : public Engine::ScriptComponent {
public:
    void RestartPatrol(bool isDragon);
    void StopPatrol();
    /// Brings every tween of the object to its end, which counts as no arrival.
    void KillTweenAction();

    void OnEnable() override;
    void OnDisable() override { StopPatrol(); }

    MonsterBehaviorState State() const { return state; }
    float PatrolSpeed() const { return patrolSpeed; }
    float PatrolRadius() const { return patrolRadius; }

private:
    void StartPatrol();
    void OnArrived();
    void NextStep();
    void PlayAct(bool walking);

    float patrolSpeed = 0;
    float patrolRadius = 0;
    Engine::Vector3 patrolCenterPos{};
    Engine::Handle<Engine::Animator> animator;
    MonsterBehaviorState state = MonsterBehaviorState::Idle;
    int delayTimeHandle = 0;
    /// While its tweens are being brought to their ends.
    bool m_isStopping = false;
};

/// Walks its object through its first four markers, in order, for ever.
class WayPoint : public Engine::ScriptComponent {
public:
    static constexpr int kVisited = 4;
    static constexpr float kReached = 0.1f;

    void NexPoint() { nextIndex = nextIndex + 1 >= kVisited ? 0 : nextIndex + 1; }
    int NextIndex() const { return nextIndex; }

    void Reflect(Engine::Fields& fields) override;
    void OnStart() override { nextIndex = 0; }
    void OnUpdate() override;

    /// At least four.
    std::vector<Engine::Handle<Engine::Transform>> WayPoints;
    float MoveSpeed = 3;

private:
    Engine::Vector3 direction{};
    int nextIndex = 0;
    float distance = 0;
};

}  // namespace GameFramework
