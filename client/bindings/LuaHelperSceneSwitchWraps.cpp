/*
 * Lets scripts switch and unload scenes, report the steps of entering and leaving one, and run the
 * transitions around it.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/framework/scriptapi/LuaHelperSceneSwitch.h"

namespace {

using namespace GameFramework::Tool;

const LuaHelperTheme kTheme([](ScopeBinder helper) {
    // Default arguments are lost through a function pointer, so each argument count of SwitchScene
    // is listed as a form of its own: one, two or three integers.
    helper
        .Function("SwitchScene", Overload<int>(&LuaHelper::SwitchScene), Overload<int, int>(&LuaHelper::SwitchScene),
                  Overload<int, int, int>(&LuaHelper::SwitchScene))
        .Function("UnloadCurScene", &LuaHelper::UnloadCurScene)
        .Function("LuaSceneInitData", &LuaHelper::LuaSceneInitData)
        .Function("LuaLeaveSceneComplete", &LuaHelper::LuaLeaveSceneComplete)
        .Function("LuaEnterSceneComplete", &LuaHelper::LuaEnterSceneComplete)
        .Function("TransitionIn", &LuaHelper::TransitionIn)
        .Function("TransitionOut", &LuaHelper::TransitionOut);
});

}  // namespace
