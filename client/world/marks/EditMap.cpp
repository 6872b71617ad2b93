#include "client/world/marks/EditMap.h"

#include <algorithm>

#include "client/framework/events/LuaCall.h"
#include "client/world/WorldContent.h"
#include "client/world/marks/DrawArea.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;
using WorldContent::PlayerAlliance;
using WorldContent::Settings;

namespace {

/// The neighbour further in of a cell on the map's rim; any other cell itself.
int OffTheRim(int cell) {
    if (!WorldTool::IsSideGrid(cell)) return cell;
    Vector2 position = glm::max(WorldTool::IdxToGirdPos(cell), Vector2(1));
    if (position.x == WorldTool::GetBigMapWidth() - 1) --position.x;
    if (position.y == WorldTool::GetBigMapHeight() * 0.5f - 1) --position.y;
    return WorldTool::GridPosToIdx(position);
}

/// The marks use six looks; the atlas's size comes from a downloaded table and sizes the table of looks.
constexpr float kMostLooks = 256;

void ShowTerritories(bool show) {
    if (const auto borders = DrawArea::Instance()) borders->CreateArea(show, show);
}

}  // namespace

EditMap::EditMap(Handle<Transform> parent)
    : m_wCnt(Settings().GetFloatValue("FLASH_UV_W_COUNT", 3)),
      m_hCnt(Settings().GetFloatValue("FLASH_UV_H_COUNT", 2)),
      m_internal(Settings().GetFloatValue("FLASH_UV_INTERNAL", 0.0015f)),
      m_templatePath(WorldContent::PathOf("HTile_ID", 5005)),
      HTile_Y(0, Settings().GetFloatValue("BLOCK_GRID_Y", 0.01f), 0),
      HTile_Y2(0, Settings().GetFloatValue("BLOCK_GRID_Y2", 0.02f), 0),
      HTileParent(SceneObject::Create("HTile", parent)->GetTransform()) {
    const float looks = m_wCnt * m_hCnt;
    if (looks > kMostLooks) Log::Error("The marks' atlas keeps only {} of its {} looks", kMostLooks, looks);
    for (int id = 1; static_cast<float>(id) <= std::min(looks, kMostLooks); ++id) (*m_meshUVDic)[id] = RefreshUV(id);
    m_curData.allianceID = PlayerAlliance();
    // Calls before the cursor has come find none.
    CreateMark([this, looks = m_curData](const Mark& mark) {
        if (!mark) return;
        mark->InitMark(m_meshUVDic, HTileParent, HTile_Y, looks);
        m_myMark = mark;
    });
}

void EditMap::DestoryEditMap() {
    m_lifetime.End();
    ClearOtherHTile();
    if (HTileParent) HTileParent->Owner().Destroy();
    HTileParent = nullptr;
    m_myMark = nullptr;
}

MarkTile::Coordinates EditMap::RefreshUV(int id) const {
    const auto number = static_cast<float>(id);
    const bool endsRow = std::fmod(number, m_wCnt) == 0;
    const float column = endsRow ? m_wCnt : std::fmod(number, m_wCnt);
    const float row = std::floor(number / m_wCnt) - (endsRow ? 1 : 0);

    const Vector2 cell = 1.0f / Vector2(m_wCnt, m_hCnt);
    const Vector2 centre{(column - 0.5f) * cell.x, 1 - (row + 0.5f) * cell.y};
    const Vector2 right{cell.x / 2 - m_internal, 0}, up{0, cell.y / 2 - m_internal};
    return {centre + up, centre + right, centre - up, centre - right};
}

void EditMap::CreateMark(std::function<void(Mark)> made) {
    if (!HTileParent) return;
    WorldContent::Instantiate(m_templatePath, HTileParent,
                              {&m_lifetime, [this, made = std::move(made)](Handle<Transform> instance) {
                                   const Mark mark = instance ? instance->GetComponent<MarkTile>() : nullptr;
                                   if (instance && !mark) {
                                       WorldContent::ReportFailedRead(m_templatePath, "it has no MarkTile");
                                       instance->Owner().Destroy();
                                   }
                                   made(mark);
                               }});
}

