#pragma once

#include <string>
#include <vector>

#include "client/framework/boot/Singleton.h"
#include "client/maincity/instancing/DrawMeshInstancingData.h"
#include "engine/base/OrderedMap.h"

namespace GameFramework {

/// Merges the repeated parts of all loaded buildings by name, so that each name takes one draw.
/// The batches follow additions and removals at the next draw; they don't follow the quality.
class MainCityBuildingInstanceHelper : public Singleton<MainCityBuildingInstanceHelper> {
public:
    void AddInstancingInfo(const std::string& partName, const std::string& buildingId, InstancingObjectInfo info);
    void RemoveInstancingInfo(const std::string& partName, const std::string& buildingId);
    void Update();
    void RebuildDrawInfo();
    void Clear();

    const std::vector<DrawMeshInstancingData>& Batches() const { return m_ListDrawData; }

private:
    Engine::OrderedMap<std::string, Engine::OrderedMap<std::string, InstancingObjectInfo>> m_InsObjInfoMap;
    bool m_NeedRebuildDrawInfo = false;
    std::vector<DrawMeshInstancingData> m_ListDrawData;
};

}  // namespace GameFramework
