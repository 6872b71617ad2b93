/*
 * Gathers what one instanced draw needs: a mesh, a material, a matrix for each instance and, if
 * wanted, values for each instance. A batch is filled either from a prefab and its placement
 * records at one quality level, or from transforms already in the scene. Both read the placements
 * once, on construction, so a transform that moves later is not followed until its batch is built
 * again. `Draw` then submits the batch and changes nothing in it.
 */
#include "client/maincity/instancing/DrawMeshInstancingData.h"

#include "client/data/records/PlacementRecords.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace GameFramework {
namespace {

// All or nothing: three values leave `otherwise` whole, and of five the last is ignored.
Vector4 VectorOf(const std::vector<float>& values, const Vector4& otherwise) {
    return values.size() < 4 ? otherwise : Vector4(values[0], values[1], values[2], values[3]);
}

}  // namespace

// The result matches the records index by index; a part that a record lacks keeps the default of
// `InstancingInfo`.
std::vector<InstancingInfo> CreateInstanceInfos(const std::vector<Data::instancing_info>& records) {
    std::vector<InstancingInfo> infos;
    infos.reserve(records.size());
    for (const Data::instancing_info& record : records) {
        InstancingInfo& info = infos.emplace_back();
        if (const auto& place = record.itemTransInfo) {
            info.pos = {place->posX, place->posY, place->posZ};
            info.scale = {place->scaleX, place->scaleY, place->scaleZ};
            info.rot = {place->rotX, place->rotY, place->rotZ};
        }
        if (record.colorInfo) info.color = VectorOf(*record.colorInfo, info.color);
        info.scaleOffset = VectorOf(record.scaleOffset, info.scaleOffset);
    }
    return infos;
}

// Perfect has no prefab of its own and shares that of High, as in the constructor below.
bool InstancingObjectInfo::IsNeedShow(QualityEnum quality) const {
    if (quality == QualityEnum::Low) return static_cast<bool>(prefab_L);
    return static_cast<bool>(quality == QualityEnum::Middle ? prefab_M : prefab_H);
}

DrawMeshInstancingData::DrawMeshInstancingData(const InstancingObjectInfo& info, QualityEnum quality) {
    switch (quality) {
        case QualityEnum::Low:
            Place(info.prefab_L, info.instancingInfo_L);
            break;
        case QualityEnum::Middle:
            Place(info.prefab_M, info.instancingInfo_M);
            break;
        case QualityEnum::High:
        case QualityEnum::Perfect:
            Place(info.prefab_H, info.instancingInfo_H);
            break;
        default:
            break;
    }
}

DrawMeshInstancingData::DrawMeshInstancingData(std::span<const Handle<Transform>> transforms) {
    // The first transform lends its mesh and material to the whole batch, so the others should
    // look the same. The handles are followed unchecked and must be live.
    if (!transforms.empty()) TakeLookOf(transforms.front()->Owner());
    for (const Handle<Transform>& transform : transforms) {
        matrix.push_back(Math::Compose(transform->Position(), transform->Rotation(), transform->Scale()));
    }
}

void DrawMeshInstancingData::TakeLookOf(const SceneObject& object) {
    const Handle<MeshRenderer> renderer = object.GetComponent<MeshRenderer>();
    // Mesh and material then stay unset, and `Draw` skips the batch.
    if (!renderer) return;
    mesh = renderer->SharedMesh();
    mat = renderer->SharedMaterial();
}

void DrawMeshInstancingData::Place(Handle<SceneObject> prefab, const std::vector<InstancingInfo>& placements) {
    if (!prefab) return;
    TakeLookOf(*prefab);
    std::vector<Vector4> scaleOffsets, colors;
    for (const InstancingInfo& placement : placements) {
        // The matrices and both arrays grow together, since the instance at index i takes its
        // offset and colour from index i.
        matrix.push_back(Math::Compose(placement.pos, Math::FromEuler(placement.rot), placement.scale));
        scaleOffsets.push_back(placement.scaleOffset);
        colors.push_back(placement.color);
    }
    props.emplace();
    // Without placements there are no values to set, and with no matrix `Draw` does nothing.
    if (placements.empty()) return;
    props->SetVectorArray("uvTilingOffset", scaleOffsets);
    props->SetVectorArray("_Color", colors);
}

void DrawMeshInstancingData::Draw() const {
    if (!mesh || !mat || matrix.empty()) return;
    // The material is shared, and may have been switched off elsewhere.
    mat->SetInstancingEnabled(true);
    Graphics::DrawMeshInstanced(mesh, matrix, mat,
                                {.properties = props ? &*props : nullptr, .castShadows = castShadows});
}

}  // namespace GameFramework
