#include "client/camera/ShakeCamera.h"

#include "engine/base/Random.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

constexpr float kProgressPerFrame = 0.1f;
constexpr int kLowestJolt = -2;
constexpr float kJoltUnit = 0.05f;

}  // namespace

Handle<ShakeCamera> ShakeCamera::Shake(SceneObject& camera) {
    const auto shake = camera.GetOrAddComponent<ShakeCamera>();
    shake->SetEnabled(true);
    return shake;
}

void ShakeCamera::OnEnable() {
    m_progress = 0;
    m_restPosition = GetTransform().Position();
}

void ShakeCamera::OnUpdate() {
    m_progress += kProgressPerFrame;
    if (m_progress >= 1) return SetEnabled(false);
    const Vector3 jolt{Random::Range(kLowestJolt, shakeLevel), Random::Range(kLowestJolt, shakeLevel), 0};
    GetTransform().SetPosition(m_restPosition + jolt * kJoltUnit);
}

void ShakeCamera::OnDisable() {
    GetTransform().SetPosition(m_restPosition);
}

}  // namespace GameFramework
