// Alliance territories: castles grouped into areas, and the outline drawn round each.
#include <unordered_set>

#include "client/world/WorldContent.h"
#include "client/world/marks/DrawArea.h"
#include "client/world/marks/SquareGroups.h"
#include "client/world/pools/MemoryPoolMgr.h"

namespace GameFramework {

using namespace Engine;
using WorldTool::Edge;
using enum WorldTool::Edge;

namespace {

/// A side's left or right edge and its top or bottom edge; `center` for one that it lacks.
struct Halves {
    bool IsCorner() const { return horizontal != center && vertical != center; }

    Edge horizontal = center, vertical = center;
};

Halves HalvesOf(Edge side) {
    switch (side) {
        case left:
        case right:
            return {side, center};
        case top:
        case bottom:
            return {center, side};
        case leftBottom:
            return {left, bottom};
        case rightBottom:
            return {right, bottom};
        case leftTop:
            return {left, top};
        case rightTop:
            return {right, top};
        default:
            return {};
    }
}

/// The edge that two different sides of one cell have in common.
Edge CheackSide(Edge first, Edge second) {
    const Halves a = HalvesOf(first), b = HalvesOf(second);
    if (a.vertical != center && a.vertical == b.vertical) return a.vertical;
    return a.horizontal == b.horizontal ? a.horizontal : center;
}

/// What is left of a side once the line along one of its edges is shared with a neighbour. A corner that has already
/// lost one half to another neighbour is a straight side by now, and loses the rest.
Edge Without(Edge side, Edge shared) {
    const Halves halves = HalvesOf(side);
    if (halves.horizontal == shared) return halves.vertical;
    if (halves.vertical == shared) return halves.horizontal;
    return side;
}

/// The neighbour across an edge: its offset from an even column, and the edge with which it faces back.
struct Neighbour {
    int x, y;
    Edge facing;
};
constexpr Neighbour kAcross[] = {{-1, -1, right}, {1, 0, left}, {1, -1, bottom}, {-1, 0, top}};

size_t SlotOf(Edge edge) {
    return static_cast<size_t>(edge) - static_cast<size_t>(left);
}

}  // namespace

void DrawArea::AddCastle(int idx, int length, int64_t allianceID, std::vector<OffSetData> dataList,
                         const Ground& ground) {
    if (const auto known = m_dic.find(idx); known != m_dic.end()) {
        // The old cells are drawn by the rebuilds that fell due before.
        Settle();
        // The cells that it no longer lists would keep their borders for good: no outline has them any more.
        CrossData& castle = *known->second;
        std::unordered_set<int> listed;
        for (const OffSetData& cell : dataList) listed.insert(cell.idx);
        for (const OffSetData& cell : castle.list) {
            if (!listed.contains(cell.idx)) castle.dropped.push_back(cell.idx);
        }
        castle.list = std::move(dataList);
        return;
    }
    CrossData& castle = *(m_dic[idx] = MemoryPoolMgr::Instance().GetCrossData());
    castle.center = idx;
    castle.length = length;
    castle.AllianceID = allianceID;
    castle.list = std::move(dataList);
    MarkDue(ground);
    if (allianceID == WorldContent::PlayerAlliance()) CreatNewEffect(idx, length);
}

void DrawArea::RemoveCastle(int idx, const Ground& ground) {
    // Whether it stands alone, and which of its cells show a border, are the rebuilds' before. A castle that the
    // rebuild which is due groups with others, and a centre that is not known, need neither: a rebuild follows the
    // removal whether or not the due one is carried out first, and it draws every cell that the castles left list anew,
    // as carrying out the due one and then it would. So a burst of removals costs one rebuild too. A lone castle takes
    // its cells off without one, leaving the lines that it took from the allies it touches as they are.
    if (!m_due || !GroupedWhenDue(idx)) Settle();
    if (const auto entry = m_dic.find(idx); entry != m_dic.end()) {
        std::unique_ptr<CrossData> castle = std::move(entry->second);
        m_dic.erase(entry);
        for (const OffSetData& cell : castle->list) {
            m_sideArr.erase(cell.idx);
            TakeBorderOff(cell.idx);
        }
        TakeOff(castle->dropped);
        const bool wasLone = castle->IsLone();
        MemoryPoolMgr::Instance().RecoverCrossData(std::move(castle));
        if (wasLone) return;
    }
    MarkDue(ground);
}

bool DrawArea::GroupedWhenDue(int idx) {
    const auto entry = m_dic.find(idx);
    if (entry == m_dic.end()) return true;
    // The rebuild groups the castles afresh before it draws.
    GroupCastles();
    return !entry->second->IsLone();
}

void DrawArea::MarkDue(const Ground& ground) {
    m_due = true;
    m_dueGround = ground;
    m_dueAlliance = WorldContent::PlayerAlliance();
}

void DrawArea::Settle() {
    if (!m_due) return;
    m_due = false;
    const Ground ground = std::exchange(m_dueGround, nullptr);
    // The player's record takes a new alliance before it tells of it: the player's colour goes to the borders it went
    // to when the rebuild fell due.
    m_drawingFor = m_dueAlliance;
    struct Drawn {
        ~Drawn() { drawingFor.reset(); }
        std::optional<int64_t>& drawingFor;
    } drawn{m_drawingFor};
    SplitCastle(ground);
}

void DrawArea::SplitCastle(const Ground& ground) {
    // Those of them that another outline has are drawn again below.
    for (const auto& [centre, castle] : m_dic) TakeOff(std::exchange(castle->dropped, {}));
    for (auto& cells : m_unpaired) cells.clear();
    GroupCastles();

    Cells drawArr;
    const auto addCellsOf = [&drawArr](const CrossData& castle) {
        for (const OffSetData& cell : castle.list) drawArr.try_emplace(cell.idx, cell);
    };
    for (const auto& [centre, castle] : m_dic) {
        if (castle->IsLone()) addCellsOf(*castle);
    }
    DrawCombinArea(drawArr, ground);

    for (const auto& [centre, castle] : m_dic) {
        if (castle->IsLone() || castle->isBelong) continue;
        drawArr.clear();
        addCellsOf(*castle);
        std::vector<int> inside;
        Recursive(drawArr, inside, *castle);
        CutRepeat(drawArr, inside);
        DrawCombinArea(drawArr, ground);
    }
}

void DrawArea::GroupCastles() {
    std::vector<CrossData*> castles;
    std::vector<SquareGroups::Square> squares;
    castles.reserve(m_dic.size());
    squares.reserve(m_dic.size());
    for (const auto& [centre, castle] : m_dic) {
        castle->ClearChain();
        castles.push_back(castle.get());
        squares.push_back({castle->center, castle->length});
    }
    const std::vector<std::vector<int>> chains = SquareGroups::Group(squares);
    for (size_t owner = 0; owner < castles.size(); ++owner) {
        for (const int later : chains[owner]) {
            castles[owner]->chain.push_back(castles[later]->center);
            castles[later]->isBelong = castles[owner]->center;
        }
    }
}

void DrawArea::Recursive(Cells& drawArr, std::vector<int>& inside, const CrossData& owner) {
    for (const int centre : owner.chain) {
        const CrossData& castle = *m_dic.at(centre);
        for (const OffSetData& cell : castle.list) {
            const auto [entry, isNew] = drawArr.try_emplace(cell.idx, cell);
            OffSetData& known = entry->second;
            if (isNew || known.belongAlliance != cell.belongAlliance) {
                known = cell;
            } else if (!cell.isEdge || !known.isEdge) {
                inside.push_back(cell.idx);
            } else if (cell.side != known.side) {
                if (HalvesOf(cell.side).IsCorner() || HalvesOf(known.side).IsCorner()) known.isConer = false;
                known.side = CheackSide(cell.side, known.side);
                if (known.side == center) inside.push_back(cell.idx);
            }
        }
        Recursive(drawArr, inside, castle);
    }
}

void DrawArea::CutRepeat(Cells& drawArr, const std::vector<int>& inside) {
    for (const int cell : inside) drawArr.erase(cell);
    TakeOff(inside);
}

void DrawArea::TakeOff(const std::vector<int>& cells) {
    for (const int cell : cells) {
        m_sideArr.erase(cell);
        TakeBorderOff(cell);
    }
}

void DrawArea::DrawCombinArea(const Cells& drawArr, const Ground& ground) {
    for (const auto& [cell, listed] : drawArr) {
        m_sideArr.erase(cell);
        // A cell inside a square, which may stand over another alliance's rim that an earlier rebuild drew.
        if (listed.side == center) {
            RemoveGrid(cell);
            continue;
        }
        OffSetData data = listed;
        const Halves halves = HalvesOf(data.side);
        for (const Edge edge : {halves.horizontal, halves.vertical}) {
            if (edge != center) CanDraw(data, edge);
        }
        if (data.side == center) {
            RemoveGrid(cell);
            continue;
        }
        m_sideArr[cell] = data.side;
        if (const Handle<MeshRenderer> render = ground(cell)) DrawGrid(data, render);
    }
}

void DrawArea::CanDraw(OffSetData& data, Edge edge) {
    const Neighbour& across = kAcross[SlotOf(edge)];
    // Wide, since a script's cell may say that it lies anywhere; beyond the grid the index wraps as the grid's does.
    const int64_t x = Math::ToInt(data.pos.x), y = Math::ToInt(data.pos.y);
    const int cell =
        WorldTool::GridPosToIdx(static_cast<int>(x + across.x), static_cast<int>(y + across.y + (x % 2 != 0 ? 1 : 0)));
    // Beyond the map's west or east side the index names a cell at the other side, which is no neighbour.
    const bool isBeyondSide = x + across.x < 0 || x + across.x >= WorldTool::numberTilesX;

    auto& facing = m_unpaired[SlotOf(across.facing)];
    const auto partner = isBeyondSide ? facing.end() : facing.find(cell);
    if (partner == facing.end() || partner->second.belongAlliance != data.belongAlliance) {
        m_unpaired[SlotOf(edge)][data.idx] = data;
        return;
    }

    // The partner keeps its other half, also in `m_sideArr`, so that it comes back so when it streams in again.
    const std::optional<DrawAreaData> drawn = RemoveGrid(cell);
    if (const Edge rest = Without(SideOf(cell), across.facing); rest != center) {
        m_sideArr[cell] = rest;
        if (drawn) DrawGrid({cell, rest, drawn->render, partner->second.belongAlliance});
    } else {
        m_sideArr.erase(cell);
    }
    facing.erase(partner);
    data.side = Without(data.side, edge);
}

}  // namespace GameFramework
