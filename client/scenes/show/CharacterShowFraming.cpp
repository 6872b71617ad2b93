// The hero show's framing, orbit and turn by finger: the guards that depend on the show, in front of its
// `ShowFraming` and `FingerTurn`, and what the scripts are told.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "client/camera/RootTouchHelper.h"
#include "client/data/world/WorldConfigData.h"
#include "client/data/world/WorldDataMgr.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/LuaCall.h"
#include "client/scenes/show/CharacterAction.h"
#include "client/scenes/show/CharacterShow.h"
#include "engine/base/Log.h"
#include "engine/gui/display/Stage.h"
#include "engine/motion/Director.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using Engine::Vector3;

namespace {

constexpr float kMoveLockTime = 0.5f;
/// Taps inside this band of the design width, round the hero, play the next idle.
constexpr float kTapBandLeft = 547;
constexpr float kTapBandRight = 787;

}  // namespace

void CharacterShow::SetScalceConfig(float pcy, float ly, float pd, Vector3 scp, Vector3 slp, Vector3 icp, Vector3 ilp,
                                    float fieldView) {
    // Any part that is no number would reach the show camera at the next move or zoom, and stay there.
    const auto finite = [](std::initializer_list<float> values) {
        return std::ranges::all_of(values, [](float value) { return std::isfinite(value); });
    };
    if (!finite({pcy, ly, pd, fieldView, scp.x, scp.y, scp.z, slp.x, slp.y, slp.z, icp.x, icp.y, icp.z, ilp.x, ilp.y,
                 ilp.z})) {
        return Debug::LogWarning("SetScalceConfig: a framing that is no number is refused; the last one stands");
    }
    m_framing.Configure(pcy, ly, pd, scp, slp, icp, ilp, fieldView);
}

void CharacterShow::MoveToScreen(int state) {
    if (state == m_framing.CenterState()) return;
    MoveToScreenInSubView(state);
}

void CharacterShow::MoveToScreenInSubView(int state) {
    // Down, the display has no frames to end a move, which would hold every move of its next visit and leave the
    // scripts waiting for its completion.
    if (!m_inVisit || m_playIng || m_framing.IsMoving()) return;
    if (state != CENTER) m_onCharactorChange = false;
    m_framing.StartMove(Rig(), state);
    RootTouchHelper::SetRootTouchable(std::string(kMoveLock), false, kMoveLockTime);
    Util::RaiseLuaEvent("C_MOVE_START", m_framing.CenterState());
}

void CharacterShow::onUpdateMoveIng(float deltaTime) {
    if (!m_framing.StepMove(Rig(), deltaTime)) return;
    RootTouchHelper::SetRootTouchable(std::string(kMoveLock), true, 0);
    Util::RaiseLuaEvent("C_MOVE_COMPLETE", m_framing.CenterState());
}

void CharacterShow::OnInitCameraPos(bool centerOrLeft) {
    if (!centerOrLeft) m_onCharactorChange = false;
    m_framing.Place(Rig(), centerOrLeft);
}

void CharacterShow::DoScale(float move) {
    m_framing.Zoom(Rig(), move);
}

bool CharacterShow::WalkingIn() const {
    return m_CharacterAction && m_CharacterAction->IsPlayWalk();
}

bool CharacterShow::TouchingUi() {
    return Engine::Gui::Stage::Exists() && Engine::Gui::Stage::Instance().IsTouchOnUI();
}

void CharacterShow::onUpdateAround(float deltaTime) {
    m_framing.Coast(Rig(), deltaTime);
}

void CharacterShow::OnDragStart(Vector3 pos, bool /*isLongTap*/) {
    m_framing.DragStart(pos.x);
}

void CharacterShow::OnDragUpdate(Vector3 /*start*/, Vector3 current, Vector3 /*correction*/) {
    if (TouchingUi() || m_playIng || WalkingIn()) return;
    m_framing.Drag(Rig(), current.x);
}

