/*
 * Puts baked lightmap slots back on renderers, from an index and an atlas scale and offset held in
 * reflected fields. One component walks a list of records when it starts and lets each record
 * write to its own renderer. The other writes a single slot to a skinned renderer when it is
 * created, then swaps which renderer is enabled.
 */
#include "client/render/shadows/MeshRenderBaked.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkinnedRenderer.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

namespace {
const ComponentClass<MeshRenderBaked> kMeshRenderBaked;
const ComponentClass<SkinedMeshRendererBaked> kSkinedMeshRendererBaked;
}  // namespace

void MeshRenderLitMapInfo::Reflect(Fields& fields) {
    fields("meshRnderer", meshRnderer);
    fields("lightmapIndex", lightmapIndex);
    fields("scaleOffset", scaleOffset);
}

void MeshRenderLitMapInfo::SetLitMapInfo() const {
    // An empty handle skips this record alone; the loop in OnStart goes on with the rest.
    if (!meshRnderer) return;
    meshRnderer->SetLightmapIndex(lightmapIndex);
    meshRnderer->SetLightmapScaleOffset(scaleOffset);
}

void MeshRenderBaked::Reflect(Fields& fields) {
    fields("meshRenderLitMapInfos", meshRenderLitMapInfos);
    fields("test", test);
}

void MeshRenderBaked::OnStart() {
    for (const MeshRenderLitMapInfo& info : meshRenderLitMapInfos) info.SetLitMapInfo();
}

void SkinedMeshRendererBaked::Reflect(Fields& fields) {
    fields("scaleOffset", scaleOffset);
    fields("lightmapIndex", lightmapIndex);
    fields("smr", smr);
    fields("bones", bones);
    fields("mesh", mesh);
    fields("mtl", mtl);
    fields("meshFilter", meshFilter);
    fields("meshRender", meshRender);
}

void SkinedMeshRendererBaked::OnCreate() {
    // Leaving here also skips the swap below, so meshRender is not switched off with nothing to
    // take its place.
    if (!smr) return;
    smr->SetLightmapScaleOffset(scaleOffset);
    smr->SetLightmapIndex(lightmapIndex);
    smr->SetEnabled(true);
    if (meshRender) meshRender->SetEnabled(false);
}

}  // namespace GameFramework
