#include "client/render/posteffects/RapidBlurEffect.h"

#include <algorithm>
#include <cmath>

#include "client/camera/CameraController.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/events/EventDispatch.h"
#include "client/render/posteffects/CameraFilterBase.h"
#include "client/render/posteffects/RenderScale.h"
#include "client/render/posteffects/SceneCameraRTMode.h"
#include "client/resources/manager/ShaderMgr.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<RapidBlurEffect> kRegistered;
const PropertyId kDownSampleValue("_DownSampleValue");

constexpr int kOpenDownSample = 1;
constexpr float kOpenSpread = 2;
constexpr int kOpenIterations = 4;

Handle<RapidBlurEffect>& Current() {
    static Handle<RapidBlurEffect> instance;
    return instance;
}

/// Whether the camera draws the scene on the screen: more than the interface's layers (the GUI's own, its 3D objects
/// and videos), which the GUI's camera draws.
bool DrawsTheSceneOnTheScreen(const Camera& camera) {
    const uint32_t interface = Layers::Mask({"UI", "VUI", "Video"});
    return camera.IsActiveAndEnabled() && !camera.TargetTexture() && (camera.CullingMask() & ~interface) != 0;
}

/// The camera whose picture a dialog freezes. The main camera's, where it draws the scene, as in the city and on the
/// world map. Where it is closed, or painted over by a camera that a show, a display or a battle brings, its picture
/// would be black: then the last camera that draws the scene on the screen, which is the scene as the player sees it.
/// A dialog opened over another keeps the camera of the one below, which that one's capture has stopped.
Handle<Camera> PictureCamera(const CameraController& controller) {
    const SceneCameraRTMode* mode = controller.sceneCameraRTMode.get();
    if (mode && mode->renderTexture() && mode->renderCamera() && mode->renderCamera()->Owner().ActiveInHierarchy())
        return mode->renderCamera();
    const Handle<Camera> main = controller.mainCamera();
    if (main && main->IsActiveAndEnabled() && !main->IsPaintedOver()) return main;
    Handle<Camera> last;
    for (const Handle<Camera>& camera : Camera::All()) {
        if (DrawsTheSceneOnTheScreen(*camera)) last = camera;
    }
    return last ? last : main;
}

}  // namespace

Handle<RapidBlurEffect> RapidBlurEffect::Instance() {
    return Current();
}

void RapidBlurEffect::Reflect(Fields& fields) {
    fields("ShaderName", ShaderName);
    fields("DownSampleNum", DownSampleNum);
    fields("BlurSpreadSize", BlurSpreadSize);
    fields("BlurIterations", BlurIterations);
}

void RapidBlurEffect::OnCreate() {
    if (!Current()) Current() = Handle<RapidBlurEffect>(this);
    EventDispatch::Instance().AddEvent(EventConst::RETURN_LOGIN, this, &RapidBlurEffect::OnReturnLogin);
}

void RapidBlurEffect::OnReturnLogin() {
    // Only the one that the scripts reach can have been left open; one that the content placed keeps its state.
    if (Current() != Handle<RapidBlurEffect>(this)) return;
    // Else the next game would be drawn into the frozen picture, through the blur, behind every screen.
    SetEnabled(false);
    CloseBlur();
}

void RapidBlurEffect::OnUpdate() {
    // A scene entered or a camera switched on behind the dialog draws under the picture too, until the dialog closes.
    if (Current() != Handle<RapidBlurEffect>(this)) return;
    const SceneCameraRTMode* mode = CameraController::Instance().sceneCameraRTMode.get();
    if (mode && mode->renderTexture()) StopOthersUnder(mode->renderCamera());
}

void RapidBlurEffect::OnStart() {
    FindShader();
    if (!SupportsImageEffects()) SetEnabled(false);
}

void RapidBlurEffect::FindShader() {
    if (!CurShader) CurShader = Hzn::Framework::Managers::ShaderMgr::Find(ShaderName);
}

void RapidBlurEffect::OnDisable() {
    if (m_material) std::exchange(m_material, nullptr)->Destroy();
}

Material& RapidBlurEffect::CurMaterial() {
    if (!m_material) m_material = Material::Create(CurShader);
    return *m_material;
}

bool RapidBlurEffect::SetBlur(int samNum, float spreadSize, int iterations) {
    // One that is no number reaches every texel's offset, and the whole picture comes out one flat colour.
    if (!std::isfinite(spreadSize)) {
        Debug::LogWarningFormat("SetRapidBlurEffect: {0} is no spread; the blur keeps its settings", spreadSize);
        return false;
    }
    DownSampleNum = samNum;
    BlurSpreadSize = spreadSize;
    // A script's count, bounded as the Gaussian filter's: each iteration is two full passes over the picture.
    BlurIterations = std::clamp(iterations, 0, GaussianFilter::kMaxIterations);
    CameraController& controller = CameraController::Instance();
    // While a dialog's picture stands, the camera that took it stays the render camera, for the close to give back:
    // a scene's own camera, handed over to the main one, would stay stopped after the dialog.
    const SceneCameraRTMode* mode = controller.sceneCameraRTMode.get();
    if (mode && controller.mainCamera() && !mode->renderTexture()) controller.SetRenderCamera(controller.mainCamera());
    return true;
}

