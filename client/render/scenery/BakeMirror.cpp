#include "client/render/scenery/BakeMirror.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "client/camera/CameraController.h"
#include "client/maincity/MainCityMgr.h"
#include "client/platform/quality/DeviceQuality.h"
#include "engine/base/Math.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

static const ComponentClass<BakeMirror> kMirror;
static const ComponentClass<WaterReflectionModel> kModel;

namespace {

const PropertyId kMirrorTex("_MirrorTex");
const PropertyId kMirrorColor("_MMirrorColor");
constexpr int kReflectionSamples = 2;
/// How far the water's waves move what it samples of the reflection, in fractions of the screen, and some more.
constexpr float kWaveReach = 0.02f;

/// Renders a camera without the sun's real-time shadows. The waves break up a reflection too much for them to show,
/// and a map of the reflected view would cost as much as the scene camera's own.
void RenderWithoutShadows(Camera& camera) {
    Lighting& lighting = Lighting::Current();
    const ShadowQuality shadows = std::exchange(lighting.shadows, ShadowQuality::Off);
    try {
        camera.Render();
    } catch (...) {
        lighting.shadows = shadows;
        throw;
    }
    lighting.shadows = shadows;
}

}  // namespace

void BakeMirror::Reflect(Fields& fields) {
    fields("IsOrthographic", IsOrthographic);
    fields("m_TextureSize", m_TextureSize);
    fields("m_ClipPlaneOffset", m_ClipPlaneOffset);
    fields("m_WaterHeight", m_WaterHeight);
    fields("m_ReflectLayers", m_ReflectLayers);
    fields("rtCameraColor", rtCameraColor);
    fields("skyMat", skyMat);
    fields("renderer1", renderer1);
}

void BakeMirror::OnStart() {
    DeviceQuality::Instance().RegisterAction({this, &BakeMirror::ChangeQuality});
    m_listening = true;
    ChangeQuality(DeviceQuality::Instance().GetCurrentQuality());
    // One that arrives while the city shows would otherwise wait for the city's next show to be given a camera. It is
    // the controller's: behind a dialog's frozen background the engine has no main camera.
    if (MainCityMgr::IsCurrentScene()) sceneCam = CameraController::Instance().mainCamera();
}

void BakeMirror::ChangeQuality(QualityEnum quality) {
    // Switching off waits for the next render, which also unbinds the texture. The reflection camera stays disabled
    // even when switching on: an enabled camera renders by itself every frame, where its mirrored view would be
    // drawn with the faces the wrong way round; it renders only from the render hook.
    isEnable = IsHighOrPerfect(quality);
}

void BakeMirror::SetSeaColor() {
    if (!renderer1) renderer1 = GetComponent<Renderer>();
    if (renderer1 && renderer1->SharedMaterial()) renderer1->SharedMaterial()->SetColor(kMirrorColor, rtCameraColor);
}

void BakeMirror::OnDisable() {
    if (m_ReflectionTexture) {
        for (const auto& [scene, reflection] : m_ReflectionCameras) {
            if (reflection) Engine::DestroyNow(Handle<SceneObject>(reflection->Owner()));
        }
        m_ReflectionCameras.clear();
        reflectionCamera = nullptr;
        m_ReflectionTexture->Destroy();
        m_ReflectionTexture = nullptr;
    }
    if (renderer1) ClearMirrorTextures(*renderer1);
    SetSkyQueue(kSkyQueue);
}

void BakeMirror::OnDestroy() {
    if (m_listening) DeviceQuality::Instance().UnRegisterAction({this, &BakeMirror::ChangeQuality});
    m_listening = false;
    sceneCam = nullptr;
}

void BakeMirror::SetSkyQueue(int queue) const {
    if (skyMat) skyMat->SetQueue(queue);
}

void BakeMirror::ClearMirrorTextures(Renderer& renderer) const {
    if (const auto material = renderer.SharedMaterial()) material->SetTexture(kMirrorTex, nullptr);
}

Vector4 BakeMirror::MirrorPlane() const {
    const Vector3 position = GetTransform().Position();
    const Vector3 normal = GetTransform().Up();
    return {normal, -glm::dot(normal, position) - m_WaterHeight};
}

