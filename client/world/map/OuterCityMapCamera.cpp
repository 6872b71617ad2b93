// The world map's camera: following, jumping and gliding to cells, and the refreshes that the view asks for.

#include "client/camera/CameraController.h"
#include "client/camera/CameraListenerPosition.h"
#include "client/camera/TouchCameraRig.h"
#include "client/data/world/WorldDataMgr.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/world/WorldContent.h"
#include "client/world/WorldTool.h"
#include "client/world/map/OuterCityMap.h"
#include "engine/base/Log.h"
#include "engine/motion/Tween.h"

namespace GameFramework {

using namespace Engine;
using Util::RaiseLuaEvent;
using enum LuaEventConst;

namespace {

/// How far the point looked at may stray, along either axis, before the window follows.
constexpr float kWindowSlack = 2;

/// The listener tells the sound how far off the camera is.
void OpenListener() {
    const Handle<Transform> centre = CameraController::Instance().CenterAudio;
    const auto listener = centre ? centre->GetComponent<CameraListenerPosition>() : nullptr;
    if (listener) listener->SetIsOpen(true);
}

/// The player has the camera again, and the listener follows it.
void GiveCameraBack() {
    CameraController::Instance().SetTouchCameraEnabled(true);
    OpenListener();
}

}  // namespace

OuterCityMap::CameraSettings::CameraSettings(Data::WorldConfigKVMgr& settings)
    : CAM_STOP_OVER_TIME_REFRESH(settings.GetFloatValue("CAM_STOP_OVER_TIME_REFRESH", 0.1f)),
      CAM_MOVE_UNDER_SPEED_REFRESH(settings.GetFloatValue("CAM_MOVE_UNDER_SPEED_REFRESH", 20)),
      CAM_SYNC_CHUNK_LIMIT_SPEED(settings.GetFloatValue("CAM_SYNC_CHUNK_LIMIT_SPEED", 15)),
      CAM_HIDE_UI_OVER_TIME(settings.GetFloatValue("CAM_HIDE_UI_OVER_TIME", 0.025f)),
      CAM_HIDE_UI_OVER_SPEED(settings.GetFloatValue("CAM_HIDE_UI_OVER_SPEED", 35)),
      CAM_SHOW_UI_OVER_STOP_TIME(settings.GetFloatValue("CAM_SHOW_UI_OVER_STOP_TIME", 0.2f)),
      FIRST_JUMP_HEIGHT(settings.GetFloatValue("FIRST_JUMP_HEIGHT", 28)),
      INDEX_JUMP_HEIGHT(settings.GetFloatValue("INDEX_JUMP_HEIGHT", 12)),
      CAMERA_MOVE_TIME(settings.GetFloatValue("CAMERA_MOVE_TIME", 1.5f)),
      CAMERA_MOVE_TYPE(settings.GetIntValue("CAMERA_MOVE_TYPE", 2)) {}

void OuterCityMap::OnZoomChanged(float /*zoom*/) {
    m_cameraZOffsetCache = 0;
}

float OuterCityMap::ZOffset() {
    if (!m_cameraTrans) return 0;
    // A zoom that no gesture makes (a script's, or the spring back into the range) raises no zoom event, yet moves the
    // camera up or down its line of sight: the offset is worked out again for any other height or pitch.
    const Vector2 seenFrom(m_cameraTrans->Position().y, m_cameraTrans->LocalEulerAngles().x);
    if (m_cameraZOffsetCache == 0 || seenFrom != m_zOffsetSeenFrom) {
        m_cameraZOffsetCache = seenFrom.x / std::tan(glm::radians(seenFrom.y));
        m_zOffsetSeenFrom = seenFrom;
    }
    return m_cameraZOffsetCache;
}

Vector3 OuterCityMap::Ahead() {
    // The map's own camera looks north, where this is (0, 0, offset); a story's may look any way.
    const float heading = glm::radians(m_cameraTrans ? m_cameraTrans->LocalEulerAngles().y : 0);
    return ZOffset() * Vector3(std::sin(heading), 0, std::cos(heading));
}

void OuterCityMap::SetCurTileIdx(int cell) {
    m_curTileIdx = cell;
    // Told from the middle of a move or a frame's follow, which must go on whatever the scripts' handler does.
    Util::TellScripts(BIGMAP_CENTERPOS_MOVE_CAMERA, cell);
}

void OuterCityMap::FocusOn(Handle<SceneObject> target) {
    m_focusTarget = target;
    m_cameraZOffsetCache = 0;
}

void OuterCityMap::CancleFocus() {
    m_speedUpCommandMarchID = 0;
    m_focusTarget = nullptr;
}

Vector3 OuterCityMap::Follow() {
    const Vector3 ahead = Ahead();
    if (m_focusTarget && m_touchCamera->IsDragging()) CancleFocus();
    if (m_focusTarget && !m_touchCamera->IsAutoScrolling()) {
        const Vector3 target = m_focusTarget->GetTransform().Position();
        const bool isParked = target.z == WorldGObjPool::kOutOfSight.z;
        if (!isParked) m_cameraTrans->SetPosition(Vector3(target.x, m_cameraTrans->Position().y, target.z) - ahead);
    }
    return m_cameraTrans->Position() + ahead;
}

void OuterCityMap::Update() {
    if (m_isFirstMove || !m_cameraTrans) return;
    if (!m_focusTarget && m_cameraTrans->Position() == m_lastCameraPosUpt) return;

    const Vector3 lookedAt = Follow();
    if (const auto centre = CameraController::Instance().CenterAudio) centre->SetPosition({lookedAt.x, 0, lookedAt.z});
    // A script that hears of the cell or of the window may jump elsewhere, which has the camera from then on.
    const unsigned move = m_moves;
    if (const int cell = WorldTool::WorldPosToIdx(lookedAt); cell != m_curTileIdx) {
        SetCurTileIdx(cell);
        if (m_moves != move && m_curTileIdx != cell) return;
        if (IsEditMode()) m_editMap->Move(cell);
    }
    if (const Vector3 strayed = glm::abs(lookedAt - m_lastChunkCmrPos); std::max(strayed.x, strayed.z) > kWindowSlack) {
        RefreshViewChunk();
        if (m_moves != move) return;
        m_lastChunkCmrPos = lookedAt;
    }
    if (m_cameraTrans) m_lastCameraPosUpt = m_cameraTrans->Position();
}

void OuterCityMap::LateUpdate() {
    if (m_curTileIdx < 0 || m_isFirstMove || !m_cameraTrans) return;

    m_pace.Observe(m_cameraTrans->Position());
    const float speed = m_pace.Speed();
    const bool isSlow = speed > 0 && speed < m_settings.CAM_MOVE_UNDER_SPEED_REFRESH;
    if (isSlow || m_pace.StopTime() > m_settings.CAM_STOP_OVER_TIME_REFRESH) RequestViewSvrDataRefresh(false);

    const std::optional<bool> hide = m_pace.MainUiChange(
        m_settings.CAM_HIDE_UI_OVER_TIME, m_settings.CAM_HIDE_UI_OVER_SPEED, m_settings.CAM_SHOW_UI_OVER_STOP_TIME);
    if (hide) RaiseLuaEvent(*hide ? OUTER_CITY_DRAG_HIDE_MAINUI : OUTER_CITY_DRAG_SHOW_MAINUI);
}

void OuterCityMap::RequestViewSvrDataRefresh(bool isForce) {
    const bool isNeedless =
        m_curTileIdx == m_lastRefreshTileIdx || m_pace.Speed() > m_settings.CAM_SYNC_CHUNK_LIMIT_SPEED;
    if (isNeedless && !isForce) return;
    m_lastRefreshTileIdx = m_curTileIdx;
    // Also told at the end of a jump or glide, which has more to do.
    Util::TellScripts(WORLD_VISION_REQUEST, m_curTileIdx, isForce);
}

unsigned OuterCityMap::BeginMove() {
    // Counted first, so that the glide stopped here knows that it has been taken over.
    const unsigned move = ++m_moves;
    // Two tweens would each place the camera and stream a window every frame, and the earlier one's end would give
    // the player the camera back in the middle of the later move.
    if (const int glide = std::exchange(m_glide, 0)) {
        Tweens::Stop(glide);
        CameraController::Instance().SetTouchCameraEnabled(true);
        CameraController::Instance().SetTouchEnabled(true);
    }
    // A fling, a zoom step or a drag under way would carry the camera from where the move puts it back towards where
    // the gesture began, and the map, and the scripts, with it: a jump made as a pinch ends landed where it started.
    if (m_touchCamera) m_touchCamera->StopGestureMotion();
    return move;
}

bool OuterCityMap::ArriveAt(int cell, const Vector3& cameraPosition) {
    const unsigned move = m_moves;
    SetCurTileIdx(cell);
    if (m_moves != move) return false;
    // The placement stands where the camera looks, however it came there: a drag moves it in the per-frame step.
    if (IsEditMode()) m_editMap->Move(cell);
    RefreshViewChunk();
    if (m_moves != move) return false;
    if (m_cameraTrans) m_cameraTrans->SetPosition(cameraPosition);
    return true;
}

int OuterCityMap::Animate(std::function<void(float)> step, std::function<void()> done, std::function<void()> cutShort,
                          unsigned move) {
    CameraController::Instance().SetTouchCameraEnabled(false);
    // A script that heard of the last step may have begun another move, which has the camera now.
    const auto isCurrent = [this, move] { return move == 0 || move == m_moves; };
    return Tweens::Custom(m_cameraTrans->Owner(), m_settings.CAMERA_MOVE_TIME, std::move(step))
        .SetEase(EaseFromIndex(m_settings.CAMERA_MOVE_TYPE))
        .OnComplete([isCurrent, done = std::move(done)] {
            if (!isCurrent()) return;
            GiveCameraBack();
            done();
        })
        // Stopped unfinished from elsewhere, as a battle entered over the hidden map stops whatever moves its camera,
        // the move is over where it stands and tells of no end. Left waiting for an end that never comes, the map
        // would follow the camera no more, nor give the player it back.
        .OnKill([isCurrent, cutShort = std::move(cutShort)] {
            if (!isCurrent()) return;
            cutShort();
            GiveCameraBack();
        })
        .Id();
}

void OuterCityMap::HoldMove(bool hold) {
    m_isHeld = hold;
    const std::shared_ptr<Tween> tween = m_moveTween ? Tweens::Find(m_moveTween) : nullptr;
    if (tween) {
        tween->SetPaused(hold);
        if (hold) return;
        // The scene above had the camera, and gave it to the player.
        CameraController::Instance().SetTouchCameraEnabled(false);
        if (m_glide) CameraController::Instance().SetTouchEnabled(false);
    }
    if (hold) return;
    // The scene above had the listener, and the city's stopped it as it went: it stands again where the map's camera
    // looks, which stood still meanwhile, and tells its distance, unless the move under way does so at its end.
    if (const auto centre = CameraController::Instance().CenterAudio; centre && m_cameraTrans) {
        const Vector3 lookedAt = m_cameraTrans->Position() + Ahead();
        centre->SetPosition({lookedAt.x, 0, lookedAt.z});
        if (!tween && !m_isFirstMove) OpenListener();
    }
    if (const auto asked = std::exchange(m_askedWhileHeld, std::nullopt)) {
        asked->glideOffset ? MoveToTile(asked->cell, *asked->glideOffset) : GoToTile(asked->cell);
    }
}

void OuterCityMap::GoToTargetTile() {
    const int target = m_dataMgr->targetToGoTileIdx;
    GoToTile(target > 0 ? target : std::max(WorldContent::PlayerCastle(), 0));
}

void OuterCityMap::GoToTile(int tileIdx) {
    if (IsCleared()) return AskBeforeSetUp({tileIdx, std::nullopt});
    // Made now, it would move the camera of the scene above, and the map would show again where it was left.
    if (m_isHeld) return void(m_askedWhileHeld = AskedMove{tileIdx, std::nullopt});
    BeginMove();
    const float zoomed = m_touchCamera ? m_touchCamera->CamZoom() : 0;
    // The camera is put on the ground; setting its zoom then backs it away along its line of sight.
    if (!ArriveAt(tileIdx, WorldTool::IdxToWorldPos(tileIdx)) || IsCleared()) return;
    if (m_isZooming) {
        // The first jump goes on zooming in, now over this cell, and a glide asked for meanwhile is overtaken.
        m_askedBeforeSetUp.reset();
        m_touchCamera->SetCamZoom(zoomed);
    } else if (m_isFirstMove) {
        m_isFirstJump = false;
        const auto zoom = [this](float t) {
            m_touchCamera->SetCamZoom(
                Math::LerpUnclamped(m_settings.FIRST_JUMP_HEIGHT, m_settings.INDEX_JUMP_HEIGHT, t));
        };
        zoom(0);
        m_isZooming = true;
        m_moveTween = Animate(
            zoom,
            [this] {
                m_isZooming = m_isFirstMove = false;
                AfterJump();
                GlideAsAsked();
            },
            // A glide asked for meanwhile would move the camera of the scene that cut the zoom short.
            [this] {
                m_isZooming = m_isFirstMove = false;
                m_askedBeforeSetUp.reset();
            });
    } else {
        // Without its zoom the first jump is over at once, and gives what the zoom's end gives.
        if (std::exchange(m_isFirstJump, false)) GiveCameraBack();
        AfterJump();
    }
    // The map's own first jump is made from the middle of its entry, which must go on whatever the handler does.
    Util::TellScripts(JUMP_OVER, tileIdx);
}

void OuterCityMap::AskBeforeSetUp(const AskedMove& move) {
    if (!m_isCleared) m_askedBeforeSetUp = move;
}

void OuterCityMap::GlideAsAsked() {
    if (const auto asked = std::exchange(m_askedBeforeSetUp, std::nullopt)) {
        MoveToTile(asked->cell, asked->glideOffset.value_or(Vector3(0)));
    }
}

void OuterCityMap::MoveToTile(int tileIdx, const Vector3& cameraOffset) {
    if (IsCleared()) return AskBeforeSetUp({tileIdx, cameraOffset});
    // Like one asked for before the set-up, a glide follows the first jump.
    if (m_isFirstMove) return void(m_askedBeforeSetUp = AskedMove{tileIdx, cameraOffset});
    if (m_isHeld) return void(m_askedWhileHeld = AskedMove{tileIdx, cameraOffset});
    const unsigned move = BeginMove();
    const auto finish = [this, tileIdx] {
        AfterJump();
        RaiseLuaEvent(MOVE_OVER, tileIdx);
    };
    if (tileIdx == m_curTileIdx) return finish();

    const Vector3 ground = WorldTool::IdxToWorldPos(tileIdx);
    const Vector3 from = m_cameraTrans->Position();
    const Vector3 to = m_touchCamera->GetCameraPosByChangeForward(ground) + cameraOffset;
    CameraController::Instance().SetTouchEnabled(false);
    m_glide = m_moveTween = Animate(
        [=, this](float t) {
            const Vector3 position = Math::LerpUnclamped(from, to, t);
            ArriveAt(WorldTool::WorldPosToIdx(m_touchCamera->GetWorldPosByCameraPos(position)), position);
        },
        [=, this] {
            m_glide = 0;
            CameraController::Instance().SetTouchEnabled(true);
            if (ArriveAt(tileIdx, ground + cameraOffset)) finish();
        },
        [this] {
            m_glide = 0;
            CameraController::Instance().SetTouchEnabled(true);
        },
        move);
}

void OuterCityMap::AfterJump() {
    const auto scene = SceneManager::Instance()->curScene;
    if (!m_cameraTrans || !scene || scene->sceneType != SceneType::OuterCity) return;
    m_touchCamera->SetCamZoom(m_settings.INDEX_JUMP_HEIGHT);
    m_cameraZOffsetCache = 0;
    m_lastChunkCmrPos = m_cameraTrans->Position() + Ahead();
    if (!isWorldMapObjHide) ShowGrid(m_curTileIdx, MARK_TILE_TYPE::HighLight);
    if (m_curTileIdx == m_dataMgr->targetToGoTileIdx) m_dataMgr->targetToGoTileIdx = -1;
    RequestViewSvrDataRefresh(true);
}

}  // namespace GameFramework
