#include "client/resources/manager/ResourceType.h"

#include <utility>

namespace GameFramework {

std::string_view ResourcePaths::FolderOf(ResourceType type) {
    using enum ResourceType;
    static constexpr std::pair<ResourceType, std::string_view> kFolders[] = {
        {RT_Soldier, ResourcePath_Soldier},
        {RT_Commander, ResourcePath_Commander},
        {RT_Mechanism, ResourcePath_Mechanism},
        {RT_CityModel, ResourcePath_CityModel},
        {RT_World_Common, ResourcePath_World_Common},
        {RT_BattleModel, ResourcePath_BattleModel},
        {RT_CommonModel, ResourcePath_CommonModel},
        {RT_Config, ResourcePath_Config},
        {RT_Audio, ResourcePath_Audio},
        {RT_UIEffect, ResourcePath_UIEffect},
        {RT_SceneEffect, ResourcePath_SceneEffect},
        {RT_BattleEffect, ResourcePath_BattleEffect},
        {RT_2DAnimation, ResourcePath_2DAnimation},
        {RT_Timeline, ResourcePath_Timeline},
        {RT_Texture, ResourcePath_GUI},
        {RT_Skeletal, ResourcePath_Skeletal},
        {RT_PVEmap, ResourcePath_PVEmap},
        {RT_World_Desertland, ResourcePath_World_Desertland},
        {RT_World_Grassland, ResourcePath_World_Grassland},
        {RT_World_Snowland, ResourcePath_World_Snowland},
        {RT_World_Miraclebuild, ResourcePath_World_Miraclebuild},
        {RT_World_Map, ResourcePath_World_Map},
        {RT_World_Effect, ResourcePath_World_Effect},
        {RT_World_MiracleScene, ResourcePath_World_MiracleScene},
        {RT_City_Effect, ResourcePath_City_Effect},
        {RT_World_Weather_Effect, ResourcePath_World_Weather_Effect},
        {RT_City_Build_Anim, ResourcePath_City_Build_Anim},
        {RT_City_Build_Effect, ResourcePath_City_Build_Effect},
        {RT_OutCity_Build, ResourcePath_OutCity_Build},
        {RT_OutCity_Story, ResourcePath_OutCity_Story},
        {RT_CG, ResourcePath_CG},
        {DRESS_UP, ResourcePath_DressUp},
        {RT_Nobility, ResourcePath_Nobility},
        {RT_TimelinePrefabs, ResourcePath_TimelinePrefabs},
        {RT_OutCity_CrossServer, ResourcePath_OutCity_CrossServer},
    };
    for (const auto& [candidate, folder] : kFolders) {
        if (candidate == type) return folder;
    }
    return {};
}

}  // namespace GameFramework
