#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "client/world/WorldTool.h"
#include "client/world/marks/MarkTile.h"
#include "engine/base/Lifetime.h"
#include "engine/base/OrderedMap.h"

namespace GameFramework {

/// The world map's marks. Outside the edit mode a cursor shows a cell. Inside it the square of a placement follows the
/// camera, and each of its cells shows whether it may be used. A grid text is described at `GridData::Parse`; a
/// malformed one throws before anything has changed.
class EditMap {
public:
    /// The longest side of a placement that is marked: a mark is an object for each cell, and a script's side of a
    /// thousand would make a million of them. A placement is a few cells long.
    static constexpr int kLongestPlacement = 64;
    /// The marks of one placement, whose entries may each be of the longest side.
    static constexpr int kMostMarks = kLongestPlacement * kLongestPlacement;

    explicit EditMap(Engine::Handle<Engine::Transform> parent);
    /// Destroys every mark. Later calls find none and make none.
    void DestoryEditMap();

    // These four do nothing in the edit mode.

    void ShowGrid(int curIdx, MARK_TILE_TYPE type);
    void SetHTileType(MARK_TILE_TYPE type);
    void HideGrid();
    void ShowMultiGrid(int curIdx, std::string_view gridData);

    void ChangeEditMode(bool mode, int curIndex, std::string_view data);
    bool IsEditMode() const { return m_isEditMode; }
    void Move(int idx);
    /// The placement's cell, or -1 when one of its cells cannot be used, its square was too long to be marked or the
    /// marks were destroyed.
    int GetCurIdx() const;

    /// The ranges that an alliance's placement is checked against. The first given for a cell stays.
    void AddAllianceCastle(int idx, int length, int64_t allianceID);
    void RemoveAllianceCastle(int idx);

    /// The diamond inscribed in the atlas's cell of that number.
    MarkTile::Coordinates RefreshUV(int id) const;

private:
    using Mark = Engine::Handle<MarkTile>;

    void Enter(int curIndex, const std::vector<GridData>& entries);
    void Leave();
    /// Hands a new mark to `made`, within the call or once its template comes: it answers late while another read
    /// loads its bundle. An empty one when the template is missing; nothing once the marks were destroyed.
    void CreateMark(std::function<void(Mark)> made);
    /// Puts the hidden cursor on the cell, and builds the squares round it.
    void CreateHTile(int curIndex, const std::vector<GridData>& entries);
    void CreateHTObj(const std::vector<WorldTool::OffSetData>& cells);
    void CreatBigTile(int aimIdx, const GridData& data);
    void ClearOtherHTile();
    void MoveAboutAllianceCastle();

    /// The atlas's columns and rows, and the inset that keeps a cell's neighbours from bleeding in.
    float m_wCnt, m_hCnt, m_internal;
    std::shared_ptr<MarkTile::UvTable> m_meshUVDic = std::make_shared<MarkTile::UvTable>();
    std::string m_templatePath;
    /// The lift of the cursor and the castles' ranges, and that of a placement's marks.
    Engine::Vector3 HTile_Y, HTile_Y2;

    Engine::Handle<Engine::Transform> HTileParent;
    Mark m_myMark;
    std::vector<Mark> m_myCenterHTile;
    /// A castle's entry is empty until its mark comes, and the mark taken is the one last asked for.
    Engine::OrderedMap<int, Mark> HTileCaches;
    std::unordered_map<int, int> m_castleAsks;
    int m_asks = 0;
    /// Counts the placements, so that a mark that comes after its own has gone is not taken.
    int m_placement = 0;
    /// Until the marks are destroyed.
    Engine::Lifetime m_lifetime;

    bool m_isEditMode = false;
    /// A square of the placement was too long to be marked, so none of its cells was asked about.
    bool m_unmarked = false;
    int m_curIndex = 0;
    GridData m_curData;
    /// Where the placement started.
    Engine::Vector2Int m_idxPos{0};
};

}  // namespace GameFramework
