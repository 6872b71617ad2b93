#pragma once

#include <vector>

#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace GameFramework {

struct BuildingTildingOffset {
    void Reflect(Engine::Fields& fields);

    Engine::Handle<Engine::MeshRenderer> meshRender;
    Engine::Vector4 tilingOffset{0};
};

/// Keeps the places in the lightmap of a building's pedestal.
class City4BuildingPedestal : public Engine::Component {
public:
    void Reflect(Engine::Fields& fields) override;
    void SaveBuildingTilingOffset(std::vector<BuildingTildingOffset> offsets) { data = std::move(offsets); }
    /// Gives each renderer its place.
    void SetLitMapUv() const;

private:
    std::vector<BuildingTildingOffset> data;
};

}  // namespace GameFramework