void EditMap::ShowGrid(int curIdx, MARK_TILE_TYPE type) {
    if (m_isEditMode || !m_myMark) return;
    m_myMark->SetShow(true);
    m_curIndex = curIdx;
    m_myMark->SetPos(curIdx);
    SetHTileType(type);
}

void EditMap::SetHTileType(MARK_TILE_TYPE type) {
    if (!m_isEditMode && m_myMark) m_myMark->SetMode(EDIT_TYPE::None, type);
}

void EditMap::HideGrid() {
    if (m_isEditMode) return;
    if (m_myMark) m_myMark->SetShow(false);
    ClearOtherHTile();
}

void EditMap::ShowMultiGrid(int curIdx, std::string_view gridData) {
    if (!m_isEditMode) CreateHTile(curIdx, GridData::Parse(gridData, PlayerAlliance()));
}

void EditMap::CreateHTile(int curIndex, const std::vector<GridData>& entries) {
    m_curIndex = curIndex;
    m_idxPos = WorldTool::IdxToGirdPos(curIndex);
    if (m_myMark) {
        m_myMark->SetPos(curIndex);
        m_myMark->SetShow(false);
    }
    // Each entry with a kind marks a whole square of its own, over the others.
    int marks = 0;
    for (const GridData& entry : entries) {
        if (entry.type != EDIT_TYPE::None) {
            m_curData = entry;
            if (entry.num > kLongestPlacement) {
                Log::Error("A placement of side {} is not marked: its side is at most {}", entry.num,
                           kLongestPlacement);
                m_unmarked = true;
                continue;
            }
            const int side = std::max(entry.num, 0);
            if (marks + side * side > kMostMarks) {
                Log::Error("A placement's square of side {} is not marked: its squares make at most {} marks", side,
                           kMostMarks);
                m_unmarked = true;
                continue;
            }
            marks += side * side;
            CreateHTObj(WorldTool::CreateArea(curIndex, entry.num, false));
        } else if (m_myMark) {
            m_myMark->SetShow(true);
            m_myMark->SetGridData(entry);
        }
    }
}

void EditMap::CreateHTObj(const std::vector<WorldTool::OffSetData>& cells) {
    // A template that is missing now is missing for every cell: the square stops at the first, and is logged once.
    const auto missing = std::make_shared<bool>(false);
    for (const WorldTool::OffSetData& cell : cells) {
        if (*missing) return;
        CreateMark([this, cell = Vector2Int(cell.pos), origin = m_idxPos, at = m_curIndex, placement = m_placement,
                    missing](Mark mark) {
            if (!mark) {
                *missing = true;
                return;
            }
            if (placement != m_placement) return mark->Destory();
            mark->InitMark(m_meshUVDic, HTileParent, HTile_Y2, m_curData);
            // Its look asks the scripts, which may have left the mode, and cleared the placement, meanwhile.
            if (placement != m_placement) return mark->Destory();
            m_myCenterHTile.push_back(mark);
            mark->CaculateOffSet(origin.x, origin.y, cell);
            // The square may have moved on while the mark was on its way.
            const Vector2Int to(WorldTool::IdxToGirdPos(m_curIndex));
            if (m_curIndex != at) mark->Move(to.x, to.y);
        });
    }
}

void EditMap::ClearOtherHTile() {
    ++m_placement;
    m_unmarked = false;
    for (const Mark& mark : std::exchange(m_myCenterHTile, {})) {
        if (mark) mark->Destory();
    }
    while (!HTileCaches.empty()) RemoveAllianceCastle(HTileCaches.begin()->first);
}

void EditMap::ChangeEditMode(bool mode, int curIndex, std::string_view data) {
    if (mode == m_isEditMode) return;
    if (mode) {
        Enter(curIndex, GridData::Parse(data, PlayerAlliance()));
    } else {
        Leave();
    }
}

void EditMap::Enter(int curIndex, const std::vector<GridData>& entries) {
    m_isEditMode = true;
    ShowTerritories(false);
    // A square that `ShowMultiGrid` left standing would join the placement, follow the camera with it and have its
    // cells asked about.
    ClearOtherHTile();
    CreateHTile(OffTheRim(curIndex), entries);
    // A script asked while the marks were made may have left the mode already, and been told so.
    if (!m_isEditMode) return;
    // A handler that fails is logged, and the scripts that entered the mode hear no error of it.
    Util::TellScripts(LuaEventConst::CHANGE_IN_EDITOR_MODE);
    if (m_curData.type == EDIT_TYPE::ALLIANCE_AREA) MoveAboutAllianceCastle();
}

