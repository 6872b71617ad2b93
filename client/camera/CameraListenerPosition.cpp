#include "client/camera/CameraListenerPosition.h"

#include "engine/graphics/Camera.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<CameraListenerPosition> kRegistered;

constexpr float kSmallestChange = 0.01f;

}  // namespace

void CameraListenerPosition::OnStart() {
    if (const auto camera = Camera::Main()) m_camera = camera->GetTransform();
}

void CameraListenerPosition::OnUpdate() {
    if (!m_isOpen || !m_camera) return;
    const float distance = glm::distance(GetTransform().Position(), m_camera->Position());
    if (std::abs(distance - m_distance) <= kSmallestChange) return;
    m_distance = distance;
    // TODO(audio): SetRTPCValue("CameraDistance", std::min((distance - 43) * 0.9f, 100.0f)), no emitter, source Code
}

}  // namespace GameFramework
