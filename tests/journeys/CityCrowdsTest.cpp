#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/data/records/CityRecords.h"
#include "client/framework/lua/LuaManager.h"
#include "client/maincity/CityObjectFactory.h"
#include "client/maincity/MainCityMgr.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "client/sprites/groups/SimpleSquareConfig.h"
#include "client/sprites/groups/SquareAIPlay.h"
#include "client/sprites/groups/SquareConfig.h"
#include "client/sprites/groups/TestSquareConfig.h"
#include "client/sprites/paths/KitLitePathManager.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/journey/Journey.h"

namespace {

using namespace Engine;
using namespace GameFramework;

// The sample's parade ground: squares of four ranks, five files when full and three when half.
constexpr int kFull = 20, kHalf = 12;
// Its walkers: six on the gate road, four in the main street, five in the barracks' drill.
constexpr int kStrollers = 10, kDrill = 5;

class CityCrowdsTest : public testing::Test {
protected:
    CityCrowdsTest() {
        game.LogIn();
        game.Visit("city");
        game.GetPilot().Frames(2);
    }
    void TearDown() override { EXPECT_EQ(game.TakeProblems(), ""); }

    static Handle<SpriteParticleSystemManager> Manager() {
        return MainCityMgr::Instance()->objectFactory->SpriteManager();
    }
    static int Count(const std::string& creator) { return Manager()->GetSpriteCreatorByName(creator)->ParticleCount(); }
    static SquareConfig& Squares() {
        const Handle<Transform> root = Manager()->GetTransform().Parent();
        return *root->Find("CityDataManager/SquareData")->Owner().GetComponent<SquareConfig>();
    }
    static void Lua(const std::string& code) { LuaManager::Instance()->DoString(code); }

