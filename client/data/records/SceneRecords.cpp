/*
 * Sizes a scene's lightmap table and prepares the settings an export starts from.
 */
#include "client/data/records/SceneRecords.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

namespace GameFramework::Data {

std::size_t SceneLightmapData::SlotCount() const {
    std::size_t count = 0;
    for (const auto& [slot, texture] : lightmap) {
        // Rejects negative slots too, which makes the cast below lossless.
        if (!std::in_range<decltype(object_lightmap_info::lightmapIndex)>(slot)) {
            throw RecordError(fmt::format("lightmap \"{}\" is in slot {}, outside 0 to 255", texture, slot));
        }
        // Gaps count: slots 0 and 3 give 4, and an empty map gives 0.
        count = std::max(count, static_cast<std::size_t>(slot) + 1);
    }
    return count;
}

SceneDataSettings SceneDataSettings::ForExport(std::string sceneName) {
    SceneDataSettings settings;
    settings.sceneName = std::move(sceneName);
    settings.globalLighting.emplace();
    return settings;
}

}  // namespace GameFramework::Data
