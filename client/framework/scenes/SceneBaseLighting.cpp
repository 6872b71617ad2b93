// A scene's lighting: its records, light maps and their clearing.
#include "client/data/records/LightingRecords.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/tools/UnionTool.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Texture.h"

namespace GameFramework {
namespace {

using Hzn::Framework::Managers::ResourceLoader;
using UnionTool::UncompressUShortToFloat;

Engine::Color Unpack(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    return {UncompressUShortToFloat(red), UncompressUShortToFloat(green), UncompressUShortToFloat(blue), 1};
}

/// The scene whose lighting record was applied last, until a scene's leaving clears the lighting.
std::weak_ptr<const Engine::Object>& LitScene() {
    static std::weak_ptr<const Engine::Object> lit;
    return lit;
}

}  // namespace

void SceneBase::SetLightingData(std::shared_ptr<const Data::scene_lighting> record) {
    lighting = std::move(record);
    if (lighting) StructureLightingInfo();
}

void SceneBase::StructureLightingInfo() {
    if (!lighting) return;
    if (!lightMap && !lighting->lightMapPathList.empty()) LoadLightmaps();

    TakeLighting();
    Engine::Lighting& current = Engine::Lighting::Current();
    current.lightmaps = lightMap ? *lightMap : Lightmaps();
    current.lightmapDirections.clear();
    current.lightmapShadowmasks.clear();
    current.ambient = Unpack(lighting->ambientColorR, lighting->ambientColorG, lighting->fambientColorB);
    current.fog = lighting->fog;
    if (!lighting->fog) return;

    current.fogMode = static_cast<Engine::FogMode>(lighting->fogMode);
    current.fogColor = Unpack(lighting->fogColorR, lighting->fogColorG, lighting->fogColorB);
    current.fogDensity = UncompressUShortToFloat(lighting->fogDensity);
    current.fogStart = UncompressUShortToFloat(lighting->fogStartDistance);
    current.fogEnd = UncompressUShortToFloat(lighting->fogEndDistance);
}

void SceneBase::LoadLightmaps() {
    const std::vector<std::string> paths = lighting->lightMapPathList;
    lightMap = std::make_shared<Lightmaps>(paths.size());
    for (size_t index = 0; index < paths.size(); ++index) {
        const auto onRead = [wanted = std::weak_ptr(lightMap), index](std::shared_ptr<Engine::Texture> texture, int) {
            const std::shared_ptr<Lightmaps> lightmaps = wanted.lock();
            if (!lightmaps) return;
            if (!texture) return Debug::LogError("没有加载到主城光照资源");
            lightmaps->at(index) = std::move(texture);
            // The answer may come after the rest of the lighting has been applied.
            Engine::Lighting::Current().lightmaps = *lightmaps;
        };
        const int request = ResourceLoader::ReadSimpleResSync<Engine::Texture>(lightMap, paths[index], onRead);
        if (request == 0) onRead(nullptr, request);
    }
}

void SceneBase::TakeLighting() {
    LitScene() = weak_from_this();
}

bool SceneBase::LightingIsOwn() const {
    return LitScene().lock().get() == static_cast<const Engine::Object*>(this);
}

void SceneBase::ClearLightingInfo() {
    lightMap.reset();
    // A scene switched to with the mode that enters it before the old one hides has set its own lighting by the time
    // the old one has gone: that stays. Without a lighting of its own, the new scene is lit as after any switch.
    const std::shared_ptr<const Engine::Object> lit = LitScene().lock();
    if (lit && lit.get() != static_cast<const Engine::Object*>(this)) return;
    LitScene().reset();

    Engine::Lighting& current = Engine::Lighting::Current();
    current.lightmaps.clear();
    current.sky.reset();
    current.ambient = {0, 0, 0, 1};
    current.fog = false;
}

}  // namespace GameFramework
