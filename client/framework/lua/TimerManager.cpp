#include "client/framework/lua/TimerManager.h"

#include "client/framework/lua/LuaManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "engine/base/Time.h"

namespace GameFramework {

void TimerManager::SetScale(ETimeScaleModule /*module*/, float scale) {
    Engine::Time::SetScale(scale);
}

void TimerManager::OnReturnLogin() {
    m_Update = {};
    Engine::Time::SetScale(1);
}

void TimerManager::OnUpdate() {
    if (!LuaManager::IsRunning() || !sceneManager()->m_sceneRoot) return;

    const Engine::Handle<LuaManager> lua = luaManager();
    if (!m_Update) {
        m_Update = lua->MainState()->GetFunction("Game.OnGameLoopUpdate");
        return;
    }

    // A copy, because the scripts may return to the login screen, or enter anew, from within either call.
    const Engine::Script::LuaFunction update = m_Update;
    lua->MainState()->Update(Engine::Time::Delta(), Engine::Time::UnscaledDelta());
    if (lua->MainState()) lua->MainState()->Collect();
    update();
}

}  // namespace GameFramework
