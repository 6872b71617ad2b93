/*
 * Gives every manager a typed way to reach the others through the framework's registry. Each
 * accessor pairs a slot with the class expected in it and looks it up at the time of the call,
 * keeping nothing, so a caller has to check for an empty handle during the boot. The full class
 * definitions are included here, which lets the header get by with forward declarations.
 */
#include "client/framework/boot/Manager.h"

#include "client/framework/boot/Framework.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/lua/TimerManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/network/NetworkManager.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/ui/shell/UIManager.h"

namespace GameFramework {

Framework& Manager::framework() {
    return Framework::Instance();
}

Engine::Handle<GameManager> Manager::gameManager() {
    return framework().GetManager<GameManager>(ManagerType::Game);
}

Engine::Handle<LuaManager> Manager::luaManager() {
    return framework().GetManager<LuaManager>(ManagerType::Lua);
}

Engine::Handle<TimerManager> Manager::timerManager() {
    return framework().GetManager<TimerManager>(ManagerType::Timer);
}

Engine::Handle<DataManager> Manager::dataManager() {
    return framework().GetManager<DataManager>(ManagerType::Data);
}

Engine::Handle<NetworkManager> Manager::networkManager() {
    return framework().GetManager<NetworkManager>(ManagerType::Network);
}

Engine::Handle<SceneManager> Manager::sceneManager() {
    return framework().GetManager<SceneManager>(ManagerType::Scene);
}

// The slot is `Resource` (0), not the similarly named `ResourceMgr` (9).
Engine::Handle<PathConverterManager> Manager::pathConverterManager() {
    return framework().GetManager<PathConverterManager>(ManagerType::Resource);
}

Engine::Handle<UIManager> Manager::uiManager() {
    return framework().GetManager<UIManager>(ManagerType::UI);
}

}  // namespace GameFramework
