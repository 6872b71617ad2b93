// The city's HUD over its buildings: added, kept up to date and removed.
#include <algorithm>

#include "client/camera/CameraController.h"
#include "client/camera/TouchCameraRig.h"
#include "client/maincity/CityObjectFactory.h"

namespace GameFramework {

HudStruct* CityObjectFactory::FindHud(const Widget& element) {
    const auto found = std::ranges::find(hudStructList, element, &HudStruct::gObject);
    return found == hudStructList.end() ? nullptr : &*found;
}

bool CityObjectFactory::RefreshCameraInfo() {
    const auto rig = CameraController::Instance().TouchCamera;
    if (rig) cameraInfo.RefreshInfo(*rig);
    return static_cast<bool>(rig);
}

void CityObjectFactory::AddMainCityHud(Engine::Transform& anchor, const Widget& element, int type) {
    if (!element || FindHud(element)) return;
    // Laid out as a copy, as in `UpdateHud`: the list may change under it.
    HudStruct hud = hudStructList.emplace_back(anchor, static_cast<HUD_ICON_TYPE>(type), element);
    if (RefreshCameraInfo()) hud.SetHudForwardAndScale(cameraInfo);
}

void CityObjectFactory::UpdateMainCityHud(Engine::Transform& anchor, const Widget& element, int type) {
    HudStruct* hud = FindHud(element);
    if (!hud) return AddMainCityHud(anchor, element, type);
    hud->RefreshHudScenePos(anchor);
    if (RefreshCameraInfo()) HudStruct(*hud).SetHudForwardAndScale(cameraInfo);
}

void CityObjectFactory::RemoveMainCityHud(const Widget& element) {
    std::erase_if(hudStructList, [&](const HudStruct& hud) { return hud.gObject() == element; });
}

void CityObjectFactory::UpdateHud() {
    if (!RefreshCameraInfo()) return;
    std::erase_if(hudStructList, [](const HudStruct& hud) { return hud.IsNull(); });
    // By index and on a copy: moving a widget tells its listeners, which may add or remove HUDs.
    for (size_t i = 0; i < hudStructList.size(); ++i) HudStruct(hudStructList[i]).SetHudForwardAndScale(cameraInfo);
}

}  // namespace GameFramework
