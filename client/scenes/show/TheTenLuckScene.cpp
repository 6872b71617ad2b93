#include "client/scenes/show/TheTenLuckScene.h"

#include <utility>

#include "client/camera/CameraController.h"
#include "client/camera/MainCameraHold.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/platform/quality/ResolutionSetMode.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/scenes/show/ShowClock.h"
#include "engine/graphics/Camera.h"
#include "engine/motion/CameraBrain.h"
#include "engine/motion/Director.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using Engine::Handle;
using Engine::SceneObject;
using Hzn::Framework::Managers::ResourceLoader;

void TheTenLuckScene::SetLoadingDetailType(int /*detail*/) {
    sceneDetailLoadingType = kLoadingDetail;
}

void TheTenLuckScene::OnEnterScene() {
    m_entered = true;
    m_hidden = false;
    m_playIng = false;
    TakeShadows();
    if (!m_showRoot && !m_setRequest.IsWaiting()) {
        m_setRequest.Begin();
        const int request =
            ResourceLoader::ReadSimpleRes<SceneObject>(nullptr, kSetPath, {this, &TheTenLuckScene::ShowSceneLoaded});
        m_setRequest.Asked(request);
        if (request == 0) ShowSceneLoaded(nullptr, 0);
    }
}

void TheTenLuckScene::TakeShadows() {
    DeviceQuality::Instance().ChangeShadowShow(true);
    CameraController::Instance().SetTouchCameraEnabled(false);
    // What leaving gives back is the mode just set for the level, with the reach that was in force before the draw:
    // the place behind it, or the new level's, when one was chosen meanwhile.
    if (m_heldShadows.Held()) {
        m_heldShadows.Retake();
    } else {
        m_heldShadows.Hold({this, &TheTenLuckScene::TakeShadows});
    }
    Engine::Lighting& lighting = Engine::Lighting::Current();
    if (DeviceQuality::Instance().GetCurrentQuality() == QualityEnum::Middle)
        lighting.shadows = Engine::ShadowQuality::Off;
    lighting.shadowDistance = kShadowDistance;
}

void TheTenLuckScene::GiveShadowsBack() {
    // Given back once: a draw left from under another scene gave them back when it was hidden, and that scene has set
    // its own since.
    if (!m_heldShadows.Held()) return;
    m_heldShadows.Release(HeldShadows::Restore::All);
    // Hidden only once the scene above has entered (a switch of the mode that enters the new scene first), the draw
    // leaves it the touch that it set for itself.
    const Engine::Handle<SceneManager> scenes = SceneManager::Instance();
    const std::shared_ptr<SceneBase> above = scenes ? scenes->curScene : nullptr;
    if (above && above.get() != this && above->BSceneShowed() && !above->isLoading) return;
    CameraController::Instance().SetTouchCameraEnabled(true);
}

void TheTenLuckScene::OnHideScene() {
    // The root stays active after the draw has gone, and the set's camera clears to its colour over every camera
    // before it: a scene laid over the draw would not be seen. That scene casts as it did before the draw, too.
    m_hidden = true;
    m_hiddenTimeline.Hold(m_playableDirector);
    if (m_playIng && !m_hiddenRunLeft) m_hiddenRunLeft = m_EndTime - RealNow();
    if (m_showRoot) m_showRoot->SetActive(false);
    GiveShadowsBack();
    SceneBase::OnHideScene();
}

void TheTenLuckScene::OnShowScene() {
    m_hidden = false;
    TakeShadows();
    if (m_showRoot) m_showRoot->SetActive(true);
    // Switched off, the timeline stopped; it goes on from where it was, or holds the prizes at rest.
    m_hiddenTimeline.Resume(m_playableDirector);
    if (const std::optional<float> left = std::exchange(m_hiddenRunLeft, std::nullopt); left && m_playIng)
        m_EndTime = RealNow() + *left;
    SceneBase::OnShowScene();
}

