#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/data/records/CityRecords.h"

namespace GameFramework::Data {

/// One object of a battle ground.
struct SceneItemData {
    /// "source|path in the scene|unused|index of a child to reuse, or -1" (docs/records.md).
    std::string objNamePath;
    std::optional<item_trans_info> itemTransInfo;
    bool isActiveSelf = false;
    std::vector<std::string> materialsPath;
    RECORD_FIELDS(Class, objNamePath, itemTransInfo, isActiveSelf, materialsPath)

    Engine::Handle<Engine::SceneObject> entity;
};

struct SceneNodeData {
    std::vector<SceneItemData> objs;
    std::vector<object_lightmap_info> lightmapData;  ///< `arrayIndex` counts in `objs`.
    RECORD_FIELDS(Class, objs, lightmapData)
};

struct SceneCameraData {
    std::string nodePath;  ///< Empty for no camera.
    std::string tag;
    Vector3_Float position, rotation;  ///< In world space; Euler degrees.
    std::int32_t cullingMask = 0;
    bool projection = false;  ///< True for orthographic.
    float fieldOfView = 0;
    Vector2_Float clippingPlanes;  ///< Near, far.
    Vector4_Float viewportXYZW;
    Vector4_Float backgroundColor;
    RECORD_FIELDS(Struct, nodePath, tag, position, rotation, cullingMask, projection, fieldOfView, clippingPlanes,
                  viewportXYZW, backgroundColor)
};

struct SceneFogData {
    bool fog = false;
    float fogColorx = 0, fogColory = 0, fogColorz = 0;
    std::int32_t fogMode = 0;
    float fogDensity = 0, fogStartDistance = 0, fogEndDistance = 0;
    RECORD_FIELDS(Class, fog, fogColorx, fogColory, fogColorz, fogMode, fogDensity, fogStartDistance, fogEndDistance)
};

struct SceneBloomData {
    float threshold = 0, intensity = 0, blurOffset = 0;
    Vector4_Float color;
    RECORD_FIELDS(Struct, threshold, intensity, blurOffset, color)
};

struct SceneLightmapData {
    std::int32_t mode = 0;                                   ///< The lightmaps mode; 0 is non-directional.
    Engine::OrderedMap<std::int32_t, std::string> lightmap;  ///< Slot to texture name, within the scene's folder.
    RECORD_FIELDS(Struct, mode, lightmap)

    /// One more than the largest slot. Throws RecordError for a slot that no renderer could refer to.
    std::size_t SlotCount() const;
};

/// A battle ground: "Battle/<scene>/<scene>".
struct SceneDataSettings {
    std::string sceneName;
    Engine::OrderedMap<std::string, SceneNodeData> nodeData;
    SceneLightmapData lightmapData;
    TexturesByMaterial normalMats;
    std::optional<scene_item> sunlightObj;
    std::optional<scene_imageeffects_parameter> imageeffectsData;
    std::optional<scene_lighting> globalLighting;
    SceneCameraData mainCameraData;
    std::vector<SceneCameraData> listSubCameraData;  ///< Only those tagged "BattleShot" are built.
    std::optional<SceneFogData> fogData;
    SceneBloomData bloomData;
    RECORD_FIELDS(Class, sceneName, nodeData, lightmapData, normalMats, sunlightObj, imageeffectsData, globalLighting,
                  mainCameraData, listSubCameraData, fogData, bloomData)

    /// What an exporter starts from: a name, all-zero lighting and nothing else.
    static SceneDataSettings ForExport(std::string sceneName);
};

/// Lighting of the hero unlock scene: "Config/Config_Pack/UnlockCharacterSettings".
struct CharacterShowSceneInfo {
    std::optional<scene_lighting> lighting;
    LightmapsByObject lightmapData;
    RECORD_FIELDS(Class, lighting, lightmapData)
};

}  // namespace GameFramework::Data
