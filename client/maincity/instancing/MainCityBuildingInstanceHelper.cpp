/*
 * Collects instancing records by part name and then by building id, and draws each name as one
 * merged batch. Adding and removing change only the map and raise a flag. The next Update lowers
 * that flag, rebuilds the batches from the map and then draws them, so several changes between two
 * updates cost a single rebuild.
 */
#include "client/maincity/instancing/MainCityBuildingInstanceHelper.h"

namespace GameFramework {
namespace {

void Append(std::vector<InstancingInfo>& all, const std::vector<InstancingInfo>& more) {
    all.insert(all.end(), more.begin(), more.end());
}

}  // namespace

void MainCityBuildingInstanceHelper::AddInstancingInfo(const std::string& partName, const std::string& buildingId,
                                                       InstancingObjectInfo info) {
    m_InsObjInfoMap[partName][buildingId] = std::move(info);
    m_NeedRebuildDrawInfo = true;
}

void MainCityBuildingInstanceHelper::RemoveInstancingInfo(const std::string& partName, const std::string& buildingId) {
    const auto part = m_InsObjInfoMap.find(partName);
    // An unknown part or building raises no flag. The inner map may be left empty here, which is
    // why RebuildDrawInfo skips empty ones.
    if (part != m_InsObjInfoMap.end() && part->second.erase(buildingId) > 0) m_NeedRebuildDrawInfo = true;
}

void MainCityBuildingInstanceHelper::Update() {
    if (std::exchange(m_NeedRebuildDrawInfo, false)) RebuildDrawInfo();
    for (const DrawMeshInstancingData& batch : m_ListDrawData) batch.Draw();
}

void MainCityBuildingInstanceHelper::RebuildDrawInfo() {
    m_ListDrawData.clear();
    const QualityEnum quality = DeviceQuality::Instance().GetCurrentQuality();
    for (const auto& [partName, buildings] : m_InsObjInfoMap) {
        if (buildings.empty()) continue;
        InstancingObjectInfo merged;
        for (const auto& [buildingId, info] : buildings) {
            // The templates of the building visited last serve the whole batch, while the
            // placements add up: buildings with 3 and 4 placements give one batch of 7.
            merged.prefab_H = info.prefab_H;
            merged.prefab_M = info.prefab_M;
            merged.prefab_L = info.prefab_L;
            Append(merged.instancingInfo_H, info.instancingInfo_H);
            Append(merged.instancingInfo_M, info.instancingInfo_M);
            Append(merged.instancingInfo_L, info.instancingInfo_L);
        }
        m_ListDrawData.emplace_back(merged, quality);
    }
}

void MainCityBuildingInstanceHelper::Clear() {
    m_InsObjInfoMap.clear();
    m_ListDrawData.clear();
}

}  // namespace GameFramework