Matrix4 BakeMirror::ReflectionMatrix(const Vector4& plane) {
    const Vector3 n(plane);
    Matrix4 reflection(1.0f);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) reflection[column][row] -= 2 * n[row] * n[column];
    }
    reflection[3] = Vector4(-2 * plane.w * n, 1);
    return reflection;
}

Matrix4 BakeMirror::ObliqueProjection(Matrix4 projection, const Vector4& clipPlane) {
    const Vector4 corner = glm::inverse(projection) * Vector4(glm::sign(clipPlane.x), glm::sign(clipPlane.y), 1, 1);
    const Vector4 scaled = clipPlane * (2.0f / glm::dot(clipPlane, corner));
    // glm is column-major: element [column][2] is the third row.
    for (int column = 0; column < 4; ++column) projection[column][2] = scaled[column] - projection[column][3];
    return projection;
}

Rect BakeMirror::WaterOnScreen(const Camera& scene, const Bounds& water, int textureSize) {
    const Matrix4 toClip = scene.ProjectionMatrix() * scene.ViewMatrix();
    Vector2 min(std::numeric_limits<float>::max());
    Vector2 max = -min;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
        const Vector4 clip = toClip * Vector4(water.center + sign * water.extents, 1);
        if (clip.w <= 1e-6f) return {0, 0, 1, 1};
        const Vector2 at = Vector2(clip) / clip.w * 0.5f + 0.5f;
        min = glm::min(min, at);
        max = glm::max(max, at);
    }
    const auto texels = [size = static_cast<float>(std::max(textureSize, 1))](float fraction, bool up) {
        const float edge = (up ? std::ceil(fraction * size) : std::floor(fraction * size)) / size;
        return std::clamp(edge, 0.0f, 1.0f);
    };
    const Vector2 low(texels(min.x - kWaveReach, false), texels(min.y - kWaveReach, false));
    const Vector2 high(texels(max.x + kWaveReach, true), texels(max.y + kWaveReach, true));
    if (high.x <= low.x || high.y <= low.y) return {0, 0, 1, 1};
    return Rect::FromCorners(low, high);
}

Matrix4 BakeMirror::Narrowed(const Matrix4& projection, const Rect& part) {
    // Clip x' = sx x + tx w maps the part's range of x / w onto -1..1; likewise y.
    Matrix4 narrowing(1.0f);
    narrowing[0][0] = 1 / part.width;
    narrowing[1][1] = 1 / part.height;
    narrowing[3][0] = (1 - 2 * part.x - part.width) / part.width;
    narrowing[3][1] = (1 - 2 * part.y - part.height) / part.height;
    return narrowing * projection;
}

void BakeMirror::MakeReflectionObjects() {
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
        if (m_ReflectionTexture) m_ReflectionTexture->Destroy();
        m_ReflectionTexture = RenderTexture::Create(
            {.width = m_TextureSize, .height = m_TextureSize, .depthBits = 0, .samples = kReflectionSamples});
        m_ReflectionTexture->SetName("__MirrorReflection" + std::to_string(Owner().InstanceId()));
        m_OldReflectionTextureSize = m_TextureSize;
    }
    for (const auto& [scene, reflection] : m_ReflectionCameras) {
        if (scene == sceneCam && reflection) {
            reflectionCamera = reflection;
            return;
        }
    }
    const std::string name = "Mirror Refl Camera id" + std::to_string(Owner().InstanceId()) + " for " +
                             std::to_string(sceneCam->Owner().InstanceId());
    const Handle<SceneObject> holder = SceneObject::Create(name);
    reflectionCamera = holder->AddComponent<Camera>();
    reflectionCamera->SetEnabled(false);  // it draws only when told
    holder->GetTransform().SetPosition(GetTransform().Position());
    holder->GetTransform().SetRotation(GetTransform().Rotation());
    reflectionCamera->SetClearMode(ClearMode::Color);
    reflectionCamera->SetBackgroundColor(rtCameraColor);
    m_ReflectionCameras.emplace_back(sceneCam, reflectionCamera);
}

