/*
 * Copies a description's global lighting into the lighting that the target names at that moment,
 * widening packed 16-bit numbers to floats on the way, and then reports done.
 */
#include "client/scenes/battle/import/LightNodeImport.h"

#include "client/data/records/SceneRecords.h"
#include "client/framework/tools/UnionTool.h"
#include "engine/graphics/Lighting.h"

namespace GameFramework {

using UnionTool::UncompressUShortToFloat;

namespace {

Engine::Color Unpack(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    return {UncompressUShortToFloat(red), UncompressUShortToFloat(green), UncompressUShortToFloat(blue), 0};
}

}  // namespace

void LightNodeImport::Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) {
    if (settings && settings->globalLighting) {
        const Data::scene_lighting& lighting = *settings->globalLighting;
        Engine::Lighting& current = LightingOf(m_lighting);
        current.ambient = Unpack(lighting.ambientColorR, lighting.ambientColorG, lighting.fambientColorB);
        current.fog = lighting.fog;
        current.fogColor = Unpack(lighting.fogColorR, lighting.fogColorG, lighting.fogColorB);
        // A mode outside 1 to 3, such as 0 or 4, leaves the mode that the lighting already had, so
        // no unknown number is cast to the enum.
        if (lighting.fogMode >= 1 && lighting.fogMode <= 3)
            current.fogMode = static_cast<Engine::FogMode>(lighting.fogMode);
        current.fogDensity = UncompressUShortToFloat(lighting.fogDensity);
        current.fogStart = UncompressUShortToFloat(lighting.fogStartDistance);
        current.fogEnd = UncompressUShortToFloat(lighting.fogEndDistance);
    }
    // Reached without a description too: the import's next step starts from this call.
    done();
}

}  // namespace GameFramework
