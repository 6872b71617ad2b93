#include "client/world/marks/MarkTile.h"

#include "client/framework/events/LuaCall.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldTool.h"
#include "engine/base/Log.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

const ComponentClass<MarkTile> kRegistered;

void MarkTile::InitMark(std::shared_ptr<const UvTable> uvs, Handle<Transform> parent, const Vector3& worldY,
                        const GridData& data) {
    m_meshUVDic = std::move(uvs);
    GetTransform().SetParent(parent);
    m_worldY = worldY;
    SetGridData(data);
}

void MarkTile::Destory() {
    if (!IsDestroyed()) Owner().Destroy();
}

void MarkTile::SetGridData(const GridData& data) {
    m_data = data;
    m_numIsEven = data.num % 2 == 0;
    SetScale(data.type != EDIT_TYPE::None ? 1 : data.num);
    SetColor(CheckHTColor());
}

void MarkTile::SetMode(EDIT_TYPE mode, MARK_TILE_TYPE color) {
    m_data.type = mode;
    m_data.okColor = color;
    SetColor(CheckHTColor());
}

void MarkTile::SetColor(MARK_TILE_TYPE look) {
    if (!m_isShow || look == m_markType || !m_meshUVDic || IsDestroyed()) return;
    const auto coordinates = m_meshUVDic->find(static_cast<int>(look));
    if (coordinates == m_meshUVDic->end()) {
        Log::Error("The marks' atlas has no look {}", static_cast<int>(look));
        return;
    }
    m_markType = look;
    const Handle<MeshRenderer> renderer = GetComponent<MeshRenderer>();
    if (renderer && renderer->SharedMesh()) renderer->OwnMesh()->SetUv(coordinates->second);
}

MARK_TILE_TYPE MarkTile::CheckHTColor() {
    m_isCenter = m_data.type != EDIT_TYPE::None;
    if (!m_isCenter) return m_data.okColor;
    m_isCanGet = !isRed();
    return m_isCanGet ? m_data.okColor : m_data.erColor;
}

bool MarkTile::isRed() const {
    if (m_beyondSide) return true;
    if (const auto scene = OuterCityMgr::Instance(); scene && scene->IsBlock(m_selfIndex)) return true;
    // Asked as the placement follows the camera, which must go on whatever the scripts do: a check that fails has its
    // error logged, and its cell is not offered, since the scripts could not say that it may be used.
    Script::LuaValues answer;
    const bool answered = Log::Guard([&] {
        answer = Util::CallMethod("HostLuaHelper.GetCurrentGridCanUse", m_selfIndex, m_data.type, m_data.allianceID);
    });
    return !answered || (!answer.empty() && !answer.front().ToBool());
}

void MarkTile::SetShow(bool show) {
    if (!show) SetColor(MARK_TILE_TYPE::None);
    m_isShow = show;
    if (show) SetColor(CheckHTColor());
}

Vector3 MarkTile::GetPos() const {
    return GetTransform().Position();
}

void MarkTile::SetPos(int idx) {
    m_selfIndex = idx;
    m_beyondSide.reset();
    GetTransform().SetPosition(WorldTool::IdxToWorldPos(idx) + m_worldY);
}

void MarkTile::PlaceAt(const Vector2Int& gridPos) {
    const Vector2Int size(WorldTool::numberTilesX, WorldTool::numberTilesY / 2);
    if (glm::all(glm::greaterThanEqual(gridPos, Vector2Int(0))) && glm::all(glm::lessThan(gridPos, size))) {
        return SetPos(WorldTool::GridPosToIdx(gridPos.x, gridPos.y));
    }
    m_selfIndex = WorldTool::kNoCell;
    m_beyondSide = gridPos;
    // The lattice beyond the map: odd columns half a row lower.
    const float z = -(2 * static_cast<float>(gridPos.y) + static_cast<float>(gridPos.x & 1));
    GetTransform().SetPosition(Vector3(static_cast<float>(gridPos.x), 0, z) + m_worldY);
}

void MarkTile::SetScale(int scale) {
    m_scale = scale;
    GetTransform().SetLocalScale(Vector3(static_cast<float>(scale)));
    if (scale == 1) {
        m_worldY.z = 0;
    } else {
        m_numIsEven = scale % 2 == 0;
        if (!m_numIsEven || m_isCenter) return;
        // The middle of an even square is the top corner of its centre cell.
        m_worldY.z += 1;
    }
    m_beyondSide ? PlaceAt(*m_beyondSide) : SetPos(m_selfIndex);
}

void MarkTile::CaculateOffSet(int aimX, int aimY, const Vector2Int& cell) {
    m_xIsEven = aimX % 2 == 0;
    m_offXY = cell - Vector2Int(aimX, aimY);
    m_temp.x = m_offXY.x;
    PlaceAt(cell);
    SetColor(CheckHTColor());
}

void MarkTile::Move(int x, int y) {
    if (m_isCenter) {
        // Odd columns lie half a row lower, so from a column of the other parity the square is its own mirror image.
        const bool isMirrored = (x % 2 == 0) != m_xIsEven;
        m_temp.y = isMirrored ? -m_offXY.y - (m_numIsEven ? 1 : 0) : m_offXY.y;
    }
    PlaceAt({x + m_temp.x, y + m_temp.y});
    if (m_isCenter && m_isShow) SetColor(CheckHTColor());
}

}  // namespace GameFramework
