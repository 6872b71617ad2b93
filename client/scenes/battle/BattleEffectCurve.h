#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/base/Curve.h"

namespace GameFramework {

/// The path of a thrown battle object, authored as a data asset of class "BattleEffectCurve" with one field `curve`.
/// It has no behaviour: the throw that reads it samples the curve over the flight's normalised time.
class BattleEffectCurve : public Engine::DataAsset {
public:
    void Reflect(Engine::Fields& fields) override;

    Engine::Curve curve;
};

}  // namespace GameFramework
