#include "client/camera/ShakeCamera.h"

#include "engine/base/Random.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

static const ComponentClass<ShakeCamera> kRegistered;

Handle<ShakeCamera> ShakeCamera::Shake(SceneObject& camera) {
    const auto shake = camera.GetOrAddComponent<ShakeCamera>();
    shake->SetEnabled(true);
    return shake;
}

void ShakeCamera::Reflect(Fields& fields) {
    fields("m_FduringTime", m_FduringTime);
    fields("shakeLevel", shakeLevel);
}

void ShakeCamera::OnEnable() {
    m_Time = 0;
    selfCamera = GetComponent<Camera>();
    m_OldPos = m_shakenPos = GetTransform().Position();
    m_BisOnShake = true;
}

void ShakeCamera::OnDisable() {
    m_BisOnShake = false;
    m_Time = 0;
    FollowMoves();
    GetTransform().SetPosition(m_OldPos);
}

void ShakeCamera::OnUpdate() {
    if (!m_BisOnShake) return;
    FollowMoves();
    m_Time += kFrameStep;
    // Shakes only while the length is beyond the clock, so a length that is no number ends the shake at once.
    if (!(m_FduringTime > m_Time)) return SetEnabled(false);
    const Vector3 jolt{Random::Range(kLowestJolt, shakeLevel), Random::Range(kLowestJolt, shakeLevel), 0};
    m_shakenPos = Math::Lerp(m_OldPos, m_OldPos + jolt, kReach);
    GetTransform().SetPosition(m_shakenPos);
}

void ShakeCamera::FollowMoves() {
    // Another owner placed the camera while it shook, as the stage camera is placed anew for a screen that turns: the
    // shake goes on about that place and ends there.
    if (const Vector3 now = GetTransform().Position(); now != m_shakenPos) m_OldPos = m_shakenPos = now;
}

}  // namespace GameFramework
