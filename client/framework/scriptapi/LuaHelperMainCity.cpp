#include "client/framework/scriptapi/LuaHelperMainCity.h"

#include <stdexcept>

#include "client/framework/boot/Debug.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/scriptapi/LuaHelperUI.h"
#include "client/framework/tools/Hierarchy.h"
#include "client/maincity/CityObjectFactory.h"
#include "client/maincity/CitySceneFactory.h"
#include "client/maincity/MainCityMgr.h"
#include "client/render/weather/WeatherType.h"
#include "engine/gui/widgets/Widget.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace GameFramework::Tool::LuaHelper {
namespace {

MainCityMgr& RequireCity() {
    const auto city = MainCityMgr::Instance();
    if (!city) throw std::logic_error("there is no main city");
    return *city;
}

/// The controller while the city is the scene shown. It outlives its scene, so existing is not enough: these
/// functions do nothing anywhere else.
std::shared_ptr<MainCityMgr> ShownCity() {
    return MainCityMgr::IsCurrentScene() ? MainCityMgr::Instance() : nullptr;
}

/// The controller while its scene is loaded, shown or hidden beneath another, until it has left. The scripts tear
/// their part of the city down while the next scene is already current, and that must still reach it; once the city
/// has left, as on the world map, these functions do nothing.
std::shared_ptr<MainCityMgr> LoadedCity() {
    const Handle<SceneManager> scenes = SceneManager::Instance();
    return scenes && scenes->IsLoaded(SceneType::MainCity) ? MainCityMgr::Instance() : nullptr;
}

/// The controller for the functions that cannot do without it, while its scene is loaded as above. Without it they are
/// a script error that names the call, rather than reaching a city that has left.
MainCityMgr& CityController(std::string_view call) {
    const auto city = LoadedCity();
    if (!city) throw std::logic_error("LuaHelper." + std::string(call) + ": the main city is not loaded");
    // The scene manager holds it for as long as it is loaded, which the call does not change.
    return *city;
}

/// The timeline functions reach the city through the scene manager, and only while it is the scene shown. Elsewhere
/// they are a script error, so that a script waiting for a completion learns at once that none will come.
MainCityMgr& CityScene(std::string_view call) {
    const auto city = MainCityMgr::IsCurrentScene()
                          ? SceneManager::Instance()->GetSceneByType<MainCityMgr>(SceneType::MainCity)
                          : nullptr;
    if (!city) throw std::logic_error("LuaHelper." + std::string(call) + ": the main city is not the scene shown");
    // The scene manager holds it for as long as it is the scene shown, which the call does not change.
    return *city;
}

void DrawHealthBarOnTop(const CityHud& hud, int type) {
    if (hud && type == static_cast<int>(HUD_ICON_TYPE::BLOOD)) SetCityHudZtestAlways(*hud->Display());
}

/// True, with a warning, when `node` is `part` or holds it, and so cannot become its child.
bool Holds(std::string_view call, const Transform& node, const Transform& part) {
    if (!part.IsChildOf(node)) return false;
    Debug::LogWarningFormat("LuaHelper.{0}: \"{1}\" holds \"{2}\", and stays", call, node.Name(), part.Name());
    return true;
}

QualityEnum CurrentQuality() {
    return DeviceQuality::Instance().GetCurrentQuality();
}

}  // namespace

void RefreshZoneMonster(int areaIndex, int unlockState, int, int, Delegate<void(CityNode)> callback) {
    const auto city = LoadedCity();
    if (!city) return;
    // The zones are the record's, which may come after the scripts asked for them on entering.
    city->AfterSettings({city.get(), [city = city.get(), areaIndex, unlockState, callback] {
                             city->sceneFactory->RefreshZoneMonster(areaIndex, unlockState, callback);
                         }});
}

void UnlockZoneDeadAnimator(int areaIndex, int monsterIndex, Action callBack, int deadEffectId) {
    if (const auto city = LoadedCity()) {
        city->sceneFactory->PlayAnimatorDead(areaIndex, monsterIndex, callBack, deadEffectId);
    }
}

void UnlockZoneAttackAnimator(int areaIndex, int monsterIndex, Action callBack) {
    if (const auto city = LoadedCity()) city->sceneFactory->PlayAnimatorAttack(areaIndex, monsterIndex, callBack);
}

void AddMainCityHud(CityNode posTrans, CityHud sonGo, int type) {
    const auto city = LoadedCity();
    if (!city) return;
    city->objectFactory->AddMainCityHud(*posTrans, sonGo, type);
    DrawHealthBarOnTop(sonGo, type);
}

void UpdateMainCityHud(CityNode posTrans, CityHud sonGo, int type) {
    const auto city = LoadedCity();
    if (!city) return;
    city->objectFactory->UpdateMainCityHud(*posTrans, sonGo, type);
    DrawHealthBarOnTop(sonGo, type);
}

void RemoveMainCityHud(CityHud go) {
    if (const auto city = LoadedCity()) city->objectFactory->RemoveMainCityHud(go);
}

