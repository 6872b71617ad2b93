#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/system/Device.h"
#include "engine/system/Window.h"

namespace Engine {

struct ApplicationOptions {
    WindowOptions window{};
    /// False runs without a window or a context, which starts much faster: nothing is drawn.
    bool graphics = true;
    DeviceProfile profile = DeviceProfile::Windows;
    /// See Device::SetFolders.
    std::filesystem::path package{};
    /// The persistent folder; by default the user's own for this game.
    std::filesystem::path dataFolder{};
    /// A file for the Settings, if any.
    std::filesystem::path settings{};
    /// The words of the command line that are meant for the game.
    std::vector<std::string> arguments{};
    /// With this, the engine's clocks advance by so many seconds a frame and frames run as fast as they can.
    std::optional<double> fixedStep{};
    /// With a fixed step, no frame is shorter than its step either, so that game time never outruns the machine's
    /// clock, as it cannot on a device.
    bool paced = false;
    std::optional<std::uint32_t> seed{};
};

/// The running program. Making one sets up the device, settings, preferences, window and an empty scene; destroying
/// it takes them down in reverse. There is one at a time, on the main thread.
class Application {
public:
    /// Throws std::runtime_error, with a line fit for the user, when something cannot be set up.
    explicit Application(ApplicationOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The living application, or null.
    static Application* Current();

    static std::string Identifier();
    static std::string EngineVersion();
    /// Empty without an application.
    static const std::vector<std::string>& Arguments();
    /// Asks to quit, as closing the window does. After this frame the scene is asked, and may refuse.
    static void Quit();
    /// Raised while an application shuts down: after the scene's objects are gone, before the window goes.
    static Event<>& ShuttingDown();

    /// Runs frames at the target rate until the application quits.
    void Run();
    /// Runs one frame at once: events, input, the scene, the picture. While paused, only the events.
    void Step();
    /// Sleeps until the next frame is due at the target rate.
    void WaitForNextFrame();
    bool HasQuit() const { return m_hasQuit; }

    /// The application goes to the background, or comes back. Minimising the window does this.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused; }
    void SetFocused(bool focused);
    bool IsFocused() const { return m_focused; }
    void ReportLowMemory();

private:
    void StartUp();
    void ShutDown();
    void HandleWindowEvents();
    double NextDelta();
    /// The shortest time from one frame to the next; zero for none.
    std::chrono::steady_clock::duration FrameBeat() const;

    ApplicationOptions m_options;
    std::unique_ptr<Window> m_window;
    std::chrono::steady_clock::time_point m_lastFrame;
    std::chrono::steady_clock::time_point m_nextFrame;
    bool m_paused = false;
    bool m_focused = true;
    bool m_quitRequested = false;
    bool m_hasQuit = false;
};

}  // namespace Engine
