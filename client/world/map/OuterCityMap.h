#pragma once

#include <functional>
#include <optional>
#include <unordered_set>

#include "client/world/map/CameraPace.h"
#include "client/world/map/GroundQuads.h"
#include "client/world/map/NatureSlots.h"
#include "client/world/map/OuterCityAreaEdgeEffect.h"
#include "client/world/map/TileEnumerator.h"
#include "client/world/marks/EditMap.h"
#include "engine/base/Lifetime.h"

namespace Pannix {
class TouchCameraRig;
}

namespace GameFramework {

namespace Data {
class WorldConfigKVMgr;
class WorldDataMgr;
}  // namespace Data
class WorldVisionMgr;

/// One visit to one map. It follows the camera, streams a window of cells round the one that the camera looks at, and
/// tells the scripts what has come into view and when to ask the server about it. Hold it by `std::shared_ptr`.
class OuterCityMap : public Engine::Object {
public:
    /// The layers that have a meaning of their own; the others hold nature.
    static constexpr int kGroundLayer = 0, kCoverableLayer = 2, kObjectLayer = 3;

    OuterCityMap(std::shared_ptr<Data::WorldDataMgr> dataMgr, std::shared_ptr<WorldVisionMgr> visionMgr);

    /// Ends with the first jump. The data has `NatureSlots::kLayers` layers.
    void InitMap(std::shared_ptr<const Data::TileMapDataBinary> data, Engine::Handle<Engine::Transform> rootNode);
    /// From now on refreshes and jumps do nothing.
    void ClearMap();

    // The window.

    void RefreshViewChunk();
    /// Ground tiles that are drawn as nature objects.
    void SetGroundSideTileIds(std::unordered_set<int> ids) { GROUND_SIDE_TILE_IDS = std::move(ids); }
    void SetMapTileNatureShowState(int layerIdx, int tileIdx, bool isShow);
    Engine::Handle<Engine::Transform> MapRootNode() const { return m_ground.Root(); }
    /// Cells that enter meanwhile get their ground only.
    bool isWorldMapObjHide = false;

    // What lies on a cell.

    /// The special area's id where there is one, unless the ground is asked for.
    int GetTileIDByGridPos(int x, int y, bool isGround) const;
    int GetTileIDByIdx(int idx, bool isGround) const;
    bool IsTequArea(int idx) const;
    bool IsBlock(int idx) const { return m_mapBlockData && m_mapBlockData->IsBlock(idx); }

    // The borders of regions. The last three do nothing until the first has switched them on, which it may do from
    // the map's making on: the scripts hear of that before the first window.

    void InitAreaEdgeEffect(bool isShowAreaEdgeEffect);
    void AddAreaEdgeEffectConfig(int areaEdgeType, const OuterCityAreaEdgeEffectConfig& config);
    void ShowAreaEdgeEffect();
    void HideAreaEdgeEffect();

    // The marks and the edit mode (OuterCityMapMarks.cpp).

    void ShowGrid(int tileIdx, MARK_TILE_TYPE frame);
    void ShowMultiGrid(const Engine::Vector2& gridPos, int length);
    void HideGrid();
    /// `passData` is a grid text (`GridData::Parse`).
    void SetEditMode(bool isEdit, const std::string& passData);
    bool IsEditMode() const { return m_editMap && m_editMap->IsEditMode(); }
    /// -1 outside the edit mode, and where the placement is not allowed.
    int GetCurCanSummonTileId() const { return IsEditMode() ? m_editMap->GetCurIdx() : -1; }
    /// Does nothing outside the edit mode.
    void AddAllianceCastle(int Index, int length, int64_t allianceId);

    // The territories (OuterCityMapMarks.cpp).

    void DrawMapArea(int aimIdx, int length, int64_t allianceID);
    /// With `force` the edit mode doesn't hear of it.
    void DrawMapArea(int aimIdx, int length, int64_t allianceID, std::vector<WorldTool::OffSetData> list, bool force);
    void RemoveMpaArea(int aimIdx);
    void ShowMapArea(bool showEffect, bool isShow);
    void CheckGridInDraw(const WorldTool::OffSetData& data);

    // The camera (OuterCityMapCamera.cpp).

    void Update();
    void LateUpdate();
    /// -1 before the first jump.
    int CurTileIdx() const { return m_curTileIdx; }
    /// Tells the scripts.
    void SetCurTileIdx(int cell);
    /// The first jump zooms in from above, and until it is over the map doesn't follow the camera.
    bool IsFirstMove() const { return m_isFirstMove; }
    /// To the pending target, else to the player's castle.
    void GoToTargetTile();
    /// Asked for before the set-up, the last jump or glide is made once it is done: a jump as the first, a glide after
    /// it. A jump asked for while the first one zooms in takes its place, and a glide follows it. A jump or glide asked
    /// for during a glide stops that glide where it is, which then tells of no end.
    void GoToTile(int tileIdx);
    /// Glides there.
    void MoveToTile(int tileIdx, const Engine::Vector3& cameraOffset);
    /// For the map laid under another scene, whose camera it is then: the first jump's zoom or a glide under way
    /// stands still, and goes on when the map shows again from where the camera stood. The last jump or glide asked
    /// for meanwhile is made then.
    void HoldMove(bool hold);
    /// Unless forced, not for the cell last asked about, nor while the camera is fast.
    void RequestViewSvrDataRefresh(bool isForce);
    /// Follows an object until the player drags.
    void FocusOn(Engine::Handle<Engine::SceneObject> target);
    void CancleFocus();
    void SetSpeedCommandID(int64_t marchID) { m_speedUpCommandMarchID = marchID; }
    int64_t GetSpeedCommandID() const { return m_speedUpCommandMarchID; }

private:
    struct CameraSettings {
        explicit CameraSettings(Data::WorldConfigKVMgr& settings);