void SetHudToCityChild(CityNode hud) {
    const auto city = LoadedCity();
    // Refused before it is taken out of its parent: the HUD root, or what holds it, would leave the city for good.
    if (!city || Holds("SetHudToCityChild", *hud, city->cityBuildHUDRoot->GetTransform())) return;
    hud->SetParent(nullptr);
    Util::SetLayerRecursively(hud->Owner(), Layers::FromName("MainCity"));
    hud->SetParent(city->cityBuildHUDRoot->GetTransform(), false);
}

void AddEffectToCityChild(CityNode effect) {
    // Outside a visit the controller destroys it: it would otherwise stay in the scene shown instead.
    if (const auto city = MainCityMgr::Instance()) city->AddEffectToCityChild(*effect);
}

// What holds the buildings' root cannot go under it: taken for a building, it would be given materials, drawn as
// placements, and have its children switched by the quality.
void AddInnerBuildToCityChild(CityNode build) {
    const auto city = LoadedCity();
    if (city && !Holds("AddInnerBuildToCityChild", *build, city->cityBuildRoot->GetTransform())) {
        city->AddInnerBuildToCityChild(*build);
    }
}

void AddOuterBuildToCityChild(CityNode outerbuild, int resId, int positionId) {
    const auto city = LoadedCity();
    if (city && !Holds("AddOuterBuildToCityChild", *outerbuild, city->cityBuildRoot->GetTransform())) {
        city->AddOuterBuildToCityChild(*outerbuild, resId, positionId);
    }
}

void RemoveOuterBuild(int resId, int positionId) {
    if (const auto city = LoadedCity()) city->RemoveOuterBuild(resId, positionId);
}

void SetLowQualitySnow(bool isAdd) {
    const auto city = LoadedCity();
    if (city && (!isAdd || CurrentQuality() < QualityEnum::High)) city->objectFactory->SetLowQualitySnow(isAdd);
}

void ChangeCityWeather() {
    if (const auto city = ShownCity()) city->objectFactory->ChangeWeather();
}

void ChangeCityWeather(int weatherEnum, float dayNight) {
    if (const auto city = ShownCity())
        city->objectFactory->ChangeWeatherByType(static_cast<WeatherType>(weatherEnum), dayNight);
}

void FreezeWeatherEffect(Vector3 rainPos, Vector3 rainRot, Vector3 snowPos, Vector3 snowRot) {
    if (MainCityMgr::IsCurrentScene()) {
        MainCityMgr::Instance()->objectFactory->FreezeWeatherEffectMove(rainPos, rainRot, snowPos, snowRot);
    }
}

void FreeWeatherEffect() {
    if (MainCityMgr::IsCurrentScene()) MainCityMgr::Instance()->objectFactory->FreeWeatherEffectMove();
}

void SetCitySoliderShow(bool visible) {
    MainCityMgr& city = CityController("SetCitySoliderShow");
    if (city.objectFactory) city.objectFactory->SetCitySoliderShow(visible);
}

void SetBuildingSoldierVisible(bool visible, int positionId) {
    CityController("SetBuildingSoldierVisible").objectFactory->SetBuildingSoldierVisible(visible, positionId);
}

void UpdateSquare(std::vector<int> fromatCapacity, std::vector<int> soldiersLevel) {
    if (MainCityMgr::IsCurrentScene())
        RequireCity().objectFactory->UpdateSquare(std::move(fromatCapacity), std::move(soldiersLevel));
}

void SetEnableInstance(Handle<SceneObject> go) {
    if (MainCityMgr::IsCurrentScene()) RequireCity().GetNormalMat(*go);
}

void SetSunLightEnable(bool isShow) {
    if (MainCityMgr::IsCurrentScene() && CurrentQuality() == QualityEnum::Perfect) {
        RequireCity().objectFactory->EnableSunLight(isShow);
    }
}

void HightLightBuild(Handle<SceneObject> object, bool blight, float durationTime) {
    CityController("HightLightBuild").HightLightBuild(*object, blight, durationTime);
}

void HightLightBase(Handle<SceneObject> object, float durationTime) {
    CityController("HightLightBase").HightLightBase(*object, durationTime);
}

void LoadMainCityTimeLine(const std::string& path) {
    CityScene("LoadMainCityTimeLine").LoadTimeLine(path);
}

void LoadMainCityTimeLineWithComplete(const std::string& path, Action completeCallback) {
    CityScene("LoadMainCityTimeLineWithComplete").LoadTimeLine(path, completeCallback);
}

void PlayMainCityTimeLine(Action completeCallback, bool isCtrlCamera, bool isCanSkip) {
    CityScene("PlayMainCityTimeLine").PlayTimeLine(completeCallback, isCtrlCamera, isCanSkip);
}

void PlayMainCityTimeLineWithAheadEndTime(Action completeCallback, bool isCtrlCamera, bool isCanSkip,
                                          double aheadEndTime, Action aheadCompleteCallback) {
    CityScene("PlayMainCityTimeLineWithAheadEndTime")
        .PlayTimeLine(completeCallback, isCtrlCamera, isCanSkip, aheadEndTime, aheadCompleteCallback);
}

void SkipMainCityTimeLine() {
    CityScene("SkipMainCityTimeLine").SkipTimeline();
}

}  // namespace GameFramework::Tool::LuaHelper
