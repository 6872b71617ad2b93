#pragma once

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

#include "client/world/marks/GridData.h"
#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// A flat diamond on the world map: the cursor, one cell of a placement, or a castle's range. Its mesh has four
/// vertices: top, right, bottom and left. Whatever works out a placement mark's look asks the scripts.
class MarkTile : public Engine::ScriptComponent {
public:
    using Coordinates = std::array<Engine::Vector2, 4>;
    /// By `MARK_TILE_TYPE` value.
    using UvTable = std::unordered_map<int, Coordinates>;

    void InitMark(std::shared_ptr<const UvTable> uvs, Engine::Handle<Engine::Transform> parent,
                  const Engine::Vector3& worldY, const GridData& data);
    void Destory();

    const GridData& GetGridData() const { return m_data; }
    void SetGridData(const GridData& data);
    EDIT_TYPE GetMode() const { return m_data.type; }
    void SetMode(EDIT_TYPE mode, MARK_TILE_TYPE color);

    MARK_TILE_TYPE Look() const { return m_markType; }
    /// Does nothing while hidden.
    void SetColor(MARK_TILE_TYPE look);
    /// The look that the mark should have on its cell. A placement mark also notes whether the cell may be used.
    MARK_TILE_TYPE CheckHTColor();
    bool isRed() const;
    bool CanGet() const { return m_isCanGet; }
    /// A hidden mark wears the empty look.
    void SetShow(bool show);

    Engine::Vector3 GetPos() const;
    void SetPos(int idx);
    int GetScale() const { return m_scale; }
    void SetScale(int scale);
    /// Puts the mark on the cell at `cell`, a grid position, of the placement whose centre is at (`aimX`, `aimY`).
    void CaculateOffSet(int aimX, int aimY, const Engine::Vector2Int& cell);
    /// The centre has moved to that grid position.
    void Move(int x, int y);

private:
    /// A cell beyond the map's edges names no cell, as its index would name one at the other side, or one that lies
    /// nowhere near: the mark stands where that cell would, and it cannot be used.
    void PlaceAt(const Engine::Vector2Int& gridPos);

    std::shared_ptr<const UvTable> m_meshUVDic;
    /// Added to the cell's position.
    Engine::Vector3 m_worldY{0};
    MARK_TILE_TYPE m_markType = MARK_TILE_TYPE::None;
    GridData m_data;
    /// From the placement's centre: as it was taken, and as it applies to the column that the centre is in now.
    Engine::Vector2Int m_offXY{0}, m_temp{0};
    int m_selfIndex = 0;
    /// Where a mark beyond the map's side stands, in grid units.
    std::optional<Engine::Vector2Int> m_beyondSide;
    int m_scale = 1;
    bool m_isShow = true;
    bool m_xIsEven = false;
    bool m_numIsEven = false;
    /// The mark belongs to a placement.
    bool m_isCenter = false;
    bool m_isCanGet = true;
};

}  // namespace GameFramework
