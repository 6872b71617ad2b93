#include "engine/system/Application.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/scene/Scene.h"
#include "engine/system/Input.h"
#include "engine/system/Native.h"
#include "engine/system/Preferences.h"
#include "engine/system/ProcessorHold.h"
#include "engine/system/Screen.h"
#include "engine/system/Settings.h"
#include "engine/system/WebRequest.h"

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;

/// How often a paused application looks at its window.
constexpr int kPausedFrameRate = 20;

Application* currentApplication = nullptr;

void BeginFrame() {
    Screen::BeginFrame();
    Input::BeginFrame();
}

void Present() {
    if (Window* window = Window::Current()) window->Present();
}

void DropPending() {
    Input::Reset();
    WebRequest::DropAll();
}

// Before every other folder's, which may read the input.
const FrameHook kBeginFrame(FramePhase::Input, BeginFrame, -1000);
const FrameHook kPresent(FramePhase::Present, Present);
const FrameHook kDropPending(FramePhase::Reset, DropPending);

std::filesystem::path UserDataFolder() {
    // A relative data home counts as none, as the desktop's rule has it: it would lie wherever the game was started.
    if (const char* folder = std::getenv("XDG_DATA_HOME"); folder && std::filesystem::path(folder).is_absolute())
        return std::filesystem::path(folder) / "marchland";
    if (const char* folder = std::getenv("HOME"); folder && *folder)
        return std::filesystem::path(folder) / ".local/share/marchland";
    throw std::runtime_error("There is no home folder to keep the game's data in");
}

}  // namespace

Application::Application(ApplicationOptions options) : m_options(std::move(options)) {
    if (currentApplication) throw std::logic_error("There is already an application");
    currentApplication = this;
    try {
        StartUp();
    } catch (...) {
        ShutDown();
        throw;
    }
}

Application::~Application() {
    Scene::NotifyQuit();
    ShutDown();
}

Application* Application::Current() {
    return currentApplication;
}
std::string Application::Identifier() {
    return Settings::Text("application.identifier", "org.marchland.client");
}
std::string Application::EngineVersion() {
    return "1.0.0";
}

const std::vector<std::string>& Application::Arguments() {
    static const std::vector<std::string> none;
    return currentApplication ? currentApplication->m_options.arguments : none;
}

void Application::Quit() {
    if (currentApplication) currentApplication->m_quitRequested = true;
}

Event<>& Application::ShuttingDown() {
    static Event<> shuttingDown;
    return shuttingDown;
}

void Application::StartUp() {
    if (!m_options.package.empty() && !std::filesystem::exists(m_options.package)) {
        throw std::runtime_error("There is no package at " + m_options.package.string());
    }
    if (!m_options.settings.empty()) Settings::Load(m_options.settings);
    Device::SetProfile(m_options.profile);
    Device::OverrideFromSettings();
    Device::SetFolders(m_options.package, m_options.dataFolder.empty() ? UserDataFolder() : m_options.dataFolder);
    Preferences::Open(std::filesystem::path(Device::PersistentFolder()) / "preferences.txt");

    Screen::Reset(m_options.window.width, m_options.window.height);
    if (m_options.graphics) m_window = std::make_unique<Window>(m_options.window);

    if (m_options.seed) Random::Seed(*m_options.seed);
    if (m_options.fixedStep) Time::SetRealClock(Time::PreciseUnscaled);
    m_lastFrame = m_nextFrame = Clock::now();
}

void Application::ShutDown() {
    Scene::Reset();
    for (const auto& handler : ShuttingDown().Handlers()) Log::Guard(handler);
    // Again, for whatever those handlers have left behind.
    Scene::Reset();
    Native::Reset();
    m_window.reset();
    Time::SetRealClock({});
    Preferences::Close();
    Device::Reset();
    Settings::Clear();
    currentApplication = nullptr;
}

void Application::Run() {
    while (!m_hasQuit) {
        Step();
        WaitForNextFrame();
    }
}

void Application::Step() {
    if (m_hasQuit) return;
    // The window's events may reach scripts, which may start threads: those should not take on a held processor.
    ProcessorHold::LetGo();
    HandleWindowEvents();
    // Measured even while paused, so that the pause is no part of the next frame.
    const double delta = NextDelta();
    if (!m_paused) Scene::Step(delta);
    if (!std::exchange(m_quitRequested, false)) return;

    // A refusal usually puts a question to the player, who must be able to see it.
    SetPaused(false);
    m_hasQuit = Scene::RequestQuit();
}

void Application::WaitForNextFrame() {
    const Clock::duration beat = FrameBeat();
    if (beat <= Clock::duration::zero()) return;
    // Frames fall on a steady beat, but those lost to a hitch are not made up for.
    m_nextFrame = std::max(m_nextFrame + beat, Clock::now());
    std::this_thread::sleep_until(m_nextFrame);
}

Clock::duration Application::FrameBeat() const {
    if (m_paused) return Clock::duration(std::chrono::seconds(1)) / kPausedFrameRate;
    if (m_options.fixedStep) {
        if (!m_options.paced) return Clock::duration::zero();
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*m_options.fixedStep));
    }
    const int rate = Time::TargetFrameRate();
    return rate > 0 ? Clock::duration(std::chrono::seconds(1)) / rate : Clock::duration::zero();
}

void Application::SetPaused(bool paused) {
    if (std::exchange(m_paused, paused) != paused) Scene::NotifyPause(paused);
}

void Application::SetFocused(bool focused) {
    if (std::exchange(m_focused, focused) == focused) return;
    if (!focused) Input::Inject::ReleaseAll();
    Scene::NotifyFocus(focused);
}

void Application::ReportLowMemory() {
    Scene::NotifyLowMemory();
}

void Application::HandleWindowEvents() {
    if (!m_window) return;
    const WindowRequests requests = m_window->PumpEvents();
    if (requests.focused) SetFocused(*requests.focused);
    if (requests.minimised) SetPaused(*requests.minimised);
    if (requests.lowMemory) ReportLowMemory();
    if (requests.close) Quit();
}

double Application::NextDelta() {
    const Clock::time_point now = Clock::now();
    return m_options.fixedStep.value_or(std::chrono::duration<double>(now - std::exchange(m_lastFrame, now)).count());
}

}  // namespace Engine
