// The world map's marks, its edit mode and the alliances' territories.

#include <fmt/format.h>

#include "client/framework/events/LuaCall.h"
#include "client/world/map/OuterCityMap.h"
#include "client/world/marks/DrawArea.h"
#include "engine/base/Log.h"

namespace GameFramework {

using namespace Engine;
using WorldTool::OffSetData;

void OuterCityMap::ShowGrid(int tileIdx, MARK_TILE_TYPE frame) {
    if (m_editMap) m_editMap->ShowGrid(tileIdx, frame);
}

// The edit map takes its tile and size as an index and a string, so the grid position is converted
// first and the length put in front of fixed fields: a length of 3 gives "3;2;1;1".
void OuterCityMap::ShowMultiGrid(const Vector2& gridPos, int length) {
    if (m_editMap) m_editMap->ShowMultiGrid(WorldTool::GridPosToIdx(gridPos), fmt::format("{};2;1;1", length));
}

void OuterCityMap::HideGrid() {
    if (m_editMap) m_editMap->HideGrid();
}

void OuterCityMap::SetEditMode(bool isEdit, const std::string& passData) {
    if (!m_editMap) return;
    // Read before ChangeEditMode, which may alter what IsEditMode answers. Scripts are told only
    // on a change from on to off, so a repeated call with false stays silent.
    const bool isLeaving = IsEditMode() && !isEdit;
    m_editMap->ChangeEditMode(isEdit, m_curTileIdx, passData);
    // As on entering, a handler that fails is logged and the scripts that left the mode hear no error of it.
    if (isLeaving) Util::TellScripts(LuaEventConst::WORLD_CHECK_ALLIANCE_CASTLE);
}

// Does nothing outside edit mode. The pointer isn't checked here, so IsEditMode must be true only
// while m_editMap is set.
void OuterCityMap::AddAllianceCastle(int Index, int length, int64_t allianceId) {
    if (IsEditMode()) m_editMap->AddAllianceCastle(Index, length, allianceId);
}

Handle<MeshRenderer> OuterCityMap::GroundOf(int cell) {
    BufferItem* quad = m_ground.Find(cell);
    return quad ? quad->RefMeshRender() : nullptr;
}

DrawArea::Ground OuterCityMap::GroundForBorders() {
    // The borders keep it until their rebuild, which may come once the map has gone.
    return [map = weak_from_this()](int cell) -> Handle<MeshRenderer> {
        // Holding the strong reference through the lookup keeps the map from being destroyed in
        // the middle of it.
        const std::shared_ptr<Object> alive = map.lock();
        return alive ? static_cast<OuterCityMap&>(*alive).GroundOf(cell) : nullptr;
    };
}

// Builds the area from the tile and length and passes force as false, so the edit map hears of the
// castle too.
void OuterCityMap::DrawMapArea(int aimIdx, int length, int64_t allianceID) {
    DrawMapArea(aimIdx, length, allianceID, WorldTool::CreateArea(aimIdx, length, true), false);
}

void OuterCityMap::DrawMapArea(int aimIdx, int length, int64_t allianceID, std::vector<OffSetData> list, bool force) {
    // A forced draw leaves the edit map alone and only gives the castle to the borders.
    if (!force) AddAllianceCastle(aimIdx, length, allianceID);
    if (const auto borders = DrawArea::Instance()) {
        borders->AddCastle(aimIdx, length, allianceID, std::move(list), GroundForBorders());
    }
}

// Mirrors DrawMapArea: the edit map is told only in edit mode, the borders whenever their instance
// exists.
void OuterCityMap::RemoveMpaArea(int aimIdx) {
    if (IsEditMode()) m_editMap->RemoveAllianceCastle(aimIdx);
    if (const auto borders = DrawArea::Instance()) {
        borders->RemoveCastle(aimIdx, GroundForBorders());
    }
}

void OuterCityMap::ShowMapArea(bool showEffect, bool isShow) {
    if (const auto borders = DrawArea::Instance()) borders->CreateArea(showEffect, isShow);
}

void OuterCityMap::CheckGridInDraw(const OffSetData& data) {
    const auto borders = DrawArea::Instance();
    // A cell with no quad in m_ground has nothing to draw a border on and is skipped.
    if (const auto render = GroundOf(data.idx); render && borders) borders->CheckGridIndDraw(data, render);
}

}  // namespace GameFramework
