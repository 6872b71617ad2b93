#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/sprites/crowd/AnimSprite.h"
#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

class SpriteParticleSystemManager;

enum class RebelsBehaviorState { Idle, Attack, Patroling, Dead, Dispose };
inline constexpr std::string_view kRebelsBehaviorStateNames = "Idle Attack Patroling Dead Dispose";

/// One soldier of a rebel camp, set in the camp's template.
struct RebelAnimData {
    /// Where it stands at home.
    Engine::Handle<Engine::Transform> soldierTrans;
    /// World units per second. 0 never wanders; a negative or endless speed makes every step take 0.01 s.
    float patrolSpeed = -1;
    float patrolRadius = 0.25f;
    /// Seconds between wander steps; (0, 0) pauses not at all.
    Engine::Vector2 patrolIdleTimeRange{1.5f, 2.2f};
    float spriteSize = 0.16f;
    float speed = 0.7f;
    /// The family of the atlas to show; empty for the one named like the atlas.
    std::string spriteNameStr;
    std::shared_ptr<AnimSprite> soldierAnim;

    bool HasObj() const { return soldierAnim != nullptr; }
    void Reflect(Engine::Fields& fields);
};

/// A rebel camp, whose soldiers are sprites of the world map's crowds, one at each marker. They idle, attack for five
/// seconds, wander round their markers and die, as the scripts say. In test mode the camp stands alone, with a sprite
/// manager of its own, and shows itself while it is enabled. In either mode its soldiers go with its object.
class RebelsControl : public Engine::ScriptComponent {
public:
    static constexpr float AtkDuration = 5;

    void ShowSoldiers() { CreateSoliders(); }
    void CreateSoliders();
    void ClearSoliders();
    void EndFight();
    /// Marks the camp disposed; the sprites stay, and pending steps end at their next look at the state.
    void StopAll() { state = RebelsBehaviorState::Dispose; }
    void ChangeState(int nextState) { ChangeState(nextState, -1); }
    void ChangeState(int nextState, int loop) { ChangeState(static_cast<RebelsBehaviorState>(nextState), loop); }
    void ChangeState(RebelsBehaviorState nextState, int loop);

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool IsTest = false;
    RebelsBehaviorState state = RebelsBehaviorState::Idle;
    /// The atlas of the soldiers, and the name of their creator.
    std::string spriteName;
    std::vector<RebelAnimData> animDatas;

private:
    Engine::Handle<SpriteParticleSystemManager> SystemManager();
    void StartPatrol(size_t record);
    /// A step has ended; the soldier stands where it was sent.
    void OnStepDone(const std::weak_ptr<AnimSprite>& rebel, const Engine::Vector3& target);
    /// The place of the wandering soldier's record in the list as it is now; none once it is gone or wanders no more.
    std::optional<size_t> RecordOf(const std::weak_ptr<AnimSprite>& rebel) const;
    bool Wanders(const RebelAnimData& data) const;

    Engine::Handle<SpriteParticleSystemManager> systemManager;
    Engine::Handle<Engine::SceneObject> ownManagerObject;
};

}  // namespace GameFramework
