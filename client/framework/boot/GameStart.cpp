/*
 * Boots the client in steps, then receives the platform SDK's answers. OnCreate reads the
 * configuration into the two mode flags, OnStart prepares the framework and sets a short timer,
 * and RealStart starts the managers, adds the supporting objects and marks the boot as done. The
 * callback, update and quit methods share that boot flag: until it is set, answers are queued, SDK
 * messages are not pumped and quit requests are not passed to the SDK.
 */
#include "client/framework/boot/GameStart.h"

#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Framework.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "client/platform/device/DeviceAgent.h"
#include "client/platform/device/DeviceInfo.h"
#include "client/platform/device/ScreenOrientationTool.h"
#include "client/platform/orbitkit/AndroidCallOrbitkit.h"
#include "client/platform/sdk/CrashReporterAgent.h"
#include "client/platform/sdk/PerfMonitorAgent.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/render/posteffects/EffectSwitch.h"
#include "client/resources/update/UpdateManager.h"
#include "client/ui/login/LoginView.h"
#include "client/ui/shell/UIManager.h"
#include "engine/base/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Value.h"
#include "engine/system/Input.h"
#include "engine/system/Screen.h"

namespace GameFramework {
namespace {

using Engine::SceneObject;
using Tool::LuaHelper::EventTracking;

// Frames per second from OnStart on, until SetGameFrameRate sets another rate.
constexpr int kFrameRate = 30;
/// Seconds; lets the first picture reach the screen before the heavy work.
constexpr float kRealStartDelay = 0.03f;

}  // namespace

Engine::Handle<GameStart> GameStart::Instance() {
    static Engine::Handle<GameStart> instance;
    // An empty handle is looked up again at each call, so asking before the boot does not fix the
    // empty answer for good.
    if (!instance) instance = Engine::Scene::FindComponent<GameStart>();
    return instance;
}

std::string GameStart::OpId() {
    return Agent::SDKPlatform::Instance().GetopId();
}

std::string GameStart::OpGameId() {
    return Agent::SDKPlatform::Instance().GetOpGameId();
}

std::string GameStart::GameId() {
    return Agent::SDKPlatform::Instance().GetGameId();
}

void GameStart::SetGameFrameRate(int rate) {
    if (const auto monitor = Agent::PerfMonitorAgent::Instance()) monitor->SetTargetFrameRate(rate);
    Engine::Time::SetTargetFrameRate(rate);
}

void GameStart::OnCreate() {
    EventTracking(EventTrackingEnum::GamePreProcessBegins, "Game pre-process begins", "1");
    // Read here rather than by the configuration itself, which whatever first asks for it makes, maybe before this.
    const AppConfigManager& config = AppConfigManager::Instance();
    IsSDK = config.IsSDK();
    IsQlr = config.IsQlr();
    if (IsSDK) Agent::SDKAgent::Instance().OnOrbitkitInit();
    Agent::SDKAgent::Instance().InitCommandLineArgs();
    // Taken before the orientation and notch calls below, and not refreshed here afterwards.
    ScreentHeight = Engine::Screen::Height();
    ScreentWidth = Engine::Screen::Width();
    ScreenOrientationTool::Init();
    DeviceInfo::SetNotchOption();
    LoginView::CreateDefaultBackgroundImage();
}

void GameStart::OnStart() {
    Debug::SetEnabled(true);
    Engine::Screen::SetNeverSleeps(true);
    Engine::Time::SetTargetFrameRate(kFrameRate);
    // Has to come before RealStart, which uses the UI manager without checking that it exists.
    Framework::Instance().PreStartUp();
    SupportNode = SceneObject::Create("Support", GetTransform());
    // At 30 frames per second a frame lasts about 33 ms, longer than this 30 ms delay, so at full
    // rate the wait is about one frame.
    CallAfter("RealStart", kRealStartDelay, [this] { RealStart(); });
}

void GameStart::RealStart() {
    UIManager::Instance()->PreStartUp(ShowsLogin);
    Framework::Instance().StartUp();
    if (const auto gameManager = GameManager::Instance()) gameManager->StartInit();
    AddSupport();

    const AppConfigManager& config = AppConfigManager::Instance();
    Tool::LuaHelper::TrackingExtras extras;
    extras["fullPackage"] =
        Hzn::Framework::Managers::UpdateManager::CheckStreamingAssetPatchesExits() ? "true" : "false";
    extras["appVersion"] = config.Version();
    extras["serverJsonUrl"] = config.Path();
    EventTracking(EventTrackingEnum::GamePreProcessComplete, "Game pre-process complete", "1", extras);

    // Set before the replay, so that an answer which leads to another CallBack is passed straight
    // on, ahead of those still waiting, instead of joining a queue that is not replayed again. The
    // loop walks the list moved out of the member, in order of arrival.
    m_hasBooted = true;
    for (const std::string& answer : std::exchange(m_earlyAnswers, {})) CallBack(answer);
}

void GameStart::AddSupport() {
    // Relies on the SupportNode that OnStart made, so this cannot run earlier.
    const auto agent = SceneObject::Create("Agent", SupportNode->GetTransform());
    agent->AddComponent<DeviceAgent>();
    agent->AddComponent<Agent::PerfMonitorAgent>();
    TaskSchedule = SceneObject::Create("TaskSchedule", SupportNode->GetTransform());
    SceneObject::Create("PostEffects", GetTransform())->AddComponent<EffectSwitch>();
    SceneObject::Create("DeviceGradingNode", GetTransform())->AddComponent<RzDevicesGrading>();
    Agent::CrashReporterAgent::Instance().InitReporter();
}

void GameStart::CallBack(const std::string& text) {
    if (!m_hasBooted) return m_earlyAnswers.push_back(text);
    OrbitkitV4::Classes::AndroidCallOrbitkit::GetInstance().CallBack(text);
}

bool GameStart::OnMessage(std::string_view method, const Engine::Value& argument) {
    if (method != "CallBack") return false;
    CallBack(argument.AsText());
    return true;
}

bool GameStart::OnQuitRequest() {
    // The SDK decides only when the launcher started the client and the boot is over; otherwise
    // the answer is true at once.
    return !IsQlr || !m_hasBooted || Agent::SDKAgent::Instance().OnQuitRequested();
}

void GameStart::OnUpdate() {
    if (IsQlr && m_hasBooted) Agent::SDKAgent::Instance().PumpMessages();
    if (Engine::Input::WasPressed(Engine::Key::Return)) UIManager::PassChatBottomReturnKeyPress();
}

}  // namespace GameFramework
