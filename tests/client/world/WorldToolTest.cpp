#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "client/world/WorldTool.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/script/LuaState.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/LuaChecks.h"

namespace GameFramework::WorldTool {
namespace {

using namespace Engine;

TEST(WorldTool, AddressesAgreeAndWorldPositionsClamp) {
    EXPECT_EQ(IdxToWorldPos(721), Vector3(1, 0, -3));
    for (const int idx : {0, 719, 720, 721, 259'560, 720 * 720 - 1}) {
        EXPECT_EQ(WorldPosToIdx(IdxToWorldPos(idx)), idx);
        EXPECT_FLOAT_EQ(CalcIdxDistance(idx, 1443), GetTwoIdxDistance(idx, 1443));
    }
    EXPECT_EQ(WorldPosToIdx({-1e20f, 0, 50}), 0);
    EXPECT_EQ(WorldPosToIdx({1e20f, 0, -1e20f}), 720 * 720 - 1);
}

TEST(WorldTool, ASquareIsTheSameDiamondRoundEvenAndOddColumns) {
    for (int length = 1; length <= 8; ++length) {
        std::set<std::tuple<float, float, Edge>> shapes[2];
        for (const int column : {100, 101}) {
            const Vector2 centre(column, 100);
            for (const OffSetData& cell : CreateArea(centre, length, false)) {
                const Vector3 offset = IdxToWorldPos(cell.idx) - GridPosToWorldPos(centre);
                shapes[column % 2].emplace(offset.x, offset.z, cell.side);
            }
            EXPECT_EQ(CreateArea(centre, length, true).size(), std::max(4u * (length - 1), 1u)) << length;
        }
        EXPECT_EQ(shapes[0].size(), static_cast<size_t>(length * length));
        EXPECT_EQ(shapes[0], shapes[1]) << length;
    }
    std::vector<int> sides;
    for (const OffSetData& cell : CreateArea(100, 3, false)) sides.push_back(cell.GetSide());
    EXPECT_EQ(sides, (std::vector{0, 2, 4, 8, 5, 7, 6, 3, 1}));
    EXPECT_TRUE(CreateArea(100, -1, false).empty());
}

// A side from a script sizes the list, so one that would cover the map many times over gives none.
TEST(WorldTool, ASquareLongerThanAnyMapIsRefused) {
    const Testing::LogCapture log;
    EXPECT_EQ(CreateArea(259'560, 1024, true).size(), 4u * 1023);
    EXPECT_TRUE(CreateArea(259'560, 1'000'000, false).empty());
    EXPECT_TRUE(CreateArea(259'560, std::numeric_limits<int>::max(), true).empty());
    EXPECT_EQ(log.Count("at most 1024 long"), 2);
}

TEST(WorldTool, SquaresOverlapUpToTheirBound) {
    EXPECT_TRUE(CheckAreaCross(Vector3(0), 3, Vector3(11, 0, 0), 3, true));
    EXPECT_FALSE(CheckAreaCross(Vector3(0), 3, Vector3(12, 0, 0), 3, true));
    EXPECT_FALSE(CheckAreaCross(Vector3(0), 3, Vector3(6, 0, 6), 3, true));
    EXPECT_TRUE(CheckAreaCross(Vector3(0), 5, Vector3(5, 0, 0), 3, false));
}

// The scripts name the units' states by number, Idle first at 1.
TEST(WorldTool, AStateNamedByItsNumberPlaysOnlyWhenTheAnimatorHasIt) {
    Testing::TestClient client;
    client.EnterGame();
    const auto controller = std::make_shared<AnimatorController>();
    for (const char* state : {"Walk", "Idle"}) {
        auto clip = std::make_shared<AnimationClip>(AnimationClipData{1, true, {}, {}});
        clip->SetName(state);
        controller->states.push_back({.name = state, .clip = clip});
    }
    const Handle<Animator> animator = SceneObject::Create("unit")->AddComponent<Animator>();
    animator->SetController(controller);
    client.Lua().Globals().Set("animator", animator);
    Testing::ExpectValues(client.Lua(), {{"GameFramework.WorldTool.IfValidThenPlay(animator, 0, 1)", "true"}});
    client.Frames(1);
    EXPECT_TRUE(animator->CurrentState().IsName("Idle"));
    Testing::ExpectValues(client.Lua(), {{"GameFramework.WorldTool.IfValidThenPlay(animator, 0, 6), "
                                          "GameFramework.WorldTool.AnimatorName.Walk:ToInt()",
                                          "false,3"}});
    EXPECT_TRUE(IfValidThenPlay(animator, 0, AnimatorName::Walk));
    EXPECT_FALSE(IfValidThenPlay(animator, 0, AnimatorName::Attack));
}

}  // namespace
}  // namespace GameFramework::WorldTool
