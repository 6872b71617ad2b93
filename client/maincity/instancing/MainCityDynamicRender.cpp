/*
 * Draws placed scenery in batches that are rebuilt whenever the device quality changes. Init
 * stores the records, subscribes to quality changes and builds the first batches; Update then
 * draws them until Clear ends the subscription and destroys the templates.
 */
#include "client/maincity/instancing/MainCityDynamicRender.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace GameFramework {

void MainCityDynamicRender::Init(std::vector<InstancingObjectInfo> infos) {
    instancingObjectInfos = std::move(infos);
    // A second Init without a Clear in between must not subscribe twice.
    if (!inCity) DeviceQuality::Instance().RegisterAction({this, &MainCityDynamicRender::ChangeQuality});
    for (const InstancingObjectInfo& info : instancingObjectInfos) {
        for (const auto& prefab : {info.prefab_H, info.prefab_M, info.prefab_L}) {
            // One template may serve several qualities or records. It is listed once so that Clear
            // destroys it once, and templates from an earlier Init stay listed too.
            if (prefab && std::ranges::find(goList, prefab) == goList.end()) goList.push_back(prefab);
        }
    }
    InitInstancingData(DeviceQuality::Instance().GetCurrentQuality());
    inCity = true;
}

void MainCityDynamicRender::InitInstancingData(QualityEnum quality) {
    instancingData.clear();
    for (const InstancingObjectInfo& info : instancingObjectInfos) {
        // Records with nothing to show at this quality get no batch, so batch indices need not
        // match record indices.
        if (info.IsNeedShow(quality)) instancingData.emplace_back(info, quality);
    }
}

void MainCityDynamicRender::Update() const {
    if (!inCity) return;
    for (const DrawMeshInstancingData& batch : instancingData) batch.Draw();
}

void MainCityDynamicRender::Clear() {
    for (const auto& prefab : std::exchange(goList, {})) Engine::Destroy(prefab);
    inCity = false;
    DeviceQuality::Instance().UnRegisterAction({this, &MainCityDynamicRender::ChangeQuality});
    instancingData.clear();
    instancingObjectInfos.clear();
}

}  // namespace GameFramework