void EditMap::Leave() {
    ShowTerritories(true);
    ClearOtherHTile();
    m_curData = {.allianceID = m_myMark ? m_myMark->GetGridData().allianceID : PlayerAlliance()};
    if (m_myMark) {
        m_myMark->SetShow(true);
        m_myMark->SetGridData(m_curData);
    }
    m_isEditMode = false;
}

void EditMap::Move(int idx) {
    if (idx == m_curIndex) return;
    const Vector2Int to(WorldTool::IdxToGirdPos(idx));
    // A copy, since each mark asks the scripts, which may leave the mode.
    for (const Mark& mark : std::vector(m_myCenterHTile)) {
        if (mark) mark->Move(to.x, to.y);
    }
    if (m_myMark) m_myMark->Move(to.x, to.y);
    m_curIndex = idx;
    if (m_curData.type == EDIT_TYPE::ALLIANCE_AREA) MoveAboutAllianceCastle();
}

int EditMap::GetCurIdx() const {
    const auto isUnusable = [](const Mark& mark) { return mark && !mark->CanGet(); };
    // Cells that were never asked about are not offered, nor are any once the marks were destroyed.
    if (m_unmarked || !HTileParent) return -1;
    return isUnusable(m_myMark) || std::ranges::any_of(m_myCenterHTile, isUnusable) ? -1 : m_curIndex;
}

void EditMap::AddAllianceCastle(int idx, int length, int64_t allianceID) {
    using enum MARK_TILE_TYPE;
    if (HTileCaches.contains(idx) || !m_myMark) return;
    // The player's alliance now, as the cursor's colour takes it: the cursor's own is the one that the player had when
    // the map opened, or last gave it a size, and a player may join or leave an alliance on the map.
    const bool isOwn = allianceID == PlayerAlliance();
    CreatBigTile(idx, {length, EDIT_TYPE::None, isOwn ? Union_Building_Same : Union_Building_Dif, None, allianceID});
}

void EditMap::CreatBigTile(int aimIdx, const GridData& data) {
    HTileCaches[aimIdx] = nullptr;
    const int ask = m_castleAsks[aimIdx] = ++m_asks;
    CreateMark([this, aimIdx, data, ask](const Mark& mark) {
        const auto entry = HTileCaches.find(aimIdx);
        const auto asked = m_castleAsks.find(aimIdx);
        if (entry == HTileCaches.end() || asked == m_castleAsks.end() || asked->second != ask) {
            if (mark) mark->Destory();
            return;
        }
        m_castleAsks.erase(asked);
        // Without a mark the castle is not kept, so that it may be added again.
        if (!mark) {
            HTileCaches.erase(entry);
            return;
        }
        mark->InitMark(m_meshUVDic, HTileParent, HTile_Y, data);
        mark->SetPos(aimIdx);
        entry->second = mark;
        if (m_isEditMode && m_curData.type == EDIT_TYPE::ALLIANCE_AREA) MoveAboutAllianceCastle();
    });
}

void EditMap::RemoveAllianceCastle(int idx) {
    m_castleAsks.erase(idx);
    const auto entry = HTileCaches.find(idx);
    if (entry == HTileCaches.end()) return;
    if (entry->second) entry->second->Destory();
    HTileCaches.erase(entry);
}

void EditMap::MoveAboutAllianceCastle() {
    if (!m_myMark) return;
    const bool isCrossed = std::ranges::any_of(HTileCaches, [this](const auto& entry) {
        const Mark& castle = entry.second;
        return castle && castle->GetGridData().allianceID != PlayerAlliance() &&
               WorldTool::CheckAreaCross(castle->GetPos(), castle->GetScale() / 2, m_myMark->GetPos(),
                                         m_myMark->GetScale() / 2, true);
    });
    const GridData& looks = m_myMark->GetGridData();
    m_myMark->SetColor(isCrossed ? looks.erColor : looks.okColor);
}

}  // namespace GameFramework
