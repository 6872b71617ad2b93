/*
 * Runs a monster as a chain of timers and tweens that call back into it. StartPatrol walks one
 * random step, OnPatrolComplete rests, and RePatrolling starts the next step, as long as the state
 * stays Patroling. StartFight breaks that chain and repeats itself until EndFight returns to
 * wandering. Reset has to come before the first patrol, since it sets the home and the animator.
 */
#include "client/world/units/MonsterControl.h"

#include "client/framework/tools/TimeTool.h"
#include "client/framework/tools/Util.h"
#include "client/world/WorldContent.h"
#include "client/world/WorldTool.h"
#include "client/world/units/PatrolStep.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Tween.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;
using Timer::TimeTool;

namespace {

const ComponentClass<MonsterControl> kRegistered;

constexpr float kAttackRepeat = 1;

}  // namespace

float MonsterControl::patrolSpeed() {
    static WorldContent::OncePerGame<float> speed;
    return speed.Get([] { return WorldContent::Settings().GetFloatValue("MONSTER_PARTOL_SPEED", 0.4f); });
}

// With the defaults, the longest step runs from corner to corner of the square, about 0.71 units,
// and takes about 1.8 seconds at 0.4 units a second.
float MonsterControl::patrolRadius() {
    static WorldContent::OncePerGame<float> radius;
    return radius.Get([] { return WorldContent::Settings().GetFloatValue("MONSTER_PARTOL_RADIUS", 0.25f); });
}

void MonsterControl::Reset(int64_t targetPosIdx) {
    identifier = targetPosIdx;
    animator = GetComponent<Animator>();
    patrolCenterPos = GetTransform().Position();
}

void MonsterControl::RotationForce(const Vector3& targetPos) {
    const Vector3 way = targetPos - GetTransform().Position();
    // A target at the monster's own position gives no direction to turn to, so the facing stays.
    if (Math::SqrMagnitude(way) > 0) GetTransform().SetForward(Math::Normalize(way));
}

void MonsterControl::StartPatrol() {
    state = MonsterBehaviorState::Patroling;
    WorldTool::IfValidThenPlay(animator, 0, WorldTool::AnimatorName::Walk);
    Transform& self = GetTransform();
    const PatrolStep step = PatrolStep::Pick(self.Position(), patrolCenterPos, patrolRadius(), patrolSpeed());
    if (step.distance > 0) self.SetForward(step.way / step.distance);
    // A step still under way is stopped first, or two tweens would move the same object.
    KillTweenAction();
    actionHandle = Tweens::Position(Owner(), step.duration, step.target)
                       .OnComplete(Action(this, &MonsterControl::OnPatrolComplete))
                       .Id();
    if (moveHudAction) moveHudAction(step.way, step.duration);
}

void MonsterControl::OnPatrolComplete() {
    // A monster that is inactive when its step ends sets no further wait, so it wanders again only
    // after a new StartPatrol.
    if (state != MonsterBehaviorState::Patroling || !Owner().ActiveInHierarchy()) return;
    WorldTool::IfValidThenPlay(animator, 0, WorldTool::AnimatorName::Idle);
    const Vector2 range = WorldContent::Settings().GetVector2Value("REPATROL_DELAY_RANGE", "1.5;2.2");
    delayTimeHandle =
        TimeTool::Instance()->Delay(Util::Random(range.x, range.y), Action(this, &MonsterControl::RePatrolling));
}

void MonsterControl::RePatrolling() {
    delayTimeHandle = 0;
    WorldTool::IfValidThenPlay(animator, 0, WorldTool::AnimatorName::Idle);
    if (state == MonsterBehaviorState::Patroling) StartPatrol();
}

// Calls itself again through fightTimerId to restart the animation. An inactive monster gets no
// repeat, but its attack is still timed.
void MonsterControl::StartFight() {
    KillTweenAction();
    // The handle stays: a cancelled wait is harmless to cancel again.
    if (delayTimeHandle != 0) TimeTool::Instance()->RemoveTimeEvent(delayTimeHandle);
    state = MonsterBehaviorState::Attack;
    if (animator && Owner().ActiveInHierarchy()) {
        WorldTool::IfValidThenPlay(animator, 0, WorldTool::AnimatorName::Attack);
        // A second StartFight replaces the pending repeat rather than running two.
        CancelTimer(fightTimerId);
        fightTimerId = TimeTool::Instance()->Delay(kAttackRepeat, Action(this, &MonsterControl::StartFight));
    }
    // A pending end timer marks an attack under way: repeats stop here, so they neither turn the
    // monster again nor put off the end.
    if (patrolTimerId != 0) return;
    GetTransform().SetForward({0, 0, -1});
    const float seconds = static_cast<float>(WorldContent::Settings().GetGlobalVar("monster_attack_time")) * 0.001f;
    patrolTimerId = TimeTool::Instance()->Delay(seconds, Action(this, &MonsterControl::EndFight));
}

// StopAll also zeroes patrolTimerId; otherwise the next StartFight would take the attack for a
// running one and never set its end.
void MonsterControl::EndFight() {
    StopAll();
    StartPatrol();
}

void MonsterControl::StopAll() {
    KillTweenAction();
    if (delayTimeHandle != 0) TimeTool::Instance()->RemoveTimeEvent(delayTimeHandle);
    CancelTimer(patrolTimerId);
    CancelTimer(fightTimerId);
    state = MonsterBehaviorState::Dispose;
}

void MonsterControl::PlayDead() {
    // Stopping first keeps a pending rest or attack repeat from playing its animation over the
    // dead one.
    StopAll();
    WorldTool::IfValidThenPlay(animator, 0, WorldTool::AnimatorName::Dead);
}

void MonsterControl::KillTweenAction() {
    if (actionHandle == 0) return;
    Tweens::Stop(std::exchange(actionHandle, 0), false);
}

// Takes the handle by reference to zero it, so that a second cancel does nothing.
void MonsterControl::CancelTimer(int& handle) {
    if (handle != 0) TimeTool::Instance()->RemoveTimeEvent(std::exchange(handle, 0));
}

}  // namespace GameFramework
