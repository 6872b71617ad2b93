#include "client/world/units/AnimalControl.h"

#include <algorithm>

#include "client/framework/tools/TimeTool.h"
#include "client/framework/tools/Util.h"
#include "client/world/WorldContent.h"
#include "client/world/WorldTool.h"
#include "client/world/units/PatrolStep.h"
#include "engine/base/Time.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Tween.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;
using Timer::TimeTool;

namespace {

const ComponentClass<AnimalControl> kRegisteredAnimal;
const ComponentClass<WayPoint> kRegisteredWayPoint;

constexpr float kSmallestStep = 0.0001f;

struct AnimalSettings {
    std::vector<std::string> IDLE_ACTS;
    std::vector<std::string> MOVE_ACTS;
    float idleWaitMaxTime;
    float idleWaitMinTime;
    float rotationTime;
};

const AnimalSettings& Settings() {
    static WorldContent::OncePerGame<AnimalSettings> settings;
    return settings.Get([] {
        auto& kv = WorldContent::Settings();
        const auto idle = kv.GetStringArrValue("ANIMAL_IDLE_ACTS");
        const auto move = kv.GetStringArrValue("ANIMAL_MOVE_ACTS");
        return AnimalSettings{{idle.begin(), idle.end()},
                              {move.begin(), move.end()},
                              kv.GetFloatValue("IDLE_WAIT_MAX", 2.2f),
                              kv.GetFloatValue("IDLE_WAIT_MIN", 1.5f),
                              kv.GetFloatValue("ROTATION_TIME", 0.2f)};
    });
}

}  // namespace

void AnimalControl::RestartPatrol(bool isDragon) {
    auto& kv = WorldContent::Settings();
    patrolSpeed = kv.GetFloatValue(isDragon ? "DRAGON_PARTOL_SPEED" : "PARTOL_SPEED", 1);
    // Ordinary animals read their reach from the speed's key: the settings have always been written so.
    patrolRadius = kv.GetFloatValue(isDragon ? "DRAGON_PARTOL_RADIUS" : "PARTOL_SPEED", 3);
    patrolCenterPos = GetTransform().Position();
    animator = GetComponent<Animator>();
    StartPatrol();
}

void AnimalControl::PlayAct(bool walking) {
    if (!animator) return;
    const std::vector<std::string>& acts = walking ? Settings().MOVE_ACTS : Settings().IDLE_ACTS;
    if (acts.empty()) return;
    WorldTool::IfValidThenPlay(animator, 0, acts[Util::Random(0, static_cast<int>(acts.size()))]);
}

void AnimalControl::StartPatrol() {
    state = MonsterBehaviorState::Patroling;
    // One loop at a time: a pause still pending belongs to the one being restarted.
    if (delayTimeHandle != 0) TimeTool::Instance()->RemoveTimeEvent(std::exchange(delayTimeHandle, 0));
    KillTweenAction();
    if (Owner().ActiveInHierarchy()) PlayAct(true);
    const PatrolStep step = PatrolStep::Pick(GetTransform().Position(), patrolCenterPos, patrolRadius, patrolSpeed);
    const float rotationTime = Settings().rotationTime;
    if (step.distance > kSmallestStep) {
        const float turn = step.duration > rotationTime
                               ? rotationTime
                               : step.duration * WorldContent::Settings().GetFloatValue("TIME_ROTATION_VALUE", 0.9f);
        const Vector3 angles = Math::ToEuler(Math::LookRotation(step.way / step.distance));
        Tweens::EulerAngles(Owner(), turn, angles);
    }
    Tweens::Position(Owner(), step.duration, step.target)
        .SetDelay(rotationTime)
        .OnComplete(Action(this, &AnimalControl::OnArrived));
}

void AnimalControl::OnArrived() {
    if (m_isStopping || state != MonsterBehaviorState::Patroling || !Owner().ActiveInHierarchy()) return;
    PlayAct(false);
    if (delayTimeHandle != 0) TimeTool::Instance()->RemoveTimeEvent(delayTimeHandle);
    delayTimeHandle = TimeTool::Instance()->Delay(Util::Random(Settings().idleWaitMinTime, Settings().idleWaitMaxTime),
                                                  Action(this, &AnimalControl::NextStep));
}

void AnimalControl::NextStep() {
    delayTimeHandle = 0;
    PlayAct(false);
    if (state == MonsterBehaviorState::Patroling) StartPatrol();
}

void AnimalControl::OnEnable() {
    KillTweenAction();
    state = MonsterBehaviorState::Idle;
    if (Owner().ActiveInHierarchy()) PlayAct(false);
}

void AnimalControl::StopPatrol() {
    if (delayTimeHandle != 0) TimeTool::Instance()->RemoveTimeEvent(std::exchange(delayTimeHandle, 0));
    KillTweenAction();
    state = MonsterBehaviorState::Dispose;
}

void AnimalControl::KillTweenAction() {
    // A step brought to its end here has not arrived: the pause that its arrival would start would end the next step
    // before its time, and the animal would jump to that step's end.
    m_isStopping = true;
    Tweens::StopAll(Owner(), true);
    m_isStopping = false;
}

void WayPoint::Reflect(Fields& fields) {
    fields("WayPoints", WayPoints);
    fields("MoveSpeed", MoveSpeed);
}

void WayPoint::OnUpdate() {
    if (nextIndex >= static_cast<int>(WayPoints.size()) || !WayPoints[nextIndex]) return;
    Transform& self = GetTransform();
    const Vector3 next = WayPoints[nextIndex]->Position();
    const Vector3 way = next - self.Position();
    if (Math::SqrMagnitude(way) > 0) direction = Math::Normalize(way);
    // No further than the point: a step past it would turn back and forth over it for ever once a frame's step is
    // longer than twice the reach, as at ten frames a second or a time scale of 2.
    self.Translate(direction * std::min(MoveSpeed * Time::Delta(), glm::length(way)));
    distance = std::sqrt(Math::SqrMagnitude(next - self.Position()));
    if (distance < kReached) NexPoint();
}

}  // namespace GameFramework
