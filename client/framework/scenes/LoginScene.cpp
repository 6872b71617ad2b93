#include "client/framework/scenes/LoginScene.h"

#include "client/framework/events/EventDispatch.h"
#include "client/framework/scenes/SceneManager.h"

namespace GameFramework {

void LoginScene::SetLoadingDetailType(int /*detail*/) {
    sceneDetailLoadingType = static_cast<int>(SceneDetailLoadingType::None);
}

void LoginScene::OnEnterScene() {
    if (SceneManager::Instance()->GetLastSceneType() != SceneType::SceneEnd) {
        EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
        // TODO(maincity): when the main city controller exists, its ClearCameraTrans()
    }
    luaEnter = true;
    // TODO(ui): LoginProcess::Intance(), so that the login flow exists and listens
    EnterOver();
}

void LoginScene::OnLeaveScene() {
    // TODO(ui): UIBase<LoginView>::Destroy();
    LeaveOver();
}

}  // namespace GameFramework
