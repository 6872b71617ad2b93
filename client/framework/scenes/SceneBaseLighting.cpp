#include "client/data/records/LightingRecords.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/tools/UnionTool.h"
#include "engine/graphics/Lighting.h"

namespace GameFramework {
namespace {

using UnionTool::UncompressUShortToFloat;

Engine::Color Unpack(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    return {UncompressUShortToFloat(red), UncompressUShortToFloat(green), UncompressUShortToFloat(blue), 1};
}

}  // namespace

void SceneBase::SetLightingData(std::shared_ptr<const Data::scene_lighting> record) {
    lighting = std::move(record);
    if (lighting) StructureLightingInfo();
}

void SceneBase::StructureLightingInfo() {
    if (!lighting) return;
    if (!lightMap && !lighting->lightMapPathList.empty()) LoadLightmaps();

    Engine::Lighting& current = Engine::Lighting::Current();
    current.lightmaps = lightMap ? *lightMap : Lightmaps();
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
    lightMap = std::make_shared<Lightmaps>(lighting->lightMapPathList.size());
    // TODO(resources): ReadSimpleResSync each path into its entry, with lightMap as the life reference
}

void SceneBase::ClearLightingInfo() {
    lightMap.reset();

    Engine::Lighting& current = Engine::Lighting::Current();
    current.lightmaps.clear();
    current.sky.reset();
    current.ambient = {0, 0, 0, 1};
    current.fog = false;
}

}  // namespace GameFramework
