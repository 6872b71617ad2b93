/*
 * Raises one script event per visit of an animator state. OnStateUpdate raises it at the threshold
 * and sets m_fired; OnStateExit raises it if that flag is still clear, and otherwise clears it for
 * the next visit.
 */
#include "client/scenes/battle/BattleEffectStateTrigger.h"

#include "client/framework/events/LuaCall.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

const Engine::DataClass<BattleEffectStateTrigger> kRegistered;

void BattleEffectStateTrigger::Reflect(Engine::Fields& fields) {
    // The names stand in the order of the enum's values, 0 to 9.
    fields("effectStateType", effectStateType,
           "None SoldierStorage SoldierAttack CommanderStorage CommanderAttack TargetBehitedFinal TargetBehitedOnce "
           "DragonAttack DragonAttackGroundFeedBack AttackEnd");
    fields("normalizedTime", normalizedTime);
    fields("damagePercent", damagePercent);
}

void BattleEffectStateTrigger::OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& info) {
    // With a threshold of 1.5 this fires halfway through the second loop; with 0, on the first
    // update.
    if (m_fired || info.normalizedTime < normalizedTime) return;
    m_fired = true;
    Trigger(animator);
}

void BattleEffectStateTrigger::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& /*info*/) {
    if (m_fired) {
        m_fired = false;
        return;
    }
    Trigger(animator);
}

void BattleEffectStateTrigger::Trigger(Engine::Animator& /*animator*/) {
    Util::RaiseLuaEvent(LuaEventConst::BATTLE_EFFECT_STATE_TRIGGER, static_cast<int>(effectStateType), damagePercent);
}

}  // namespace GameFramework
