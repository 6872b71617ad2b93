#pragma once

#include <cstdint>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Animator;
}

namespace GameFramework {

/// What a monster or an animal is doing.
enum class MonsterBehaviorState { Idle, Attack, Patroling, March, Dispose };
inline constexpr std::string_view kMonsterBehaviorStateNames = "Idle Attack Patroling March Dispose";

/// A monster on the world map: it wanders round its home, attacks for the scripts' "monster_attack_time" with its
/// attack animation restarting every second, and dies. The scripts drive every change but the wandering and the end
/// of an attack; callbacks that come after it was stopped or destroyed do nothing.
class MonsterControl : public Engine::ScriptComponent {
public:
    using MoveHudAction = Engine::Delegate<void(Engine::Vector3, float)>;

    /// World units per second, and the reach of a step either way on both ground axes.
    static float patrolSpeed();
    static float patrolRadius();

    /// Fixes the unit's id and its home where it stands now.
    void Reset(int64_t targetPosIdx);
    void RotationForce(const Engine::Vector3& targetPos);
    void StartPatrol();
    void StartFight();
    void EndFight();
    void PlayDead();
    void StopAll();
    /// Told of each wander step: the way to go and the seconds it takes.
    void SetMoveHudAction(MoveHudAction action) { moveHudAction = std::move(action); }

    int64_t MarchID() const { return identifier; }
    /// The scripts keep the monster's cell in the low half of its id.
    int MonsterPosIdx() const { return static_cast<int>(static_cast<uint32_t>(identifier)); }

    MonsterBehaviorState state = MonsterBehaviorState::Idle;
    Engine::Handle<Engine::Animator> animator;
    Engine::Vector3 patrolCenterPos{};
    int actionHandle = 0;
    int hudHandler = 0;

private:
    void OnPatrolComplete();
    void RePatrolling();
    void KillTweenAction();
    void CancelTimer(int& handle);

    int delayTimeHandle = 0;
    int patrolTimerId = 0;
    int fightTimerId = 0;
    MoveHudAction moveHudAction;
    int64_t identifier = 0;
};

}  // namespace GameFramework
