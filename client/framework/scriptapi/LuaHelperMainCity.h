#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/framework/events/Action.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
class Transform;
namespace Gui {
class Widget;
}
}  // namespace Engine

/// The scripts' orders to the main city (docs/city.md).
namespace GameFramework::Tool::LuaHelper {

using CityNode = Engine::Handle<Engine::Transform>;
using CityHud = std::shared_ptr<Engine::Gui::Widget>;

// These do nothing without the city's controller.
void RefreshZoneMonster(int areaIndex, int unlockState, int canAttackMonsterIndex, int canAttackIndex,
                        Engine::Delegate<void(CityNode)> callback);
void UnlockZoneDeadAnimator(int areaIndex, int monsterIndex, Action callBack, int deadEffectId);
void UnlockZoneAttackAnimator(int areaIndex, int monsterIndex, Action callBack);
void AddMainCityHud(CityNode posTrans, CityHud sonGo, int type);
void UpdateMainCityHud(CityNode posTrans, CityHud sonGo, int type);
void RemoveMainCityHud(CityHud go);
void SetHudToCityChild(CityNode hud);
void AddEffectToCityChild(CityNode effect);
void AddInnerBuildToCityChild(CityNode build);
void AddOuterBuildToCityChild(CityNode outerbuild, int resId, int positionId);
void RemoveOuterBuild(int resId, int positionId);
/// Adds it only below High quality.
void SetLowQualitySnow(bool isAdd);

// These do nothing unless the city is the current scene.
void SetEnableInstance(Engine::Handle<Engine::SceneObject> go);
/// At Perfect quality only.
void SetSunLightEnable(bool isShow);

// These do nothing unless the city is the current scene.
void HightLightBuild(Engine::Handle<Engine::SceneObject> object, bool blight, float durationTime);
void HightLightBase(Engine::Handle<Engine::SceneObject> object, float durationTime);
void LoadMainCityTimeLine(const std::string& path);
void LoadMainCityTimeLineWithComplete(const std::string& path, Action completeCallback);
void PlayMainCityTimeLine(Action completeCallback, bool isCtrlCamera, bool isCanSkip);
void PlayMainCityTimeLineWithAheadEndTime(Action completeCallback, bool isCtrlCamera, bool isCanSkip,
                                          double aheadEndTime, Action aheadCompleteCallback);
void SkipMainCityTimeLine();

/// Without arguments the city chooses its weather; with them a script sets weather (0 clear, 1 rain, 2 snow) and time
/// of day. Both do nothing unless the city is the current scene.
void ChangeCityWeather();
void ChangeCityWeather(int weatherEnum, float dayNight);
/// These do nothing outside the city.
void FreezeWeatherEffect(Engine::Vector3 rainPos, Engine::Vector3 rainRot, Engine::Vector3 snowPos,
                         Engine::Vector3 snowRot);
void FreeWeatherEffect();
/// Does nothing unless the city is the current scene.
void SetCitySoliderShow(bool visible);
/// Throws without the controller.
void SetBuildingSoldierVisible(bool visible, int positionId);
/// Does nothing outside the city. A square's capacity is 0 for full, 1 for half, and anything else for empty.
void UpdateSquare(std::vector<int> fromatCapacity, std::vector<int> soldiersLevel);

}  // namespace GameFramework::Tool::LuaHelper
