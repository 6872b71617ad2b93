#include "client/framework/scenes/SceneBase.h"

#include <cstdint>
#include <utility>

#include "client/camera/CameraController.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/platform/sdk/PerfMonitorAgent.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {
namespace {

constexpr EventConst kEnterReport = EventConst::EVENT_LUA_SCENE_ENTER_COMPLETE;
constexpr EventConst kLeaveReport = EventConst::EVENT_LUA_SCENE_LEAVE_COMPLETE;

void ListenOnce(EventConst report, const Action& handler) {
    EventDispatch::Instance().RemoveEvent(report, handler);
    EventDispatch::Instance().AddEvent(report, handler);
}

}  // namespace

void SceneBase::SetLoadingDetailType(int detail) {
    if (detail != kDefaultLoadingDetail) {
        sceneDetailLoadingType = detail;
    } else if (sceneType == SceneType::Battle) {
        sceneDetailLoadingType = static_cast<int>(SceneDetailLoadingType::Loading_Battle_Aggregation);
    } else {
        sceneDetailLoadingType = static_cast<int>(sceneType);
    }
}

void SceneBase::EnterScene(Action onComplete, LoadSceneMode mode) {
    if (const auto monitor = Agent::PerfMonitorAgent::Instance()) monitor->MarkLoadSceneStart(ToString(sceneType));
    bSceneShowed = true;
    luaLeave = hostLeave = luaEnter = hostEnter = false;
    m_enterSceneCallBack = std::move(onComplete);
    rootObj->SetActive(true);
    ListenOnce(kEnterReport, {this, &SceneBase::OnLuaEnterComplete});

    OnPreEnterScene();
    AskForInitData();
    const std::uint32_t step = ++m_steps;
    // Scripts that fail to hear a step must not keep this scene from entering, nor the scenes that leave with it from
    // being asked to.
    bool heard;
    if (sceneHided) {
        OnShowScene();
        heard = Util::TellScripts(LuaEventConst::SCENE_SHOW, sceneType, mode);
    } else {
        OnEnterScene();
        heard = Util::TellScripts(LuaEventConst::SCENE_ENTER, sceneType, mode);
    }
    if (!heard) ExcuseScripts(step);
    ExcuseAbsentScripts();
}

void SceneBase::AskForInitData() {
    // The subscription ends with this scope, even when the scripts raise an error.
    const Engine::Lifetime asking;
    EventDispatch::Instance().AddEvent(EventConst::EVENT_LUA_SCENE_INIT_DATA, &asking,
                                       [this](const std::vector<std::string>& data) { OnInitData(data); });
    Util::TellScripts(LuaEventConst::SCENE_PRE_ENTER, sceneType);
}

void SceneBase::OnShowScene() {
    if (lighting) {
        StructureLightingInfo();
        SetObjectsLightmap();
    }
    EnterOver();
}

void SceneBase::EnterOver() {
    hostEnter = true;
    CheckEntered();
}

void SceneBase::OnLuaEnterComplete() {
    luaEnter = true;
    CheckEntered();
}

void SceneBase::CheckEntered() {
    if (!luaEnter || !hostEnter || !m_enterSceneCallBack) return;
    isLoading = false;
    EventDispatch::Instance().RemoveEvent(kEnterReport, this, &SceneBase::OnLuaEnterComplete);
    std::exchange(m_enterSceneCallBack, {})();
}

void SceneBase::LoadingEnd() {
    if (const auto monitor = Agent::PerfMonitorAgent::Instance()) monitor->MarkLoadSceneCompleted(ToString(sceneType));
    Util::RaiseLuaEvent(LuaEventConst::SCENE_LOAD_COMPLETED, sceneType);
}

void SceneBase::LeaveScene(LeaveCallback onComplete, bool hide) {
    m_leaveSceneCallBack = std::move(onComplete);
    m_leaving = true;
    bSceneShowed = luaLeave = hostLeave = luaEnter = hostEnter = false;
    ListenOnce(kLeaveReport, {this, &SceneBase::OnLuaLeaveComplete});

    sceneHided = hide;
    const std::uint32_t step = ++m_steps;
    if (hide) {
        OnHideScene();
    } else {
        OnLeaveScene();
    }
    // A scripted move of the main camera asked for in this scene would go on placing the camera of the scene that
    // comes, and call back there: it fails, whichever scene asked for it, unless the scene's own leaving finished it,
    // as the map's does. The leaving cannot end before the scripts have heard of it below.
    CameraController::Instance().InterruptCityMove();
    const bool heard = Util::TellScripts(hide ? LuaEventConst::SCENE_HIDE : LuaEventConst::SCENE_LEAVE, sceneType);
    if (!heard) ExcuseScripts(step);
    ExcuseAbsentScripts();
}

void SceneBase::LeaveOver() {
    hostLeave = true;
    CheckLeft();
}

void SceneBase::OnLuaLeaveComplete() {
    luaLeave = true;
    CheckLeft();
}

void SceneBase::CheckLeft() {
    if (!m_leaving || !leavedScene()) return;
    m_leaving = false;
    bSceneShowed = false;
    // Objects that are switched off may still set the light (the city's weather does), so the light goes after them.
    if (!sceneDelayHided) rootObj->SetActive(false);
    ClearLightingInfo();
    EventDispatch::Instance().RemoveEvent(kLeaveReport, this, &SceneBase::OnLuaLeaveComplete);
    // Last, because the completion may make this very scene enter again.
    std::exchange(m_leaveSceneCallBack, {})(SharedFrom(this));
}

void SceneBase::ExcuseScripts(std::uint32_t step) {
    // Scripts that failed as they heard of the step, or have gone, may never give their word, and the player would wait
    // on the loading screen for good: the failure or the absence stands for it. A word that comes later finds nothing
    // waiting. The step may have ended, and another begun, while they were told.
    if (step != m_steps) return;
    if (m_leaving) {
        OnLuaLeaveComplete();
    } else if (m_enterSceneCallBack) {
        OnLuaEnterComplete();
    }
}

void SceneBase::ExcuseAbsentScripts() {
    const auto scenes = SceneManager::Instance();
    if (LuaManager::IsRunning() && !(scenes && scenes->ScriptsExcused())) return;
    ExcuseScripts(m_steps);
}

}  // namespace GameFramework
