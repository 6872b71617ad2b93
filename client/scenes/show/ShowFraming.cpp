#include "client/scenes/show/ShowFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/widgets/Root.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using Engine::Vector3;

namespace {

/// Degrees of yaw that the side framing turns the model to.
constexpr float kSideYaw = 335;
constexpr float kYawTolerance = 0.03f;
constexpr float kWideAspect = 1.3333334f;
constexpr float kWideSideLookX = -0.7f;
/// Degrees of orbit per pixel of drag.
constexpr float kOrbitFactor = 0.2f;

}  // namespace

float ShowFraming::ContentScale() {
    const float scale = Engine::Gui::Root::Exists() ? Engine::Gui::Root::Instance().ContentScaleFactor() : 1;
    return scale == 0 ? 1 : scale;
}

void ShowFraming::Configure(float pcy, float ly, float pd, Vector3 scp, Vector3 slp, Vector3 icp, Vector3 ilp,
                            float fieldView) {
    m_Offset_CP_Y = pcy;
    m_Offest_LP_Y = ly;
    m_Offset_CP_D = pd;
    m_sc_pos = scp;
    m_sc_look_pos = slp;
    m_ic_pos = icp;
    m_ic_look_pos = ilp;
    m_InitConfig = true;
    if (Engine::Gui::Root::Exists()) {
        const Engine::Gui::Root& root = Engine::Gui::Root::Instance();
        if (root.Height() > 0 && root.Width() / root.Height() > kWideAspect) m_ic_look_pos.x = kWideSideLookX;
    }
    m_FieldView = fieldView;
    m_Min_LY = m_sc_look_pos.y;
    m_Max_LY = m_sc_look_pos.y + m_Offest_LP_Y;
}

void ShowFraming::getMoveTargeInfo(const ShowRig& rig, int type) {
    // Every move takes its whole time, also one that has no camera or look point to move and only turns the model.
    m_moveUseTime = 0;
    if (!rig.camera || !rig.look) return;
    m_curMoveDir = rig.camera->LocalPosition() - rig.look->LocalPosition();
    m_startLPos = rig.look->LocalPosition();
    if (type == 2) {
        m_tarMoveDir = m_ic_pos - m_ic_look_pos;
        m_deltaLpos = m_ic_look_pos - m_startLPos;
    } else {
        m_tarMoveDir = m_sc_pos - m_sc_look_pos;
        m_deltaLpos = m_sc_look_pos - m_startLPos;
    }
}

void ShowFraming::StartMove(const ShowRig& rig, int state) {
    m_CenterState = state;
    getMoveTargeInfo(rig, state == kCenter ? 1 : 2);
    m_MoveIng = true;
    modeRotateDirection = state == kCenter ? 1 : -1;
    m_orbit.Halt();
}

bool ShowFraming::StepMove(const ShowRig& rig, float deltaTime) {
    if (!m_MoveIng) return false;
    const float t = m_moveUseTime + deltaTime;
    m_moveUseTime = t;
    const bool toSide = modeRotateDirection == -1;
    if (t >= m_MoveTime) {
        m_MoveIng = false;
        if (rig.look) rig.look->SetLocalPosition(m_startLPos + m_deltaLpos);
        if (rig.camera && rig.look) rig.camera->SetLocalPosition(m_tarMoveDir + rig.look->LocalPosition());
        if (rig.model) rig.model->GetTransform().SetLocalEulerAngles({0, toSide ? kSideYaw : 0, 0});
        m_CurrentTarget = m_Min_LY;
        return true;
    }
    const float share = t / m_MoveTime;
    if (rig.look) rig.look->SetLocalPosition(m_startLPos + m_deltaLpos * share);
    if (rig.camera && rig.look) {
        rig.camera->SetLocalPosition(Engine::Math::LerpUnclamped(m_curMoveDir, m_tarMoveDir, share) +
                                     rig.look->LocalPosition());
    }
    if (!rig.model) return false;
    Engine::Transform& model = rig.model->GetTransform();
    const float goal = toSide ? kSideYaw : 0;
    if (std::abs(Engine::Math::DeltaAngle(model.LocalEulerAngles().y, goal)) > kYawTolerance) {
        model.Rotate(
            {0,
             static_cast<float>(modeRotateDirection) * (static_cast<float>(modeRotateAngle) / m_MoveTime) * deltaTime,
             0});
    }
    return false;
}

