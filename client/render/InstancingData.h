#pragma once

#include "engine/base/Color.h"
#include "engine/graphics/PropertyBlock.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Renderer;
}

namespace GameFramework {

/// What one object keeps of its own when it is drawn as an instance among many: its texture tiling and offset and
/// its colour, handed to `renderer` as "uvTilingOffset" and "_Color" without a material of its own. They are handed at
/// its start, so that what is set between making the object and its first frame reaches the renderer.
class InstancingData : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;

    /// Hands the fields to the renderer again; call it after changing them.
    void SetPerInstancingData();

    Engine::Handle<Engine::Renderer> renderer;
    Engine::Color color = Engine::Color::White();
    Engine::Vector4 tilingOffset{1, 1, 0, 0};
    Engine::PropertyBlock props;
};

}  // namespace GameFramework
