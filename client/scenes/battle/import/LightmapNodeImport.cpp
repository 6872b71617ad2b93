#include "client/scenes/battle/import/LightmapNodeImport.h"

#include "client/data/records/SceneRecords.h"
#include "client/framework/boot/Debug.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Texture.h"

namespace GameFramework {

using Hzn::Framework::Managers::ResourceLoader;

void LightmapNodeImport::Clear() {
    *std::exchange(m_current, std::make_shared<bool>(true)) = false;
}

void LightmapNodeImport::Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) {
    Clear();
    if (!settings) return done();
    size_t slots = 0;
    try {
        slots = settings->lightmapData.SlotCount();
    } catch (const Data::RecordError& error) {
        // A slot that no renderer could name would size the array from the file alone.
        Debug::LogError(std::string("battle lightmaps refused: ") + error.what());
        return done();
    }
    // The mode is carried only: the engine's lightmaps are all non-directional.
    auto lightmaps = std::make_shared<std::vector<std::shared_ptr<Engine::Texture>>>(slots);
    for (const auto& [slot, file] : settings->lightmapData.lightmap) {
        const std::string path = "Battle/" + settings->sceneName + "/" + file;
        const auto arrive = [current = m_current, lighting = m_lighting, lightmaps, slot, path](
                                std::shared_ptr<Engine::Texture> texture, int) {
            if (!texture || !*current) return;
            ResourceLoader::AddLifeRef(texture, path);
            lightmaps->at(static_cast<size_t>(slot)) = std::move(texture);
            // A late answer still reaches the lighting.
            LightingOf(lighting).lightmaps = *lightmaps;
        };
        ResourceLoader::ReadSimpleResSync<Engine::Texture>(nullptr, path, arrive);
    }
    LightingOf(m_lighting).lightmaps = *lightmaps;
    done();
}

}  // namespace GameFramework