    Driver::Game game{Testing::SampleGame(960, 540)};
};

TEST_F(CityCrowdsTest, TheScriptsReportFillsTheSquaresAndOnlyAChangeRebuildsThem) {
    ASSERT_TRUE(Manager());
    // Full, full, half, full, half, empty.
    EXPECT_EQ(Squares().sprite_list.size(), 3 * kFull + 2 * kHalf);
    EXPECT_EQ(Count("QuareSoliders"), 3 * kFull + 2 * kHalf);
    const std::shared_ptr<AnimSprite> first = Squares().sprite_list.front();
    EXPECT_EQ(first->SpriteName(), "saber1");
    EXPECT_EQ(first->Action(), SPRITE_ACTION_ENUM::IDLE);

    // The same again, and the same with a seventh square that the ground has no place for.
    Lua("LuaHelper.UpdateSquare({0, 0, 1, 0, 1, 2}, {1, 2, 3, 4, 2, 1})");
    Lua("LuaHelper.UpdateSquare({0, 0, 1, 0, 1, 2, 0}, {1, 2, 3, 4, 2, 1, 3})");
    EXPECT_EQ(Squares().sprite_list.front(), first);

    // Levels beyond those drawn show the nearest; a short level list ends the report.
    Lua("LuaHelper.UpdateSquare({1, 0, 0}, {9, -3})");
    EXPECT_EQ(Count("QuareSoliders"), kHalf + kFull);
    EXPECT_EQ(Squares().sprite_list.front()->SpriteName(), "saber4");
    EXPECT_EQ(Squares().sprite_list.back()->SpriteName(), "archer1");
    EXPECT_TRUE(first->SpriteName().empty()) << "a removed sprite is blank in its holder's hands";
}

TEST_F(CityCrowdsTest, WalkersStrollAndTheBarracksDrillComesAndGoesWithTheScripts) {
    EXPECT_EQ(Count("MoveSoliders"), kStrollers + kDrill);
    const auto walkers = Manager()->GetSpriteCreatorByName("MoveSoliders");
    const Vector3 before = walkers->SystemObject()->GetComponent<ParticleSystem>()->PlacedParticles()[0].position;
    game.GetPilot().Frames(30);
    const Vector3 after = walkers->SystemObject()->GetComponent<ParticleSystem>()->PlacedParticles()[0].position;
    EXPECT_GT(glm::length(after - before), 0.5f);
    EXPECT_NEAR(after.z, 63.5f, 1.5f) << "on the gate road";

    Lua("LuaHelper.SetBuildingSoldierVisible(false, 3)");
    EXPECT_EQ(Count("MoveSoliders"), kStrollers);
    Lua("LuaHelper.SetBuildingSoldierVisible(false, 77)");
    Lua("LuaHelper.SetBuildingSoldierVisible(true, 3)");
    EXPECT_EQ(Count("MoveSoliders"), kStrollers + kDrill);

    Lua("LuaHelper.SetCitySoliderShow(false)");
    const Handle<Transform> root = Manager()->GetTransform().Find("particleSystem_list");
    EXPECT_FALSE(root->Owner().ActiveSelf());
    Lua("LuaHelper.SetCitySoliderShow(true)");
    EXPECT_TRUE(root->Owner().ActiveSelf());
}

// A zone's scenery placed once the city's crowds are up has its soldiers stand and drill, as the scenery placed as the
// city entered has: here the first zone's camp, given a guard of two, cleared and placed again.
TEST_F(CityCrowdsTest, ZoneSceneryPlacedOnceTheCrowdsAreUpHasItsSoldiers) {
    const auto& zones = MainCityMgr::Instance()->SceneSettings()->outSceneObjs;
    const std::string& camp = zones.at(CityObjectFactory::SupportsInstancing() ? 4 : 5)->objName_Path;
    std::shared_ptr<ObjectTemplate> scenery;
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleResSync<ObjectTemplate>(
        nullptr, camp, [&scenery](std::shared_ptr<ObjectTemplate> read, int) { scenery = std::move(read); });
    ASSERT_TRUE(scenery);
    const Handle<SceneObject> guard = SceneObject::Create("guard", scenery->Prototype()->GetTransform());
    guard->AddComponent<SimpleSquareConfig>()->List = {{.name = "saber3"}, {.name = "archer3", .offset = {1, 0, 0}}};
    guard->AddComponent<SquareAIPlay>();
    const int standing = Count("QuareSoliders");
    Lua("LuaHelper.RefreshZoneMonster(1, 2, 0, 0, function() end)");
    Lua("LuaHelper.RefreshZoneMonster(1, 0, 0, 0, function() end)");
    game.GetPilot().Frames(2);
    const Handle<Transform> placed = MainCityMgr::Instance()->cityRoot->GetTransform().Find("unlockCityArea");
    ASSERT_EQ(placed->GetComponentsInChildren<SquareAIPlay>().size(), 1u) << "the camp with its guard";
    EXPECT_EQ(Count("QuareSoliders"), standing + 2);
    Lua("LuaHelper.RefreshZoneMonster(1, 2, 0, 0, function() end)");
    EXPECT_EQ(Count("QuareSoliders"), standing);
}

TEST_F(CityCrowdsTest, ASquadThatIsNotThereCallsBackAtOnce) {
    // The sample's record has no monster squads, so every number indexes an empty list.
    Lua("crowdCalls = 0");
    for (const char* call : {"UnlockZoneAttackAnimator(1, 2, count)", "UnlockZoneAttackAnimator(2, 0, count)",
                             "UnlockZoneAttackAnimator(9, 1, count)", "UnlockZoneDeadAnimator(1, 4, count, 0)",
                             "UnlockZoneDeadAnimator(1, 1, count, 7)"}) {
        Lua(std::string("local function count() crowdCalls = crowdCalls + 1 end LuaHelper.") + call);
    }
    Lua("assert(crowdCalls == 5, crowdCalls)");
}

// A squad's fall waits for its effect only to place it: an effect that can't be read, or whose id names no asset, still
// lets the scripts go on with the zone, as a fall without an effect does.
TEST_F(CityCrowdsTest, ASquadWhoseFallingEffectCantBeReadStillCallsBack) {
    const std::shared_ptr<Data::Maincity_Settings> settings = MainCityMgr::Instance()->SceneSettings();
    ASSERT_TRUE(settings);
    settings->unlockObjs.resize(1);
    Data::scene_item& squad = settings->unlockObjs[0].emplace();
    squad.entity = SceneObject::Create("squad");
    squad.entity->AddComponent<SimpleSquareConfig>();
    // 5201 names a template that the sample's content doesn't hold; 1 names nothing at all.
    game.Expect("Prefabs/Model/World/Common/world_saber");
    for (const int effect : {5201, 1, 0}) {
        Lua("crowdCalls = 0");
        Lua(fmt::format("LuaHelper.UnlockZoneDeadAnimator(1, 1, function() crowdCalls = crowdCalls + 1 end, {})",
                        effect));
        game.RunScript("Driver.Until(function() return crowdCalls > 0 end, 'the fall') Driver.Frames(60)");
        Lua("assert(crowdCalls == 1, crowdCalls)");
    }
    squad.entity->Destroy();
    settings->unlockObjs.clear();
}

// A squad's attack calls back half a second after it began, and its fall 1.3 s after; with an effect, a second after
// the effect has come beside the squad, where it stands for 3 s. The timers start at the end of the frame that asked,
// and fire at the start of a frame, so each comes a few frames late. Only the call for no zone and no state takes every
// squad away.
TEST_F(CityCrowdsTest, ASquadsAttackAndFallCallBackInTheirTime) {
    const std::shared_ptr<Data::Maincity_Settings> settings = MainCityMgr::Instance()->SceneSettings();
    ASSERT_TRUE(settings);
    settings->unlockObjs.resize(1);
    Data::scene_item& squad = settings->unlockObjs[0].emplace();
    const Handle<SceneObject> camp = SceneObject::Create("camp");
    squad.entity = SceneObject::Create("squad", camp->GetTransform());
    squad.entity->GetTransform().SetPosition({10, 0, 20});
    squad.entity->AddComponent<SimpleSquareConfig>();
    game.RunScript(R"(
        local called = false
        local function Call() called = true end
        LuaHelper.UnlockZoneAttackAnimator(1, 1, Call)
        Driver.Frames(12)
        assert(not called, "the attack called back within 0.4 s")
        Driver.Frames(9)
        assert(called, "the attack did not call back within 0.7 s")
        called = false
        LuaHelper.UnlockZoneDeadAnimator(1, 1, Call, 0)
        Driver.Frames(36)
        assert(not called, "the fall called back within 1.2 s")
        Driver.Frames(9)
        assert(called, "the fall did not call back within 1.5 s")
        fell = false
        LuaHelper.UnlockZoneDeadAnimator(1, 1, function() fell = true end, 9298))");
    game.WaitFor("the fall's effect", [&] { return camp->GetTransform().ChildCount() == 2; });
    EXPECT_LT(glm::distance(camp->GetTransform().Child(1)->Position(), Vector3(10 - 2.59f, 1.5f, 20 + 4.45f)), 1e-4f);
    game.RunScript(R"(
        Driver.Frames(27)
        assert(not fell, "the fall called back within 0.9 s of its effect")
        Driver.Frames(9)
        assert(fell, "the fall did not call back within 1.2 s of its effect"))");
    game.GetPilot().Frames(51);
    EXPECT_EQ(camp->GetTransform().ChildCount(), 2) << "the effect went within 2.9 s";
    game.GetPilot().Frames(9);
    EXPECT_EQ(camp->GetTransform().ChildCount(), 1) << "the effect stays";

    Lua("LuaHelper.RefreshZoneMonster(-1, 0, 0, 0, function() end)");
    EXPECT_TRUE(squad.entity) << "taken away by a call for no zone in a state";
    Lua("LuaHelper.RefreshZoneMonster(-1, -1, 0, 0, function() end)");
    EXPECT_FALSE(squad.entity);
    camp->Destroy();
    settings->unlockObjs.clear();
}

TEST_F(CityCrowdsTest, APathStoreReadByResourceIdHoldsTheSamePathsAsTheCitys) {
    // The sample lists the city's path template under this id.
    KitLitePathManager paths(Manager()->GetTransform(), 400303);
    ASSERT_TRUE(paths.KitLitePathRoot);
    EXPECT_EQ(paths.KitLitePathRoot->Name(), "KitLitePathRoot");
    KitLitePathManager city(Manager()->GetTransform(), 0);
    EXPECT_EQ(paths.GetNode("main_street", 1), city.GetNode("main_street", 1));
    EXPECT_EQ(paths.GetPath("Gate_Road").size(), 301u);
    paths.Dispose();
    city.Dispose();
    EXPECT_FALSE(paths.KitLitePathRoot);
}

TEST_F(CityCrowdsTest, ARemovedSpriteIsNeverLentAgainWhileItIsHeld) {
    const auto creator = Manager()->GetSpriteCreatorByName("MoveSoliders");
    std::shared_ptr<AnimSprite> held = Manager()->CreateAnimSprite(creator);
    const AnimSprite* address = held.get();
    Manager()->RemoveSprite(held);
    const MemoryPool& pool = MemoryPoolMgr::Instance().Pool(MEMORY_POOL_TYPE::SpriteVisitor);
    const int spare = pool.BufferSize();
    for (int made = 0; made < spare + 4; ++made) {
        const auto other = Manager()->CreateAnimSprite(creator);
        EXPECT_NE(other.get(), address);
        Manager()->RemoveSprite(other);
    }
    EXPECT_TRUE(held->SpriteName().empty());
    EXPECT_EQ(held->ptSystemNode, nullptr);

    // Its last holder gives it back.
    const int before = pool.BufferSize();
    held.reset();
    EXPECT_EQ(pool.BufferSize(), before + 1);
}

}  // namespace

