// The thrown effects of the battle scene: a flight along a curve from one transform to another.

#include "client/framework/events/LuaCall.h"
#include "client/framework/scriptapi/LuaEngineCompomentHelp.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/scenes/battle/BattleEffectCurve.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/motion/TrailRenderer.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

namespace {

// Curve heights are meant for a horizontal distance of 10: over a distance of 5, a curve value of
// 2 lifts the object by 1.
constexpr float kHeightScale = 10;
// A flySpeed of 500 moves the object 5 units per second.
constexpr float kSpeedScale = 100;

}  // namespace

// Stores the flight's parameters first, because BeginThrow, called from the loader's callback,
// reads them. The component has one set of these fields, so it follows one flight at a time.
void LuaEngineCompomentHelp::ShowThrowParabola(Handle<Transform> flyTransform, Handle<Transform> endTransform,
                                               const std::string& curveName, float flySpeed, int dataIndex) {
    m_time = 0;
    m_flyTransform = std::move(flyTransform);
    m_endTransform = std::move(endTransform);
    m_dataIndex = dataIndex;
    m_throwSpeed = flySpeed / kSpeedScale;
    ResourceLoader::ReadSimpleResSync<DataAsset>(
        nullptr, curveName,
        Delegate<void(std::shared_ptr<DataAsset>, int)>(this, [this](std::shared_ptr<DataAsset> asset, int) {
            // Null both for a null asset and for one of another type; BeginThrow is then not
            // called.
            const auto curve = std::dynamic_pointer_cast<BattleEffectCurve>(asset);
            if (curve) BeginThrow(curve->curve);
        }));
}

// Fixes the whole flight from the positions at this moment, so a target that moves later is not
// followed. From (0, 0, 0) to (3, 4, 0) at speed 5, the flight takes 5 / 5 = 1 second, and the
// height ratio, which leaves out y, is 3 / 10 = 0.3.
void LuaEngineCompomentHelp::BeginThrow(const Curve& curve) {
    if (!m_flyTransform || !m_endTransform) return;
    m_isDead = false;
    m_animationCurve = curve;
    const Vector3 start = m_flyTransform->Position(), end = m_endTransform->Position();
    const float distance = glm::distance(start, end);
    // Without a positive speed the time is 0, which avoids the division and makes the next
    // StepThrow land the object at once.
    m_totalTime = m_throwSpeed > 0 ? distance / m_throwSpeed : 0;
    m_birthPos = start;
    m_birthEulerAngles = m_flyTransform->EulerAngles();
    m_currentLinePos = m_birthPos;
    m_moveDirection = end - m_birthPos;
    m_distanceRatio = glm::distance(Vector2(start.x, start.z), Vector2(end.x, end.z)) / kHeightScale;
    if (Math::SqrMagnitude(m_moveDirection) > 0) m_flyTransform->LookAt(end);
    m_trailRenderer = m_flyTransform->GetComponentInChildren<TrailRenderer>(true);
    if (m_trailRenderer) {
        m_trailRenderer->Clear();
        m_trailRenderer->SetEnabled(true);
    }
}

void LuaEngineCompomentHelp::StepThrow() {
    if (m_isDead) return;
    // Passing this check means that m_totalTime is above 0, which the division below relies on. A
    // transform lost in flight ends the throw too, and the landing event is still raised.
    if (m_time >= m_totalTime || !m_flyTransform) {
        RemoveThrowParabola();
        return;
    }
    const float step = Time::Delta();
    m_time += step;
    if (Math::SqrMagnitude(m_moveDirection) > 0) {
        // The straight path is kept apart from the height, so the lift of one frame does not add
        // to that of the next.
        m_currentLinePos += Math::Normalize(m_moveDirection) * m_throwSpeed * step;
    }
    const float height = m_animationCurve.Evaluate(m_time / m_totalTime) * m_distanceRatio;
    const Vector3 point = m_currentLinePos + Vector3(0, height, 0);
    // Turned before it is moved, since afterwards the point and the position would coincide and
    // give no direction.
    if (Math::SqrMagnitude(point - m_flyTransform->Position()) > 0) m_flyTransform->LookAt(point);
    m_flyTransform->SetPosition(point);
}

void LuaEngineCompomentHelp::RemoveThrowParabola() {
    // Set before the event is raised: done afterwards, it would stop a throw that the handler had
    // just begun.
    m_isDead = true;
    // Taken first: a handler may start another throw, which must not be the one destroyed here.
    const Handle<Transform> thrown = std::exchange(m_flyTransform, nullptr);
    const Handle<TrailRenderer> trail = std::exchange(m_trailRenderer, nullptr);
    // Copied for the same reason, as a new throw overwrites both members.
    const Vector3 birthPos = m_birthPos, birthAngles = m_birthEulerAngles;
    // The landing is done whatever the scripts' handler does: failing, it would leave the object standing, trail on.
    Log::Guard(
        [this] { Util::RaiseLuaEvent(LuaEventConst::BATTLE_EFFECT_THROW_PARABOLA_END, m_endTransform, m_dataIndex); });
    if (trail) trail->SetEnabled(false);
    if (!thrown) return;
    thrown->SetPosition(birthPos);
    thrown->SetEulerAngles(birthAngles);
    thrown->Owner().Destroy();
}

}  // namespace GameFramework
