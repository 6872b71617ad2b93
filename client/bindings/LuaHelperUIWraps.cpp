/*
 * Adds the fonts, text fields, screen measures, touch locks, videos and notices to the script
 * library LuaHelper, and registers GLoaderExtensions as a class of its own. The theme object hands
 * its lambda over while globals are being built, and the lambda runs later, when the library is
 * registered. Small adapters stand in where the script's arguments differ from those of the C++
 * function.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/camera/RootTouchHelper.h"
#include "client/framework/scriptapi/LuaHelperUI.h"
#include "client/ui/shell/GLoaderExtensions.h"
#include "client/ui/shell/UIManager.h"
#include "engine/gui/display/Container.h"
#include "engine/gui/widgets/RichTextField.h"
#include "engine/scene/Transform.h"

using namespace GameFramework;
using namespace GameFramework::Tool;

namespace {

/// Seconds: until the script itself lets go, in effect.
constexpr float kDefaultLockTime = 65535;

// The two-argument form of SetRootTouchable. It fills in 65535 seconds, which is 18 hours, 12
// minutes and 15 seconds, while the three-argument form leaves the time to the script.
void LockRoot(const std::string& name, bool touchable) {
    RootTouchHelper::SetRootTouchable(name, touchable, kDefaultLockTime);
}

/// Scripts pass a scale mode, which has no effect.
void PlayVideo(const std::string& filePath, int jumpMode, Action playComplete, int /*scaleMode*/) {
    // The scale mode stays in the signature so that existing four-argument calls still match; the
    // callback is this function's own copy and can be moved on.
    LuaHelper::PlayVideo(filePath, jumpMode, std::move(playComplete));
}

const LuaHelperTheme kTheme([](ScopeBinder helper) {
    // The strings are the names that scripts call, so they can differ from the C++ names, as
    // GetSafetyZone does from SafetyZone. SetUIMonitorState writes a field through
    // UIManager::Instance, which must give a manager at the time of the call.
    helper.Function("GetLanguageFont", &LuaHelper::GetLanguageFont)
        .Function("GetCurrentLanguage", &UIManager::GetCurrentLanguage)
        .Function("RegisterTolvarKeyBoardFunc", &LuaHelper::RegisterTolvarKeyBoardFunc)
        .Function("ClearTolvarKeyBoardInputField", &LuaHelper::ClearTolvarKeyBoardInputField)
        .Function("GetTextFieldLines", &LuaHelper::GetTextFieldLines)
        .Function("GetUBBLineStrArray", &LuaHelper::GetUBBLineStrArray)
        .Function("SetHtmlHeight", &LuaHelper::SetHtmlHeight)
        .Function("SetWorldRender", &LuaHelper::SetWorldRender)
        .Function("WorldSetChildRenderMode", &LuaHelper::WorldSetChildRenderMode)
        .Function("WorldPosToUIPos2", &LuaHelper::WorldPosToUIPos2)
        .Function("GetAspect", &LuaHelper::GetAspect)
        .Function("GetUIViewportRate", &LuaHelper::GetUIViewportRate)
        .Function("GetSafetyZone", &UIManager::SafetyZone)
        .Function("SetRootTouchable", &LockRoot, &RootTouchHelper::SetRootTouchable)
        .Function("SetUIMultiTouchEnabled", &UIManager::SetUIMultiTouchEnabled)
        .Function("SetUIMonitorState", [](bool on) { UIManager::Instance()->m_needMonitor = on; })
        .Function("PlayVideo", &PlayVideo)
        .Function("PlayFadeoutVideo", &LuaHelper::PlayFadeoutVideo)
        .Function("ShowTimelineJump", &LuaHelper::ShowTimelineJump)
        .Function("HideTimelineJump", &LuaHelper::HideTimelineJump)
        .Function("JumpLoginCG", &LuaHelper::JumpLoginCG)
        .Function("DestroyCGComponent", &LuaHelper::DestroyCGComponent)
        .Function("PreLoadExternal", &GLoaderExtensions::PreLoadExternal)
        .Function("ShowLoginNotice", &LuaHelper::ShowLoginNotice)
        .Function("ShowRiskLogoutBox", &LuaHelper::ShowRiskLogoutBox);
});

}  // namespace

namespace GLoaderExtensionsWrap {

void Register(Binder& lua) {
    // PreLoadExternal is the same function that LuaHelper offers, so a change to its parameters
    // reaches scripts by both routes. The lambda for Dispose takes no arguments and returns
    // nothing, whatever Dispose itself declares.
    lua.Class<GLoaderExtensions, Engine::Gui::Loader>("GLoaderExtensions")
        .New(Construct<GLoaderExtensions>)
        .Function("AddTextureCount", &GLoaderExtensions::AddTextureCount)
        .Function("PreLoadExternal", &GLoaderExtensions::PreLoadExternal)
        .Function("Dispose", [](GLoaderExtensions& self) { self.Dispose(); });
}

const Wrap kWrap("", "GLoaderExtensions", &Register);

}  // namespace GLoaderExtensionsWrap
