/*
 * Keeps the list of enabled cameras, works out their order and whether one hides another, and
 * converts points between screen, viewport and world. Enabling appends a camera to the list;
 * disabling or destroying it takes it out. Screen and viewport points are related by PixelRect,
 * viewport and world points by the view and projection matrices, which are computed at each call
 * unless set by hand. Drawing itself is handed to Gpu::CameraRender.
 */
#include "engine/graphics/Camera.h"

#include <algorithm>

#include "engine/graphics/internal/ActiveList.h"
#include "engine/graphics/internal/CameraRender.h"
#include "engine/graphics/internal/Projection.h"
#include "engine/graphics/internal/SeenTriangles.h"
#include "engine/graphics/internal/ShadowMap.h"
#include "engine/graphics/internal/StillPicture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

/// A perspective projection needs its near plane in front of the eye.
constexpr float kNearestClip = 1e-5f;

}  // namespace

Camera::~Camera() {
    // The list holds raw pointers, which Main and All dereference, so none may outlast its camera.
    // Erasing one that OnDisable has already removed does nothing.
    std::erase(ActiveList<Camera>(), this);
    // What was kept of its view would otherwise outlive it by some frames, and pass to a camera made at its address.
    Gpu::SeenTriangles::ForgetCamera(*this);
    Gpu::StillPicture::ForgetCamera(*this);
    Gpu::ForgetShadowsOf(*this);
}

Handle<Camera> Camera::Main() {
    // Goes by the order of enabling, not by depth, and gives an empty handle if no enabled camera
    // has the tag.
    for (Camera* camera : ActiveList<Camera>()) {
        if (camera->Owner().Tag() == kMainTag) return camera;
    }
    return {};
}

Handle<Camera> Camera::Current() {
    const Gpu::CameraRender* render = Gpu::CameraRender::Current();
    return render ? &render->GetCamera() : nullptr;
}

std::vector<Handle<Camera>> Camera::All() {
    std::vector<Handle<Camera>> cameras;
    All(cameras);
    return cameras;
}

void Camera::All(std::vector<Handle<Camera>>& cameras) {
    cameras.clear();
    // Cameras are few, and an insertion sort keeps equal depths in the order of enabling without a stable sort's
    // temporary buffer.
    for (Camera* camera : ActiveList<Camera>()) {
        // Walks back past greater depths only. Cameras A, B and C, enabled in that order with
        // depths 1, 0 and 1, come out as B, A, C.
        auto at = cameras.end();
        while (at != cameras.begin() && (at - 1)->Get()->Depth() > camera->Depth()) --at;
        cameras.insert(at, camera);
    }
}

bool Camera::IsPaintedOver() const {
    // The test concerns the screen alone, so a camera that draws into a texture never counts as
    // painted over.
    if (m_targetTexture) return false;
    const std::vector<Camera*>& enabled = ActiveList<Camera>();
    // For a camera that isn't enabled this is the end of the list, so no other comes after it and
    // only a greater depth counts as later.
    const auto self = std::ranges::find(enabled, this);
    const Rect pixels = PixelRect();
    for (auto other = enabled.begin(); other != enabled.end(); ++other) {
        // Of equal depths, the one enabled later renders later.
        const Camera& camera = **other;
        const bool rendersLater = camera.Depth() > Depth() || (camera.Depth() == Depth() && other > self);
        // The other two modes leave the colours beneath in place, so this camera could still show
        // through.
        const bool clears = camera.GetClearMode() == ClearMode::Sky || camera.GetClearMode() == ClearMode::Color;
        if (!rendersLater || !clears || camera.TargetTexture() || !camera.IsActiveAndEnabled()) continue;
        const Rect cover = camera.PixelRect();
        // One camera has to cover the whole rectangle by itself; two that cover half each don't
        // count. An empty cover clears nothing, and is ruled out even where this camera's
        // rectangle is empty too.
        if (cover.width > 0 && cover.height > 0 && cover.x <= pixels.x && cover.y <= pixels.y &&
            cover.XMax() >= pixels.XMax() && cover.YMax() >= pixels.YMax())
            return true;
    }
    return false;
}

Event<Camera&>& Camera::PreCull() {
    // Made at the first call and shared by all cameras, so a listener tells them apart by the
    // argument.
    static Event<Camera&> event;
    return event;
}

void Camera::Render() {
    // Does nothing without a graphics context, on a destroyed camera, or on one already in the
    // middle of its render, which stops a camera from rendering itself recursively.
    if (Gpu::HasContext() && !IsDestroyed() && !Gpu::CameraRender::IsRendering(*this)) Gpu::CameraRender(*this).Run();
}

