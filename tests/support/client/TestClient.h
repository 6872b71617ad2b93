#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/BundleWriter.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/script/LuaState.h"
#include "engine/system/Application.h"

namespace Testing {

struct TestClientOptions {
    std::string appConfig = "{}";
    Engine::DeviceProfile profile = Engine::DeviceProfile::Windows;
    /// Draws off-screen, which takes longer to start.
    bool graphics = false;
    /// Further built-in resources.
    Engine::BundleWriter builtIn{};
};

/// A client with no servers and next to no content, whose frames last 1/30 s. Make one in a test and take it as far as
/// the test needs; each stage runs those before it. The update flow is skipped, and scripts are loose files.
///
/// Unless `WriteScript` replaces them, the scripts note every event for `TakeEvents`, count their ticks in `Ticks`, and
/// answer each step of a scene switch at once for as long as `AnswerScenes` is true.
class TestClient {
public:
    static constexpr double kFrame = 1.0 / 30;

    /// Starts the application, with an empty scene.
    explicit TestClient(TestClientOptions options = {});
    ~TestClient();

    /// Runs the boot to its end: all managers are there.
    void Boot();
    /// Ends the first update phase: the player's record and the scene controllers are there.
    void Init();
    /// Ends the second: the scripts run. Call it again for a new Lua state.
    void EnterGame();

    void Frames(int count);
    /// Runs frames until the condition holds, and says whether it came to.
    bool RunUntil(const std::function<bool()>& condition, int mostFrames = 300);
    /// Frames each of which starts once the loader threads have done all they were given, so that a load takes the
    /// same number of frames however busy the machine is, and what is still to arrive after them never will.
    void FramesAfterLoads(int count);
    /// Runs such frames until the condition holds, up to 5000 of them, and says whether it came to.
    bool RunUntilLoaded(const std::function<bool()>& condition);

    /// `name` is "Main.lua", "Common/Util.lua"...
    void WriteScript(std::string_view name, std::string_view source) const;
    /// Throws outside the game.
    Engine::Script::LuaState& Lua() const;
    /// The events that the scripts have heard since the last call, as "10(0) 9(1) 11(1,0) 31()".
    std::string TakeEvents() const;

    Engine::Application& App() const { return *m_application; }
    std::filesystem::path Package() const { return m_folder / "package"; }

private:
    Engine::TemporaryFolder m_folder;
    std::unique_ptr<Engine::Application> m_application;
    bool m_booted = false;
    bool m_initialised = false;
};

}  // namespace Testing
