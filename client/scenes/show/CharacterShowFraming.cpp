#include <cmath>

#include "client/camera/RootTouchHelper.h"
#include "client/data/world/WorldConfigData.h"
#include "client/data/world/WorldDataMgr.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/LuaCall.h"
#include "client/scenes/show/CharacterAction.h"
#include "client/scenes/show/CharacterShow.h"
#include "engine/base/Time.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/Root.h"
#include "engine/motion/Director.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using Engine::Vector3;

namespace {

constexpr float kMoveLockTime = 0.5f;
constexpr float kSideYaw = 335;
constexpr float kYawTolerance = 0.03f;
constexpr float kReboundEnd = 0.003f;
constexpr float kWideAspect = 1.3333334f;
constexpr float kWideSideLookX = -0.7f;
constexpr float kDragDeadZone = 0.01f;
constexpr float kOrbitFactor = 0.2f;
/// Taps inside this band of the design width, round the hero, play the next idle.
constexpr float kTapBandLeft = 547;
constexpr float kTapBandRight = 787;

void TurnAboutUp(Engine::Transform& transform, float degrees) {
    transform.Rotate({0, degrees, 0});
}

}  // namespace

void CharacterShow::SetScalceConfig(float pcy, float ly, float pd, Vector3 scp, Vector3 slp, Vector3 icp, Vector3 ilp,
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

void CharacterShow::getMoveTargeInfo(int type) {
    if (!m_CamerTransform || !m_LookPoint) return;
    m_curMoveDir = m_CamerTransform->LocalPosition() - m_LookPoint->LocalPosition();
    m_startLPos = m_LookPoint->LocalPosition();
    m_moveUseTime = 0;
    if (type == 2) {
        m_tarMoveDir = m_ic_pos - m_ic_look_pos;
        m_deltaLpos = m_ic_look_pos - m_startLPos;
        m_onCharactorChange = false;
    } else {
        m_tarMoveDir = m_sc_pos - m_sc_look_pos;
        m_deltaLpos = m_sc_look_pos - m_startLPos;
    }
}

void CharacterShow::MoveToScreen(int state) {
    if (state == m_CenterState) return;
    MoveToScreenInSubView(state);
}

void CharacterShow::MoveToScreenInSubView(int state) {
    if (m_playIng || m_MoveIng) return;
    m_CenterState = state;
    getMoveTargeInfo(state == CENTER ? 1 : 2);
    m_MoveIng = true;
    modeRotateDirection = state == CENTER ? 1 : -1;
    m_LastAroundStep = 0;
    m_IsDragStopIng = false;
    RootTouchHelper::SetRootTouchable(std::string(kMoveLock), false, kMoveLockTime);
    Util::RaiseLuaEvent("C_MOVE_START", m_CenterState);
}

void CharacterShow::onDoMoveIng(float deltaTime) {
    const float t = m_moveUseTime + deltaTime;
    m_moveUseTime = t;
    const bool toSide = modeRotateDirection == -1;
    if (t >= m_MoveTime) {
        m_MoveIng = false;
        if (m_LookPoint) m_LookPoint->SetLocalPosition(m_startLPos + m_deltaLpos);
        if (m_CamerTransform && m_LookPoint)
            m_CamerTransform->SetLocalPosition(m_tarMoveDir + m_LookPoint->LocalPosition());
        if (m_showCharacter) m_showCharacter->GetTransform().SetLocalEulerAngles({0, toSide ? kSideYaw : 0, 0});
        m_CurrentTarget = m_Min_LY;
        return;
    }
    const float share = t / m_MoveTime;
    if (m_LookPoint) m_LookPoint->SetLocalPosition(m_startLPos + m_deltaLpos * share);
    if (m_CamerTransform && m_LookPoint) {
        m_CamerTransform->SetLocalPosition(Engine::Math::LerpUnclamped(m_curMoveDir, m_tarMoveDir, share) +
                                           m_LookPoint->LocalPosition());
    }
    if (!m_showCharacter) return;
    Engine::Transform& model = m_showCharacter->GetTransform();
    const float goal = toSide ? kSideYaw : 0;
    if (std::abs(Engine::Math::DeltaAngle(model.LocalEulerAngles().y, goal)) > kYawTolerance) {
        TurnAboutUp(model, static_cast<float>(modeRotateDirection) *
                               (static_cast<float>(modeRotateAngle) / m_MoveTime) * deltaTime);
    }
}

void CharacterShow::onUpdateMoveIng(float deltaTime) {
    if (!m_MoveIng) return;
    onDoMoveIng(deltaTime);
    if (m_MoveIng) return;
    RootTouchHelper::SetRootTouchable(std::string(kMoveLock), true, 0);
    Util::RaiseLuaEvent("C_MOVE_COMPLETE", m_CenterState);
}

void CharacterShow::OnInitCameraPos(bool centerOrLeft) {
    getMoveTargeInfo(centerOrLeft ? 1 : 2);
    if (m_LookPoint) m_LookPoint->SetLocalPosition(m_startLPos + m_deltaLpos);
    if (m_CamerTransform && m_LookPoint)
        m_CamerTransform->SetLocalPosition(m_tarMoveDir + m_LookPoint->LocalPosition());
    if (m_showCharacter) m_showCharacter->GetTransform().SetLocalEulerAngles({0, centerOrLeft ? 0 : kSideYaw, 0});
}

void CharacterShow::DoScale(float move) {
    // Clamping lets a NaN through, and the camera would follow it into nowhere.
    if (!std::isfinite(move)) return;
    m_CurrentTarget += m_PinchToLY * move;
    m_CurrentTarget = std::max(std::min(m_CurrentTarget, m_Max_LY), m_Min_LY);
    SetScaleTarget();
}

void CharacterShow::SetScaleTarget() {
    m_LastAroundStep = 0;
    m_IsDragStopIng = false;
    if (!m_CamerTransform || !m_LookPoint) return;
    Engine::Transform& camera = *m_CamerTransform;
    Engine::Transform& look = *m_LookPoint;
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

bool CharacterShow::WalkingIn() const {
    return m_CharacterAction && m_CharacterAction->IsPlayWalk();
}

bool CharacterShow::TouchingUi() {
    return Engine::Gui::Stage::Exists() && Engine::Gui::Stage::Instance().IsTouchOnUI();
}

void CharacterShow::OrbitBy(float degrees) {
    if (!m_RotateAround || !m_CamerTransform || !m_LookPoint) return;
    const Vector3 pivot = m_RotateAround->Position();
    m_CamerTransform->RotateAround(pivot, Engine::Math::kUp, degrees);
    m_LookPoint->RotateAround(pivot, Engine::Math::kUp, degrees);
}

void CharacterShow::onUpdateAround(float deltaTime) {
    if (!m_IsDragStopIng) return;
    const float next = m_LastAroundStep - m_SubAroundStep * deltaTime;
    if (next <= 0) {
        // The step before the last is used once more as the inertia ends.
        m_IsDragStopIng = false;
    } else {
        m_LastAroundStep = next;
    }
    OrbitBy(static_cast<float>(m_LastAround_Dir) * m_LastAroundStep);
    if (m_LastAroundStep <= kReboundEnd) m_IsDragStopIng = false;
}

void CharacterShow::OnDragStart(Vector3 pos, bool /*isLongTap*/) {
    m_LastPosX = pos.x;
    m_IsDragStopIng = false;
}

void CharacterShow::OnDragUpdate(Vector3 /*start*/, Vector3 current, Vector3 /*correction*/) {
    if (TouchingUi() || m_playIng || m_MoveIng || !m_CamerTransform || !m_RotateAround || !m_LookPoint) return;
    if (WalkingIn()) return;
    const float dx = current.x - m_LastPosX;
    if (std::abs(dx) <= kDragDeadZone) {
        m_LastAroundStep = dx * kOrbitFactor;
        return;
    }
    m_LastPosX = current.x;
    const float step = std::abs(dx) >= m_MaxRound ? (dx < 0 ? -m_MaxRound : m_MaxRound) : dx;
    m_LastAroundStep = step * kOrbitFactor;
    OrbitBy(m_LastAroundStep);
}

void CharacterShow::OnDragStop(Vector3 /*position*/, Vector3 /*momentum*/) {
    if (WalkingIn() || !m_CamerTransform || !m_RotateAround || !m_LookPoint) return;
    m_IsDragStopIng = true;
    m_LastAround_Dir = m_LastAroundStep < 0 ? -1 : 1;
    m_LastAroundStep = std::abs(m_LastAroundStep);
    m_SubAroundStep = m_LastAroundStep / m_SubAroundTime;
}

void CharacterShow::OnPinchStart(Vector3 p1, Vector3 p2) {
    m_LastAroundStep = 0;
    m_IsDragStopIng = false;
    m_LastFPoint1 = p1;
    m_LastFPoint2 = p2;
}

void CharacterShow::OnPinchUpdate(Vector3 p1, Vector3 p2) {
    if (TouchingUi() || m_playIng || m_MoveIng || m_CenterState == LEFT) return;
    if (!m_RotateAround || !m_LookPoint || !m_CamerTransform) return;
    if (p1.x == m_LastFPoint1.x && p2.x == m_LastFPoint2.x) return;
    const float scale = Engine::Gui::Root::Exists() ? Engine::Gui::Root::Instance().ContentScaleFactor() : 1;
    const float spread = std::abs((p2 - p1).x) - std::abs((m_LastFPoint2 - m_LastFPoint1).x);
    m_CurrentTarget += spread / (scale == 0 ? 1 : scale) * m_PinchToLY;
    m_LastFPoint1 = p1;
    m_LastFPoint2 = p2;
    m_CurrentTarget = std::max(std::min(m_CurrentTarget, m_Max_LY), m_Min_LY);
    SetScaleTarget();
}

void CharacterShow::OnInputClick(Vector3 position, bool /*isDoubleClick*/, bool /*isLongTap*/) {
    if (m_playIng) return spikPlay();
    if (TouchingUi() || m_MoveIng || !m_RotateAround || m_CenterState == LEFT) return;
    if (m_CenterState == CENTER) Util::RaiseLuaEvent("C_HIDE_COMMANDER_UI");
    const float scale = Engine::Gui::Root::Exists() ? Engine::Gui::Root::Instance().ContentScaleFactor() : 1;
    const float x = position.x / (scale == 0 ? 1 : scale);
    if (x < kTapBandLeft || x > kTapBandRight) return;
    m_LastAroundStep = 0;
    m_IsDragStopIng = false;
    if (m_CharacterAction) m_CharacterAction->PlayNext();
}

void CharacterShow::spikPlay() {
    if (m_playableDirector) m_playableDirector->SetTime(m_playableDirector->Duration());
    m_EndTime = 0;
}

void CharacterShow::InitCharacterRotate() {
    characterReboundAniPlay = false;
    lastPos_X = -1;
    // The setting is a script global in thousandths of a degree per pixel; without world data the default stands.
    const Engine::Handle<DataManager> data = DataManager::Instance();
    if (data && data->worldDataMgr && data->worldDataMgr->CfgData()) {
        characterRotateSpeed =
            static_cast<float>(data->worldDataMgr->CfgData()->KVCfgMgr().GetGlobalVar("commander_rotate")) / 1000.0f;
    }
    SubscribeStageTouches(true);
}

void CharacterShow::SubscribeStageTouches(bool subscribe) {
    if (!Engine::Gui::Stage::Exists()) return;
    Engine::Gui::Stage& stage = Engine::Gui::Stage::Instance();
    stage.OnTouchBegin().Remove(this, &CharacterShow::OnStageTouchBegin);
    stage.OnTouchEnd().Remove(this, &CharacterShow::OnStageTouchEnd);
    if (!subscribe) return;
    stage.OnTouchBegin().Add(this, &CharacterShow::OnStageTouchBegin);
    stage.OnTouchEnd().Add(this, &CharacterShow::OnStageTouchEnd);
}

void CharacterShow::OnStageTouchBegin() {
    const Engine::Gui::Stage& stage = Engine::Gui::Stage::Instance();
    OnTouchBegin(stage.TouchCount(), stage.TouchPosition());
}

void CharacterShow::OnStageTouchEnd() {
    OnTouchEnd();
}

void CharacterShow::OnTouchBegin(int touchCount, Engine::Vector2 position) {
    if (!isCharacterRotate || characterReboundAniPlay || touchCount != 1) return;
    Util::RaiseLuaEvent("C_COMMANDER_TOUCH_BEGIN_ROTATE", position);
}

void CharacterShow::OnUpdateCharacterRotate() {
    if (!Engine::Gui::Stage::Exists()) return;
    const Engine::Gui::Stage& stage = Engine::Gui::Stage::Instance();
    RotateStep(stage.TouchCount(), stage.TouchPosition().x);
}

void CharacterShow::RotateStep(int touchCount, float touchX) {
    if (!isCharacterRotate || characterReboundAniPlay || touchCount < 1 || lastPos_X == -1) return;
    if (!m_targetCharacter || !m_CharacterAction || m_CharacterAction->IsPlayWalk() || m_MoveIng) return;
    const float dx = touchX - lastPos_X;
    lastPos_X = touchX;
    if (dx != 0) TurnAboutUp(*m_targetCharacter, -(dx * characterRotateSpeed));
}

void CharacterShow::OnTouchEnd() {
    if (!isCharacterRotate) return;
    lastPos_X = -1;
    if (!m_targetCharacter) return;
    const float yaw = m_targetCharacter->LocalEulerAngles().y;
    if (yaw == 0) return;
    float angle = yaw;
    reboundDirection = -1;
    if (yaw > 180) {
        reboundDirection = 1;
        angle = 360 - yaw;
    }
    reboundTimeProgress = angle / reboundSpeed;
    characterReboundAniPlay = true;
}

void CharacterShow::onUpdateRebound(float deltaTime) {
    if (!characterReboundAniPlay || !m_targetCharacter) return;
    reboundTimeProgress -= deltaTime;
    if (reboundTimeProgress < kReboundEnd) {
        m_targetCharacter->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
        characterReboundAniPlay = false;
        return;
    }
    TurnAboutUp(*m_targetCharacter, static_cast<float>(reboundDirection) * reboundSpeed * deltaTime);
}

}  // namespace GameFramework
