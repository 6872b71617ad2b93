/*
 * Declares plain records nested under one root, scene_settings, which gathers lighting,
 * placements, lightmap entries and trees. All of them use the Class form, an array of fields, so a
 * field is known in the file by its position in RECORD_FIELDS and not by its name. Reordering such
 * a list changes the file layout.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/data/records/CityRecords.h"

// The city's earlier description. Such files can still be read and written; the client builds nothing from them.
namespace GameFramework::Data {

struct scene_object_entity {
    std::uint16_t nameID = 0;
    std::uint8_t type = 0;
    std::uint16_t lightmapIdentifier = 0;
    float posX = 0, posY = 0, posZ = 0, rotX = 0, rotY = 0, rotZ = 0, scaleX = 0, scaleY = 0, scaleZ = 0;
    RECORD_FIELDS(Class, nameID, type, lightmapIdentifier, posX, posY, posZ, rotX, rotY, rotZ, scaleX, scaleY, scaleZ)

    bool alive = false;
    // Left out of the field list, as are alive and entityPath, so writing drops it and reading
    // leaves it untouched.
    Engine::Handle<Engine::SceneObject> entity;
    std::string entityPath;
};

struct scene_combine_object_entity {
    std::string res;
    std::uint16_t lightmapIdentifier = 0;
    float posX = 0, posY = 0, posZ = 0, rotX = 0, rotY = 0, rotZ = 0, scaleX = 0, scaleY = 0, scaleZ = 0;
    RECORD_FIELDS(Class, res, lightmapIdentifier, posX, posY, posZ, rotX, rotY, rotZ, scaleX, scaleY, scaleZ)

    Engine::Handle<Engine::SceneObject> entity;
};

// A record with one field is stored as a one-element array around its list, one level deeper than
// the lists in buildLightmapData.
struct scene_object_lightmap {
    std::vector<object_lightmap_info> lightmapInfo;
    RECORD_FIELDS(Class, lightmapInfo)
};

/// Unlike every other placement, this one stores the scale before the rotation.
struct scene_tree_info {
    std::vector<float> tilingOffset;
    float posX = 0, posY = 0, posZ = 0, scaleX = 0, scaleY = 0, scaleZ = 0, rotX = 0, rotY = 0, rotZ = 0;
    // The nine numbers share one type, so the usual order would still read without error but mix
    // up values: position 4 is scaleX here and position 7 is rotX.
    RECORD_FIELDS(Class, tilingOffset, posX, posY, posZ, scaleX, scaleY, scaleZ, rotX, rotY, rotZ)
};

struct scene_settings {
    std::optional<scene_lighting> cityLighting;
    std::vector<std::string> objName;
    std::vector<scene_object_entity> entityObjs;
    // A nil element keeps its place as an empty optional, so later indices do not shift.
    std::vector<std::optional<scene_combine_object_entity>> combineObjs, outSceneObjs, unlockObjs;
    std::vector<scene_object_lightmap> lightmapData;
    LightmapsByObject buildLightmapData;
    std::optional<scene_imageeffects_parameter> imageeffectsData;
    std::vector<scene_object_entity> moveObjs, shadowObjs;
    std::optional<scene_combine_object_entity> sunLightObj;
    std::vector<scene_tree_info> treeObjs;
    std::optional<scene_square_config> squareConfig;
    RECORD_FIELDS(Class, cityLighting, objName, entityObjs, combineObjs, outSceneObjs, unlockObjs, lightmapData,
                  buildLightmapData, imageeffectsData, moveObjs, shadowObjs, sunLightObj, treeObjs, squareConfig)
};

}  // namespace GameFramework::Data