Rect Camera::PixelRect() const {
    const Gpu::PixelBox box = Gpu::Target::Whole(m_targetTexture).viewport.Part(m_viewport);
    return Rect::FromCorners(Vector2(box.x, box.y), Vector2(box.x + box.width, box.y + box.height));
}

float Camera::Aspect() const {
    if (m_aspect) return *m_aspect;
    const Rect pixels = PixelRect();
    // An empty rectangle gives 1, which avoids a division by zero.
    return pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1;
}

Matrix4 Camera::ViewMatrix() const {
    return m_view ? *m_view : ViewFrom(GetTransform().Position(), GetTransform().Rotation());
}

Matrix4 Camera::ProjectionMatrix() const {
    if (m_projection) return *m_projection;
    if (m_orthographic) return ProjectionOf(true, m_orthographicSize, Aspect(), m_nearClip, m_farClip);
    // Only the perspective case raises the near plane; an orthographic camera passes its own on
    // unchanged, negative or not.
    return ProjectionOf(false, m_fieldOfView, Aspect(), std::max(m_nearClip, kNearestClip), m_farClip);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& point) const {
    const Vector4 inView = ViewMatrix() * Vector4(point, 1);
    const Vector4 clip = ProjectionMatrix() * inView;
    if (std::abs(clip.w) < 1e-7f) return {};  // in the plane of the eye
    // Dividing by w gives -1 to 1, which is then mapped to 0 to 1, so a centre of 0 becomes 0.5.
    // View space looks down -z, hence the sign: a point 5 units ahead gets z = 5, and one behind
    // gets a negative z.
    return {Vector2(clip) / clip.w * 0.5f + 0.5f, -inView.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& point) const {
    return ViewportToScreenPoint(WorldToViewportPoint(point));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& point) const {
    // Undoes WorldToViewportPoint: 0.75 across the viewport goes back to 0.5 in the range -1 to 1,
    // is placed at distance z in view space, and then moves to the world.
    return Math::TransformPoint(glm::inverse(ViewMatrix()),
                                Unproject(ProjectionMatrix(), Vector2(point) * 2.0f - 1.0f, point.z));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& point) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(point));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& point) const {
    const Rect pixels = PixelRect();
    // The size counts as at least one pixel, so that an empty rectangle doesn't divide by zero.
    return {(Vector2(point) - pixels.Min()) / glm::max(pixels.Size(), 1.0f), point.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& point) const {
    const Rect pixels = PixelRect();
    // With a rectangle that starts at x = 100 and is 800 wide, 0.25 becomes 300. The z passes
    // through unchanged.
    return {pixels.Min() + Vector2(point) * pixels.Size(), point.z};
}

Ray Camera::ViewportPointToRay(const Vector2& point) const {
    // The direction is found in view space, where it loses no precision to the camera's position.
    const Matrix4 projection = ProjectionMatrix();
    const Matrix4 toWorld = glm::inverse(ViewMatrix());
    const Vector2 ndc = point * 2.0f - 1.0f;
    // Two points under the same spot, at distances 1 and 0, differ by the ray's direction.
    const Vector3 direction = Unproject(projection, ndc, 1) - Unproject(projection, ndc, 0);
    return {Math::TransformPoint(toWorld, Unproject(projection, ndc, m_nearClip)),
            Math::TransformVector(toWorld, direction)};
}

Ray Camera::ScreenPointToRay(const Vector2& point) const {
    return ViewportPointToRay(Vector2(ScreenToViewportPoint({point, 0})));
}

void Camera::SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag) {
    m_replacementShader = std::move(shader);
    m_replacementTag = std::move(tag);
}

void Camera::AddCommandList(CameraStage stage, std::shared_ptr<CommandList> list) {
    // The stage is the index into an array of two, so another CameraStage needs a larger array.
    // Null lists are ignored, and a list added twice is held twice.
    if (list) m_commandLists[static_cast<size_t>(stage)].push_back(std::move(list));
}

void Camera::RemoveCommandList(CameraStage stage, const std::shared_ptr<CommandList>& list) {
    // Takes out every entry of the list at this stage, including repeats.
    std::erase(m_commandLists[static_cast<size_t>(stage)], list);
}

const std::vector<std::shared_ptr<CommandList>>& Camera::CommandLists(CameraStage stage) const {
    // A reference to the live vector: adding or removing a list at this stage while looping over
    // it invalidates the loop's iterators.
    return m_commandLists[static_cast<size_t>(stage)];
}

void Camera::OnEnable() {
    // The place in this list settles ties of depth, so a camera that is disabled and enabled again
    // renders after its equals.
    ActiveList<Camera>().push_back(this);
}

void Camera::OnDisable() {
    std::erase(ActiveList<Camera>(), this);
}

}  // namespace Engine
