#pragma once

#include <cstdint>
#include <string_view>

namespace GameFramework {

/// The type column of the resource table. Each type stands for one content folder.
enum class ResourceType : std::int32_t {
    RT_Soldier = 1,
    RT_Commander = 2,
    RT_Mechanism = 3,
    RT_CityModel = 4,
    RT_World_Common = 5,
    RT_BattleModel = 6,
    RT_CommonModel = 7,
    RT_Config = 8,
    RT_Audio = 9,
    RT_UIEffect = 10,
    RT_SceneEffect = 11,
    RT_BattleEffect = 12,
    RT_2DAnimation = 15,
    RT_Timeline = 16,
    RT_Texture = 17,
    RT_Skeletal = 18,
    RT_PVEmap = 19,
    RT_World_Desertland = 20,
    RT_World_Grassland = 21,
    RT_World_Snowland = 22,
    RT_World_Miraclebuild = 23,
    RT_World_Map = 24,
    RT_World_Effect = 25,
    RT_World_MiracleScene = 26,
    RT_City_Effect = 27,
    RT_World_Weather_Effect = 28,
    RT_City_Build_Anim = 29,
    RT_City_Build_Effect = 30,
    RT_OutCity_Build = 31,
    RT_OutCity_Story = 32,
    RT_CG = 33,
    DRESS_UP = 34,
    RT_Nobility = 35,
    RT_TimelinePrefabs = 36,
    RT_OutCity_CrossServer = 37,
};

/// The folder of each resource type, below the assets root.
struct ResourcePaths {
    static constexpr std::string_view ResourcePath_Soldier = "Prefabs/Character/Soldier/";
    static constexpr std::string_view ResourcePath_Commander = "Prefabs/Character/Commander/";
    static constexpr std::string_view ResourcePath_Mechanism = "Prefabs/Character/Mechanism/";
    static constexpr std::string_view ResourcePath_CityModel = "MainCity4/ModelPrefab/HeroBuilding/";
    static constexpr std::string_view ResourcePath_World_Common = "Prefabs/Model/World/Common/";
    static constexpr std::string_view ResourcePath_BattleModel = "Prefabs/Model/Battle/";
    static constexpr std::string_view ResourcePath_CommonModel = "Prefabs/Model/Common/";
    static constexpr std::string_view ResourcePath_Config = "Config/";
    static constexpr std::string_view ResourcePath_Audio = "Audio/";
    static constexpr std::string_view ResourcePath_UIEffect = "Prefabs/Effect/UI/";
    static constexpr std::string_view ResourcePath_SceneEffect = "Prefabs/Effect/Scene/";
    static constexpr std::string_view ResourcePath_BattleEffect = "Prefabs/Effect/Battle/";
    static constexpr std::string_view ResourcePath_2DAnimation = "Prefabs/Character/2DAnimation/";
    static constexpr std::string_view ResourcePath_Timeline = "Prefabs/Timeline/";
    static constexpr std::string_view ResourcePath_GUI = "GUI/";
    static constexpr std::string_view ResourcePath_Skeletal = "Prefabs/Character/Skeletal/";
    static constexpr std::string_view ResourcePath_PVEmap = "Prefabs/Model/PVEmap/";
    static constexpr std::string_view ResourcePath_World_Desertland = "Prefabs/Model/World/Desertland/";
    static constexpr std::string_view ResourcePath_World_Grassland = "Prefabs/Model/World/Grassland/";
    static constexpr std::string_view ResourcePath_World_Snowland = "Prefabs/Model/World/Snowland/";
    static constexpr std::string_view ResourcePath_World_Miraclebuild = "Prefabs/Model/World/Miraclebuild/";
    static constexpr std::string_view ResourcePath_World_Map = "Prefabs/Model/World/map/";
    static constexpr std::string_view ResourcePath_World_Effect = "Prefabs/Effect/world/";
    static constexpr std::string_view ResourcePath_World_MiracleScene = "Prefabs/Scene/Feudallord/";
    static constexpr std::string_view ResourcePath_City_Effect = "Prefabs/Effect/city/";
    static constexpr std::string_view ResourcePath_World_Weather_Effect = "Misc/Weather/Material/";
    static constexpr std::string_view ResourcePath_City_Build_Anim = "MainCity4/ModelPrefab/buildani/";
    static constexpr std::string_view ResourcePath_City_Build_Effect = "MainCity4/EffectPrefab/";
    static constexpr std::string_view ResourcePath_OutCity_Build = "OuterCity/Map/Normal/";
    static constexpr std::string_view ResourcePath_OutCity_Story = "OuterCity/Story/";
    static constexpr std::string_view ResourcePath_CG = "Video/";
    static constexpr std::string_view ResourcePath_DressUp = "Prefabs/Model/World/Skin/";
    static constexpr std::string_view ResourcePath_Nobility = "Prefabs/Model/Nobility/";
    static constexpr std::string_view ResourcePath_TimelinePrefabs = "Prefabs/TimelinePrefabs/";
    static constexpr std::string_view ResourcePath_OutCity_CrossServer = "OuterCity/Map/kvk/";

    /// Empty for a number that is no type.
    static std::string_view FolderOf(ResourceType type);
};

}  // namespace GameFramework