void BakeMirror::CopyCameraModes(Camera& reflection) {
    sceneCam->SetClearMode(ClearMode::Sky);
    reflection.SetSky(sceneCam->Sky());
    reflection.SetFarClip(sceneCam->FarClip());
    reflection.SetNearClip(sceneCam->NearClip());
    reflection.SetOrthographic(sceneCam->Orthographic());
    reflection.SetFieldOfView(sceneCam->FieldOfView());
    reflection.SetAspect(sceneCam->Aspect());
    reflection.SetOrthographicSize(sceneCam->OrthographicSize());
}

void BakeMirror::RenderReflection(Camera& reflection) {
    const Vector4 plane = MirrorPlane();
    const Matrix4 mirror = ReflectionMatrix(plane);
    Transform& eye = sceneCam->GetTransform();
    const Vector3 reflectedEye = Math::TransformPoint(mirror, eye.Position());
    reflection.SetViewMatrix(sceneCam->ViewMatrix() * mirror);

    const Matrix4 view = reflection.ViewMatrix();
    const Vector3 normal(plane);
    const Vector3 onPlane = GetTransform().Position() + normal * (m_ClipPlaneOffset + m_WaterHeight);
    const Vector3 viewPoint = Math::TransformPoint(view, onPlane);
    const Vector3 viewNormal = glm::normalize(Vector3(view * Vector4(normal, 0)));
    const Vector4 clipPlane(viewNormal, -glm::dot(viewPoint, viewNormal));
    // Only where the water shows does the reflection matter: the rest of the texture is never read.
    const Rect part = WaterOnScreen(*sceneCam, renderer1->WorldBounds(), m_TextureSize);
    reflection.SetViewport(part);
    const Matrix4 oblique = ObliqueProjection(sceneCam->ProjectionMatrix(), clipPlane);
    reflection.SetProjectionMatrix(Narrowed(oblique, part));
    reflection.SetCullingMask(m_ReflectLayers & ~(1u << kHiddenLayer));
    reflection.SetTargetTexture(m_ReflectionTexture);

    Graphics::SetInvertCulling(true);
    Transform& placed = reflection.GetTransform();
    const Vector3 angles = eye.EulerAngles();
    placed.SetPosition(reflectedEye);
    placed.SetEulerAngles({0, angles.y, angles.z});
    reflection.SetOrthographic(IsOrthographic);
    // A camera that looks level sees no water to mirror.
    if (IsOrthographic && angles.x != 0) RenderWithoutShadows(reflection);
    placed.SetPosition(eye.Position());
    Graphics::SetInvertCulling(false);
}

void BakeMirror::OnWillRender(Camera&) {
    if (!renderer1) renderer1 = GetComponent<Renderer>();
    if (!renderer1) return;
    if (!isEnable) {
        ClearMirrorTextures(*renderer1);
        SetSkyQueue(kSkyQueue);
        if (reflectionCamera) reflectionCamera->SetEnabled(false);
        return;
    }
    if (!sceneCam || !sceneCam->Enabled() || s_InsideRendering) return;
    SetSkyQueue(kSkyQueueDuringReflection);
    s_InsideRendering = true;
    // Also when the reflection throws: else no mirror would render again, and every picture after it would be culled
    // the wrong way round.
    struct Restore {
        const BakeMirror& mirror;
        ~Restore() {
            Graphics::SetInvertCulling(false);
            mirror.SetSkyQueue(kSkyQueue);
            s_InsideRendering = false;
        }
    } restore{*this};
    if (!reflectionCamera) MakeReflectionObjects();
    CopyCameraModes(*reflectionCamera);
    RenderReflection(*reflectionCamera);
    for (const auto& material : renderer1->SharedMaterials()) {
        if (material && material->HasProperty(kMirrorTex)) material->SetTexture(kMirrorTex, m_ReflectionTexture);
    }
}

void WaterReflectionModel::OnCreate() {
    DeviceQuality::Instance().RegisterAction({this, &WaterReflectionModel::ChangeQuality});
    m_listening = true;
    ChangeQuality(DeviceQuality::Instance().GetCurrentQuality());
}

void WaterReflectionModel::OnDestroy() {
    if (m_listening) DeviceQuality::Instance().UnRegisterAction({this, &WaterReflectionModel::ChangeQuality});
    m_listening = false;
}

void WaterReflectionModel::ChangeQuality(QualityEnum quality) {
    Owner().SetActive(quality != QualityEnum::Low && quality != QualityEnum::Perfect);
}

}  // namespace GameFramework
