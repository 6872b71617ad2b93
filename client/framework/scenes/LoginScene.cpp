/*
 * Counts both halves of an entry as done inside OnEnterScene, so the entry completes within that
 * call, after raising RETURN_LOGIN if some scene has left before.
 */
#include "client/framework/scenes/LoginScene.h"

#include "client/framework/events/EventDispatch.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/maincity/MainCityMgr.h"
#include "client/ui/login/LoginProcess.h"
#include "client/ui/login/LoginView.h"

namespace GameFramework {

void LoginScene::SetLoadingDetailType(int /*detail*/) {
    sceneDetailLoadingType = static_cast<int>(SceneDetailLoadingType::None);
}

void LoginScene::OnEnterScene() {
    if (SceneManager::Instance()->GetLastSceneType() != SceneType::SceneEnd) {
        EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
        if (const auto city = MainCityMgr::Instance()) city->ClearCameraTrans();
    }
    // EnterScene has cleared the flag that InitController set, so it is set again before EnterOver
    // checks it.
    luaEnter = true;
    LoginProcess::Intance();  // So that it listens.
    EnterOver();
}

void LoginScene::OnLeaveScene() {
    LoginView::Destroy();
    LeaveOver();
}

}  // namespace GameFramework
