#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "tools/standins/game/GameServer.h"
#include "tools/standins/game/GameSession.h"
#include "tools/standins/proto/world.pb.h"

// The world map as the server keeps it: a pattern of blocks, each with a castle, a monster that its marches attack,
// and in every other block a rebel camp, each moved to open ground nearby when the map blocks its place, and left out
// when the block has none. The marches repeat on a cycle, so any client sees them under way. The player's own marches
// go where the player sends them, and a pack of wolves that one of them beats is followed by a fresh one.
namespace StandIns {
namespace {

constexpr std::uint16_t kViewRequestId = 9003;
constexpr std::uint16_t kViewId = 9004;
constexpr std::uint16_t kMarchOrderId = 9005;

constexpr int kMapSide = 720;
constexpr int kBlock = 12;
constexpr int kBlocks = kMapSide / kBlock;
constexpr int kReach = 2;  ///< Blocks round the looked-at one, which covers the client's window.
constexpr int kAlliances = 3;

constexpr std::int64_t kCycleMs = 40'000;
constexpr int kTravelMs = 15'000;
constexpr int kFightMs = 8'000;
/// The second march reaches the fight this long after the first.
constexpr int kSecondMarchMs = 4'000;
constexpr int kOwnTravelMs = 8'000;
constexpr int kOwnFightMs = 6'000;
/// How near to the cell that a march was sent to a monster must stand to be the one that it fights, in columns and
/// rows.
constexpr int kFightReach = 2;

int Cell(int x, int y) {
    return x + y * kMapSide;
}

std::uint32_t Mix(int bx, int by) {
    std::uint32_t h = static_cast<std::uint32_t>(bx) * 73'856'093u ^ static_cast<std::uint32_t>(by) * 19'349'663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

/// Where the pattern puts a unit in its block: columns and rows from the block's corner, and how many columns and rows
/// round it must be open.
struct Place {
    int x, y;
    int reachX = 0, reachY = 0;
};
constexpr Place kCastle{3, 3, 2, 1}, kMonster{8, 7}, kRebels{4, 9};

/// The nearest cell to (x0, y0) with open ground round it that `within` allows, no more than a block's side away; -1
/// when there is none. Without a map every cell is open.
template <typename Within>
int OpenNear(const std::vector<bool>& blocked, int x0, int y0, const Place& place, Within within) {
    const auto isOpen = [&](int x, int y) {
        for (int dy = -place.reachY; dy <= place.reachY; ++dy) {
            for (int dx = -place.reachX; dx <= place.reachX; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= kMapSide || py >= kMapSide) return false;
                const auto cell = static_cast<std::size_t>(Cell(px, py));
                if (cell < blocked.size() && blocked[cell]) return false;
            }
        }
        return true;
    };
    for (int ring = 0; ring < kBlock; ++ring) {
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                const int x = x0 + dx, y = y0 + dy;
                if (std::max(std::abs(dx), std::abs(dy)) != ring || !within(x, y)) continue;
                if (isOpen(x, y)) return Cell(x, y);
            }
        }
    }
    return -1;
}

/// The pattern's cell for a unit of a block, or else the nearest cell of the block with open ground round it; -1 when
/// the block has none.
int Site(const std::vector<bool>& blocked, int bx, int by, const Place& place) {
    return OpenNear(blocked, bx * kBlock + place.x, by * kBlock + place.y, place,
                    [&](int x, int y) { return x / kBlock == bx && y / kBlock == by; });
}

/// Where the wolves of the player's own block stand from the player's castle, a fresh pack at the other place each
/// time the last is beaten: on open ground in the map's opening view, which is centred on the castle (above and to the
/// left of it, and below and to the right), far enough that a tap on them is not a tap on the castle's walls, and far
/// enough apart that a fresh pack that comes before a fight's end is not taken for the pack fought.
constexpr std::array<Place, 2> kWolvesInSight{{{-4, -1}, {3, 1}}};

/// What the server keeps of one player's world: a fight is won by the clock, so a pack is beaten in time even when
/// the player is away when the fight ends.
struct PlayerWorld {
    /// By block, when each of the player's fights with its monster is won, in server time, earliest first.
    std::map<int, std::vector<std::int64_t>> wins;
    int marches = 0;  ///< The player's own, sent so far.
    /// The player's own marches whose fight may not be over yet, oldest first.
    std::vector<sample::WorldUnit> sent;

    /// How many of the block's packs the player has beaten by then.
    int Beaten(int block, std::int64_t now) const {
        const auto found = wins.find(block);
        if (found == wins.end()) return 0;
        return static_cast<int>(std::upper_bound(found->second.begin(), found->second.end(), now) -
                                found->second.begin());
    }
};

