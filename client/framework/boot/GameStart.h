#pragma once

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// The boot component. It reads the configuration as it is created, adds the game and UI managers on the first frame,
/// and the rest a moment later. The platform SDK sends its answers to this component's object.
class GameStart : public Engine::ScriptComponent {
public:
    /// Empty when the client has not been booted.
    static Engine::Handle<GameStart> Instance();

    /// The operator, its game and the SDK's game. Each read asks the SDK, and is empty without it.
    static std::string OpId();
    static std::string OpGameId();
    static std::string GameId();

    void SetGameFrameRate(int rate);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    bool OnQuitRequest() override;
    bool OnMessage(std::string_view method, const Engine::Value& argument) override;
    /// An answer of the platform SDK. Those that come during the boot wait for its end.
    void CallBack(const std::string& text);

    /// The screen's size in pixels at boot.
    static inline int ScreentWidth = 0;
    static inline int ScreentHeight = 0;

    // With neither of these, the client is in development mode.
    bool IsSDK = false;  ///< The player logs in through the platform SDK.
    bool IsQlr = false;  ///< The publisher's launcher started the client.

    /// Without the login window nothing starts the update, and a test can take the client on step by step.
    bool ShowsLogin = true;

    Engine::Handle<Engine::SceneObject> SupportNode;
    /// Where `TimeTool` lives. It is made only after the update flow has been started.
    Engine::Handle<Engine::SceneObject> TaskSchedule;

private:
    void RealStart();
    void AddSupport();

    bool m_hasBooted = false;
    std::vector<std::string> m_earlyAnswers;
};

}  // namespace GameFramework
