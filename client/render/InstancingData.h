#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace GameFramework {

/// What one object keeps of its own when it is drawn as an instance among many.
class InstancingData : public Engine::Component {
public:
    void Reflect(Engine::Fields& fields) override;

    Engine::Color color = Engine::Color::White();
    Engine::Vector4 tilingOffset{1, 1, 0, 0};
};

}  // namespace GameFramework
