/*
 * Assigns a renderer its slot in the scene's three parallel lightmap lists. The colour list sets
 * the number of slots; the direction and shadowmask lists may be shorter, and At reads their
 * missing entries as null. OnCreate searches for a matching slot first and appends one only when
 * none fits.
 */
#include "client/render/shadows/LightmapInfo.h"

#include "engine/graphics/Lighting.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<LightmapInfo> kRegistered;

using Textures = std::vector<std::shared_ptr<Texture>>;

std::shared_ptr<Texture> At(const Textures& list, size_t index) {
    return index < list.size() ? list[index] : nullptr;
}

/// A texture that is unset matches anything.
bool Fits(const std::shared_ptr<Texture>& own, const std::shared_ptr<Texture>& entry) {
    return !own || own == entry;
}

// Growing fills the gap with nulls: writing index 3 to a list of one gives four entries, with 1
// and 2 null.
void Put(Textures& list, size_t index, std::shared_ptr<Texture> texture) {
    if (list.size() <= index) list.resize(index + 1);
    list[index] = std::move(texture);
}

}  // namespace

void LightmapInfo::Reflect(Fields& fields) {
    fields("m_LightmapScaleOffset", m_LightmapScaleOffset);
    fields("m_LightmapColor", m_LightmapColor);
    fields("m_LightmapDir", m_LightmapDir);
    fields("m_Shadowmask", m_Shadowmask);
}

void LightmapInfo::OnCreate() {
    // With all three unset, every slot would match and the renderer would wrongly get slot 0.
    if (!m_LightmapColor && !m_LightmapDir && !m_Shadowmask) return;
    const Handle<MeshRenderer> renderer = GetComponent<MeshRenderer>();
    if (!renderer) return;

    Lighting& lighting = Lighting::Current();
    // The first match wins, even if that slot holds a texture which this component leaves unset.
    for (size_t index = 0; index < lighting.lightmaps.size(); ++index) {
        if (Fits(m_LightmapColor, lighting.lightmaps[index]) &&
            Fits(m_LightmapDir, At(lighting.lightmapDirections, index)) &&
            Fits(m_Shadowmask, At(lighting.lightmapShadowmasks, index))) {
            renderer->SetLightmapIndex(static_cast<int>(index));
            renderer->SetLightmapScaleOffset(m_LightmapScaleOffset);
            return;
        }
    }
    // Taken before the push, so it is the new entry's index.
    const size_t added = lighting.lightmaps.size();
    lighting.lightmaps.push_back(m_LightmapColor);
    // Written even when null, so that the lists stay aligned at this index.
    Put(lighting.lightmapDirections, added, m_LightmapDir);
    Put(lighting.lightmapShadowmasks, added, m_Shadowmask);
    renderer->SetLightmapIndex(static_cast<int>(added));
    renderer->SetLightmapScaleOffset(m_LightmapScaleOffset);
}

}  // namespace GameFramework
