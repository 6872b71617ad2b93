#pragma once

#include <vector>

#include "client/data/records/LightingRecords.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Transform;
}

namespace GameFramework {

/// Gives the city's objects their places in the lightmaps, which templates don't carry, and remembers who got them.
class CityLightingFactory {
public:
    void SetSetingDatas(Data::LightmapsByObject lightmaps) { lightmapData = std::move(lightmaps); }
    /// By the object's name. One without an entry is left alone.
    void SetObjectLightmap(Engine::Handle<Engine::Transform> object);
    void SetObjectLightmap(Engine::Handle<Engine::Transform> object,
                           const std::vector<Data::object_lightmap_info>& infos);
    /// For when the scene has installed its lightmaps anew.
    void ResetLightmap();
    void LeaveScene() { lightmapGOs.clear(); }

private:
    Data::LightmapsByObject lightmapData;
    std::vector<Engine::Handle<Engine::Transform>> lightmapGOs;
};

}  // namespace GameFramework
