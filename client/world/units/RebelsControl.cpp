#include "client/world/units/RebelsControl.h"

#include <algorithm>
#include <cmath>

#include "client/framework/tools/TimeTool.h"
#include "client/framework/tools/Util.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "client/world/units/PatrolStep.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;
using Timer::TimeTool;

namespace {

const ComponentClass<RebelsControl> kRegistered;

}  // namespace

void RebelAnimData::Reflect(Fields& fields) {
    fields("soldierTrans", soldierTrans);
    fields("patrolSpeed", patrolSpeed);
    fields("patrolRadius", patrolRadius);
    fields("patrolIdleTimeRange", patrolIdleTimeRange);
    fields("spriteSize", spriteSize);
    fields("speed", speed);
    fields("spriteNameStr", spriteNameStr);
}

void RebelsControl::Reflect(Fields& fields) {
    fields("IsTest", IsTest);
    fields("state", state, kRebelsBehaviorStateNames);
    fields("spriteName", spriteName);
    fields("animDatas", animDatas);
}

Handle<SpriteParticleSystemManager> RebelsControl::SystemManager() {
    if (systemManager) return systemManager;
    if (IsTest) {
        MemoryPoolMgr::Instance().Fill();
        ownManagerObject = SceneObject::Create("SpriteParticleSystemManager");
        systemManager = ownManagerObject->AddComponent<SpriteParticleSystemManager>();
        systemManager->InitManager(std::make_shared<OuterCitySpriteHelper>());
    } else if (const auto scene = OuterCityMgr::Instance()) {
        systemManager = scene->GetSystemManager();
    }
    return systemManager;
}

void RebelsControl::CreateSoliders() {
    if (spriteName.empty()) return;
    const auto manager = SystemManager();
    if (!manager) return;
    auto creator = manager->GetSpriteCreatorByName(spriteName);
    if (!creator) creator = manager->CreateSpriteCreator(spriteName, spriteName);
    if (!creator) return;
    for (RebelAnimData& data : animDatas) {
        if (data.HasObj()) continue;
        data.soldierAnim = manager->CreateAnimSprite(creator, data.spriteNameStr);
        if (!data.soldierAnim) continue;
        data.soldierAnim->SetAction(SPRITE_ACTION_ENUM::IDLE);
        data.soldierAnim->SetSpeed(data.speed);
        data.soldierAnim->SetSpriteSize(data.spriteSize);
        if (data.soldierTrans) data.soldierAnim->SetPosition(data.soldierTrans->Position());
    }
}

void RebelsControl::ClearSoliders() {
    for (auto data = animDatas.rbegin(); data != animDatas.rend(); ++data) {
        if (data->soldierAnim && systemManager) systemManager->RemoveSprite(data->soldierAnim);
        data->soldierAnim = nullptr;
    }
}

void RebelsControl::ChangeState(RebelsBehaviorState nextState, int loop) {
    state = nextState;
    const auto manager = SystemManager();
    for (size_t index = animDatas.size(); index-- > 0;) {
        RebelAnimData& data = animDatas[index];
        if (!data.soldierAnim || !manager) continue;
        const Vector3 home = data.soldierTrans ? data.soldierTrans->Position() : data.soldierAnim->Position();
        switch (state) {
            case RebelsBehaviorState::Idle:
            case RebelsBehaviorState::Attack:
                data.soldierAnim->SetPosition(home);
                manager->PlayActionAnimation(
                    data.soldierAnim,
                    state == RebelsBehaviorState::Idle ? SPRITE_ACTION_ENUM::IDLE : SPRITE_ACTION_ENUM::ATTACK, loop);
                break;
            case RebelsBehaviorState::Patroling:
                StartPatrol(index);
                break;
            case RebelsBehaviorState::Dead:
                manager->PlayActionAnimation(data.soldierAnim, SPRITE_ACTION_ENUM::DEAD, loop);
                break;
            case RebelsBehaviorState::Dispose:
                break;
        }
        // A record with no wandering of its own has turned the whole camp idle.
        if (state != nextState) break;
    }
    if (state != RebelsBehaviorState::Attack) return;
    // Only a camp still attacking goes back to wandering: one that died or was stopped meanwhile stays so.
    TimeTool::Instance()->Delay(AtkDuration, Action(this, [this] {
                                    if (state == RebelsBehaviorState::Attack) EndFight();
                                }));
}

