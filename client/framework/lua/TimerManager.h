#pragma once

#include <cstdint>

#include "client/framework/boot/Manager.h"
#include "engine/script/LuaFunction.h"

namespace GameFramework {

/// On whose behalf game time is scaled.
enum class ETimeScaleModule : std::int32_t {
    OutCity = 1,
    InCity = 2,
    ShowCharacter = 3,
    Battle = 4,
};

/// Drives the scripts' side of the main loop while the game is entered: once a frame the runtime's update beat and
/// collect step, then "Game.OnGameLoopUpdate".
class TimerManager : public Manager {
public:
    static Engine::Handle<TimerManager> Instance() { return timerManager(); }

    /// There is one time scale, so the latest call holds whichever module made it.
    void SetScale(ETimeScaleModule module, float scale);
    void ResetTimeScale(ETimeScaleModule module) { SetScale(module, 1); }

    void OnEnterGame() override { m_Update = {}; }
    /// The game that scaled time has ended: the next one starts at 1, or a clock that its scripts stopped, as for a
    /// pause, would hold every wait of the login and of the next game.
    void OnReturnLogin() override;
    void OnUpdate() override;

private:
    Engine::Script::LuaFunction m_Update;
};

}  // namespace GameFramework