namespace {

TEST(TestSquareConfig, LaysTheGroundOutFromMarkersAndFillsIt) {
    Driver::Game game(Testing::SampleGame(640, 360));
    game.LogIn();
    game.Visit("world");  // Out of the city, whose own square data would be found first.
    Transform& markers = SceneObject::Create("SquareConfig")->GetTransform();
    Transform& sabers =
        SceneObject::Create("saber_bu", SceneObject::Create("square_format_full", markers)->GetTransform())
            ->GetTransform();
    for (const float x : {10.0f, 20.0f}) SceneObject::Create("m", sabers)->GetTransform().SetLocalPosition({x, 0, 5});
    Transform& places = SceneObject::Create("square_location", markers)->GetTransform();
    SceneObject::Create("first", places)->GetTransform().SetLocalPosition({30, 0, 40});

    const auto layout = TestSquareConfig::ExportSquareConfig();
    ASSERT_EQ(layout.squareLocations.size(), 7u);
    EXPECT_EQ(layout.squareLocations[0], (Data::Vector2_Float{4, 3}));
    ASSERT_EQ(layout.squareFullSoliderConfigs.size(), 4u);
    EXPECT_EQ(layout.squareFullSoliderConfigs[0], (std::vector<Data::Vector2_Float>{{0.5f, 1}, {0.5f, 2}}));
    EXPECT_TRUE(layout.squareHalfSoliderConfigs[1].empty());

    const auto squares = SceneObject::Create("SquareData")->AddComponent<SquareConfig>();
    SceneObject::Create("test")->AddComponent<TestSquareConfig>();
    game.GetPilot().Frames(1);
    // Seven full squares of two swordsmen, at level 3.
    ASSERT_EQ(squares->sprite_list.size(), 14u);
    EXPECT_EQ(squares->sprite_list.front()->SpriteName(), "saber3");
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
