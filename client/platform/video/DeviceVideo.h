#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "client/framework/events/Action.h"
#include "client/ui/login/JumpMode.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
class VideoPlayer;
namespace Gui {
class Widget;
}
}  // namespace Engine

namespace GameFramework {

/// Plays full-screen videos through the `VideoPlayer` of its object. The login video loops behind the login window;
/// any other has the screen and the touches to itself, but for `CgView` and the boxes, until it closes.
class DeviceVideo : public Engine::ScriptComponent {
public:
    static constexpr const char* GUIDE_CG = "video/cg.mp4";
    static constexpr const char* FIRST_CHARGE = "video/firstcharge.mp4";
    static constexpr const char* KELVO = "video/kelvo.mp4";
    static constexpr const char* LOGIN_CG = "video/loginBgCg.mp4";

    /// A plot video, whose watching is reported to the scripts.
    struct videoData {
        int id = 0;
        std::string subtitlePath{};
    };

    /// The game manager's; empty when the first scene has none.
    static Engine::Handle<DeviceVideo> Current();

    void Init();

    /// `playComplete` runs once, when the video closes: ended, skipped or unplayable. The next play cancels it.
    void PlayVideo(const std::string& filePath, JumpMode mode, Action playComplete);
    void PlayVideo(const std::string& filePath, Action playComplete);
    /// Fades from `fadeTime`, a fraction of its length, to its end. `playFadeout` runs as the fade begins, or at a
    /// skip.
    void PlayFadeoutVideo(const std::string& filePath, float fadeTime, Action playFadeout, Action playComplete);
    bool isPlaying() const;
    /// From the play of any but the login video, before its first picture, until it closes.
    bool HidesGame() const { return m_cacheCulling.has_value(); }

    /// The way out of a skip, and of the video's end.
    void CloseVideoAndHideJumpView();
    void CloseVideo();
    /// Gives the game its cameras and its touches back.
    void RevertCullingMask();

    void ShowJumpView(JumpMode mode);
    /// Brings the skip button up.
    void DelayTime();
    void SetVidoeAlpha(float alpha);
    void ResetFadeout() { SetVidoeAlpha(1); }
    void SpeedupVideo();

    /// Where a video is stored, as `BundleSystem::Open` takes it.
    static std::string GetZebFilePath(const std::string& filePath);

    void OnUpdate() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

private:
    struct CullingMasks {
        Engine::Handle<Engine::Camera> mainCamera;
        std::uint32_t main = 0;
        std::uint32_t stage = 0;
    };

    bool IsLoginVideo() const { return m_curFilePath == LOGIN_CG; }
    bool FadesOut() const { return m_JumpMode == JumpMode::ClickFadeout || m_JumpMode == JumpMode::Fadeout; }
    void HideGame();
    void SetTouchShield(bool up);
    void OnPrepared();
    void OnStarted();
    void OnEndReached();
    void OnFailed(const std::string& reason);
    void StepFadeout();

    Engine::Handle<Engine::VideoPlayer> m_mediaPlayer;
    std::map<std::string, videoData> m_videoIdDic;
    JumpMode m_JumpMode = JumpMode::None;
    std::string m_curFilePath;
    Action m_playComplete;
    Action m_playFadeout;
    float m_fFadeoutTime = 0;
    /// Counts plays, so that a close notices when its callback has started the next video.
    unsigned m_playCount = 0;

    // The report on a plot video. The id is 0 when none is due.
    int m_videoId = 0;
    int m_operateType = 0;
    float m_videoStartSecond = 0;

    std::optional<CullingMasks> m_cacheCulling;
    std::shared_ptr<Engine::Gui::Widget> m_touchShield;
    /// The camera's post effects are switched off for the videos now playing.
    bool m_postEffectsOff = false;
};

}  // namespace GameFramework
