/*
 * Blends the view of one virtual camera into that of another and writes the result to the real
 * camera on the same object. SetShot and ClearShot only store what to show, and the late update
 * does the work. The view that the camera had before its first shot is kept until the shot is
 * cleared, and stands in for a missing start.
 */
#include "engine/motion/CameraBrain.h"

#include "engine/graphics/Camera.h"
#include "engine/scene/Fields.h"

namespace Engine {

const ComponentClass<VirtualCamera> kVirtualCamera;
const ComponentClass<CameraBrain> kCameraBrain;

CameraView VirtualCamera::View() const {
    const Vector3 position = GetTransform().Position();
    const Quaternion rotation = lookAt ? Math::LookRotation(lookAt->Position() - position) : GetTransform().Rotation();
    return {position, rotation, fieldOfView, nearClip, farClip};
}

void VirtualCamera::Reflect(Fields& fields) {
    fields("fieldOfView", fieldOfView);
    fields("nearClip", nearClip);
    fields("farClip", farClip);
    fields("lookAt", lookAt);
}

void CameraBrain::SetShot(Handle<VirtualCamera> from, Handle<VirtualCamera> to, float blend) {
    m_from = from;
    m_to = to;
    m_blend = blend;
}

void CameraBrain::ClearShot(const Handle<VirtualCamera>& shown) {
    if (m_to != shown) return;
    m_to = nullptr;
    m_original.reset();
}

void CameraBrain::OnLateUpdate() {
    const Handle<Camera> camera = m_to ? GetComponent<Camera>() : nullptr;
    if (!camera) return;
    Transform& transform = GetTransform();
    // Taken before the first write below, and kept when one shot follows another without a clear.
    if (!m_original) {
        m_original = {transform.Position(), transform.Rotation(), camera->FieldOfView(), camera->NearClip(),
                      camera->FarClip()};
    }

    const CameraView from = m_from ? m_from->View() : *m_original;
    const CameraView to = m_to->View();
    // Eases both ends of the blend: 0.25 becomes 0.15625, while 0.5 stays 0.5.
    const float eased = glm::smoothstep(0.0f, 1.0f, m_blend);
    transform.SetPosition(Math::Lerp(from.position, to.position, eased));
    transform.SetRotation(Math::Slerp(from.rotation, to.rotation, eased));
    camera->SetFieldOfView(Math::Lerp(from.fieldOfView, to.fieldOfView, eased));
    camera->SetNearClip(Math::Lerp(from.nearClip, to.nearClip, eased));
    camera->SetFarClip(Math::Lerp(from.farClip, to.farClip, eased));
}

}  // namespace Engine
