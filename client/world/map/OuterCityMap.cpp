#include "client/world/map/OuterCityMap.h"

#include <cmath>

#include "client/camera/CameraController.h"
#include "client/camera/TouchCameraRig.h"
#include "client/framework/events/LuaCall.h"
#include "client/world/WorldContent.h"
#include "client/world/WorldTool.h"
#include "client/world/map/SeaCut.h"
#include "client/world/map/WorldVisionMgr.h"
#include "engine/base/Log.h"
#include "engine/motion/Tween.h"

namespace GameFramework {

using namespace Engine;
using Script::LuaValue;
using WorldContent::MapKey;
using WorldContent::Settings;

namespace {

/// Each refresh visits every cell of the window, so even two reaches that each look sound must not make one of millions
/// of cells.
constexpr int64_t kMostWindowCells = 128 * 128;

/// Half a side of the streamed window, in cells. The table is downloaded: a reach of nothing would stream no window,
/// and one past the most cells could never make a window that a refresh walks. A reach beyond the map's own side is
/// sound: the window is not clamped to the map, so a small map streams the usual window with the defaults.
int WindowReach(std::string_view key, int defaultReach) {
    const int reach = Settings().GetIntValue(MapKey(key), defaultReach);
    if (reach > 0 && reach <= kMostWindowCells) return reach;
    Log::Error("\"{}\" cannot be {}", key, reach);
    return defaultReach;
}

/// Half the window's width in columns and half its height in rows.
Vector2Int WindowReaches() {
    const Vector2Int defaults(18, 6);
    // The table's two keys are named the other way round.
    const Vector2Int reach(WindowReach("CHUNK_HEIGHT", defaults.x), WindowReach("CHUNK_WIDTH", defaults.y));
    const int64_t columns = 2 * int64_t{reach.x} + 1, rows = 2 * int64_t{reach.y};
    if (columns * rows <= kMostWindowCells) return reach;
    Log::Error("A window of {} by {} cells is more than the {} that the map streams", columns, rows, kMostWindowCells);
    return defaults;
}

}  // namespace

OuterCityMap::OuterCityMap(std::shared_ptr<Data::WorldDataMgr> dataMgr, std::shared_ptr<WorldVisionMgr> visionMgr)
    : m_dataMgr(std::move(dataMgr)),
      m_visionMgr(std::move(visionMgr)),
      m_reach(WindowReaches()),
      m_settings(Settings()),
      m_isFirstMove(Settings().GetIntValue("FIRST_MOVE_OPEN", 1) == 1) {}

void OuterCityMap::InitMap(std::shared_ptr<const Data::TileMapDataBinary> data, Handle<Transform> rootNode) {
    m_rootNodeTrans = rootNode;
    m_tileMapData = std::move(data);
    if (m_AreaEdgeEffect) m_AreaEdgeEffect->SetParent(m_rootNodeTrans);
    WorldContent::ReadRecord<Data::WorldBlockConfig>(
        WorldContent::PathOf(MapKey("BlockCfg_ID"), 5007),
        {&m_setUp, [this](std::optional<Data::WorldBlockConfig> blocks) { m_mapBlockData = std::move(blocks); }});
    WorldContent::Instantiate(WorldContent::PathOf(MapKey("SEA_RES_ID"), 5002), m_rootNodeTrans,
                              {&m_setUp, [this](Handle<Transform> sea) { PlaceSea(sea); }});
    if (Settings().ContainsIntValue(MapKey("GREAT_WALL_ID"))) {
        WorldContent::Instantiate(WorldContent::PathOf(MapKey("GREAT_WALL_ID"), 8040), m_rootNodeTrans,
                                  {&m_setUp, [this](Handle<Transform> wall) { PlaceGreatWall(wall); }});
    }
    m_editMap.emplace(rootNode);

    m_touchCamera = CameraController::Instance().TouchCamera;
    m_touchCamera->OnCameraZoom.Assign({this, &OuterCityMap::OnZoomChanged});
    m_cameraTrans = m_touchCamera->GetTransform();
    m_lastChunkCmrPos = m_cameraTrans->Position();
    // A jump asked for as the map was made is the first; a glide follows the first.
    const std::optional<AskedMove> asked = std::exchange(m_askedBeforeSetUp, std::nullopt);
    if (asked && !asked->glideOffset) return GoToTile(asked->cell);
    m_askedBeforeSetUp = asked;
    GoToTargetTile();
    if (!m_isFirstMove) GlideAsAsked();
}

void OuterCityMap::PlaceSea(Handle<Transform> sea) {
    m_seaRootTrans = sea;
    if (!m_seaRootTrans) return;
    m_seaRootTrans->SetPosition(WorldTool::IdxToWorldPos(m_curTileIdx));
    if (m_seaRootTrans->ChildCount() > 0) {
        const Handle<Transform> first = m_seaRootTrans->Child(0);
        first->SetPosition(Vector3(0));
        first->SetLocalEulerAngles(Settings().GetVector3Value("SEA_LOCAL_ROTATION", "30;160;0"));
    }
    if (const Handle<Transform> surface = m_seaRootTrans->Find(m_seaRootTrans->Name())) {
        surface->SetLocalPosition(Settings().GetVector3Value("SEA_LOCAL_POSITION", "0;-0.5;0"));
        surface->Owner().AddComponent<SeaCut>()->SetGround(m_ground.Solid());
    }
}

void OuterCityMap::PlaceGreatWall(Handle<Transform> wall) {
    m_greatWall = wall;
    const Vector2 gridPos(Settings().GetGlobalVar(MapKey("GreatWall_x")),
                          Settings().GetGlobalVar(MapKey("GreatWall_y")));
    // The scripts' globals place it; a position that names no cell leaves it where it stands.
    const Vector3 at = WorldTool::GridPosToWorldPos(gridPos);
    if (m_greatWall && !std::isnan(at.x)) m_greatWall->SetPosition(at);
}

void OuterCityMap::ClearMap() {
    m_isCleared = true;
    m_setUp.End();
    m_tileMapData = nullptr;
    // Finishing a move gives the player the camera back.
    if (m_cameraTrans) Tweens::StopAll(m_cameraTrans->Owner(), true);
    if (m_touchCamera) m_touchCamera->OnCameraZoom.Remove({this, &OuterCityMap::OnZoomChanged});
    m_ground.Clear();
    m_natures.Clear();
    m_AreaEdgeEffect.reset();
    if (m_editMap) m_editMap->DestoryEditMap();
    for (const Handle<Transform>& object : {m_greatWall, m_seaRootTrans}) {
        if (object) object->Owner().Destroy();
    }
    m_cameraTrans = nullptr;
    m_touchCamera = nullptr;
    m_askedWhileHeld.reset();
    CancleFocus();
}

void OuterCityMap::RefreshViewChunk() {
    if (IsCleared()) return;
    const int line = 2 * m_tileMapData->width;
    const Vector2Int centre(m_curTileIdx % line, m_curTileIdx / line);
    const TileEnumerator window(centre.x - m_reach.x, centre.y - m_reach.y, centre.x + m_reach.x,
                                centre.y + m_reach.y - 1, line);
    const TileEnumerator previous = std::exchange(m_chunkTileCursor, window);
    // Before the first window there is none: met with the all-zero rectangle, a window beside the map's corner would
    // take its corner cell for one that it has already.
    const TileEnumerator overlap = previous.lineNum > 0 ? window.Intersect(previous) : TileEnumerator();

    const auto changeCells = [&](TileEnumerator cursor, void (OuterCityMap::*change)(int)) {
        std::vector<int> changed;
        while (cursor.MoveNext()) {
            if (!overlap.IsInVision(cursor.curId)) (this->*change)(changed.emplace_back(cursor.curId));
        }
        return changed;
    };
    std::vector<int> deleted = changeCells(previous, &OuterCityMap::OnDeleteTile);
    const std::vector<int> added = changeCells(window, &OuterCityMap::OnAddTile);
    const unsigned refresh = ++m_refreshes;
    // Told from the middle of a move or a frame's follow, which must go on whatever the scripts' handler does.
    Log::Guard([&] {
        Util::RaiseLuaEvent(LuaEventConst::WORLD_TILE_ADD_DELETE, LuaValue::Array(added), LuaValue::Array(deleted));
    });

    // A script that heard of the cells may have jumped on, and the window and view are that jump's by now. Its own
    // event 48 has been sent already: cells let go of here that it took back are in view again, not left.
    if (refresh == m_refreshes) {
        if (m_seaRootTrans) m_seaRootTrans->SetPosition(WorldTool::IdxToWorldPos(m_curTileIdx));
        const Vector2 min(window.xMin, window.yMin), max(window.xMax, window.yMax);
        m_visionMgr->UpdateVision(min.x, min.y, max.x, max.y);
    } else {
        std::erase_if(deleted, [this](int cell) { return m_chunkTileCursor.IsInVision(cell); });
    }
    Log::Guard([&] {
        Util::RaiseLuaEvent(LuaEventConst::WORLD_VISION_UPDATE, LuaValue::Array(deleted),
                            static_cast<int>(deleted.size()));
    });
}

void OuterCityMap::OnAddTile(int cell) {
    if (cell < 0) return;
    const Vector2 gridPos = WorldTool::IdxToGirdPos(cell);
    for (int layer = 0; layer < NatureSlots::kLayers; ++layer) {
        const int tile = layer == kObjectLayer ? 0 : TileAt(layer, gridPos);
        if (tile == 0) continue;
        if (layer == kGroundLayer && !GROUND_SIDE_TILE_IDS.contains(tile)) {
            m_ground.Add(cell, tile, WorldTool::GridPosToWorldPos(gridPos));
        } else if (layer == kGroundLayer || !isWorldMapObjHide) {
            m_natures.Add(layer, cell, tile);
        }
    }
    if (m_AreaEdgeEffect) m_AreaEdgeEffect->AddMapTile(cell);
}

void OuterCityMap::OnDeleteTile(int cell) {
    m_ground.Remove(cell);
    m_natures.Remove(cell);
    if (m_AreaEdgeEffect) m_AreaEdgeEffect->DeleteMapTile(cell);
}

void OuterCityMap::SetMapTileNatureShowState(int layerIdx, int tileIdx, bool isShow) {
    m_natures.SetShown(layerIdx, tileIdx, isShow);
}

int OuterCityMap::TileAt(int layer, const Vector2& gridPos) const {
    const Vector2 mapPos = WorldTool::GridPosToMapPos(gridPos);
    if (IsCleared() || std::isnan(mapPos.x)) return 0;
    const Vector2Int last(m_tileMapData->width - 1, m_tileMapData->height - 1);
    const Vector2Int at(glm::clamp(mapPos, Vector2(0), Vector2(last)));
    return m_tileMapData->layer[layer].Get(at.x, at.y);
}

int OuterCityMap::GetTileIDByGridPos(int x, int y, bool isGround) const {
    const int object = isGround ? 0 : TileAt(kObjectLayer, {x, y});
    return object != 0 ? object : TileAt(kGroundLayer, {x, y});
}

int OuterCityMap::GetTileIDByIdx(int idx, bool isGround) const {
    const Vector2Int gridPos(WorldTool::IdxToGirdPos(idx));
    return GetTileIDByGridPos(gridPos.x, gridPos.y, isGround);
}

bool OuterCityMap::IsTequArea(int idx) const {
    return TileAt(kObjectLayer, WorldTool::IdxToGirdPos(idx)) != 0;
}

void OuterCityMap::InitAreaEdgeEffect(bool isShowAreaEdgeEffect) {
    // Asked for before the set-up, as the map is made, it goes under the root once that comes.
    if (isShowAreaEdgeEffect && !m_isCleared) m_AreaEdgeEffect.emplace(m_rootNodeTrans);
}

void OuterCityMap::AddAreaEdgeEffectConfig(int areaEdgeType, const OuterCityAreaEdgeEffectConfig& config) {
    if (m_AreaEdgeEffect) m_AreaEdgeEffect->AddConfig(static_cast<Data::WORLD_AREA_EDGE_TYPE>(areaEdgeType), config);
}

void OuterCityMap::ShowAreaEdgeEffect() {
    if (m_AreaEdgeEffect) m_AreaEdgeEffect->Show();
}

void OuterCityMap::HideAreaEdgeEffect() {
    if (m_AreaEdgeEffect) m_AreaEdgeEffect->Hide();
}

}  // namespace GameFramework
