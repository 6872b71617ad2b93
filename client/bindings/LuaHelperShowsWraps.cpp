#include "client/bindings/LuaHelperTheme.h"
#include "client/bindings/Wraps.h"
#include "client/framework/scriptapi/LuaHelperShows.h"
#include "engine/scene/SceneObject.h"

using namespace GameFramework::Tool;

namespace {

const LuaHelperTheme kTheme([](ScopeBinder helper) {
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
        .Function("InitCharacterAction", &LuaHelper::InitCharacterAction)
        .Function("GetAnimtorCilpLenth", &LuaHelper::GetAnimtorCilpLenth);
});

}  // namespace
