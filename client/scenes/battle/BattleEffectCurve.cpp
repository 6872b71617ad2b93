/*
 * Registers the curve asset and maps its field, so that authored data fills it.
 */
#include "client/scenes/battle/BattleEffectCurve.h"

#include "engine/scene/Fields.h"

namespace GameFramework {

const Engine::DataClass<BattleEffectCurve> kRegistered;

void BattleEffectCurve::Reflect(Engine::Fields& fields) {
    fields("curve", curve);
}

}  // namespace GameFramework