void RapidBlurEffect::OpenBlur() {
    // The capture renders at once, before the first update would have looked the shader up; with a frame longer than
    // the stop delay it is the only picture that the dialog ever shows.
    FindShader();
    DownSampleNum = kOpenDownSample;
    BlurSpreadSize = kOpenSpread;
    BlurIterations = kOpenIterations;
    CameraController& controller = CameraController::Instance();
    const Handle<Camera> camera = PictureCamera(controller);
    LendTo(camera);
    controller.SetRenderCamera(camera);
    controller.SwitchToBGMode();
    StopOthersUnder(camera);
}

void RapidBlurEffect::StopOthersUnder(const Handle<Camera>& camera) {
    // The picture is opaque and covers the screen: a camera that would go on drawing the scene under it, as the main
    // camera that a show's own no longer paints over, costs a whole scene a frame and shows nothing. Cameras draw in
    // the order of `All`, so those after the interface's camera, which draws the picture, lie over it and draw on.
    const uint32_t interface = Layers::Bit(Layers::kUi);
    for (const Handle<Camera>& other : Camera::All()) {
        if (other->IsActiveAndEnabled() && !other->TargetTexture() && (other->CullingMask() & interface)) break;
        if (other == camera || !DrawsTheSceneOnTheScreen(*other)) continue;
        other->SetEnabled(false);
        // Once each, also where its scene switches it on again every frame.
        if (std::ranges::find(m_stopped, other) == m_stopped.end()) m_stopped.push_back(other);
    }
}

void RapidBlurEffect::LendTo(const Handle<Camera>& camera) {
    const bool own = !camera || &camera->Owner() == &Owner();
    if (m_lent && (own || &m_lent->Owner() != &camera->Owner() || m_lent->IsDestroyDue())) TakeBack();
    if (own) return;
    if (!m_lent) m_lent = camera->Owner().AddComponent<RapidBlurEffect>();
    m_lent->ShaderName = ShaderName;
    m_lent->CurShader = CurShader;
    m_lent->DownSampleNum = DownSampleNum;
    m_lent->BlurSpreadSize = BlurSpreadSize;
    m_lent->BlurIterations = BlurIterations;
    m_lent->SetEnabled(true);
}

void RapidBlurEffect::CloseBlur() {
    DownSampleNum = 0;
    BlurSpreadSize = 0;
    BlurIterations = 0;
    CameraController::Instance().SwitchToNormalMode();
    TakeBack();
    for (const Handle<Camera>& camera : std::exchange(m_stopped, {})) {
        if (camera) camera->SetEnabled(true);
    }
}

void RapidBlurEffect::TakeBack() {
    if (!m_lent) return;
    // Gone only at the frame's end: the camera, live again, would draw this frame through it.
    m_lent->SetEnabled(false);
    std::exchange(m_lent, nullptr)->Destroy();
}

void RapidBlurEffect::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                                    const std::shared_ptr<RenderTexture>& destination) {
    // A script switches it on where the device runs no image effects too.
    if (!CurShader || !CurShader->IsSupported() || !SupportsImageEffects()) return Graphics::Blit(source, destination);
    Material& material = CurMaterial();
    // More than five bits would shift the size away entirely.
    const int halvings = DownSampleNum & 31;
    const float fraction = 1.0f / static_cast<float>(1u << halvings);
    material.SetFloat(kDownSampleValue, BlurSpreadSize * fraction);
    source->SetFilter(TextureFilter::Bilinear);

    // A large shift count from a script must still leave a texel.
    const RenderTextureDescription small =
        Sized(source->Width() >> halvings, source->Height() >> halvings, source->Description().format);
    auto current = RenderTexture::GetTemporary(small);
    current->SetFilter(TextureFilter::Bilinear);
    Graphics::Blit(source, current, material, 0);
    // The content's count is bounded as a script's is: each iteration is two full passes over the picture.
    const int iterations = std::min(BlurIterations, GaussianFilter::kMaxIterations);
    for (int iteration = 0; iteration < iterations; ++iteration) {
        material.SetFloat(kDownSampleValue, BlurSpreadSize * fraction + static_cast<float>(iteration));
        for (const int pass : {1, 2}) {
            auto next = RenderTexture::GetTemporary(small);
            next->SetFilter(TextureFilter::Bilinear);
            Graphics::Blit(current, next, material, pass);
            RenderTexture::ReleaseTemporary(current);
            current = std::move(next);
        }
    }
    Graphics::Blit(current, destination);
    RenderTexture::ReleaseTemporary(current);
}

}  // namespace GameFramework
