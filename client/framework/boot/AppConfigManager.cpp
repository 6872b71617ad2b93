#include "client/framework/boot/AppConfigManager.h"

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameStart.h"
#include "client/platform/sdk/SDKAgent.h"

namespace GameFramework {

AppConfigManager::AppConfigManager() : m_config(AppConfig::Load()) {
    const Engine::Handle<GameStart> gameStart = GameStart::Instance();
    if (gameStart) {
        gameStart->IsSDK = IsSDK();
        gameStart->IsQlr = IsQlr();
    }
    if (gameStart && IsSDK()) Agent::SDKAgent::Instance().OnOrbitkitInit();
    Debug::LogFormat("ver->{0}, path->{1}, isSDK->{2}, isUpdateResource->{3}, isQlr->{4}", Version(), Path(), IsSDK(),
                     IsUpdateResource(), gameStart && gameStart->IsQlr);
}

}  // namespace GameFramework