void RebelsControl::EndFight() {
    ChangeState(RebelsBehaviorState::Patroling, -1);
}

bool RebelsControl::Wanders(const RebelAnimData& data) const {
    return state == RebelsBehaviorState::Patroling && data.soldierTrans &&
           data.soldierTrans->Owner().ActiveInHierarchy() && data.soldierAnim;
}

void RebelsControl::StartPatrol(size_t record) {
    RebelAnimData& data = animDatas[record];
    if (data.patrolSpeed == 0) {
        ChangeState(RebelsBehaviorState::Idle, -1);
        return;
    }
    const auto manager = SystemManager();
    if (!manager || !data.soldierAnim || !data.soldierTrans) return;
    const Vector3 home = data.soldierTrans->Position();
    Vector3 start = data.soldierAnim->Position();
    // A reach that is no number, from the template or a script, would send the soldier to no place, and a start there
    // would keep it there for good: it stays at its marker.
    const float radius = std::isfinite(data.patrolRadius) ? data.patrolRadius : 0;
    if (!(Math::SqrMagnitude(start - home) <= 4 * radius * radius)) start = home;
    const PatrolStep step = PatrolStep::Pick(start, home, radius, data.patrolSpeed);
    manager->PlayActionAnimation(data.soldierAnim, SPRITE_ACTION_ENUM::WALK, -1);
    if (step.distance > 0) manager->SetSpriteRotation(data.soldierAnim, step.way / step.distance);
    // The step is the soldier's, not the place's in the list: the scripts may give the camp its records anew meanwhile.
    const std::weak_ptr<AnimSprite> rebel = data.soldierAnim;
    manager->PlayPositionAnimation(
        data.soldierAnim,
        SpriteMoveAction(start, step.target, step.duration,
                         Action(this, [this, rebel, target = step.target] { OnStepDone(rebel, target); }), 1));
}

std::optional<size_t> RebelsControl::RecordOf(const std::weak_ptr<AnimSprite>& rebel) const {
    const std::shared_ptr<AnimSprite> sprite = rebel.lock();
    if (!sprite) return std::nullopt;
    const auto found = std::ranges::find(animDatas, sprite, &RebelAnimData::soldierAnim);
    if (found == animDatas.end() || !Wanders(*found)) return std::nullopt;
    return static_cast<size_t>(found - animDatas.begin());
}

void RebelsControl::OnStepDone(const std::weak_ptr<AnimSprite>& rebel, const Vector3& target) {
    const std::optional<size_t> record = RecordOf(rebel);
    if (!record) return;
    const RebelAnimData& data = animDatas[*record];
    // The crowd carries a move on to the end of the frame in which it ends: a step shorter than a frame, as one of an
    // endless or a negative speed is, would leave the soldier several times as far off as it was sent.
    data.soldierAnim->SetPosition(target);
    if (data.patrolIdleTimeRange == Vector2(0, 0)) {
        StartPatrol(*record);
        return;
    }
    if (systemManager) systemManager->PlayActionAnimation(data.soldierAnim, SPRITE_ACTION_ENUM::IDLE, -1);
    const Vector2 range = data.patrolIdleTimeRange;
    TimeTool::Instance()->Delay(Util::Random(range.x, range.y), Action(this, [this, rebel] {
                                    if (const std::optional<size_t> resting = RecordOf(rebel)) StartPatrol(*resting);
                                }));
}

void RebelsControl::OnEnable() {
    if (!IsTest) return;
    CreateSoliders();
    ChangeState(state, state == RebelsBehaviorState::Dead ? 1 : -1);
}

void RebelsControl::OnDisable() {
    if (IsTest) ClearSoliders();
}

void RebelsControl::OnDestroy() {
    // Outside test mode the scripts clear the soldiers, but none can once the camp is gone: they go with it.
    ClearSoliders();
    if (ownManagerObject) ownManagerObject->Destroy();
}

}  // namespace GameFramework
