/*
 * Collects the helpers for scripts that belong to no narrower theme: text measuring and filtering,
 * platform and application control, timing, profiling and event tracking. One callback declares
 * them all on the scope it receives, along with two variables and two constants.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/scriptapi/LuaHelperGeneral.h"
#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "engine/scene/SceneObject.h"

namespace {

using namespace GameFramework::Tool;
using Text = const std::string&;

const LuaHelperTheme kTheme([](ScopeBinder helper) {
    // Variables are given by address, so a script gets what they yield at the time it asks, while
    // MB and KB are passed by value and stay as they were when the callback ran. EventTracking is
    // named through Overload because a bare pointer to an overloaded function is ambiguous;
    // scripts get the form with four strings.
    helper.Function("DataMgr", &LuaHelper::DataMgr)
        .Function("AddComponent", &LuaHelper::AddComponent)
        .Function("SetObjectLayerRecursively", &LuaHelper::SetObjectLayerRecursively)
        .Function("AndOperation", &LuaHelper::AndOperation)
        .Function("GetStringLength", &LuaHelper::GetStringLength)
        .Function("GetStringLegalLength", &LuaHelper::GetStringLegalLength)
        .Function("GetSizeString", &LuaHelper::GetSizeString)
        .Function("ChatChangeText", &LuaHelper::ChatChangeText)
        .Function("FilterEmoji", &LuaHelper::FilterEmoji)
        .Function("GetRuntimePlatform", &LuaHelper::GetRuntimePlatform)
        .Function("AppRunTime", &LuaHelper::AppRunTime)
        .Function("SetTimeScale", &LuaHelper::SetTimeScale)
        .Function("OpenURL", &LuaHelper::OpenURL)
        .Function("AppQuit", &LuaHelper::AppQuit)
        .Function("StartWatch", &LuaHelper::StartWatch)
        .Function("EndWatch", &LuaHelper::EndWatch)
        .Function("ProfilerBeginSample", &LuaHelper::ProfilerBeginSample)
        .Function("ProfilerEndSample", &LuaHelper::ProfilerEndSample)
        .Function("EventTracking", Overload<Text, Text, Text, Text>(&LuaHelper::EventTracking))
        .Variable("m_luaMemoryUsed", &LuaHelper::m_luaMemoryUsed)
        .Variable("UseLuaNullErr", &LuaHelper::UseLuaNullErr)
        .Constant("MB", LuaHelper::MB)
        .Constant("KB", LuaHelper::KB);
});

}  // namespace
