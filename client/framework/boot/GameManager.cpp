#include "client/framework/boot/GameManager.h"

#include <algorithm>

#include "client/audio/AudioInitSettings.h"
#include "client/audio/MvAssetLoader.h"
#include "client/audio/UISound.h"
#include "client/camera/CameraController.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/network/NetworkManager.h"
#include "client/network/protocol/Messages.h"
#include "client/platform/device/ScreenOrientationTool.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/platform/video/DeviceVideo.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/update/TipStrings.h"
#include "client/resources/update/UpdateManager.h"
#include "client/ui/login/LoginProcess.h"
#include "client/ui/shell/MessageBoxWin.h"
#include "client/ui/shell/UIManager.h"
#include "engine/assets/Bundle.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/packages/UIPackageNameIDHelper.h"
#include "engine/gui/text/SystemFonts.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Memory.h"
#include "engine/system/Screen.h"
#include "engine/system/Window.h"

namespace GameFramework {
namespace {

namespace Screen = Engine::Screen;

/// Seconds from a resume until the resolution is put back.
constexpr float kResolutionRestoreDelay = 0.4f;

Engine::Routine CleanUp(Action done, bool renewGraphics) {
    // The frame to come draws only what outlives the scene just left, such as the loading window: the shader variants
    // that it leaves unused were the old scene's, and the next scene compiles again what it shares with it.
    Engine::Shader::DropVariantsUnusedByNextFrame();
    co_await Engine::EndOfFrame();
    // What the frame destroyed holds its assets until the frame is over, as objects are freed only between frames: the
    // sweep waits for that, or what the scene just left let go of (the login window's backdrop) would stay to the next.
    co_await Engine::NextFrame();
    Hzn::Framework::Managers::ResourceLoader::UnloadUnUseResources();
    Engine::Bundle::PurgeUnreferenced();
    // The system's faces that only the last scene's text used: every CJK one after the settings' list of languages.
    Engine::Gui::SystemFonts::LetUnusedGo();
    // The driver's own memory for the frames of the game just left (a software one's work of every frame it ran
    // behind by, tens of megabytes after the city and the map) goes only with its context.
    if (Engine::Window* window = Engine::Window::Current(); window && renewGraphics && !window->RenewContext())
        Debug::LogWarning("No new graphics context could be made; the old one goes on");
    // What the last scene freed would otherwise stay resident under the next one.
    Engine::Memory::ReleaseFreed();
    co_await Engine::EndOfFrame();
    done();
}

}  // namespace

void GameManager::StartInit() {
    EventDispatch::Instance().AddEvent(EventConst::EVENT_GAME_INIT, this, &GameManager::OnInit);
    EventDispatch::Instance().AddEvent(EventConst::EVENT_LOWMEMORY_CALLBACK, this, &GameManager::LowMemoryCallback);
    Owner().SetSurvivesSceneLoad(true);
    StartUp();
}

void GameManager::StartUp() {
    m_gameState = GAME_STATE::START_UP;
    uiManager()->StartUp();
    pathConverterManager()->StartUp();
    m_deviceVideo = Engine::Scene::FindComponent<DeviceVideo>();
    if (m_deviceVideo) m_deviceVideo->Init();
    m_gameState = GAME_STATE::AUTO_UPDATE;
    EventDispatch::Instance().TriggerEvent(EventConst::EVENT_AUTOUPDATE_READY);
}

void GameManager::OnInit() {
    m_gameState = GAME_STATE::INIT;
    dataManager()->OnInit();
    sceneManager()->OnInit();
    EventDispatch::Instance().TriggerEvent(EventConst::EVENT_GAME_ININ_COMPLETE);
}

void GameManager::OnEnterGame() {
    Engine::Gui::UIPackageNameIDHelper::Instance().LoadIDNameTable();
    uiManager()->OnInit({this, &GameManager::StartLuaAndNetwork});
    Audio::UISound::Instance().LoadConfig();
    // A login that the server refuses, or never answers, ends its game at the login screen with no return to login to
    // give the init data back: the next game keeps that hold, as each new one would hold the banks for good.
    if (Melvane::AudioInitSettings::Initialized() && !std::exchange(m_holdsAudioInitData, true))
        Melvane::MvAssetLoader::LoadAudioInitData();
}

void GameManager::StartLuaAndNetwork() {
    try {
        luaManager()->InitStart();
        luaManager()->DoFile("Game");
    } catch (const std::exception& failure) {
        // It goes on out of the enter-game hooks as well, which report it.
        OnScriptsUnusable(failure.what());
        throw;
    }
    networkManager()->Init();
    Util::RaiseLuaEvent(LuaEventConst::ON_GAME_INIT_OK);
}

void GameManager::OnScriptsUnusable(const std::string& cause) {
    // Without its entry scripts the game would sit on the loading screen for ever. The bundles that hold them are
    // fetched again by the update that the player's OK starts.
    Debug::LogWarning("The game's scripts can't be started: " + cause);
    Hzn::Framework::Managers::UpdateManager::GetInstance()->RepairScripts();
    const auto& tips = Hzn::Framework::TipStrings::Instance();
    const Action retry([] { LoginProcess::ReturnLogin(true); });
    if (MessageBoxWin* box = uiManager() ? uiManager()->GetMessageBox() : nullptr) {
        box->PopMessageBox(tips.strErrorRepairFailedTitle(), tips.strErrorCheckAndRepair(), tips.strOk(), retry);
    }
}

void GameManager::ClearMemory(Action done, bool renewGraphics) {
    StartRoutine(CleanUp(std::move(done), renewGraphics));
}

void GameManager::LowMemoryCallback() {
    Engine::Texture::FreeSpareStorage();
    ClearMemory();
}

void GameManager::RunCoroutine(Engine::Routine routine) {
    StartRoutine(std::move(routine));
}

void GameManager::OnPause(bool paused) {
    m_appPause = paused;
    if (!paused) RefreshResolution();
    SwitchToBackGroundRequest(paused);
    if (m_gameState == GAME_STATE::GAMING) {
        Util::RaiseLuaEvent(paused ? LuaEventConst::EVENT_INBACKGROUND : LuaEventConst::EVENT_OUTBACKGROUND);
        EventDispatch::Instance().TriggerEvent(EventConst::EVENT_BACKGROUND_SWITCH, paused);
    }
    if (paused) Util::RaiseLuaEvent(LuaEventConst::SDK_PUSH_REGISTER);
}

/// A size that is one pixel off makes the device build its back buffer anew. The recorded orientation, by which the GUI
/// is laid out, decides: the screen's own runs a frame ahead of it after a turn. Held upside down it is portrait too.
void GameManager::RefreshResolution() {
    using enum Engine::ScreenOrientation;
    const Engine::ScreenOrientation recorded = ScreenOrientationTool::CurrentOrientation();
    if (recorded == Portrait || recorded == PortraitUpsideDown) return;
    // A return that finds the size the last one left, not yet put back, takes the pixel off the size before it: else
    // returns in quick succession would narrow the screen a pixel each.
    const std::pair now(Screen::Width(), Screen::Height());
    if (now != m_sizeAfterResume) m_sizeBeforeResume = now;
    const auto [smaller, larger] = std::minmax(m_sizeBeforeResume.first, m_sizeBeforeResume.second);
    m_sizeAfterResume = {larger - 1, smaller};
    Screen::SetResolution(larger - 1, smaller, /*fullScreen=*/true);
    // On the frames' time: a script that paused the game with a time scale of 0 would keep the screen a pixel narrow.
    CallAfter(
        "SetOriginalResolution", kResolutionRestoreDelay, [this] { SetOriginalResolution(); },
        Engine::CallClock::Unscaled);
}

void GameManager::SetOriginalResolution() {
    if (!CameraController::HasInstance()) return;
    CameraController::Instance().SetResolution(DeviceQuality::Instance().GetCurrentQuality());
}

void GameManager::SwitchToBackGroundRequest(bool toBackground) {
    if (!NetworkManager::IsConnected() || m_loginState != LOGIN_STATE::LOGINED) return;
    Messages::SwitchToBackGroundRequest request;
    request.state = toBackground;
    networkManager()->SendProtoBufMessage(request, true);
}

void GameManager::OnFocus(bool focused) {
    if (focused && Debug::Enabled()) Screen::SetNeverSleeps(true);
}

void GameManager::OnDestroy() {
    if (const auto lua = luaManager()) lua->Close();
    if (const auto scenes = sceneManager()) scenes->TearDown();
}

}  // namespace GameFramework
