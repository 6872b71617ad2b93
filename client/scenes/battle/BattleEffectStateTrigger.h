#pragma once

#include "engine/motion/AnimatorController.h"

namespace GameFramework {

enum class BattleEffectStateType : int {
    None = 0,
    SoldierStorage = 1,
    SoldierAttack = 2,
    CommanderStorage = 3,
    CommanderAttack = 4,
    TargetBehitedFinal = 5,
    TargetBehitedOnce = 6,
    DragonAttack = 7,
    DragonAttackGroundFeedBack = 8,
    AttackEnd = 9,
};

/// Tells the scripts of an effect moment in an animator state, once per visit of the state: when its normalised time
/// (which counts loops) reaches `normalizedTime`, or on leaving it when it never did. Each animator has its own clone.
class BattleEffectStateTrigger : public Engine::StateBehaviour {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& info) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& info) override;
    /// A pooled unit put away in mid-state: its next visit is a visit of its own.
    void OnStateAbandoned(Engine::Animator&, const Engine::AnimatorStateInfo&) override { m_fired = false; }
    void ResetEffect() { m_fired = false; }

    BattleEffectStateType effectStateType = BattleEffectStateType::None;
    float normalizedTime = 0;
    float damagePercent = 1;

protected:
    /// Raises BATTLE_EFFECT_STATE_TRIGGER with the type and the damage share.
    virtual void Trigger(Engine::Animator& animator);

private:
    bool m_fired = false;
};

}  // namespace GameFramework