/// A block's monster keeps its id until it is beaten; each fresh pack has one of its own.
std::int64_t MonsterId(int block, int beaten) {
    constexpr std::int64_t kFreshPacks = std::int64_t{1} << 40;
    return beaten == 0 ? 100'000 + block : kFreshPacks + std::int64_t{beaten} * kBlocks * kBlocks + block;
}

bool HoldsHome(GameSession& session, int bx, int by) {
    const int home = session.Player().castleGrid;
    return home >= 0 && home % kMapSide / kBlock == bx && home / kMapSide / kBlock == by;
}

/// The block's monster. The player's own block keeps its monster in sight of the player's castle, so that the map
/// opens on something to fight; it may stand over the block's edge, as the castle may lie on a corner.
int MonsterSite(GameSession& session, const std::vector<bool>& blocked, int bx, int by, std::int64_t now) {
    if (!HoldsHome(session, bx, by)) return Site(blocked, bx, by, kMonster);
    const int home = session.Player().castleGrid;
    const int hx = home % kMapSide, hy = home / kMapSide;
    const int beaten = session.State<PlayerWorld>().Beaten(bx + by * kBlocks, now);
    const Place& place = kWolvesInSight[static_cast<std::size_t>(beaten) % kWolvesInSight.size()];
    return OpenNear(blocked, hx + place.x, hy + place.y, kMonster,
                    [&](int x, int y) { return std::max(std::abs(x - hx), std::abs(y - hy)) > 2; });
}

void Add(sample::WorldView& view, sample::WorldUnit::Kind kind, std::int64_t id, int cell) {
    sample::WorldUnit& unit = *view.add_units();
    unit.set_kind(kind);
    unit.set_id(id);
    unit.set_cell(cell);
}

/// The block's castle, which in the player's own block is the player's, wherever it stands.
int CastleSite(GameSession& session, const std::vector<bool>& blocked, int bx, int by) {
    return HoldsHome(session, bx, by) ? session.Player().castleGrid : Site(blocked, bx, by, kCastle);
}

void AddMarches(GameSession& session, const std::vector<bool>& blocked, sample::WorldView& view, int bx, int by,
                std::int64_t now) {
    // The wolves in sight of the player's castle are left for the player to fight.
    if (HoldsHome(session, bx, by)) return;
    const int block = bx + by * kBlocks;
    const std::int64_t phase = Mix(bx, by) % kCycleMs;
    const std::int64_t cycle = (now - phase) / kCycleMs;
    const int monster = MonsterSite(session, blocked, bx, by, now);
    const int next = std::min(bx + 1, kBlocks - 1);
    // Only the player sends marches from the player's castle.
    const int from[2] = {CastleSite(session, blocked, bx, by),
                         HoldsHome(session, next, by) ? -1 : CastleSite(session, blocked, next, by)};
    for (int k = 0; k < 2; ++k) {
        if (monster < 0 || from[k] < 0) continue;
        sample::WorldUnit& march = *view.add_units();
        march.set_kind(sample::WorldUnit::MARCH);
        march.set_id(1'000'000 + (cycle * kBlocks * kBlocks + block) * 2 + k);
        march.set_cell(from[k]);
        march.set_target(monster);
        march.set_alliance(1 + Mix(bx + k, by) % kAlliances);
        march.set_startms(phase + cycle * kCycleMs + k * kSecondMarchMs);
        march.set_travelms(kTravelMs);
        march.set_fightms(kFightMs);
        march.set_soldiers(k == 0 ? "5201|5202" : "5202|5201");
    }
}

