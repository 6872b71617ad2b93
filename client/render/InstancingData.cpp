/*
 * Builds a property block from the reflected tiling and colour, and copies it to the renderer at
 * the start and at each explicit call.
 */
#include "client/render/InstancingData.h"

#include "engine/graphics/Renderer.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

static const Engine::ComponentClass<InstancingData> kRegistered;

void InstancingData::Reflect(Engine::Fields& fields) {
    fields("renderer", renderer);
    fields("color", color);
    fields("tilingOffset", tilingOffset);
}

void InstancingData::OnStart() {
    props = {};
    SetPerInstancingData();
}

void InstancingData::SetPerInstancingData() {
    props.Clear();
    props.SetVector("uvTilingOffset", tilingOffset);
    props.SetColor("_Color", color);
    // This replaces the renderer's whole block, including whatever else was set there.
    if (renderer) renderer->Properties() = props;
}

}  // namespace GameFramework