        float CAM_STOP_OVER_TIME_REFRESH, CAM_MOVE_UNDER_SPEED_REFRESH, CAM_SYNC_CHUNK_LIMIT_SPEED;
        float CAM_HIDE_UI_OVER_TIME, CAM_HIDE_UI_OVER_SPEED, CAM_SHOW_UI_OVER_STOP_TIME;
        float FIRST_JUMP_HEIGHT, INDEX_JUMP_HEIGHT, CAMERA_MOVE_TIME;
        int CAMERA_MOVE_TYPE;
    };

    /// Also before the set-up.
    bool IsCleared() const { return !m_tileMapData; }
    /// These come when their reads answer, which may be after the set-up.
    void PlaceSea(Engine::Handle<Engine::Transform> sea);
    void PlaceGreatWall(Engine::Handle<Engine::Transform> wall);
    /// Positions beyond the map read as the nearest one on it.
    int TileAt(int layer, const Engine::Vector2& gridPos) const;
    Engine::Handle<Engine::MeshRenderer> GroundOf(int cell);
    /// `GroundOf` for the borders, which answers nothing once the map has gone.
    std::function<Engine::Handle<Engine::MeshRenderer>(int cell)> GroundForBorders();
    void OnAddTile(int cell);
    void OnDeleteTile(int cell);

    void OnZoomChanged(float zoom);
    /// How far ahead of itself the camera looks at the ground.
    float ZOffset();
    /// From the camera to the ground that it looks at, along its heading.
    Engine::Vector3 Ahead();
    /// Moves the camera with the focus, and returns the point that it looks at.
    Engine::Vector3 Follow();
    /// A jump, or a glide with the camera's offset.
    struct AskedMove {
        int cell;
        std::optional<Engine::Vector3> glideOffset;
    };
    void AskBeforeSetUp(const AskedMove& move);
    void GlideAsAsked();
    /// Begins a jump or a glide, ending a glide that is under way and what the gestures under way would still do to the
    /// camera. Returns the move's number.
    unsigned BeginMove();
    /// False when a script that heard of the step began another move meanwhile.
    bool ArriveAt(int cell, const Engine::Vector3& cameraPosition);
    /// Tweens the camera with its rig off, and gives the rig back at its end. `done` runs then, unless a move other
    /// than `move` (when given) has begun meanwhile; `cutShort` runs instead when something else stops the tween
    /// unfinished.
    int Animate(std::function<void(float)> step, std::function<void()> done, std::function<void()> cutShort,
                unsigned move = 0);
    void AfterJump();

    /// From the set-up to the clearing: what the set-up reads is taken only while it lasts.
    Engine::Lifetime m_setUp;
    std::shared_ptr<Data::WorldDataMgr> m_dataMgr;
    std::shared_ptr<WorldVisionMgr> m_visionMgr;
    std::shared_ptr<const Data::TileMapDataBinary> m_tileMapData;
    /// From `ClearMap` on; unlike `IsCleared`, not before the set-up.
    bool m_isCleared = false;
    std::optional<Data::WorldBlockConfig> m_mapBlockData;
    std::unordered_set<int> GROUND_SIDE_TILE_IDS;

    Engine::Handle<Engine::Transform> m_rootNodeTrans, m_seaRootTrans, m_greatWall;
    /// Half the window's size, in columns and rows.
    Engine::Vector2Int m_reach;
    TileEnumerator m_chunkTileCursor;
    /// Counts the window's refreshes.
    unsigned m_refreshes = 0;
    GroundQuads m_ground;
    NatureSlots m_natures;
    std::optional<OuterCityAreaEdgeEffect> m_AreaEdgeEffect;
    /// Outlasts `ClearMap`, which a script may cause while one of the marks is asking it.
    std::optional<EditMap> m_editMap;

    CameraSettings m_settings;
    Engine::Handle<Engine::Transform> m_cameraTrans;
    Engine::Handle<Pannix::TouchCameraRig> m_touchCamera;
    Engine::Handle<Engine::SceneObject> m_focusTarget;
    int64_t m_speedUpCommandMarchID = 0;
    bool m_isFirstMove;
    /// No jump has been made on this map yet.
    bool m_isFirstJump = true;
    std::optional<AskedMove> m_askedBeforeSetUp;
    /// Laid under another scene.
    bool m_isHeld = false;
    std::optional<AskedMove> m_askedWhileHeld;
    /// Counts the jumps and glides begun; the tween of the glide under way, or 0; that of the first jump's zoom or of
    /// the glide, or 0.
    unsigned m_moves = 0;
    int m_glide = 0;
    int m_moveTween = 0;
    bool m_isZooming = false;
    int m_curTileIdx = -1;
    int m_lastRefreshTileIdx = 0;
    /// The point looked at when the window was last refreshed.
    Engine::Vector3 m_lastChunkCmrPos{0};
    Engine::Vector3 m_lastCameraPosUpt{0};
    CameraPace m_pace;
    /// 0 while unknown.
    float m_cameraZOffsetCache = 0;
    /// The camera's height and pitch when the offset was worked out.
    Engine::Vector2 m_zOffsetSeenFrom{0};
};

}  // namespace GameFramework