/// What stands round a cell at a time of the server's clock.
sample::WorldView ViewAround(GameSession& session, int cell, std::int64_t now) {
    const int cx = cell % kMapSide / kBlock, cy = cell / kMapSide / kBlock;
    const std::vector<bool> blocked = session.Server().BlockedCells();
    const PlayerWorld& world = session.State<PlayerWorld>();
    sample::WorldView view;
    view.set_nowms(now);
    view.set_sincems(session.Server().Since());
    for (int by = std::max(cy - kReach, 0); by <= std::min(cy + kReach, kBlocks - 1); ++by) {
        for (int bx = std::max(cx - kReach, 0); bx <= std::min(cx + kReach, kBlocks - 1); ++bx) {
            const int block = bx + by * kBlocks;
            const std::uint32_t mix = Mix(bx, by);
            if (const int castle = CastleSite(session, blocked, bx, by); castle >= 0 && !HoldsHome(session, bx, by)) {
                Add(view, sample::WorldUnit::CASTLE, block, castle);
                view.mutable_units()->rbegin()->set_alliance(1 + mix % kAlliances);
            }
            if (const int monster = MonsterSite(session, blocked, bx, by, now); monster >= 0) {
                Add(view, sample::WorldUnit::MONSTER, MonsterId(block, world.Beaten(block, now)), monster);
            }
            if (const int rebels = Site(blocked, bx, by, kRebels); rebels >= 0 && mix % 2 == 0) {
                Add(view, sample::WorldUnit::REBELS, 200'000 + block, rebels);
            }
            AddMarches(session, blocked, view, bx, by, now);
        }
    }
    // The player's own marches stand in every view round their castle or their target until their fight is over, as
    // the others' do, so that one sent before the player left the map is still on its way when they come back.
    const auto inView = [&](int at) {
        return std::abs(at % kMapSide / kBlock - cx) <= kReach && std::abs(at / kMapSide / kBlock - cy) <= kReach;
    };
    for (const sample::WorldUnit& march : world.sent) {
        if (now < march.startms() + march.travelms() + march.fightms() &&
            (inView(march.cell()) || inView(march.target())))
            *view.add_units() = march;
    }
    return view;
}

int ClampedCell(int cell) {
    return std::clamp(cell, 0, kMapSide * kMapSide - 1);
}

void OnViewRequest(GameSession& session, const sample::WorldViewRequest& request) {
    session.Send(kViewId, ViewAround(session, ClampedCell(request.cell()), session.Server().Now()));
}

/// The block whose monster stands where a march was sent, or -1 when none does.
int BlockFoughtAt(GameSession& session, int target, std::int64_t now) {
    const std::vector<bool> blocked = session.Server().BlockedCells();
    const int tx = target % kMapSide, ty = target / kMapSide;
    for (int by = std::max(ty / kBlock - 1, 0); by <= std::min(ty / kBlock + 1, kBlocks - 1); ++by) {
        for (int bx = std::max(tx / kBlock - 1, 0); bx <= std::min(tx / kBlock + 1, kBlocks - 1); ++bx) {
            const int monster = MonsterSite(session, blocked, bx, by, now);
            if (monster >= 0 &&
                std::max(std::abs(monster % kMapSide - tx), std::abs(monster / kMapSide - ty)) <= kFightReach) {
                return bx + by * kBlocks;
            }
        }
    }
    return -1;
}

/// The player's march sets out at once. When its fight is won, a fresh pack takes the beaten one's place, and the
/// player is told what stands round the fight now, as a view of its own.
void OnMarchOrder(GameSession& session, const sample::MarchOrder& order) {
    constexpr std::int64_t kOwnMarchIds = std::int64_t{1} << 41;
    // A player without a castle has no march to send.
    if (session.Player().castleGrid <= 0) return;
    const int target = ClampedCell(order.target());
    PlayerWorld& world = session.State<PlayerWorld>();
    sample::WorldView view;
    view.set_nowms(session.Server().Now());
    view.set_sincems(session.Server().Since());
    sample::WorldUnit& march = *view.add_units();
    march.set_kind(sample::WorldUnit::MARCH);
    march.set_id(kOwnMarchIds + ++world.marches);
    march.set_cell(session.Player().castleGrid);
    march.set_target(target);
    march.set_alliance(session.Player().alliance);
    march.set_startms(view.nowms());
    march.set_travelms(kOwnTravelMs);
    march.set_fightms(kOwnFightMs);
    march.set_soldiers("5201|5202");
    march.set_own(true);
    std::erase_if(world.sent, [now = view.nowms()](const sample::WorldUnit& old) {
        return now >= old.startms() + old.travelms() + old.fightms();
    });
    world.sent.push_back(march);
    session.Send(kViewId, view);

    const int block = BlockFoughtAt(session, target, view.nowms());
    if (block < 0) return;
    // A second march at a pack whose fight is under way joins that fight: the two beat it once.
    std::vector<std::int64_t>& wins = world.wins[block];
    const std::int64_t won = view.nowms() + kOwnTravelMs + kOwnFightMs;
    if (!wins.empty() && wins.back() > view.nowms()) return;
    wins.push_back(won);
    session.After(std::chrono::milliseconds(won - view.nowms()), [target, won](GameSession& later) {
        later.Send(kViewId, ViewAround(later, target, std::max(later.Server().Now(), won)));
    });
}

const GameHandler kViewRequest(kViewRequestId, OnViewRequest);
const GameHandler kMarchOrder(kMarchOrderId, OnMarchOrder);

}  // namespace
}  // namespace StandIns
