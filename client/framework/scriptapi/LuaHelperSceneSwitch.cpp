/*
 * Turns plain numbers and calls from the scripts into scene manager calls, events and loading
 * windows. The shorter SwitchScene forms feed the longest one, which alone reaches the scene
 * manager for a switch; init data and progress go out as events. TransitionIn opens a window and
 * TransitionOut closes it.
 */
#include "client/framework/scriptapi/LuaHelperSceneSwitch.h"

#include <stdexcept>

#include "client/data/tables/LoadingDataMgr.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/ui/loading/LoadingBase.h"
#include "client/ui/shell/UIManager.h"

namespace GameFramework::Tool::LuaHelper {

// With no mode given the load is Single, and the next form adds kDefaultLoadingDetail.
void SwitchScene(int sceneType) {
    SwitchScene(sceneType, static_cast<int>(LoadSceneMode::Single));
}

void SwitchScene(int sceneType, int loadSceneMode) {
    SwitchScene(sceneType, loadSceneMode, kDefaultLoadingDetail);
}

void SwitchScene(int sceneType, int loadSceneMode, int exParams) {
    SceneManager::Instance()->SwitchScene(static_cast<SceneType>(sceneType), static_cast<LoadSceneMode>(loadSceneMode),
                                          exParams);
}

void UnloadCurScene() {
    SceneManager::Instance()->UnloadCurScene();
}

void LuaSceneInitData(const std::vector<std::string>& data) {
    EventDispatch::Instance().TriggerEvent(EventConst::EVENT_LUA_SCENE_INIT_DATA, data);
}

void LuaLeaveSceneComplete() {
    EventDispatch::Instance().TriggerEvent(EventConst::EVENT_LUA_SCENE_LEAVE_COMPLETE);
}

void LuaEnterSceneComplete() {
    EventDispatch::Instance().TriggerEvent(EventConst::EVENT_LUA_SCENE_ENTER_COMPLETE);
}

void TransitionIn(Action callback, bool autoOut) {
    constexpr int kDetail = static_cast<int>(SceneDetailLoadingType::Loading_Ani_Default);
    const auto table = DataManager::Instance()->loadingDataMgr;
    // A missing table and a missing row both end as a null config, so the throw comes before a
    // window is opened and the callback is not run.
    const auto config = table ? table->GetLoadingConfig(kDetail, /*enter=*/true) : nullptr;
    if (!config) throw std::runtime_error("the loading table has no transition screen");

    const auto screen = UIManager::Instance()->StartLoading(static_cast<int>(SceneLoadingType::Transition),
                                                            config->uiPackageName, std::move(callback), autoOut);
    // The window is filled after StartLoading has returned it, from the same row that named its UI
    // package.
    screen->SetBackGround(config->bgUrls);
    screen->SetLoadingTitle(config->strTips);
}

void TransitionOut(Action callback) {
    UIManager::Instance()->StopLoading(std::move(callback));
}

}  // namespace GameFramework::Tool::LuaHelper
