// Aids for testing the map: made-up marches that converge on a cell, and their removal.
#include <ranges>

#include "client/data/world/WorldMarch.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Singleton.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/LuaCall.h"
#include "client/world/WorldTool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/motion/Animator.h"

namespace GameFramework::WorldTool {

using namespace Engine;

namespace {

// Holds the very march objects that the scripts were handed, so that `ClearMarch` can later mark
// and announce them as removed.
struct PressTest : Singleton<PressTest> {
    std::vector<std::shared_ptr<Data::WorldMarch>> listWorldMarch;
};

}  // namespace

// An empty handle or an unknown state gives false and leaves the animator as it was.
bool IfValidThenPlay(Handle<Animator> animator, int /*layerIdx*/, std::string_view stateName) {
    if (!animator || !animator->HasState(0, stateName)) return false;
    animator->Play(stateName);
    return true;
}

bool IfValidThenPlay(Handle<Animator> animator, int layerIdx, AnimatorName stateName) {
    static constexpr std::array<std::string_view, 6> kNames{"Idle", "Attack", "Walk", "Defense", "Hit", "Dead"};
    // The names follow the enum's order, so Walk, 3, becomes index 2. The subtraction is unsigned:
    // 0 or a negative number wraps to a huge index, and the one upper bound refuses it too.
    const auto index = static_cast<size_t>(stateName) - static_cast<size_t>(AnimatorName::Idle);
    return index < kNames.size() && IfValidThenPlay(animator, layerIdx, kNames[index]);
}

bool IfValidThenPlay(Handle<Animator> animator, int layerIdx, int stateNumber) {
    // The cast may yield a value outside the enum; the overload's bounds check turns that into
    // false.
    return IfValidThenPlay(animator, layerIdx, static_cast<AnimatorName>(stateNumber));
}

void MarchPressTest(const Vector2& endPos, int marchNum, int time, int radius) {
    // The ring's cells must have numbers; the marches of the last test stay otherwise.
    if (!IsCellSquare(endPos, static_cast<float>(radius))) {
        Debug::LogWarningFormat("WorldTool.MarchPressTest: a ring of {0} round ({1}, {2}) names no cells", radius,
                                endPos.x, endPos.y);
        return;
    }
    // The numbering restarts at 1 below, so the old marches must be withdrawn before new ones
    // reuse their IDs.
    ClearMarch();
    const auto player = DataManager::Instance()->m_playerData;
    const int64_t now = player ? player->serverTime() : 0;
    for (int number = 0; number < marchNum; ++number) {
        const int alliance = Random::Range(1, 5);
        // With a radius of 30 the marches start between 10 and 30 grid units from the centre.
        const float distance = Random::Range(static_cast<float>(radius) / 3, static_cast<float>(radius));
        // Spreads the marches evenly: four of them start at 0, 90, 180 and 270 degrees. A count of
        // 0 never enters the loop, so it divides nothing.
        const float angle = glm::radians(360.0f / static_cast<float>(marchNum) * static_cast<float>(number));
        const Vector2 source = endPos + distance * Vector2(std::sin(angle), std::cos(angle));

        const auto march = std::make_shared<Data::WorldMarch>();
        march->ID = number + 1;
        march->Source = GridPosToIdx(source);
        march->Target = GridPosToIdx(endPos);
        march->StartTime = now;
        // The alliance number also divides the travel time, which varies the speeds: with 12000
        // ms, alliance 3 arrives after 4000.
        march->EndTime = now + time / alliance;
        march->Type = static_cast<std::int32_t>(Data::MarchType::Miracle);
        march->State = static_cast<std::int32_t>(Data::MarchState::Walk);
        march->allianceId = alliance;
        march->speed = 20;
        // Stored before the scripts hear of it, so a march whose event fails can still be cleared.
        PressTest::Instance().listWorldMarch.push_back(march);
        Util::RaiseLuaEvent(LuaEventConst::WORLD_MARCH_SERVER_DATA_COMING, march);
    }
}

void ClearMarch() {
    // Taking the list out first means that a handler which starts or clears a test meanwhile does
    // not alter the list being walked.
    const auto marches = std::exchange(PressTest::Instance().listWorldMarch, {});
    for (const auto& march : marches | std::views::reverse) {
        // Removal uses the same event as arrival; only the state tells the scripts which it is, so
        // it is set before raising.
        march->State = static_cast<std::int32_t>(Data::MarchState::Remove);
        // Each on its own: the list is empty already, and a march that the scripts are not told of would stand for
        // good.
        Log::Guard([&march] { Util::RaiseLuaEvent(LuaEventConst::WORLD_MARCH_SERVER_DATA_COMING, march); });
    }
}

}  // namespace GameFramework::WorldTool