void TheTenLuckScene::ShowSceneLoaded(Handle<SceneObject> instance, int /*reqID*/) {
    m_setRequest.End();
    if (!instance) {
        // Without its set the draw can show nothing, but the loading screen must not wait for it for ever.
        if (!m_entered || m_sceneInit) return;
        Debug::LogError(std::string("The ten-draw opens without its set \"") + std::string(kSetPath) + "\"");
        m_sceneInit = true;
        return EnterOver();
    }
    // One set only: a second that arrives, or one that arrives after leaving, goes.
    if (m_showRoot || !m_entered) return instance->Destroy();
    ResourceLoader::AddLifeRef(instance, kSetPath);
    m_showRoot = instance;
    instance->GetTransform().SetParent(rootTrn, false);
    instance->GetTransform().SetPosition({0, 0, 30});
    if (const Handle<Engine::Transform> camera = instance->GetTransform().Find(kCameraPath)) {
        m_ShowCamera = camera->Owner().GetComponent<Engine::Camera>();
        m_Brain = camera->Owner().GetComponent<Engine::CameraBrain>();
        if (m_ShowCamera) m_oriFieldOfView = m_ShowCamera->FieldOfView();
        m_oriLocalPosition = camera->LocalPosition();
        m_oriLocalEulerAngles = camera->LocalEulerAngles();
        if (m_ShowCamera) ResolutionSetMode::SetCameraViewPortRect(m_ShowCamera);
    }
    m_playableDirector = instance->GetComponent<Engine::Director>();
    CameraController::Instance().SetTouchEnabled(true);
    SetObjectsLightmap();
    if (m_sceneInit) return;
    m_sceneInit = true;
    EnterOver();
}

void TheTenLuckScene::PlayTimeLine(Callback callBack, float surplusTime) {
    if (!m_playableDirector || m_playIng) return;
    m_playIng = true;
    m_TimeLineSurplusTime = surplusTime;
    m_EndTime = RealNow() + static_cast<float>(m_playableDirector->Duration()) - surplusTime;
    m_timeLineCallBack = std::move(callBack);
    EnableCameraBrain(true);
    m_playableDirector->wrapMode = Engine::Director::WrapMode::Hold;
    m_playableDirector->SetTime(0);
    m_playableDirector->Play();
    // Switched off with the hidden set, the timeline begins only once the draw is shown, and from its start: not where
    // the run before was, or held its prizes, when the draw was hidden.
    m_hiddenTimeline.Move(0);
    if (m_hidden) m_hiddenRunLeft = m_EndTime - RealNow();
}

void TheTenLuckScene::Update() {
    if (!m_playIng || m_hiddenRunLeft || RealNow() < m_EndTime) return;
    m_playIng = false;
    m_EndTime = 0;
    const Callback callback = m_timeLineCallBack;
    callback(false);
}

void TheTenLuckScene::SkipTimeline(bool isSkip) {
    if (!m_playIng || !m_playableDirector) return;
    m_playIng = false;
    m_hiddenRunLeft.reset();
    m_playableDirector->SetTime(m_playableDirector->Duration() - kSkipMargin);
    m_hiddenTimeline.Move(m_playableDirector->GetTime());
    m_EndTime = 0;
    const Callback callback = m_timeLineCallBack;
    callback(isSkip);
}

void TheTenLuckScene::BackToOriCamera() {
    EnableCameraBrain(false);
    if (m_playableDirector) m_playableDirector->Stop();
    // Stopped while hidden, it stays stopped when shown.
    m_hiddenTimeline.Forget();
    if (!m_ShowCamera) return;
    m_ShowCamera->SetFieldOfView(m_oriFieldOfView);
    m_ShowCamera->GetTransform().SetLocalPosition(m_oriLocalPosition);
    m_ShowCamera->GetTransform().SetLocalEulerAngles(m_oriLocalEulerAngles);
}

void TheTenLuckScene::EnableCamera(bool bl) {
    if (m_ShowCamera) m_ShowCamera->SetCullingMask(bl ? ~0u : 0u);
}

void TheTenLuckScene::EnableCameraBrain(bool enable) {
    if (!m_ShowCamera) return;
    if (const auto brain = m_ShowCamera->Owner().GetComponent<Engine::CameraBrain>()) brain->SetEnabled(enable);
}

void TheTenLuckScene::SetCameraBrainActive(bool active) {
    if (m_Brain) m_Brain->SetEnabled(active);
}

void TheTenLuckScene::OnLeaveScene() {
    MainCameraHold::GiveBackUnheld();
    if (m_showRoot) m_showRoot->Destroy();
    GiveShadowsBack();
    m_showRoot = nullptr;
    m_ShowCamera = nullptr;
    m_Brain = nullptr;
    m_playableDirector = nullptr;
    m_playIng = false;
    m_hiddenRunLeft.reset();
    m_sceneInit = false;
    m_entered = false;
    // A return to login leaves the draw and abandons a set read still under way, whose answer then never comes; the
    // next entry reads the set again. One that answers all the same is adopted or dropped as any other.
    m_setRequest.End();
    LeaveOver();
}

}  // namespace GameFramework
