#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/data/records/Record.h"
#include "engine/base/Math.h"
#include "engine/base/OrderedMap.h"

namespace GameFramework::Data {

/// The 16-bit code of a lighting value, as `UnionTool::UncompressUShortToFloat` reads it back. The code has no zero
/// and no infinity, so magnitudes are clamped to 2^-15 .. 131,008; the fraction is cut toward zero.
std::uint16_t ToLightingCode(float value);

/// Ambient light, fog and lightmap textures of a scene. Every 16-bit field is a lighting code.
struct scene_lighting {
    std::uint8_t ambientMode = 0;  ///< Carried only: ambient light is always flat.
    std::uint16_t ambientColorR = 0, ambientColorG = 0, fambientColorB = 0;
    bool fog = false;
    std::uint16_t fogColorR = 0, fogColorG = 0, fogColorB = 0;
    std::uint8_t fogMode = 0;
    std::uint16_t fogDensity = 0, fogStartDistance = 0, fogEndDistance = 0;
    std::vector<std::string> lightMapPathList;  ///< Resource names, in lightmap index order.
    RECORD_FIELDS(Class, ambientMode, ambientColorR, ambientColorG, fambientColorB, fog, fogColorR, fogColorG,
                  fogColorB, fogMode, fogDensity, fogStartDistance, fogEndDistance, lightMapPathList)
};

/// Which part of which lightmap one renderer uses.
struct object_lightmap_info {
    std::uint8_t arrayIndex = 0;  ///< Among an object's renderers, or among the items of a battle scene's node.
    std::uint8_t lightmapIndex = 0;
    float lightmapScaleOffsetX = 0, lightmapScaleOffsetY = 0, lightmapScaleOffsetZ = 0, lightmapScaleOffsetW = 0;
    RECORD_FIELDS(Class, arrayIndex, lightmapIndex, lightmapScaleOffsetX, lightmapScaleOffsetY, lightmapScaleOffsetZ,
                  lightmapScaleOffsetW)

    Engine::Vector4 ScaleOffset() const {
        return {lightmapScaleOffsetX, lightmapScaleOffsetY, lightmapScaleOffsetZ, lightmapScaleOffsetW};
    }
};

/// The lightmap entries of each object, by the object's name.
using LightmapsByObject = Engine::OrderedMap<std::string, std::vector<object_lightmap_info>>;

/// Gives each entry to the renderer it names. An entry beyond the list, or naming an empty place in it, is skipped.
template <class RendererList>
void ApplyLightmapEntries(const std::vector<object_lightmap_info>& entries, const RendererList& renderers) {
    for (const object_lightmap_info& entry : entries) {
        if (entry.arrayIndex >= renderers.size() || !renderers[entry.arrayIndex]) continue;
        renderers[entry.arrayIndex]->SetLightmapIndex(entry.lightmapIndex);
        renderers[entry.arrayIndex]->SetLightmapScaleOffset(entry.ScaleOffset());
    }
}

/// Bloom and overlay parameters. Files carry them; the client applies none.
struct scene_imageeffects_parameter {
    float bloomThreshold = 0, bloomIntensity = 0, bloomOffset = 0;
    float bloomColorR = 0, bloomColorG = 0, bloomColorB = 0, bloomColorA = 0;
    float overLayerIntensity = 0;
    bool enableOverLayer = false;
    RECORD_FIELDS(Class, bloomThreshold, bloomIntensity, bloomOffset, bloomColorR, bloomColorG, bloomColorB,
                  bloomColorA, overLayerIntensity, enableOverLayer)
};

}  // namespace GameFramework::Data
