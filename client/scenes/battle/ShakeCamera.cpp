/*
 * Each update places the object at a fresh random offset from the position saved on enabling, so
 * the offsets never add up and the camera cannot drift. Disabling the component puts the saved
 * position back.
 */
#include "client/scenes/battle/ShakeCamera.h"

#include "client/framework/tools/Util.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

namespace GameFramework::Battle {

const Engine::ComponentClass<ShakeCamera> kRegistered;

void ShakeCamera::Reflect(Engine::Fields& fields) {
    fields("m_FduringTime", m_FduringTime);
    fields("shakeLevel", shakeLevel);
}

void ShakeCamera::OnEnable() {
    m_Time = 0;
    selfCamera = GetComponent<Engine::Camera>();
    m_OldPos = GetTransform().Position();
    m_BisOnShake = true;
}

void ShakeCamera::OnDisable() {
    m_BisOnShake = false;
    m_Time = 0;
    GetTransform().SetPosition(m_OldPos);
}

void ShakeCamera::OnUpdate() {
    if (!m_BisOnShake) return;
    m_Time += kFrameStep;
    // With the default duration of 1 and a step of 0.1, the shake ends after about ten updates.
    if (m_Time >= m_FduringTime) return SetEnabled(false);
    const auto a = static_cast<float>(Util::Random(-2, shakeLevel));
    const auto b = static_cast<float>(Util::Random(-2, shakeLevel));
    // A drawn offset of 2 moves the camera 2 * 0.05 = 0.1 units; z stays as saved.
    GetTransform().SetPosition(Engine::Math::Lerp(m_OldPos, m_OldPos + Engine::Vector3(a, b, 0), kReach));
}

}  // namespace GameFramework::Battle
