/*
 * Plays one film at a time through the object's `VideoPlayer` and switches the game's picture,
 * touches and post effects off around it. A play stores its callback and report data, sets up the
 * player and the overlay, and hides the game for any film but the login's. The player's events and
 * the per-frame update then steer it, with the jump mode deciding which clicks and fades count.
 * `CloseVideo` runs the callback, sends the report and gives the game back, unless that callback
 * has started another film. `Init` has to come first, since a play without a player returns at
 * once.
 */
#include "client/platform/video/DeviceVideo.h"

#include "client/audio/AudioManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/events/LuaNotification.h"
#include "client/framework/scriptapi/LuaHelperRender.h"
#include "client/framework/scriptapi/LuaHelperUI.h"
#include "client/platform/video/CgView.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/package/BundleSystem.h"
#include "client/ui/login/LoginView.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/display/StageCamera.h"
#include "engine/gui/widgets/Root.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Device.h"
#include "engine/system/Input.h"
#include "engine/system/Screen.h"
#include "engine/video/VideoPlayer.h"

namespace GameFramework {

using namespace Engine;
using Gui::StageCamera;
using Hzn::Framework::Managers::ResourceLoader;
using Hzn::Framework::Managers::ResourceMgr;
namespace AudioManager = Melvane::AudioManager;

namespace {

constexpr float kSkipButtonDelay = 3;
constexpr float kHurriedSpeed = 3;
// How a plot video was left, as the scripts are told.
constexpr int kOperateStarted = 1;
constexpr int kOperateSkipped = 2;

/// Null when there is no such file, which the player reports as a failure.
std::shared_ptr<Stream> OpenVideo(const std::string& filePath) {
    try {
        return Core::BundleSystem::Open(DeviceVideo::GetZebFilePath(filePath), /*encrypted=*/false);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

bool WasClicked() {
    return Input::WasReleased(MouseButton::Left) || Input::WasReleased(MouseButton::Right) ||
           Input::WasReleased(MouseButton::Middle);
}

void SetStageClearMode(ClearMode mode) {
    if (const auto camera = StageCamera::Main()) camera->SetClearMode(mode);
}

void SetPostEffects(bool active) {
    Tool::LuaHelper::SetMainCameraPostEffectsAndAfterEffect(active);
}

}  // namespace

Handle<DeviceVideo> DeviceVideo::Current() {
    const auto game = GameManager::Instance();
    return game ? game->m_deviceVideo : nullptr;
}

void DeviceVideo::Init() {
    m_mediaPlayer = GetComponent<VideoPlayer>();
    if (m_mediaPlayer) {
        // Only a play enables it, so that coming back from the background starts nothing.
        m_mediaPlayer->SetEnabled(false);
        m_mediaPlayer->Started.Add(this, &DeviceVideo::OnStarted);
        m_mediaPlayer->Prepared.Add(this, &DeviceVideo::OnPrepared);
        m_mediaPlayer->EndReached.Add(this, &DeviceVideo::OnEndReached);
        m_mediaPlayer->Failed.Add(this, &DeviceVideo::OnFailed);
    }
    m_JumpMode = JumpMode::Normal;
    // Only the guide film has subtitles. A path that isn't listed plays with id 0, and so is not
    // reported when it closes.
    m_videoIdDic = {{GUIDE_CG, {100001, "Config/Subtitles/cg_{0}"}}, {FIRST_CHARGE, {100002}}, {KELVO, {100003}}};
}

void DeviceVideo::PlayVideo(const std::string& filePath, JumpMode mode, Action playComplete) {
    // The play itself leaves the mode alone, so the shorter overload runs under whichever mode was
    // set last.
    ShowJumpView(mode);
    PlayVideo(filePath, std::move(playComplete));
}

void DeviceVideo::PlayFadeoutVideo(const std::string& filePath, float fadeTime, Action playFadeout,
                                   Action playComplete) {
    // Both are stored before the play, as `StepFadeout` reads them from the first update on.
    m_fFadeoutTime = fadeTime;
    m_playFadeout = std::move(playFadeout);
    PlayVideo(filePath, JumpMode::Fadeout, std::move(playComplete));
}

void DeviceVideo::PlayVideo(const std::string& filePath, Action playComplete) {
    if (!m_mediaPlayer) return;
    ++m_playCount;
    // A skip button still due from a click on the last film would come up over this one.
    CancelCalls("DelayTime");
    m_curFilePath = filePath;
    m_playComplete = std::move(playComplete);

    const auto row = m_videoIdDic.find(filePath);
    const videoData data = row == m_videoIdDic.end() ? videoData() : row->second;
    m_videoId = data.id;
    m_operateType = kOperateStarted;
    m_videoStartSecond = Time::SinceSceneLoad();

    m_mediaPlayer->SetSource(OpenVideo(filePath));
    // The login's backdrop covers the screen behind its window. A film that the player watches covering a screen taller
    // than wide would show only its middle: it shows whole there, in a band as the scenes are.
    const bool upright = Screen::Height() > Screen::Width();
    m_mediaPlayer->SetFit(upright && !IsLoginVideo() ? VideoPlayer::Fit::Inside : VideoPlayer::Fit::Outside);
    // `SpeedupVideo` may have left the player hurrying.
    m_mediaPlayer->SetSpeed(1);
    m_mediaPlayer->SetEnabled(true);
    m_mediaPlayer->Play();
    // The picture may still be faded: a `ClickFadeout` film that is left through
    // `CloseVideoAndHideJumpView` closes under mode `None`, where `CloseVideo` doesn't reset the
    // alpha.
    ResetFadeout();

    CgView& overlay = CgView::Instance();
    overlay.FollowFilm(m_mediaPlayer);
    if (data.subtitlePath.empty()) {
        // Otherwise the overlay would go on showing the last film's lines, timed by this one.
        overlay.ClearVideo();
    } else {
        overlay.SetVideoSubTitle(m_mediaPlayer, data.subtitlePath);
    }
    SetTouchShield(!IsLoginVideo());
    if (!IsLoginVideo()) HideGame();
    // Like the culling masks, once for videos that follow one another, or the effects would be remembered as off.
    if (!std::exchange(m_postEffectsOff, true)) SetPostEffects(false);
}

bool DeviceVideo::isPlaying() const {
    return m_mediaPlayer && m_mediaPlayer->IsPlaying();
}

void DeviceVideo::HideGame() {
    const Handle<Camera> main = Camera::Main();
    const Handle<Camera> stage = StageCamera::Main();
    // Saved only when nothing is saved yet. A second film in a row would otherwise store the
    // hidden masks, and the game would stay unseen after the last one closes.
    if (!m_cacheCulling) {
        m_cacheCulling = {main, main ? main->CullingMask() : 0, stage ? stage->CullingMask() : 0};
    }
    if (m_cacheCulling->mainCamera) m_cacheCulling->mainCamera->SetCullingMask(0);
    // The stage still draws the one layer that `CgView::Show` puts its window on.
    if (stage) stage->SetCullingMask(Layers::Mask({"Video"}));
}

void DeviceVideo::RevertCullingMask() {
    // The shield goes even when no masks are saved, as touches and cameras are held separately.
    SetTouchShield(false);
    // Emptied as it is read, so a second call changes no masks and `HidesGame` turns false.
    const auto saved = std::exchange(m_cacheCulling, std::nullopt);
    if (!saved) return;
    if (saved->mainCamera) saved->mainCamera->SetCullingMask(saved->main);
    if (const auto stage = StageCamera::Main()) stage->SetCullingMask(saved->stage);
}

/// An unseen sheet just beneath `CgView` takes the touches that would reach the hidden windows and the scene.
void DeviceVideo::SetTouchShield(bool up) {
    if (const auto old = std::exchange(m_touchShield, nullptr)) old->Dispose();
    if (!up) return;

    Gui::Root& root = Gui::Root::Instance();
    const auto shield = std::make_shared<Gui::Component>();
    shield->SetOpaque(true);
    shield->SetSortingOrder(CgView::kSortingOrder - 1);
    // It overhangs, for the bars beside a letterboxed root.
    shield->SetPosition(-root.Size());
    // With a root of 1000 by 500 the sheet runs from (-1000, -500) to (2000, 1000), a whole root's
    // size beyond each edge.
    shield->SetSize(root.Size() * 3.0f);
    root.AddChild(shield);
    m_touchShield = shield;
}

void DeviceVideo::OnPrepared() {
    // Clearing depth alone lets the stage draw over what is already on the screen instead of over
    // a blank.
    SetStageClearMode(ClearMode::Depth);
    m_mediaPlayer->SetLooping(IsLoginVideo());
    if (IsLoginVideo() && LoginView::HasInstance()) LoginView::Instance().HideBgTexture(false);
    // All or nothing: full volume when either sound or music is on, silence only when both are
    // off.
    m_mediaPlayer->SetVolume(AudioManager::SoundEnabled() || AudioManager::MusicEnabled() ? 1 : 0);
}

void DeviceVideo::OnStarted() {
    // The overlay waits for the start of the film; its mode and subtitles were set during the
    // play.
    if (!IsLoginVideo()) CgView::Instance().Show();
}

void DeviceVideo::OnEndReached() {
    if (IsLoginVideo()) return;
    SetStageClearMode(ClearMode::Color);
    // The same helper that the overlay's skip button calls, so an end and a skip leave by one way.
    Tool::LuaHelper::JumpLoginCG();
}

/// It counts as ended, or whoever waits for it would wait for ever.
void DeviceVideo::OnFailed(const std::string& reason) {
    Debug::LogWarningFormat("cannot play {0}: {1}", m_curFilePath, reason);
    m_mediaPlayer->SetEnabled(false);
    OnEndReached();
}

void DeviceVideo::OnUpdate() {
    if (!m_mediaPlayer) return;
    if (isPlaying()) {
        if (m_JumpMode == JumpMode::Normal && WasClicked()) {
            CgView::Instance().Hide();
            CloseVideo();
        } else if (m_JumpMode == JumpMode::ClickShowJumpBtn && WasClicked()) {
            // Each further click starts the wait afresh, so only one call is ever pending.
            CancelCalls("DelayTime");
            CallAfter("DelayTime", kSkipButtonDelay, [this] { DelayTime(); });
        } else if (FadesOut()) {
            StepFadeout();
        }
    }
    if (CgView::HasInstance() && CgView::Instance().HasVideo()) CgView::Instance().UpdateSubtitles();
}

void DeviceVideo::StepFadeout() {
    const VideoInfo& info = m_mediaPlayer->Info();
    // With 300 frames at 30 a second the length is 10. At 9 seconds `played` is 0.9, and a fade
    // from 0.8 gives an alpha of 0.1 / 0.2 = 0.5.
    const double length = static_cast<double>(info.frameCount) / info.frameRate;
    const auto played = static_cast<float>(m_mediaPlayer->CurrentTime() / length);
    // Written as a negation so that a film of unknown length, where 0 / 0 is not a number, returns
    // here too.
    if (!(played >= m_fFadeoutTime)) return;
    // A fade time of 1 would divide by zero, so the picture vanishes at once instead.
    SetVidoeAlpha(m_fFadeoutTime < 1 ? (1 - played) / (1 - m_fFadeoutTime) : 0);
    // Emptied before it runs: it runs at the first step of the fade only, and a callback that
    // starts another fading film doesn't lose the new one's.
    std::exchange(m_playFadeout, {})();
}

void DeviceVideo::CloseVideoAndHideJumpView() {
    if (m_JumpMode == JumpMode::Fadeout) {
        // Runs only if the fade hasn't begun, since `StepFadeout` empties it. The mode stays
        // `Fadeout`, by which `CloseVideo` knows to reset the alpha.
        std::exchange(m_playFadeout, {})();
    } else {
        m_operateType = kOperateSkipped;
        ShowJumpView(JumpMode::None);
    }
    CloseVideo();
}

void DeviceVideo::CloseVideo() {
    CancelCalls("DelayTime");
    // A cut-scene's skip, shown after the film, stands in the screen's corner.
    if (CgView::HasInstance()) CgView::Instance().FollowFilm(nullptr);
    if (FadesOut()) ResetFadeout();
    if (m_mediaPlayer) {
        m_mediaPlayer->SetEnabled(false);

        // These are copied before the callback runs, because a play started inside it overwrites
        // the members. The report below is then still about the film that closed: begun at 12 and
        // closed at 40, it says 28 seconds. Setting the id to 0 keeps a second close from
        // reporting again.
        const unsigned play = m_playCount;
        const int videoId = std::exchange(m_videoId, 0);
        const int operateType = m_operateType;
        const float seconds = Time::SinceSceneLoad() - m_videoStartSecond;
        // Guarded, so that a failing script doesn't leave the game hidden.
        Log::Guard(std::exchange(m_playComplete, {}));
        if (videoId > 0)
            Log::Guard(
                [&] { Util::CallMethod(LuaNotification::luaNetworkRecordPlotVideo, videoId, operateType, seconds); });
        // The count has moved on if the callback started a film, and `m_curFilePath` is already
        // the new one's. An ordinary film keeps the game hidden and the effects off, for its own
        // close to restore. The login film needs the stage visible, so for it the restoring goes
        // on.
        if (play != m_playCount && !IsLoginVideo()) return;
    }
    RevertCullingMask();
    if (std::exchange(m_postEffectsOff, false)) SetPostEffects(true);
}

void DeviceVideo::ShowJumpView(JumpMode mode) {
    m_JumpMode = mode;
    CgView::Instance().ShowJump(mode);
}

void DeviceVideo::DelayTime() {
    // Only the overlay changes its mode. `m_JumpMode` stays as it is, so later clicks are still
    // handled as before.
    CgView::Instance().ShowJump(JumpMode::ShowJumpBtn);
}

void DeviceVideo::SetVidoeAlpha(float alpha) {
    if (m_mediaPlayer) m_mediaPlayer->SetAlpha(alpha);
}

void DeviceVideo::SpeedupVideo() {
    // At three times the speed, 9 seconds that remain take 3. The next play sets the speed back to
    // 1.
    if (m_mediaPlayer && m_JumpMode == JumpMode::Fadeout) m_mediaPlayer->SetSpeed(kHurriedSpeed);
}

std::string DeviceVideo::GetZebFilePath(const std::string& filePath) {
    if (const auto resources = ResourceLoader::resourceMgr(); resources && ResourceMgr::IS_AB_MODE) {
        bool isPackage = false;
        const std::string name = resources->GetResHashName(filePath, isPackage);
        // A name found lies under "Patches", in the streaming folder when `isPackage` was set and
        // in the persistent one otherwise. An empty name falls through to the loose file under
        // "ResourcesAssets".
        if (!name.empty())
            return (isPackage ? Device::StreamingFolder() : Device::PersistentFolder()) + "/Patches/" + name;
    }
    return Device::DataFolder() + "/ResourcesAssets/" + filePath;
}

void DeviceVideo::OnPause(bool paused) {
    if (!m_mediaPlayer) return;
    if (paused) {
        m_mediaPlayer->Pause();
        AudioManager::PauseAudio();
    } else {
        m_mediaPlayer->Play();
        AudioManager::ResumeAudio();
    }
}

void DeviceVideo::OnDestroy() {
    m_mediaPlayer = nullptr;
    // Callbacks still waiting are dropped without being run.
    m_playComplete = {};
    m_playFadeout = {};
    m_touchShield.reset();
}

}  // namespace GameFramework
