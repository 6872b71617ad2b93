#include <algorithm>
#include <cstdint>

#include "tools/standins/game/GameServer.h"
#include "tools/standins/game/GameSession.h"
#include "tools/standins/proto/world.pb.h"

// The world map as the server keeps it: a pattern of blocks, each with a castle, a monster that its marches attack,
// and in every other block a rebel camp. The marches repeat on a cycle, so any client sees them under way.
namespace StandIns {
namespace {

constexpr std::uint16_t kViewRequestId = 9003;
constexpr std::uint16_t kViewId = 9004;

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

int Cell(int x, int y) {
    return x + y * kMapSide;
}

std::uint32_t Mix(int bx, int by) {
    std::uint32_t h = static_cast<std::uint32_t>(bx) * 73'856'093u ^ static_cast<std::uint32_t>(by) * 19'349'663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

int CastleOf(int bx, int by) {
    return Cell(bx * kBlock + 3, by * kBlock + 3);
}

void Add(sample::WorldView& view, sample::WorldUnit::Kind kind, std::int64_t id, int cell) {
    sample::WorldUnit& unit = *view.add_units();
    unit.set_kind(kind);
    unit.set_id(id);
    unit.set_cell(cell);
}

void AddMarches(sample::WorldView& view, int bx, int by, std::int64_t now) {
    const int block = bx + by * kBlocks;
    const std::int64_t phase = Mix(bx, by) % kCycleMs;
    const std::int64_t cycle = (now - phase) / kCycleMs;
    const int monster = Cell(bx * kBlock + 8, by * kBlock + 7);
    const int from[2] = {CastleOf(bx, by), CastleOf(std::min(bx + 1, kBlocks - 1), by)};
    for (int k = 0; k < 2; ++k) {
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

void OnViewRequest(GameSession& session, const sample::WorldViewRequest& request) {
    const int cell = std::clamp(request.cell(), 0, kMapSide * kMapSide - 1);
    const int cx = cell % kMapSide / kBlock, cy = cell / kMapSide / kBlock;
    const std::int64_t now = session.Server().Now();
    sample::WorldView view;
    view.set_nowms(now);
    for (int by = std::max(cy - kReach, 0); by <= std::min(cy + kReach, kBlocks - 1); ++by) {
        for (int bx = std::max(cx - kReach, 0); bx <= std::min(cx + kReach, kBlocks - 1); ++bx) {
            const int block = bx + by * kBlocks;
            const std::uint32_t mix = Mix(bx, by);
            if (CastleOf(bx, by) != session.Player().castleGrid) {
                Add(view, sample::WorldUnit::CASTLE, block, CastleOf(bx, by));
                view.mutable_units()->rbegin()->set_alliance(1 + mix % kAlliances);
            }
            Add(view, sample::WorldUnit::MONSTER, 100'000 + block, Cell(bx * kBlock + 8, by * kBlock + 7));
            if (mix % 2 == 0)
                Add(view, sample::WorldUnit::REBELS, 200'000 + block, Cell(bx * kBlock + 4, by * kBlock + 9));
            AddMarches(view, bx, by, now);
        }
    }
    session.Send(kViewId, view);
}

const GameHandler kViewRequest(kViewRequestId, OnViewRequest);

}  // namespace
}  // namespace StandIns
