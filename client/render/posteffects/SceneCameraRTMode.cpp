#include "client/render/posteffects/SceneCameraRTMode.h"

#include <type_traits>

#include "client/camera/CameraController.h"
#include "client/framework/boot/GameManager.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/AfterEffectControl.h"
#include "client/render/posteffects/AvatarBloom.h"
#include "client/render/posteffects/RenderScale.h"
#include "client/render/posteffects/RzPostEffects.h"
#include "client/ui/shell/UIManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/gui/display/Stage.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Screen.h"

namespace GameFramework {

using namespace Engine;
using ImageEffects::RzPostEffects;

namespace {

constexpr int kDepthBits = 24;

void ShowInUI(const std::shared_ptr<RenderTexture>& texture) {
    if (const auto ui = UIManager::Instance()) ui->SetSceneRT(texture);
}

/// Calls `visit` with each of the three effects that the camera carries, in a fixed order.
template <class Visit>
void EachScaledEffect(Camera& camera, Visit visit) {
    if (const auto effect = camera.GetComponent<AfterEffectControl>()) visit(*effect);
    if (const auto effect = camera.GetComponent<AvatarBloom>()) visit(*effect);
    if (const auto effect = camera.GetComponent<RzPostEffects>()) visit(*effect);
}

}  // namespace

void SceneCameraRTMode::SetRenderCamera(Handle<Camera> targetCmr) {
    if (!targetCmr) return;
    if (m_renderCamera && m_renderCamera != targetCmr) m_renderCamera->SetTargetTexture(nullptr);
    m_renderCamera = targetCmr;
    m_renderCamera->SetTargetTexture(m_renderTexture);
}

void SceneCameraRTMode::SwitchToBGMode() {
    if (!m_renderCamera) return;
    // Heard after the cameras' own fitting to the new screen, which subscribed first.
    if (Gui::Stage::Exists()) Gui::Stage::Instance().OnResized().Add(this, &SceneCameraRTMode::FollowScreen);
    ReBuildRT();
    NormalizedScale();
    // Drawing on until the stop, so that the picture left is a whole frame's: one dialog opened over another finds
    // the camera stopped, and then what is drawn only for a live main camera (the instanced scenery) would be missing.
    m_renderCamera->SetEnabled(true);
    m_renderCamera->Render();
    const auto game = GameManager::Instance();
    if (!game) return;
    const auto stop = [capture = ++m_captures] {
        SceneCameraRTMode* mode = CameraController::Instance().sceneCameraRTMode.get();
        // Only while this capture stands: a dialog closed within the delay may have handed the camera back already, a
        // camera assigned since then draws the live scene, and a capture begun since then draws on to its own stop.
        if (mode && mode->m_captures == capture && mode->m_renderCamera && mode->m_renderTexture)
            mode->m_renderCamera->SetEnabled(false);
    };
    // On the frames' clock, as a pause dialog over a game that the scripts hold still must stop the drawing too.
    game->CallAfter("SceneCameraRTMode", kStopDelay, stop, Engine::CallClock::Unscaled);
}

void SceneCameraRTMode::SwitchToNormalMode() {
    // A scene's own camera goes with the scene, which may be left behind the dialog: its picture goes all the same.
    if (!m_renderCamera && m_renderTexture) return DisableRTMode();
    if (!m_renderCamera) return;
    m_renderCamera->SetEnabled(true);
    RecoverScale();
    DisableRTMode();
}

void SceneCameraRTMode::ReBuildRT(int /*curQuality*/) {
    if (m_renderCamera) m_renderCamera->SetTargetTexture(nullptr);
    if (m_renderTexture) m_renderTexture->Destroy();
    RenderTextureDescription description{
        .width = Screen::Width(), .height = Screen::Height(), .depthBits = kDepthBits, .srgb = true};
    if (Lighting::Current().antiAliasing > 0) description.samples = Lighting::Current().antiAliasing;
    m_renderTexture = RenderTexture::Create(description);
    m_renderTexture->SetName("MainRT");
    if (m_renderCamera) m_renderCamera->SetTargetTexture(m_renderTexture);
    ShowInUI(m_renderTexture);
}

void SceneCameraRTMode::NormalizedScale() {
    if (!m_renderCamera) return;
    EachScaledEffect(*m_renderCamera, [this](auto& effect) {
        if (effect.Scale() >= 1) return;
        m_lastScale = effect.Scale();
        m_lastScaleQuality = DeviceQuality::Instance().GetCurrentQuality();
        effect.SetScale(1);
    });
}

void SceneCameraRTMode::RecoverScale() {
    if (!m_renderCamera) return;
    // A quality chosen behind the dialog, as in a settings window, has set its own scale.
    const bool kept = m_lastScale > 0 && m_lastScaleQuality == DeviceQuality::Instance().GetCurrentQuality();
    EachScaledEffect(*m_renderCamera, [this, kept](auto& effect) {
        if (!kept) return;
        // The show's bloom at Middle takes its size from the screen's width, which may have turned or changed behind
        // the dialog, or before the bloom had followed it: the size kept would then be another screen's.
        if constexpr (std::is_same_v<std::decay_t<decltype(effect)>, AvatarBloom>) {
            if (effect.needScale) return effect.SetScale(MiddleQualityScale());
        }
        effect.SetScale(m_lastScale);
    });
    m_lastScale = 0;
}

void SceneCameraRTMode::FollowScreen() {
    if (!m_renderCamera || !m_renderTexture) return;
    if (m_renderTexture->Width() == Screen::Width() && m_renderTexture->Height() == Screen::Height()) return;
    SwitchToBGMode();
}

void SceneCameraRTMode::DisableRTMode() {
    if (Gui::Stage::Exists()) Gui::Stage::Instance().OnResized().Remove(this, &SceneCameraRTMode::FollowScreen);
    if (m_renderCamera) m_renderCamera->SetTargetTexture(nullptr);
    m_renderCamera = nullptr;
    if (m_renderTexture) std::exchange(m_renderTexture, nullptr)->Destroy();
    ShowInUI(nullptr);
}

}  // namespace GameFramework
