#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

class DataManager;
class Framework;
class GameManager;
class LuaManager;
class PathConverterManager;
class NetworkManager;
class SceneManager;
class TimerManager;
class UIManager;

/// The base of the managers: components of one host object, which the `Framework` holds in its slots for the life of
/// the client and tells when the game is entered and left.
class Manager : public Engine::ScriptComponent {
public:
    /// Called for the few managers that have something to set up when the first update phase is over.
    virtual void OnInit() {}
    virtual void OnEnterGame() {}
    virtual void OnReturnLogin() {}

protected:
    // The other managers. Each is empty until the boot has added it.
    static Framework& framework();
    static Engine::Handle<GameManager> gameManager();
    static Engine::Handle<LuaManager> luaManager();
    static Engine::Handle<TimerManager> timerManager();
    static Engine::Handle<DataManager> dataManager();
    static Engine::Handle<SceneManager> sceneManager();
    static Engine::Handle<PathConverterManager> pathConverterManager();
    static Engine::Handle<NetworkManager> networkManager();
    static Engine::Handle<UIManager> uiManager();
};

}  // namespace GameFramework
