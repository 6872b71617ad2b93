#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "client/platform/quality/DeviceQuality.h"
#include "engine/graphics/PropertyBlock.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/Handle.h"

namespace GameFramework {

namespace Data {
struct instancing_info;
}

/// One placement of an instanced object, in world space.
struct InstancingInfo {
    Engine::Vector3 pos{0};
    Engine::Vector3 scale{1};
    Engine::Vector3 rot{0};
    Engine::Vector4 color{1};
    Engine::Vector4 scaleOffset{0};
};

std::vector<InstancingInfo> CreateInstanceInfos(const std::vector<Data::instancing_info>& records);

/// One kind of instanced object: a template and its placements for High and Perfect, for Middle, and for Low.
struct InstancingObjectInfo {
    bool IsNeedShow(QualityEnum quality) const;

    Engine::Handle<Engine::SceneObject> prefab_H, prefab_M, prefab_L;
    std::vector<InstancingInfo> instancingInfo_H, instancingInfo_M, instancingInfo_L;
};

/// Many copies of one mesh, prepared once and drawn in one call.
struct DrawMeshInstancingData {
    /// Entry i of the arrays "uvTilingOffset" and "_Color" belongs to matrix i. Empty when the quality has no template.
    DrawMeshInstancingData(const InstancingObjectInfo& info, QualityEnum quality);
    /// The first one's mesh and material, where each of them stands now.
    explicit DrawMeshInstancingData(std::span<const Engine::Handle<Engine::Transform>> transforms);

    /// For every camera of this frame. Nothing without a mesh or a material.
    void Draw() const;

    std::shared_ptr<Engine::Mesh> mesh;
    std::shared_ptr<Engine::Material> mat;
    std::vector<Engine::Matrix4> matrix;
    Engine::ShadowCasting castShadows = Engine::ShadowCasting::Off;
    std::optional<Engine::PropertyBlock> props;

private:
    void TakeLookOf(const Engine::SceneObject& object);
    void Place(Engine::Handle<Engine::SceneObject> prefab, const std::vector<InstancingInfo>& placements);
};

}  // namespace GameFramework
