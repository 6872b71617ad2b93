#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/data/records/LightingRecords.h"
#include "client/data/records/PlacementRecords.h"
#include "client/data/records/ValueRecords.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace GameFramework {
class IMainCityBuildingRender;
}

namespace GameFramework::Data {

/// Per material name: texture property to texture resource.
using TexturesByMaterial = Engine::OrderedMap<std::string, Engine::OrderedMap<std::string, std::string>>;

/// One object of the city, and what was made of it once loaded.
struct scene_item {
    std::string objName_Path;
    std::optional<item_trans_info> itemTransInfo;
    bool bUseSceneLightmap = false;
    std::uint8_t type = 0;
    std::optional<std::string> objSonPath;  ///< A second object that is loaded with this one.
    RECORD_FIELDS(Class, objName_Path, itemTransInfo, bUseSceneLightmap, type, objSonPath)

    std::shared_ptr<IMainCityBuildingRender> entityRender;
    Engine::Handle<Engine::SceneObject> entity;
    Engine::Handle<Engine::SceneObject> objSonEntity;
};

/// An object whose children are drawn instanced.
struct scene_instance_item {
    std::string objName_Path;
    /// True: the first child is the mesh, and each quality level has its own copies. False: the children "H", "HM",
    /// "HML" and "L" are the meshes of the levels they name, and every level draws `instance_l`.
    bool additiveMode = false;
    std::uint8_t type = 0;
    std::vector<instancing_info> instance_h, instance_m, instance_l;
    RECORD_FIELDS(Class, objName_Path, additiveMode, type, instance_h, instance_m, instance_l)

    Engine::Handle<Engine::SceneObject> entity;
};

/// Layout of the drill squares.
struct scene_square_config {
    std::vector<Vector2_Float> squareLocations;
    /// Soldiers' offsets from a square's position, for swordsmen, riders, lancers and archers.
    std::vector<std::vector<Vector2_Float>> squareFullSoliderConfigs, squareHalfSoliderConfigs;
    RECORD_FIELDS(Class, squareLocations, squareFullSoliderConfigs, squareHalfSoliderConfigs)

    int OneSquareFormatCount() const { return static_cast<int>(squareLocations.size()); }
};

/// Everything the main city is built from: "Config/Config_Pack/mainSceneSettings".
struct Maincity_Settings {
    std::optional<scene_imageeffects_parameter> imageeffectsData;
    std::optional<scene_lighting> cityLighting;
    LightmapsByObject buildLightmapData;
    std::vector<scene_instance_item> sceneInstanceObjects;
    TexturesByMaterial normalMats;  ///< Set at the High and Perfect quality levels.
    std::vector<scene_item> entityObjs, moveObjs, shadowObjs;
    /// Six an area: war, peace and normal, each with and then without instanced drawing.
    std::vector<std::optional<scene_item>> outSceneObjs;
    std::vector<std::optional<scene_item>> unlockObjs;  ///< Three monsters an area.
    std::optional<scene_item> sunlightObj;
    std::optional<scene_square_config> squareConfig;
    RECORD_FIELDS(Class, imageeffectsData, cityLighting, buildLightmapData, sceneInstanceObjects, normalMats,
                  entityObjs, moveObjs, shadowObjs, outSceneObjs, unlockObjs, sunlightObj, squareConfig)
};

/// Heights of the city's terrain at whole-numbered points.
struct maincity_camera_move_data {
    std::vector<float> heightMap;  ///< (x, z) is at (x - xMin) * (zMax - zMin + 1) + (z - zMin).
    float floorValue = 0;
    std::int32_t xMin = 0, xMax = 0, zMin = 0, zMax = 0;
    float ceilingValue = 0;
    RECORD_FIELDS(Class, heightMap, floorValue, xMin, xMax, zMin, zMax, ceilingValue)
};

}  // namespace GameFramework::Data
