#pragma once

#include <optional>
#include <string>

#include "client/framework/scenes/SceneBase.h"
#include "client/render/shadows/HeldShadows.h"
#include "client/resources/manager/PendingRead.h"
#include "client/scenes/show/HiddenTimeline.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/graphics/Lighting.h"

namespace Engine {
class Camera;
class CameraBrain;
class Director;
class SceneObject;
}  // namespace Engine

namespace GameFramework {

/// The ten-fold draw: one authored timeline set whose timeline the scripts play with a callback due a chosen time
/// before its end, skip, or stop with the camera put back. While current it adjusts the engine's shadows, and puts
/// them back on leaving. Its root stays active after leaving, as the set's own camera needs it.
class TheTenLuckScene : public SceneBase {
public:
    using Callback = Engine::Delegate<void(bool)>;
    static constexpr std::string_view kSetPath = "Prefabs/Scene/Lucky/lucky_timeline";
    static constexpr std::string_view kCameraPath = "zebgl_lucky_scene/Camera";
    static constexpr float kShadowDistance = 10;
    static constexpr int kLoadingDetail = 2;
    /// Seconds before the end at which a skip leaves the timeline, so that its last frame still shows.
    static constexpr double kSkipMargin = 0.01;

    TheTenLuckScene() { sceneDelayHided = true; }

    void SetLoadingDetailType(int detail) override;
    void Update() override;

    void EnableCamera(bool bl);
    void PlayTimeLine(Callback callBack, float surplusTime);
    void BackToOriCamera();
    void SkipTimeline(bool isSkip);
    void SetCameraBrainActive(bool active);

    bool IsPlaying() const { return m_playIng; }
    Engine::Handle<Engine::SceneObject> ShowRoot() const { return m_showRoot; }
    Engine::Handle<Engine::Camera> ShowCamera() const { return m_ShowCamera; }

protected:
    void OnEnterScene() override;
    void OnShowScene() override;
    void OnHideScene() override;
    void OnLeaveScene() override;

    void ShowSceneLoaded(Engine::Handle<Engine::SceneObject> instance, int reqID);
    void EnableCameraBrain(bool enable);
    /// The shadows and touch of the draw, as entering sets them and showing again sets them again.
    void TakeShadows();
    /// What `TakeShadows` found, given back to whatever comes after or over the draw.
    void GiveShadowsBack();

private:
    bool m_sceneInit = false;
    Engine::Handle<Engine::SceneObject> m_showRoot;
    Engine::Handle<Engine::Camera> m_ShowCamera;
    Engine::Handle<Engine::CameraBrain> m_Brain;
    Engine::Handle<Engine::Director> m_playableDirector;
    bool m_playIng = false;
    float m_EndTime = 0;
    Callback m_timeLineCallBack;
    float m_oriFieldOfView = 0;
    Engine::Vector3 m_oriLocalPosition{0};
    Engine::Vector3 m_oriLocalEulerAngles{0};
    float m_TimeLineSurplusTime = 1;
    /// The shadows as the draw found them once it had switched them on for the level, with their reach, taken on
    /// entering or showing and given back on hiding or leaving; with them the draw holds the touch. A level chosen
    /// meanwhile has set them as it gives every scene, and the draw takes them again as entering does.
    HeldShadows m_heldShadows;
    Hzn::Framework::Managers::PendingRead m_setRequest;
    /// Between entering and leaving; a set read that answers outside it is not wanted.
    bool m_entered = false;
    /// Where the timeline was playing, or holding its end, when another scene was laid over the draw.
    HiddenTimeline m_hiddenTimeline;
    /// Real seconds that were left of a run until its callback when the draw was hidden: the timeline stands still
    /// meanwhile, and the callback waits with it.
    std::optional<float> m_hiddenRunLeft;
    bool m_hidden = false;
};

}  // namespace GameFramework
