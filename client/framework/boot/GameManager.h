#pragma once

#include <string>
#include <utility>

#include "client/framework/boot/GameState.h"
#include "client/framework/boot/Manager.h"
#include "client/framework/events/Action.h"
#include "engine/scene/Routine.h"

namespace GameFramework {

class DeviceVideo;

/// Holds the game and login states and moves the client through its start: it begins the update flow, sets up data and
/// scenes after the first update phase, and starts Lua and the network when the game is entered.
class GameManager : public Manager {
public:
    static Engine::Handle<GameManager> Instance() { return gameManager(); }

    LOGIN_STATE LoginState() const { return m_loginState; }
    void ChangeLoginState(LOGIN_STATE state) { m_loginState = state; }
    /// Whether the application is in the background.
    bool AppPause() const { return m_appPause; }

    /// Called once, by the boot.
    void StartInit();

    /// Frees the resources that nothing uses at the end of this frame, and calls back at the end of the next. Where
    /// `renewGraphics`, for a moment when little lives on the GPU, the graphics context is made anew as well.
    void ClearMemory(Action done = {}, bool renewGraphics = false);
    /// Frees what ClearMemory does, and what is kept only to be used again.
    void LowMemoryCallback();

    /// Ends the hold that entering the game took on the sound's init data, and says whether there was one for the
    /// caller to give back to the sound. Games that ended at the login screen since the last return share one hold.
    bool LetGoOfAudioInitData() { return std::exchange(m_holdsAudioInitData, false); }

    /// Runs a routine for a caller that is no component.
    void RunCoroutine(Engine::Routine routine);

    void OnInit() override;
    void OnEnterGame() override;
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;
    void OnDestroy() override;

    GAME_STATE m_gameState = GAME_STATE::NONE;
    Engine::Handle<DeviceVideo> m_deviceVideo;

private:
    void StartUp();
    void StartLuaAndNetwork();
    /// Offers the player the repair of the scripts, which connecting to the game server would not mend.
    void OnScriptsUnusable(const std::string& cause);
    void RefreshResolution();
    void SetOriginalResolution();
    /// Tells the game server, when the player is logged in to it.
    void SwitchToBackGroundRequest(bool toBackground);

    LOGIN_STATE m_loginState = LOGIN_STATE::NONE;
    bool m_appPause = false;
    /// The width and height that the last resume found, and those it asked for a pixel narrower.
    std::pair<int, int> m_sizeBeforeResume{}, m_sizeAfterResume{};
    bool m_holdsAudioInitData = false;
};

}  // namespace GameFramework
