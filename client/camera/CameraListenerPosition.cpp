/*
 * Compares its node's distance to the main camera with the last reported one on each update while
 * open, and sends the sound engine a scaled value when it has changed enough.
 */
#include "client/camera/CameraListenerPosition.h"

#include "client/audio/AudioManager.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<CameraListenerPosition> kRegistered;

constexpr float kSmallestChange = 0.01f;
/// The parameter is 0 at this distance, and negative when nearer.
constexpr float kNearest = 43;
constexpr float kPerUnit = 0.9f;
constexpr float kGreatestValue = 100;

}  // namespace

void CameraListenerPosition::OnStart() {
    if (const auto camera = Camera::Main()) m_camera = camera->GetTransform();
}

void CameraListenerPosition::OnUpdate() {
    if (!m_isOpen || !m_camera) return;
    const float distance = glm::distance(GetTransform().Position(), m_camera->Position());
    // Measured against the last report, not the last frame, so a slow drift still adds up to one.
    if (std::abs(distance - m_distance) <= kSmallestChange) return;
    m_distance = distance;
    // Distance 93 gives 45; from about 154.1 on, the cap of 100 holds.
    Melvane::AudioManager::SetRTPCValue("CameraDistance", std::min((distance - kNearest) * kPerUnit, kGreatestValue));
}

}  // namespace GameFramework
