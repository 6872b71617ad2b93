#include <cmath>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "client/data/world/WorldDataMgr.h"
#include "client/framework/data/DataManager.h"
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

// Scripts pass such numbers, and a cast would turn each into some cell. A world position is clamped to the map however
// far off it lies, so there only a coordinate that is no number names no cell.
TEST(WorldTool, PositionsThatNameNoCellAreRefused) {
    const Testing::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const float bad : {nan, inf, -inf, 3e9f, -3e9f}) {
        for (const Vector2 at : {Vector2(bad, 5), Vector2(5, bad)}) {
            SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
            EXPECT_EQ(GridPosToIdx(at), -1);
            EXPECT_TRUE(std::isnan(GridPosToMapPos(at).x));
            EXPECT_TRUE(std::isnan(MapPosToGridPos(at).y));
            EXPECT_TRUE(std::isnan(GridPosToWorldPos(at).z));
            EXPECT_TRUE(CreateArea(at, 3, false).empty());
        }
    }
    // The square's far cells too.
    EXPECT_TRUE(CreateArea({2'147'483'000.0f, 5}, 1000, true).empty());
    for (const Vector3 at : {Vector3(nan, 0, -3), Vector3(1, 0, nan)}) {
        EXPECT_EQ(WorldPosToIdx(at), -1) << at.x << ", " << at.z;
        EXPECT_TRUE(std::isnan(WorldPosToGridPos(at).x));
        EXPECT_TRUE(std::isnan(WorldPosToMapPos(at).y));
    }
    EXPECT_EQ(log.Count("names no cell"), 5 * 2 * 5 + 1 + 2 * 3);
    EXPECT_EQ(WorldPosToIdx({1, nan, -3}), 721);
    EXPECT_EQ(WorldPosToIdx({inf, 0, -inf}), 720 * 720 - 1);
    EXPECT_EQ(WorldPosToIdx({-3e9f, 0, 3e9f}), 0);
}

// Each coordinate of a script's grid position may fit a cell number while the index that they make does not: formed in
// 32 bits, it would come round onto a cell of the map, which a mark or a jump would then show. Such a position names no
// cell, in both forms; one beyond the map whose index fits goes on as the arithmetic has it.
TEST(WorldTool, AGridPositionWhoseIndexNoCellNumberHoldsNamesNoCell) {
    const Testing::LogCapture log;
    // 1256 + 5,965,232 x 720 is 2^32 + 1000.
    EXPECT_EQ(GridPosToIdx(1256, 5'965'232), -1);
    EXPECT_EQ(GridPosToIdx(Vector2(1256, 5'965'232)), -1);
    EXPECT_EQ(GridPosToIdx(Vector2(-1256, -5'965'232)), -1);
    EXPECT_TRUE(CreateArea(Vector2(1256, 5'965'232), 1, false).empty());
    EXPECT_TRUE(CreateArea(Vector2(719, 2'982'615), 3, false).empty()) << "its far cells";
    EXPECT_FALSE(IsCellSquare(Vector2(719, 2'982'614), 2));
    EXPECT_EQ(GridPosToIdx(719, 2'982'615), 2'147'483'519);
    EXPECT_EQ(GridPosToIdx(Vector2(-5, 0)), -5);
    EXPECT_EQ(CreateArea(Vector2(719, 2'982'614), 1, false).size(), 1u);
    // A column left of the map brings a row's index back within a cell number: -1000 + 2,982,616 x 720 fits.
    EXPECT_TRUE(IsCellSquare(Vector2(-1000, 2'982'616), 0));
    EXPECT_EQ(GridPosToIdx(Vector2(-1000, 2'982'616)), 2'147'482'520);
    EXPECT_GE(log.Count("names no cell"), 2);
}

// Outside the world map a jump only names its cell and asks the scripts to go there, which shows what it took.
TEST(WorldTool, AJumpOrTestMarchesRoundNoCellLeaveEverythingAsItWas) {
    Testing::TestClient client;
    client.EnterGame();
    const int& target = DataManager::Instance()->worldDataMgr->targetToGoTileIdx;
    client.Lua().DoString("LuaHelper = GameFramework.Tool.LuaHelper LuaHelper.GoToGridPos(Vector2.New(1, 1))");
    ASSERT_EQ(target, 721);
    client.TakeEvents();
    std::vector<std::string> calls{"GoToRatio(0/0, 0.5)", "GoToRatio(0.5, 0/0)",
                                   "WorldMarchPressTest(1, 1, 2, 100, 2^31 - 1)"};
    for (const std::string bad : {"0/0", "1/0", "-1/0", "3e9", "-3e9"}) {
        calls.push_back("GoToGridPos(Vector2.New(" + bad + ", 1))");
        calls.push_back("GoToGridPos(Vector2.New(1, " + bad + "))");
        calls.push_back("WorldMarchPressTest(" + bad + ", 1, 2, 100, 5)");
        calls.push_back("WorldMarchPressTest(1, " + bad + ", 2, 100, 5)");
        if (bad.find('/') != std::string::npos) calls.push_back("MoveToIdx(9, Vector3.New(0, " + bad + ", 0))");
    }
    for (const std::string& call : calls) {
        client.Lua().DoString("LuaHelper." + call);
        EXPECT_EQ(target, 721) << call;
        EXPECT_EQ(client.TakeEvents(), "") << call;
    }
    Testing::ExpectValues(client.Lua(), {{"GameFramework.WorldTool.WorldPosToIdx(Vector3.New(0/0, 0, -3))", "-1"}});
    // A ratio beyond the map, an infinite one too, stops at its edge.
    client.Lua().DoString("LuaHelper.GoToRatio(1/0, -1/0)");
    EXPECT_EQ(target, WorldPosToIdx({1e20f, 0, 1e20f}));
}

// Taking the test marches back tells the scripts of each, also when they fail to hear one. Before, those after it were
// never told, and stood on the map for good, the list already emptied.
TEST(WorldTool, TestMarchesAreAllTakenBackWhenTheScriptsFailToHearOne) {
    Testing::TestClient client;
    client.EnterGame();
    const auto marchWords = [&client] {
        const std::string events = client.TakeEvents();
        int count = 0;
        for (size_t at = events.find("56("); at != std::string::npos; at = events.find("56(", at + 1)) ++count;
        return count;
    };
    client.Lua().DoString(
        "LuaHelper = GameFramework.Tool.LuaHelper LuaHelper.WorldMarchPressTest(100, 100, 3, 100, 5)");
    ASSERT_EQ(marchWords(), 3);
    client.Lua().DoString(R"(local heard = GameEvent.OnEvent
                             GameEvent.OnEvent = function(...)
                                 if not Failed then Failed = true error("the first fails") end
                                 return heard(...)
                             end
                             Answered = pcall(LuaHelper.CancleMarchPress))");
    EXPECT_EQ(marchWords(), 2) << "the first was not heard";
    Testing::ExpectValues(client.Lua(), {{"Answered", "true"}});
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

// A cell's index beyond the map's west or east side would name a cell of the neighbouring row at the other side,
// where a territory's border or a placement's mark would then stand. Beyond the top or the bottom no cell has its
// index.
TEST(WorldTool, ASquareAtTheMapsSideNamesNoCellAtTheOtherSide) {
    for (const Vector2 centre : {Vector2(1, 300), Vector2(718, 299), Vector2(0, 0), Vector2(719, 719)}) {
        int beyond = 0;
        for (const OffSetData& cell : CreateArea(centre, 5, false)) {
            const bool isBeyond = cell.pos.x < 0 || cell.pos.x >= static_cast<float>(numberTilesX);
            beyond += isBeyond;
            EXPECT_EQ(cell.idx, isBeyond ? kNoCell : GridPosToIdx(cell.pos)) << cell.pos.x << ", " << cell.pos.y;
        }
        EXPECT_GT(beyond, 0) << centre.x << ", " << centre.y;
        EXPECT_EQ(CreateArea(centre, 5, false).size(), 25u);
    }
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