void CharacterShow::OnDragStop(Vector3 /*position*/, Vector3 /*momentum*/) {
    if (!WalkingIn()) m_framing.DragStop(Rig());
}

void CharacterShow::OnPinchStart(Vector3 p1, Vector3 p2) {
    m_framing.PinchStart(p1, p2);
}

void CharacterShow::OnPinchUpdate(Vector3 p1, Vector3 p2) {
    if (TouchingUi() || m_playIng) return;
    m_framing.Pinch(Rig(), p1, p2);
}

void CharacterShow::OnInputClick(Vector3 position, bool /*isDoubleClick*/, bool /*isLongTap*/) {
    if (m_playIng) return spikPlay();
    const int state = m_framing.CenterState();
    if (TouchingUi() || m_framing.IsMoving() || !m_RotateAround || state == LEFT) return;
    // The rest of the tap is the show's, whatever the scripts' handler does.
    if (state == CENTER) Util::TellScripts("C_HIDE_COMMANDER_UI");
    const float x = position.x / ShowFraming::ContentScale();
    if (x < kTapBandLeft || x > kTapBandRight) return;
    m_framing.HaltOrbit();
    if (m_CharacterAction) m_CharacterAction->PlayNext();
}

void CharacterShow::spikPlay() {
    if (m_playableDirector) m_playableDirector->SetTime(m_playableDirector->Duration());
    m_EndTime = 0;
}

void CharacterShow::InitCharacterRotate() {
    m_turn.Reset();
    // The setting is a script global in thousandths of a degree per pixel; without world data the default stands.
    const Engine::Handle<DataManager> data = DataManager::Instance();
    if (data && data->worldDataMgr && data->worldDataMgr->CfgData()) {
        // The scripts answer: their error is reported, and the show enters at the speed it had.
        Engine::Log::Guard([&] {
            m_turn.SetSpeed(
                static_cast<float>(data->worldDataMgr->CfgData()->KVCfgMgr().GetGlobalVar("commander_rotate")) /
                1000.0f);
        });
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

void CharacterShow::OnStageTouchBegin(Engine::Gui::EventContext& context) {
    const Engine::Gui::Stage& stage = Engine::Gui::Stage::Instance();
    if (stage.TouchCount() == 1) m_turnFinger = context.input.touchId;
    OnTouchBegin(stage.TouchCount(), stage.TouchPosition());
}

void CharacterShow::OnStageTouchEnd(Engine::Gui::EventContext& context) {
    if (m_turnFinger != -1 && context.input.touchId != m_turnFinger) return;
    m_turnFinger = -1;
    OnTouchEnd();
}

void CharacterShow::OnTouchBegin(int touchCount, Engine::Vector2 position) {
    if (m_turn.Begins(touchCount)) Util::RaiseLuaEvent("C_COMMANDER_TOUCH_BEGIN_ROTATE", position);
}

void CharacterShow::OnUpdateCharacterRotate() {
    if (!Engine::Gui::Stage::Exists()) return;
    const Engine::Gui::Stage& stage = Engine::Gui::Stage::Instance();
    // The stage's own position is that of whichever finger moved last.
    RotateStep(stage.TouchCount(), stage.TouchPosition(m_turnFinger).x);
}

void CharacterShow::RotateStep(int touchCount, float touchX) {
    if (!m_turn.Follows(touchCount) || !m_targetCharacter || !m_CharacterAction) return;
    if (m_CharacterAction->IsPlayWalk() || m_framing.IsMoving()) return;
    m_turn.Step(*m_targetCharacter, touchCount, touchX);
}

void CharacterShow::OnTouchEnd() {
    m_turn.Release(m_targetCharacter);
}

void CharacterShow::onUpdateRebound(float deltaTime) {
    m_turn.Rebound(m_targetCharacter, deltaTime);
}

}  // namespace GameFramework
