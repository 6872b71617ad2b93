/*
 * Gives scripts the main city: the marking grid as a component class, its colour pair as a class
 * they can construct, and the city's monsters, huds, buildings, weather and timelines as functions
 * of the library LuaHelper. The two classes register through their own wraps, while the functions
 * join the shared library through a theme object. The objects at namespace scope are built at
 * start-up and hold the functions that do the binding later.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/bindings/Wrap.h"
#include "client/framework/scriptapi/LuaHelperMainCity.h"
#include "client/maincity/MainCityMarkGrid.h"
#include "engine/gui/widgets/Widget.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace GameFramework;
using namespace GameFramework::Tool;

namespace GameFramework_MainCityMarkGridWrap {

// Register is an ordinary function with external linkage, and this file has two with the same
// signature. The namespace around each keeps them apart here and in the whole program, so a new
// wrap needs a namespace name of its own.
void Register(Binder& lua) {
    // No constructor is bound, so this registration gives scripts no way to make a grid
    // themselves. ScriptComponent is named as the base class, which ties the grid to the
    // component's own bindings.
    lua.Class<MainCityMarkGrid, Engine::ScriptComponent>("MainCityMarkGrid")
        .Function("RegisterColor", &MainCityMarkGrid::RegisterColor)
        .Function("SetColor", &MainCityMarkGrid::SetColor);
}

const Wrap kWrap("GameFramework", "MainCityMarkGrid", &Register);

}  // namespace GameFramework_MainCityMarkGridWrap

namespace GameFramework_MainCityMarkGridColorWrap {

void Register(Binder& lua) {
    // Unlike the grid, this class has a constructor for scripts, and it takes two colours; there
    // is no form without arguments.
    lua.Class<MainCityMarkGridColor>("MainCityMarkGridColor")
        .New(Construct<MainCityMarkGridColor, Engine::Color, Engine::Color>)
        .Variable("mainColor", &MainCityMarkGridColor::mainColor)
        .Variable("breacheColor", &MainCityMarkGridColor::breacheColor);
}

const Wrap kWrap("GameFramework", "MainCityMarkGridColor", &Register);

}  // namespace GameFramework_MainCityMarkGridColorWrap

namespace {

// The lambda must not capture anything, because a theme stores a plain function pointer and a
// lambda with captures does not convert to one.
const LuaHelperTheme kTheme([](ScopeBinder helper) {
    // ChangeCityWeather is overloaded: the empty angle brackets select the form without
    // parameters, the other takes an int and a float. The timeline variants with a completion or
    // an early end have names of their own instead, so scripts choose them by name and not by
    // their arguments.
    helper.Function("RefreshZoneMonster", &LuaHelper::RefreshZoneMonster)
        .Function("UnlockZoneDeadAnimator", &LuaHelper::UnlockZoneDeadAnimator)
        .Function("UnlockZoneAttackAnimator", &LuaHelper::UnlockZoneAttackAnimator)
        .Function("AddMainCityHud", &LuaHelper::AddMainCityHud)
        .Function("UpdateMainCityHud", &LuaHelper::UpdateMainCityHud)
        .Function("RemoveMainCityHud", &LuaHelper::RemoveMainCityHud)
        .Function("SetHudToCityChild", &LuaHelper::SetHudToCityChild)
        .Function("AddEffectToCityChild", &LuaHelper::AddEffectToCityChild)
        .Function("AddInnerBuildToCityChild", &LuaHelper::AddInnerBuildToCityChild)
        .Function("AddOuterBuildToCityChild", &LuaHelper::AddOuterBuildToCityChild)
        .Function("RemoveOuterBuild", &LuaHelper::RemoveOuterBuild)
        .Function("SetLowQualitySnow", &LuaHelper::SetLowQualitySnow)
        .Function("SetEnableInstance", &LuaHelper::SetEnableInstance)
        .Function("SetSunLightEnable", &LuaHelper::SetSunLightEnable)
        .Function("ChangeCityWeather", Overload<>(&LuaHelper::ChangeCityWeather),
                  Overload<int, float>(&LuaHelper::ChangeCityWeather))
        .Function("FreezeWeatherEffect", &LuaHelper::FreezeWeatherEffect)
        .Function("FreeWeatherEffect", &LuaHelper::FreeWeatherEffect)
        .Function("SetCitySoliderShow", &LuaHelper::SetCitySoliderShow)
        .Function("SetBuildingSoldierVisible", &LuaHelper::SetBuildingSoldierVisible)
        .Function("UpdateSquare", &LuaHelper::UpdateSquare)
        .Function("HightLightBuild", &LuaHelper::HightLightBuild)
        .Function("HightLightBase", &LuaHelper::HightLightBase)
        .Function("LoadMainCityTimeLine", &LuaHelper::LoadMainCityTimeLine)
        .Function("LoadMainCityTimeLineWithComplete", &LuaHelper::LoadMainCityTimeLineWithComplete)
        .Function("PlayMainCityTimeLine", &LuaHelper::PlayMainCityTimeLine)
        .Function("PlayMainCityTimeLineWithAheadEndTime", &LuaHelper::PlayMainCityTimeLineWithAheadEndTime)
        .Function("SkipMainCityTimeLine", &LuaHelper::SkipMainCityTimeLine);
});

}  // namespace