void ShowFraming::Place(const ShowRig& rig, bool centerOrLeft) {
    getMoveTargeInfo(rig, centerOrLeft ? 1 : 2);
    if (rig.look) rig.look->SetLocalPosition(m_startLPos + m_deltaLpos);
    if (rig.camera && rig.look) rig.camera->SetLocalPosition(m_tarMoveDir + rig.look->LocalPosition());
    if (rig.model) rig.model->GetTransform().SetLocalEulerAngles({0, centerOrLeft ? 0 : kSideYaw, 0});
    // The zoom steps from the framing's rest, as after a move: from where it stood before, the smallest step would
    // take the camera the whole way back there.
    m_CurrentTarget = m_Min_LY;
}

void ShowFraming::StopAtCenter() {
    m_MoveIng = false;
    m_moveUseTime = 0;
    m_CenterState = kCenter;
}

void ShowFraming::Clear(bool isLeave) {
    m_InitConfig = false;
    m_sc_pos = m_sc_look_pos = m_ic_pos = m_ic_look_pos = Vector3(0);
    m_MoveTime = 0.3f;
    m_MoveIng = false;
    if (isLeave) m_CenterState = kCenter;
    m_moveUseTime = 0;
    // A new hero's zoom starts afresh, not where the last one's stood.
    m_CurrentTarget = 0;
    m_orbit.Halt();
}

void ShowFraming::Zoom(const ShowRig& rig, float move) {
    // Clamping lets a NaN through, and the camera would follow it into nowhere.
    if (!std::isfinite(move)) return;
    m_CurrentTarget += m_PinchToLY * move;
    m_CurrentTarget = std::max(std::min(m_CurrentTarget, m_Max_LY), m_Min_LY);
    SetScaleTarget(rig);
}

void ShowFraming::SetScaleTarget(const ShowRig& rig) {
    m_orbit.Halt();
    if (!rig.camera || !rig.look) return;
    Engine::Transform& camera = *rig.camera;
    Engine::Transform& look = *rig.look;
    camera.LookAt(look.Position(), look.Up());
    const Vector3 start = camera.LocalPosition();
    // An empty range, which a script may send, holds the camera where it is rather than sending it to infinity.
    const float amount = m_Offest_LP_Y == 0 ? 0 : (m_CurrentTarget - look.LocalPosition().y) / m_Offest_LP_Y;
    Vector3 lookAt = look.LocalPosition();
    lookAt.y = m_CurrentTarget;
    look.SetLocalPosition(lookAt);
    camera.SetPosition(look.Position());
    Vector3 local = camera.LocalPosition();
    local.x = start.x;
    local.z = start.z;
    camera.SetLocalPosition(local);
    camera.LookAt(look.Position(), look.Up());
    // The world forward is added to the local position unchanged, as the authored framings expect.
    camera.SetLocalPosition(camera.LocalPosition() + camera.Forward() * (amount * m_Offset_CP_D));
    local = camera.LocalPosition();
    local.y = start.y + amount * m_Offset_CP_Y;
    camera.SetLocalPosition(local);
    camera.LookAt(look.Position(), look.Up());
}

void ShowFraming::PinchStart(Vector3 p1, Vector3 p2) {
    m_orbit.Halt();
    m_LastFPoint1 = p1;
    m_LastFPoint2 = p2;
}

void ShowFraming::Pinch(const ShowRig& rig, Vector3 p1, Vector3 p2) {
    if (m_MoveIng || m_CenterState == kSide || !Whole(rig)) return;
    if (p1.x == m_LastFPoint1.x && p2.x == m_LastFPoint2.x) return;
    const float spread = std::abs((p2 - p1).x) - std::abs((m_LastFPoint2 - m_LastFPoint1).x);
    m_LastFPoint1 = p1;
    m_LastFPoint2 = p2;
    // Counted in design pixels, so that a pinch zooms as far on any screen.
    Zoom(rig, spread / ContentScale());
}

void ShowFraming::OrbitBy(const ShowRig& rig, float degrees) {
    if (!Whole(rig)) return;
    const Vector3 pivot = rig.pivot->Position();
    rig.camera->RotateAround(pivot, Engine::Math::kUp, degrees);
    rig.look->RotateAround(pivot, Engine::Math::kUp, degrees);
}

void ShowFraming::Drag(const ShowRig& rig, float x) {
    if (m_MoveIng || !Whole(rig)) return;
    if (const auto step = m_orbit.Drag(x, kOrbitFactor, true)) OrbitBy(rig, *step);
}

void ShowFraming::DragStop(const ShowRig& rig) {
    if (Whole(rig)) m_orbit.Release();
}

void ShowFraming::Coast(const ShowRig& rig, float deltaTime) {
    if (const auto step = m_orbit.Coast(deltaTime)) OrbitBy(rig, *step);
}

}  // namespace GameFramework
