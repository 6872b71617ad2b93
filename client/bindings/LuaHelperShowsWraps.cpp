/*
 * Serves the scripts that stage characters, the lord, camps and battles, with their cameras and
 * timelines. Two theme constants share the work: the first declares the functions for the shows,
 * the second the battle cameras and the functions of the battle scene. Each hands over a callback
 * that fills the scope it is given, and neither callback relies on the other.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/framework/scriptapi/LuaHelperBattleScene.h"
#include "client/framework/scriptapi/LuaHelperShows.h"
#include "client/scenes/battle/LuaBattleTimelineHelp.h"
#include "client/scenes/show/LordShow.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace GameFramework::Tool;

namespace {

const LuaHelperTheme kTheme([](ScopeBinder helper) {
    // The quoted names are what scripts call, so they are kept exactly as spelled,
    // GetAnimtorCilpLenth included. A C++ function can be renamed on its own as long as its string
    // stays the same.
    helper.Function("SetCharacterShow", &LuaHelper::SetCharacterShow)
        .Function("SetCharacterBGShow", &LuaHelper::SetCharacterBGShow)
        .Function("SetCharacterRotatePosition", &LuaHelper::SetCharacterRotatePosition)
        .Function("PlayTimeLine", &LuaHelper::PlayTimeLine)
        .Function("MoveToScreen", &LuaHelper::MoveToScreen)
        .Function("MoveToScreenInSubView", &LuaHelper::MoveToScreenInSubView)
        .Function("OnInitCameraPos", &LuaHelper::OnInitCameraPos)
        .Function("SetScalceConfig", &LuaHelper::SetScalceConfig)
        .Function("DoScale", &LuaHelper::DoScale)
        .Function("EnableCharacterCamera", &LuaHelper::EnableCharacterCamera)
        .Function("GetCharacterCenterPosition", &LuaHelper::GetCharacterCenterPosition)
        .Function("PlayUpAction", &LuaHelper::PlayUpAction)
        .Function("OnCloseCharacterUI", &LuaHelper::OnCloseCharacterUI)
        .Function("SetUnLockCharacterShow", &LuaHelper::SetUnLockCharacterShow)
        .Function("TheTenLuckCameraActive", &LuaHelper::TheTenLuckCameraActive)
        .Function("TheTenLuckPlayTimeLine", &LuaHelper::TheTenLuckPlayTimeLine)
        .Function("TheTenLuckSkipTimeLine", &LuaHelper::TheTenLuckSkipTimeLine)
        .Function("TheTenLuckBackToOriCamera", &LuaHelper::TheTenLuckBackToOriCamera)
        .Function("TheTenLuckSetCameraBrainActive", &LuaHelper::TheTenLuckSetCameraBrainActive)
        .Function("InitLordShowBg", &LuaHelper::InitLordShowBg)
        .Function("SetShowCharacter", &LuaHelper::SetShowCharacter)
        .Function("EnableLordCamera", &LuaHelper::EnableLordCamera)
        .Function("ClearCharacter", &LuaHelper::ClearCharacter)
        .Function("DisposeLordShow", &LuaHelper::DisposeLordShow)
        .Function("ShowCamp", &LuaHelper::ShowCamp)
        .Function("SetCampShowLoadStop", &LuaHelper::SetCampShowLoadStop)
        .Function("InitCharacterAction", &LuaHelper::InitCharacterAction)
        .Function("GetAnimtorCilpLenth", &LuaHelper::GetAnimtorCilpLenth);
});

}  // namespace

namespace {

// This theme needs a name of its own, since reopening the unnamed namespace leads back to the same
// one that holds kTheme. Within one source file such constants are initialised in the order of
// their definition, but between source files no order is promised, so a theme should not count on
// another file's theme being there first.
const LuaHelperTheme kBattleTheme([](ScopeBinder helper) {
    // Both cameras are declared by address, so a script gets the one in place when it asks, not
    // the one that was there when the callback ran.
    helper.Variable("BattleCamera", &LuaHelper::BattleCamera)
        .Variable("ShotCamera", &LuaHelper::ShotCamera)
        .Function("WorldToScreenPointX", &LuaHelper::WorldToScreenPointX)
        .Function("WorldToScreenPointY", &LuaHelper::WorldToScreenPointY)
        .Function("BattleShakeCamera", &LuaHelper::BattleShakeCamera)
        .Function("MoveToCloseUpCamera", &LuaHelper::MoveToCloseUpCamera)
        .Function("ResetToBattleMainCamera", &LuaHelper::ResetToBattleMainCamera)
        .Function("LookAtPosition", &LuaHelper::LookAtPosition)
        .Function("ImportBattleScene", &LuaHelper::ImportBattleScene)
        .Function("BattleRegisterEvent", &LuaHelper::BattleRegisterEvent)
        .Function("AddLuaBattleTimelineHelp", &LuaHelper::AddLuaBattleTimelineHelp);
});

}  // namespace
