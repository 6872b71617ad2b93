#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "client/audio/SoundHost.h"
#include "client/camera/CameraController.h"
#include "client/camera/TouchCameraRig.h"
#include "client/data/tables/MSPConfigManager.h"
#include "client/framework/lua/LuaManager.h"
#include "client/sprites/crowd/CreatorVisitor.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "client/ui/login/LoginProcess.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldContent.h"
#include "client/world/map/OuterCityMap.h"
#include "client/world/marks/DrawArea.h"
#include "client/world/pools/WorldGObjPool.h"
#include "client/world/units/AnimalControl.h"
#include "client/world/units/MarchControl.h"
#include "client/world/units/MarchFightControl.h"
#include "client/world/units/MonsterControl.h"
#include "client/world/units/RebelsControl.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/PropertyBlock.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorController.h"
#include "engine/motion/ParticleRenderer.h"
#include "engine/motion/Tween.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Screen.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/common/Near.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Engine;
using Testing::Near;

constexpr int kFps = 30;
constexpr const char* kSaber = "5201";
constexpr uint32_t kCarriage = 5203;
/// The scripts' `WolvesAt(cell)`: a pack of the map's wolves on a cell, which the scripts know as its monster, once it
/// stands there.
constexpr const char* kWolvesAt = R"(
    function WolvesAt(cell)
        local target = nil
        Hzn.Framework.Managers.ResourceLoader.ReadPrefabSyncForLua(nil, "Prefabs/Model/World/Common/wolf", function(wolf)
            wolf.transform:SetParent(LuaHelper.GetWorldNodeRoot())
            wolf.transform.position = LuaHelper.IdxToWorldPos(cell)
            WorldUnits.monsters[cell] = wolf:GetComponent("MonsterControl")
            target = wolf
        end)
        return Driver.Until(function() return target end, "the wolves")
    end)";

/// The sample's units on a quiet map, which the server fills with nothing.
class WorldUnits : public testing::Test {
protected:
    void SetUp() override {
        m_game.LogIn();
        Run("WorldUnits.quiet = true Driver.Visit('world')");
        m_home = WorldTool::IdxToWorldPos(OuterCityMgr::Instance()->CurCenterTileIdx());
    }
    void TearDown() override { EXPECT_EQ(m_game.TakeProblems(), ""); }

    void Run(std::string_view script) { m_game.RunScript(script); }
    void Seconds(float seconds) { Run("Driver.Frames(" + std::to_string(static_cast<int>(seconds * kFps)) + ")"); }

    static Handle<SceneObject> Unit(const Vector3& at) {
        const Handle<SceneObject> object = SceneObject::Create("unit", OuterCityMgr::Instance()->ObjsRootNodeTrans());
        object->GetTransform().SetPosition(at);
        return object;
    }

    /// Nine sabres in slots 1 to 9, the carriage in slot 11 and the goods that it carries.
    Handle<MarchControl> March(const Vector3& at, int64_t id, int soldiers = 9) {
        const auto march = Unit(at)->AddComponent<MarchControl>();
        march->ReInit(id, "_test", 1, 0, 0, 1, 0, 0, 1, 0.1f, 0.2f, 0.3f, 0.4f, 1.5f);
        march->InitSoliders(std::string(kSaber) + "|5203", std::string(kSaber) + "|5203");
        for (int slot = 1; slot <= soldiers; ++slot) march->ShowSolider(slot, 5201, 1);
        march->ShowSolider(11, kCarriage, 1);
        march->ShowResource("world_march_resource");
        march->CreateSoliders();
        return march;
    }

    static Handle<SpriteParticleSystemManager> Sprites() { return OuterCityMgr::Instance()->GetSystemManager(); }
    /// A camp of the map's rebels, shown, whose one soldier is `soldier` with its marker at home.
    Handle<RebelsControl> Camp(RebelAnimData soldier) {
        const Handle<SceneObject> object = Unit(m_home);
        object->SetActive(false);
        const auto camp = object->AddComponent<RebelsControl>();
        camp->spriteName = "world_rebel";
        soldier.soldierTrans = SceneObject::Create("marker", object->GetTransform())->GetTransform();
        soldier.soldierTrans->SetPosition(m_home);
        camp->animDatas.push_back(soldier);
        object->SetActive(true);
        camp->CreateSoliders();
        return camp;
    }
    /// Over so many seconds, the most frames in a row in which the object stood where it stood the frame before.
    int LongestRest(const SceneObject& object, float seconds) {
        Vector3 last = object.GetTransform().Position();
        int still = 0, longest = 0;
        for (int frame = 0; frame < seconds * kFps; ++frame) {
            Run("Driver.Frames(1)");
            const Vector3 at = object.GetTransform().Position();
            still = at == last ? still + 1 : 0;
            longest = std::max(longest, still);
            last = at;
        }
        return longest;
    }
    /// The attack effects that stand on the map, at a place or anywhere.
    static int Glows(std::optional<Vector3> at = std::nullopt) {
        int count = 0;
        for (const auto& child : OuterCityMgr::Instance()->ObjsRootNodeTrans()->Children()) {
            count += child->Name().starts_with("castle_glow") && (!at || Near(child->Position(), *at, 1e-4f));
        }
        return count;
    }
    static bool Shown(const std::shared_ptr<AnimSprite>& sprite) { return sprite->ptSystemNode != nullptr; }

    Driver::Game m_game{Testing::SampleGame(320, 180)};
    Vector3 m_home{};
};

TEST_F(WorldUnits, AMarchStandsInRowsBehindItsFrontAndItsSoldiersFollowIt) {
    const auto march = March(m_home, 1);
    const float w = march->MarchWidth(), dragon = march->MarchDragonWidth();
    ASSERT_GT(w, 0);
    // Row 5 and row 6 both stand 1.5 behind the row before them; row 7 is back in row 0's line.
    const struct {
        int slot;
        float x, z;
    } slots[] = {{1, -0.75f * w, 0},           {3, 1.25f * w, 0},         {4, -0.75f * w, -0.1f}, {8, 0.25f * w, -0.3f},
                 {16, -0.75f * dragon, -2.5f}, {19, -0.75f * dragon, -4}, {22, -0.75f * w, 0}};
    for (const auto& slot : slots) {
        EXPECT_TRUE(Near(march->GetEffectPosition(slot.slot), m_home + Vector3(slot.x, 0.2f, slot.z))) << slot.slot;
    }

    int ended = 0;
    const Vector3 target = m_home + Vector3(0, 0, 3);
    march->StartMarch(
        target, 1, 0, [&ended] { ++ended; }, nullptr);
    ASSERT_EQ(march->Soldiers().size(), 11u);
    const Vector3 slot8 = march->GetEffectPosition(8);
    march->GetTransform().SetPosition(m_home + Vector3(0, 0, 1));
    Run("Driver.Frames(1)");
    const auto& soldiers = march->Soldiers();
    EXPECT_TRUE(Near(soldiers.at(8)->Position() + soldiers.at(8)->Offset(), m_home + Vector3(0, 0, 1)));
    EXPECT_TRUE(Near(soldiers.at(1)->Offset(), march->GetEffectPosition(1) - march->GetEffectPosition(8)));
    // The goods go where the carriage is.
    EXPECT_TRUE(Near(soldiers.at(MarchControl::kResourceKey)->Offset(), Vector3(0, 0, -0.3f)));
    EXPECT_TRUE(Near(slot8, m_home + Vector3(0.25f * w, 0.2f, -0.3f)));
    EXPECT_EQ(march->ResourcePosition(), 11);
    Seconds(1.2f);
    EXPECT_EQ(ended, 11) << "once for each soldier";

    EXPECT_THROW(march->InitSoliders(std::vector<std::string>{kSaber, kSaber}, {kSaber}), std::invalid_argument);
    EXPECT_THROW(march->InitSoliders("5201|x", "5201|5201"), std::invalid_argument);
    march->Recover();
    EXPECT_TRUE(march->Soldiers().empty());
}

// The marches' and the monsters' settings are the game's: a second login, to a server whose tables say otherwise,
// formed its marches and walked its monsters by those of the first.
TEST_F(WorldUnits, ASecondGameFormsItsMarchesAndWalksItsMonstersByItsOwnSettings) {
    const auto first = March(m_home, 1);
    const float width = first->MarchWidth();
    EXPECT_TRUE(Near(first->GetEffectPosition(4), m_home + Vector3(-0.75f * width, 0.2f, -0.1f)));
    EXPECT_EQ(MonsterControl::patrolRadius(), 0.25f);
    LoginProcess::ReturnLogin(false);
    m_game.LogIn();
    Testing::SetMapDataKeys({{"COLUMN_NUM", "4"}, {"CHANGE_WIDTH", "50"}, {"MONSTER_PARTOL_RADIUS", "1"}});
    Run("WorldUnits.quiet = true Driver.Visit('world')");
    const Vector3 home = WorldTool::IdxToWorldPos(OuterCityMgr::Instance()->CurCenterTileIdx());
    const auto march = March(home, 2);
    EXPECT_FLOAT_EQ(march->MarchWidth(), 2 * width);
    // Four to a row: the fourth stands at the front row's right end.
    EXPECT_TRUE(Near(march->GetEffectPosition(4), home + Vector3(4 * width, 0.2f, 0)));
    EXPECT_EQ(MonsterControl::patrolRadius(), 1.0f);
}

// A march that the scripts start with no time left has arrived: each soldier tells of its end at once, as one whose
// time has passed does, rather than never.
TEST_F(WorldUnits, AMarchWithNoTimeLeftEndsAtOnce) {
    for (const float time : {-1.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const auto march = March(m_home, 1);
        int ended = 0;
        march->StartMarch(
            m_home + Vector3(0, 0, 3), time, 0, [&ended] { ++ended; }, nullptr);
        Run("Driver.Frames(2)");
        EXPECT_EQ(ended, 11) << "a march of " << time << " s";
        EXPECT_TRUE(Near(march->Soldiers().at(8)->Position(), m_home)) << "a march of " << time << " s";
        march->Owner().Destroy();
    }
}

// A script that sends a march on again as its first soldier arrives hears that march's ends once for each soldier, when
// they arrive: the ends of the soldiers that arrived with the first, still to be told in that frame, are not its own.
TEST_F(WorldUnits, AMarchSentOnAsItsFirstSoldierArrivesEndsWhenItsSoldiersArriveAgain) {
    const auto march = March(m_home, 1);
    int first = 0, onward = 0;
    march->StartMarch(
        m_home + Vector3(0, 0, 3), 1, 0,
        [&] {
            if (++first > 1) return;
            march->StartMarch(
                m_home, 1, 0, [&onward] { ++onward; }, nullptr);
        },
        nullptr);
    Seconds(1.2f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(onward, 0) << "none has arrived back yet";
    Seconds(1.2f);
    EXPECT_EQ(onward, 11) << "once for each soldier";
}

// A script that lines a march up, or takes its soldiers away, as its first soldier arrives hears no more of that
// march's ends: the soldiers that arrived with the first, whose ends are still to be told in that frame, have stopped
// marching as those still on their way have.
TEST_F(WorldUnits, AMarchLinedUpOrEmptiedAsItsFirstSoldierArrivesIsHeardToEndOnce) {
    const Vector3 centre = m_home + Vector3(3, 0, 0);
    March(m_home, 9, 1)->StartLineup(centre + Vector3(0, 0, 3), {}, 60000, 9);
    const std::pair<const char*, std::function<void(MarchControl&)>> cases[] = {
        {"a fight of its own",
         [&](MarchControl& march) {
             march.StartLineup(centre, {{1, 0}}, 60000, 1);
         }},
        {"a fight that it joins",
         [&](MarchControl& march) { march.StartLineup(centre + Vector3(0, 0, 3), {}, 60000, 1); }},
        {"no soldiers", [](MarchControl& march) { march.PreChangeMarch(); }},
    };
    for (const auto& [what, handOver] : cases) {
        const auto march = March(m_home, 1);
        int ended = 0;
        march->StartMarch(
            m_home + Vector3(0, 0, 3), 1, 0,
            [&, handOver = handOver] {
                if (++ended == 1) handOver(*march);
            },
            nullptr);
        Seconds(1.5f);
        EXPECT_EQ(ended, 1) << what;
        march->Owner().Destroy();
        MarchFightControl::Instance()->DelMarchFight(centre);
    }
}

TEST_F(WorldUnits, AMarchsSoldiersGoWithItsObjectUnlessAFightHasThem) {
    const auto march = March(m_home, 1);
    march->StartMarch(m_home + Vector3(0, 0, 3), 5, 0, nullptr, nullptr);
    const auto soldiers = march->Soldiers();
    const auto fighter = March(m_home, 2, 1);
    const auto fighters = fighter->Soldiers();
    fighter->StartLineup(m_home + Vector3(3, 0, 0), {{1, 0}}, 5000, 2);
    march->Owner().Destroy();
    fighter->Owner().Destroy();
    Run("Driver.Frames(2)");
    for (const auto& [slot, sprite] : soldiers) EXPECT_FALSE(Shown(sprite)) << slot;
    EXPECT_TRUE(Shown(fighters.at(1))) << "the fight's own";
}

// Outside test mode the scripts show and clear a camp's soldiers, and a camp switched off keeps them; but nobody can
// clear them once the camp is destroyed, so they go with it.
TEST_F(WorldUnits, ARebelCampsSoldiersStayWhileItIsOffAndGoWithItsObject) {
    const Handle<SceneObject> object = Unit(m_home);
    const auto camp = object->AddComponent<RebelsControl>();
    camp->spriteName = "world_rebel";
    RebelAnimData soldier;
    soldier.soldierTrans = SceneObject::Create("marker", object->GetTransform())->GetTransform();
    camp->animDatas.push_back(soldier);
    camp->CreateSoliders();
    ASSERT_TRUE(camp->animDatas[0].HasObj());
    const auto sprite = camp->animDatas[0].soldierAnim;
    object->SetActive(false);
    Run("Driver.Frames(2)");
    EXPECT_TRUE(Shown(sprite)) << "switched off";
    object->Destroy();
    Run("Driver.Frames(2)");
    EXPECT_FALSE(Shown(sprite)) << "destroyed";
}

TEST_F(WorldUnits, AMarchKeepsOneSoldierToASlotAndOneLoadOfGoods) {
    const auto particles = [] {
        int count = 0;
        for (const auto& atlas : Sprites()->GetCreators()) {
            for (const auto& creator : atlas) count += creator->ParticleCount();
        }
        return count;
    };
    const int before = particles();
    const auto march = March(m_home, 1);
    EXPECT_EQ(particles(), before + 11);
    // Goods shown again, and the slots made again, find their places taken.
    m_game.Expect("carries its goods already");
    m_game.Expect("has a soldier already");
    march->ShowResource("world_march_resource");
    march->CreateSoliders();
    EXPECT_EQ(particles(), before + 11);
    march->Recover();
    EXPECT_EQ(particles(), before);
}

TEST_F(WorldUnits, AScriptsLineupWithGapsStandsInItsSlots) {
    const Vector3 centre = m_home + Vector3(-3, 0, 0);
    const auto soldiers = March(m_home, 7, 2)->Soldiers();
    Script::LuaState& lua = *LuaManager::Instance()->MainState();
    lua.Globals().Set("second", soldiers.at(1));
    lua.Globals().Set("fifth", soldiers.at(2));
    lua.Globals().Set("centre", centre);
    Run(R"(GameFramework.MarchFightControl.Instance:StartLineup(centre,
               {{x = 1, y = 0}, {x = 0, y = 1}, {x = -1, y = 0}, {x = 0, y = -1}, {x = 2, y = 0}},
               {[2] = second, [5] = fifth}, 1000, 7)
           for _, bad in ipairs { {second = second}, {[1.5] = second}, {[3] = 'sprite'} } do
               local ok, problem = pcall(GameFramework.MarchFightControl.StartLineup,
                   GameFramework.MarchFightControl.Instance, centre, {}, bad, 1000, 8)
               assert(not ok and problem:find('bad argument #4'), problem)
           end)");
    EXPECT_TRUE(Near(soldiers.at(1)->Position(), centre + Vector3(0, 0, 1)));
    EXPECT_TRUE(Near(soldiers.at(2)->Position(), centre + Vector3(2, 0, 0)));
    EXPECT_EQ(soldiers.at(2)->Action(), SPRITE_ACTION_ENUM::ATTACK);
    EXPECT_TRUE(MarchFightControl::Instance()->IsFightingByMarchID(centre, 7));
}

TEST_F(WorldUnits, ASecondMarchJoinsAFightAndRestartsItsTimer) {
    MarchFightControl& fights = *MarchFightControl::Instance();
    const Vector3 centre = m_home + Vector3(2, 0, 0);
    const auto first = March(m_home, 1, 2), second = March(m_home, 2, 2);
    const auto firstSoldiers = first->Soldiers(), secondSoldiers = second->Soldiers();
    first->StartMarch(centre, 5, 0, nullptr, nullptr);

    first->StartLineup(centre, {{1, 0}, {0, 1}}, 1000, 1);
    EXPECT_TRUE(first->Soldiers().empty());
    EXPECT_TRUE(Near(firstSoldiers.at(1)->Position(), centre + Vector3(1, 0, 0)));
    EXPECT_TRUE(Near(firstSoldiers.at(1)->Rotation(), {-1, 0, 0}));
    EXPECT_TRUE(Near(firstSoldiers.at(2)->Position(), centre + Vector3(0, 0, 1)));
    EXPECT_EQ(firstSoldiers.at(2)->Action(), SPRITE_ACTION_ENUM::ATTACK);
    // The goods have no place of their own, so they attack where they stand, still with the march.
    EXPECT_TRUE(firstSoldiers.at(MarchControl::kResourceKey)->Trans());
    EXPECT_EQ(firstSoldiers.at(MarchControl::kResourceKey)->Action(), SPRITE_ACTION_ENUM::ATTACK);

    Seconds(0.5f);
    second->StartLineup(centre.x, centre.y, centre.z, {{1, 0}, {0, 1}}, 2000, 2);
    EXPECT_FALSE(Shown(secondSoldiers.at(1))) << "the fight shows the first march's soldiers only";
    EXPECT_EQ(fights.FightMarchCount(centre), 2);
    EXPECT_TRUE(fights.IsFightingByMarchID(centre, 2));
    fights.DelMarchInFightList(centre, 1);
    fights.DelMarchInFightList(centre, 2);
    Seconds(1.5f);
    EXPECT_TRUE(fights.IsFighting(centre)) << "the second march's time counts, and an empty fight goes on";
    Seconds(0.7f);
    EXPECT_FALSE(fights.IsFighting(centre));
    EXPECT_FALSE(Shown(firstSoldiers.at(1)));

    // A fight ended early leaves no timer to end the next one at the same place.
    March(m_home, 3, 1)->StartLineup(centre, {}, 500, 3);
    fights.DelMarchFight(centre);
    const auto late = March(m_home, 4, 1);
    late->StartLineup(centre, {}, 2000, 4);
    EXPECT_FALSE(fights.IsFighting(centre + Vector3(0, 0.001f, 0)));
    Seconds(1);
    EXPECT_TRUE(fights.IsFighting(centre));
    EXPECT_EQ(fights.FightMarchCount(centre), 1);

    // The scripts name a fight by its centre, a vector or its three coordinates.
    Run("centre = Vector3.New(" + std::to_string(centre.x) + ", " + std::to_string(centre.y) + ", " +
        std::to_string(centre.z) + ")");
    Run("assert(LuaHelper.FightMarchCount(centre) == 1) LuaHelper.DelMarchInFightList(centre, 4)");
    EXPECT_EQ(fights.FightMarchCount(centre), 0);
    Run("LuaHelper.DelMarchFight(centre)");
    EXPECT_FALSE(fights.IsFighting(centre));

    March(m_home, 5, 1)->StartLineup(centre, {}, 2000, 5);
    March(m_home, 6, 1)->StartLineup(centre, {}, 2000, 6);
    Run(R"(assert(LuaHelper.FightMarchCount(centre.x, centre.y, centre.z) == 2)
           LuaHelper.DelMarchInFightList(centre.x, centre.y, centre.z, 5)
           assert(LuaHelper.FightMarchCount(centre.x, centre.y, centre.z) == 1))");
    EXPECT_TRUE(fights.IsFightingByMarchID(centre, 6));
    Run("LuaHelper.DelMarchFight(centre.x, centre.y, centre.z)");
    EXPECT_FALSE(fights.IsFighting(centre));
}

TEST_F(WorldUnits, AFightCentreThatIsNoNumberStartsNoFightAndNamesNoOther) {
    MarchFightControl& fights = *MarchFightControl::Instance();
    const Vector3 centre = m_home + Vector3(2, 0, 0);
    March(m_home, 1, 2)->StartLineup(centre, {{1, 0}, {0, 1}}, 2000, 1);
    const float none = std::numeric_limits<float>::quiet_NaN();
    for (const Vector3 bad :
         {Vector3(none, centre.y, centre.z), Vector3(centre.x, none, centre.z), Vector3(none, none, none)}) {
        const auto march = March(m_home, 2, 2);
        const auto soldiers = march->Soldiers();
        march->StartLineup(bad, {{1, 0}, {0, 1}}, 2000, 2);
        EXPECT_EQ(march->Soldiers(), soldiers) << "refused, the march keeps its soldiers";
        EXPECT_NE(soldiers.at(1)->Action(), SPRITE_ACTION_ENUM::ATTACK);
        EXPECT_FALSE(fights.IsFighting(bad));
        EXPECT_EQ(fights.FightMarchCount(bad), 0);
        fights.DelMarchInFightList(bad, 1);
        fights.DelMarchFight(bad);
        EXPECT_EQ(fights.FightCount(), 1u);
        EXPECT_EQ(fights.FightMarchCount(centre), 1) << "the fight at a real centre is not named by it";
        march->Recover();
    }
}

TEST_F(WorldUnits, AMonsterWandersNearItsHomeAndFightsForTheScriptsTime) {
    const Handle<SceneObject> object = Unit(m_home);
    object->AddComponent<Animator>();
    const auto monster = object->AddComponent<MonsterControl>();
    monster->Reset((int64_t{3} << 32) + 4321);
    EXPECT_EQ(monster->MonsterPosIdx(), 4321);
    ASSERT_TRUE(monster->animator);
    monster->StartPatrol();
    Vector3 last = object->GetTransform().Position();
    float farthest = 0;
    for (int frame = 0; frame < 8 * kFps; ++frame) {
        Run("Driver.Frames(1)");
        const Vector3 at = object->GetTransform().Position();
        ASSERT_LE(std::abs(at.x - m_home.x), 0.2501f);
        ASSERT_LE(std::abs(at.z - m_home.z), 0.2501f);
        farthest = std::max(farthest, glm::distance(at, last));
        last = at;
    }
    EXPECT_GT(farthest * kFps, 0.35f) << "its speed";
    EXPECT_LT(farthest * kFps, 0.42f);
    EXPECT_EQ(monster->state, MonsterBehaviorState::Patroling);

    monster->StartFight();
    Seconds(2);
    monster->StartFight();
    Seconds(3.8f);
    EXPECT_EQ(monster->state, MonsterBehaviorState::Attack);
    Seconds(0.4f);
    EXPECT_EQ(monster->state, MonsterBehaviorState::Patroling) << "\"monster_attack_time\" after the first";

    // A second StartFight replaces the pending repeat, so that none is left to start the fight again after a stop.
    monster->StartFight();
    monster->StartFight();
    monster->StopAll();
    Seconds(1.5f);
    EXPECT_EQ(monster->state, MonsterBehaviorState::Dispose);
    const Vector3 stopped = object->GetTransform().Position();
    Seconds(3);
    EXPECT_EQ(object->GetTransform().Position(), stopped);
    EXPECT_EQ(monster->state, MonsterBehaviorState::Dispose);
}

// A tap on wolves sends the player's march from the castle; when its fight is over the wolves are gone, and the player
// is told who won. The word gives way to the map's own at the player's next tap on the map, or by itself a few seconds
// later.
TEST_F(WorldUnits, ATapOnWolvesSendsAMarchWhoseFightEndsInVictory) {
    Run(std::string(kWolvesAt) + R"(
        GameEvent.On("notice", function(text) said = text end)
        GameEvent.On("label", function(text) labelled = text end)
        for round, after in ipairs({ "a tap", "a wait" }) do
            local cell = LuaHelper.GetMyCastleIdx() + 6 * round
            local target = WolvesAt(cell)
            said = nil
            GameEvent.OnEvent(Event.ON_WORLD_SCENE_TAP, target)
            Driver.Until(function() return #WorldUnits.marches > 0 end, "the march")
            assert(#WorldUnits.marches == 1 and not said)
            -- The word at the tap gives the wolves' cell, and says that it is theirs.
            local grid = GameFramework.WorldTool.WorldPosToGridPos(LuaHelper.IdxToWorldPos(cell))
            local wolves = string.format('%s (%d, %d)', L("出征！军队从你的城堡出发，前往狼群所在"), grid.x, grid.y)
            assert(labelled == wolves, tostring(labelled))
            Driver.Until(function() return WorldUnits.won == round end, "the fight's end")
            assert(Runtime.IsNull(target) or not target.activeInHierarchy, "the wolves stayed")
            assert(said == L("胜利！狼群被击退"), tostring(said))
            Driver.Frames(60)
            assert(said == L("胜利！狼群被击退"), "gone too soon")
            -- Then the map says again what there is to do.
            if after == "a tap" then
                Driver.Tap(40, 90)
                assert(said == L(World.HINT), "after a tap: " .. tostring(said))
            else
                Driver.Frames(120)
                assert(said == L(World.HINT), "after a wait: " .. tostring(said))
            end
        end)");
}

// A march is heard on its way, and no more once it has gone with its fight's end.
TEST_F(WorldUnits, AMarchIsHeardOnItsWayUntilItGoes) {
    Run(std::string(kWolvesAt) + R"(
        GameEvent.OnEvent(Event.ON_WORLD_SCENE_TAP, WolvesAt(LuaHelper.GetMyCastleIdx() + 6))
        Driver.Until(function() return #WorldUnits.marches > 0 end, "the march")
        Driver.Frames(10))");
    EXPECT_EQ(Melvane::Sound().PlayingCount("Outer_March"), 1);
    Run(R"(
        Driver.Until(function() return WorldUnits.won == 1 end, "the fight's end")
        Driver.Until(function() return #WorldUnits.marches == 0 end, "the march gone")
        Driver.Frames(30))");
    EXPECT_EQ(Melvane::Sound().PlayingCount("Outer_March"), 0);
}

// The player's march that reaches its wolves sounds the clash of its fight, from the map's own bank.
TEST_F(WorldUnits, AMarchThatReachesItsWolvesIsHeardFighting) {
    Run(std::string(kWolvesAt) + R"(
        GameEvent.OnEvent(Event.ON_WORLD_SCENE_TAP, WolvesAt(LuaHelper.GetMyCastleIdx() + 6))
        Driver.Until(function() return #WorldUnits.fights > 0 end, "the fight"))");
    EXPECT_GT(Melvane::Sound().PlayingCount("Battle_Clash"), 0);
}

TEST_F(WorldUnits, ARebelCampIdlesAttacksWandersAndStaysDead) {
    const Handle<SceneObject> object = Unit(m_home);
    object->SetActive(false);
    const auto camp = object->AddComponent<RebelsControl>();
    camp->spriteName = "world_rebel";
    for (const float east : {-0.3f, 0.3f}) {
        RebelAnimData soldier;
        soldier.soldierTrans = SceneObject::Create("marker", object->GetTransform())->GetTransform();
        soldier.soldierTrans->SetPosition(m_home + Vector3(east, 0, 0));
        soldier.patrolSpeed = 0.3f;
        camp->animDatas.push_back(soldier);
    }
    object->SetActive(true);
    camp->CreateSoliders();
    ASSERT_TRUE(camp->animDatas[1].HasObj());
    const auto& wanderer = camp->animDatas[1].soldierAnim;

    // One that starts far from its marker sets out from the marker.
    wanderer->SetPosition(m_home + Vector3(5, 0, 5));
    camp->ChangeState(static_cast<int>(RebelsBehaviorState::Patroling));
    Run("Driver.Frames(1)");
    EXPECT_LE(glm::distance(wanderer->Position(), camp->animDatas[1].soldierTrans->Position()), 0.5f);
    EXPECT_EQ(wanderer->Action(), SPRITE_ACTION_ENUM::WALK);

    camp->ChangeState(RebelsBehaviorState::Attack, -1);
    EXPECT_EQ(wanderer->Action(), SPRITE_ACTION_ENUM::ATTACK);
    Seconds(5.2f);
    EXPECT_EQ(camp->state, RebelsBehaviorState::Patroling) << "an attack lasts five seconds";

    camp->ChangeState(RebelsBehaviorState::Attack, -1);
    Seconds(1);
    camp->ChangeState(RebelsBehaviorState::Dead, 1);
    Seconds(4.5f);
    EXPECT_EQ(camp->state, RebelsBehaviorState::Dead) << "the attack's end doesn't raise the dead";

    camp->animDatas[0].patrolSpeed = 0;
    camp->ChangeState(2, -1);
    EXPECT_EQ(camp->state, RebelsBehaviorState::Idle) << "one soldier who never wanders keeps the camp at rest";
    camp->ClearSoliders();
    EXPECT_FALSE(camp->animDatas[0].HasObj());
}

// The camp's template and the scripts give the reach. One that is no number sent the soldier to no place, from which
// no later step brought it back, whatever reach came after: it was lost from the map for good.
TEST_F(WorldUnits, ARebelWhoseReachIsNoNumberIsNotLostAndWandersAgainOnceItIsSound) {
    RebelAnimData soldier;
    soldier.patrolSpeed = 2;
    soldier.patrolRadius = std::numeric_limits<float>::quiet_NaN();
    const auto camp = Camp(soldier);
    ASSERT_TRUE(camp->animDatas[0].HasObj());
    const auto& wanderer = camp->animDatas[0].soldierAnim;
    const auto fromHome = [&] { return glm::distance(wanderer->Position(), m_home); };

    camp->ChangeState(static_cast<int>(RebelsBehaviorState::Patroling));
    Seconds(1);
    EXPECT_LE(fromHome(), 0.01f) << "it stays at its marker";
    camp->animDatas[0].patrolRadius = 0.5f;
    float farthest = 0;
    for (int second = 0; second < 6; ++second) {
        Seconds(1);
        farthest = std::max(farthest, fromHome());
    }
    EXPECT_GT(farthest, 0.01f) << "it wanders";
    EXPECT_LE(farthest, 0.5f * std::sqrt(2.0f) + 0.01f);
    camp->ClearSoliders();
}

TEST_F(WorldUnits, AnAnimalWandersByTheSettingsUntilItsObjectIsParked) {
    const Handle<SceneObject> object = Unit(m_home);
    const auto animal = object->AddComponent<AnimalControl>();
    animal->RestartPatrol(false);
    // The sample sets "PARTOL_SPEED" 0.4, which ordinary animals also take as their reach; a dragon reads its own.
    EXPECT_FLOAT_EQ(animal->PatrolSpeed(), 0.4f);
    EXPECT_FLOAT_EQ(animal->PatrolRadius(), 0.4f);
    EXPECT_EQ(animal->State(), MonsterBehaviorState::Patroling);
    Seconds(1);
    EXPECT_GT(glm::distance(object->GetTransform().Position(), m_home), 0);
    animal->RestartPatrol(true);
    EXPECT_EQ(animal->PatrolSpeed(), 1) << "the dragon's keys are unset, so it has the defaults";
    EXPECT_EQ(animal->PatrolRadius(), 3);
    animal->StopPatrol();
    EXPECT_EQ(animal->State(), MonsterBehaviorState::Dispose);
    const Vector3 parked = object->GetTransform().Position();
    Seconds(3);
    EXPECT_EQ(object->GetTransform().Position(), parked);
}

// An animal stopped or restarted in mid-step has that step brought to its end, which is no arrival: no pause follows
// it, so the next step is walked to its end rather than cut short by a pause that the old one left behind.
TEST_F(WorldUnits, AnAnimalRestartedInMidStepWalksItsNextStepWithoutJumping) {
    const Handle<SceneObject> object = Unit(m_home);
    const auto animal = object->AddComponent<AnimalControl>();
    // The dragon's keys are unset: steps of up to 3 units either way at 1 unit a second, so some outlast a pause.
    const float mostInAFrame = 1.0f / kFps + 0.01f;
    for (int round = 0; round < 4; ++round) {
        animal->RestartPatrol(true);
        Seconds(0.5f);
        if (round % 2 == 0) animal->StopPatrol();  // as a nature object that goes back to its pool and out again
        animal->RestartPatrol(true);
        float farthest = 0;
        for (int frame = 0; frame < 3 * kFps; ++frame) {
            const Vector3 before = object->GetTransform().Position();
            Run("Driver.Frames(1)");
            farthest = std::max(farthest, glm::distance(object->GetTransform().Position(), before));
        }
        EXPECT_LE(farthest, mostInAFrame) << "round " << round;
    }
}

TEST_F(WorldUnits, TheMapsDeerWanderWhileShown) {
    std::vector<std::pair<Handle<AnimalControl>, Vector3>> deer;
    for (const auto& object : WorldGObjPool::Instance()->GetBuffer("WorldNatureObject").rootTrans->Children()) {
        const auto animal = object->Owner().GetComponent<AnimalControl>();
        if (animal && object->Position().z < 1000) deer.emplace_back(animal, object->Position());
    }
    ASSERT_FALSE(deer.empty()) << "the sample's meadows near home have deer";
    Seconds(4);
    int moved = 0;
    for (const auto& [animal, from] : deer) {
        EXPECT_EQ(animal->State(), MonsterBehaviorState::Patroling);
        EXPECT_LE(glm::distance(animal->GetTransform().Position(), from), 2 * 0.4f * std::sqrt(2.0f) + 0.01f);
        moved += animal->GetTransform().Position() != from;
    }
    EXPECT_GT(moved, 0);
}

// A deer on the screen stands tall enough to make out and to tap, a good half of a wolf's height, and a tap on it names
// it.
TEST_F(WorldUnits, ADeerInSightIsLargeEnoughToSeeAndATapOnItNamesIt) {
    Run(R"(GameEvent.On("label", function(text) said = text end))");
    int seen = 0;
    for (const auto& object : WorldGObjPool::Instance()->GetBuffer("WorldNatureObject").rootTrans->Children()) {
        const auto renderer = object->Owner().GetComponent<MeshRenderer>();
        if (!object->Owner().GetComponent<AnimalControl>() || !renderer || !object->Owner().ActiveInHierarchy())
            continue;
        const Bounds bounds = renderer->WorldBounds();
        Vector2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 at =
                bounds.center + bounds.extents * Vector3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            const Vector3 point = Camera::Main()->WorldToScreenPoint(at);
            low = glm::min(low, Vector2(point)), high = glm::max(high, Vector2(point));
        }
        // Clear of the top bar and the bottom row of buttons.
        const auto height = static_cast<float>(Screen::Height());
        if (low.x < 0 || high.x > static_cast<float>(Screen::Width()) || low.y < 0.1f * height ||
            high.y > 0.85f * height)
            continue;
        ++seen;
        EXPECT_GE(high.y - low.y, 0.1f * height) << "a deer " << high.y - low.y << " pixels high";
        m_game.GetPilot().Tap((low + high) / 2.0f);
        Run(R"(Driver.Frames(2)
               assert(said and said:find(L("鹿：野兽不必征讨"), 1, true) == 1, tostring(said))
               said = nil)");
    }
    EXPECT_GT(seen, 0) << "no deer in sight of the castle";
}

/// The stand-in server's view: its marches walk their routes, a second one joins the first's fight, and the map can be
/// left with fights running and entered again.
// A soldier shown at no speed walks at the usual one; a kind that a skin was first given keeps that skin; a camp's
// creator keeps the tint that it was made with, while its goods take each march's own and are drawn over the soldiers.
TEST_F(WorldUnits, AMarchsSoldiersTakeTheirSpeedsSkinsAndTintsAsTheScriptsGaveThemFirst) {
    const auto march = Unit(m_home)->AddComponent<MarchControl>();
    march->ReInit(1, "_skins", 1, 0, 0, 1, 0, 0, 1, 0.1f, 0.2f, 0.3f, 0.4f, 1.5f);
    march->InitSoliders("5202", "5201");
    march->InitSoliders("5203", "5201");
    const auto other = Unit(m_home)->AddComponent<MarchControl>();
    other->ReInit(2, "_skins", 0, 0, 1, 1, 0, 0, 1, 0.1f, 0.2f, 0.3f, 0.4f, 1.5f);
    other->InitSoliders("5202", "5202");
    march->ShowSolider(1, 5201, 0);
    march->ShowSolider(2, 5202, 2.5f);
    march->CreateSoliders();
    other->ShowResource("world_march_resource");
    march->StartMarch(m_home + Vector3(0, 0, 3), 2, 0, nullptr, nullptr);

    const auto spears = Sprites()->GetSpriteCreatorByName("world_spear_skins");
    ASSERT_TRUE(spears);
    EXPECT_EQ(march->Soldiers().at(1)->ptSystemNode, spears.get()) << "the first skin of 5201";
    EXPECT_EQ(march->Soldiers().at(1)->Speed(), 1);
    EXPECT_EQ(march->Soldiers().at(2)->Speed(), 2.5f);
    const auto tint = [](const SpriteParticleSystemManager::Creator& creator) {
        PropertyBlock block;
        Sprites()->GetRendererPropertyBlock(creator, block);
        return block.GetColor("_MaskColor");
    };
    EXPECT_EQ(tint(spears), Color(1, 0, 0, 1)) << "made for the first march";
    const auto goods = Sprites()->GetSpriteCreatorByName("world_march_resource_skins");
    ASSERT_TRUE(goods);
    EXPECT_EQ(tint(goods), Color(0, 0, 1, 1)) << "the last march's";
    EXPECT_EQ(goods->SystemObject()->GetComponent<ParticleRenderer>()->SortingBias(), -1) << "drawn first";
    march->Recover();
    other->Recover();

    // A tint that is no number is one tint too: a march set up with it again and again, as a pooled one is, made a
    // block of its own each time.
    const auto strange = Unit(m_home)->AddComponent<MarchControl>();
    for (int time = 0; time < 3; ++time) {
        strange->ReInit(3, "_skins", NAN, 0, 0, 1, 0, 0, 1, 0.1f, 0.2f, 0.3f, 0.4f, 1.5f);
        strange->InitSoliders("5202", "5201");
    }
    EXPECT_EQ(strange->TintCount(), 1u);
}

// A fight shows the scripts' attack effect at its centre, once however many marches join it, and takes it away when it
// ends; with none, it shows nothing. Soldiers without places of their own attack for ever where they stand.
TEST_F(WorldUnits, AFightsAttackEffectStandsAtItsCentreForAsLongAsTheFight) {
    MarchFightControl& fights = *MarchFightControl::Instance();
    const Vector3 centre = m_home + Vector3(2, 0, 0);
    const auto first = March(m_home, 1, 2);
    const auto soldiers = first->Soldiers();
    first->StartMarch(centre, 5, 0, nullptr, nullptr);
    first->StartLineup(centre, {}, 5000, 1);
    March(m_home, 2, 2)->StartLineup(centre, {}, 5000, 2);
    Run("Driver.Frames(2)");
    EXPECT_EQ(Glows(centre), 1);
    EXPECT_EQ(soldiers.at(1)->Action(), SPRITE_ACTION_ENUM::ATTACK);
    EXPECT_EQ(soldiers.at(1)->LoopCount(), -1);
    EXPECT_TRUE(soldiers.at(1)->Trans()) << "still with its march";
    fights.DelMarchFight(centre);
    Run("Driver.Frames(2)");
    EXPECT_EQ(Glows(centre), 0);
}

TEST_F(WorldUnits, AFightWithoutAnAttackEffectShowsNone) {
    Run("HostLuaHelper.variables.attack_eff = 0");
    const int glows = Glows();
    const Vector3 centre = m_home + Vector3(2, 0, 0);
    March(m_home, 1, 2)->StartLineup(centre, {}, 5000, 1);
    Run("Driver.Frames(2)");
    EXPECT_EQ(Glows(), glows);
    MarchFightControl::Instance()->DelMarchFight(centre);
    EXPECT_EQ(Glows(), glows);
}

// Between two steps a monster stands for "REPATROL_DELAY_RANGE", 1.5 to 2.2 s unless set; fighting, it faces south.
TEST_F(WorldUnits, AMonsterPausesBetweenItsStepsAndFacesSouthToFight) {
    const Handle<SceneObject> object = Unit(m_home);
    const auto monster = object->AddComponent<MonsterControl>();
    monster->Reset(1);
    monster->StartPatrol();
    const int longest = LongestRest(*object, 10);
    EXPECT_GE(longest, 1.4f * kFps) << "frames at rest";
    EXPECT_LE(longest, 2.3f * kFps);
    monster->StartFight();
    EXPECT_TRUE(Near(object->GetTransform().Forward(), {0, 0, -1}));
    monster->StopAll();
}

// A speed that a script makes endless takes a step no time, and a move of no time only turns a soldier and never ends:
// it stood walking on the spot for good. Such a step takes the shortest time that a step takes, and it goes on by
// turns, resting between steps.
TEST_F(WorldUnits, ARebelOfEndlessSpeedGoesOnWanderingAndResting) {
    RebelAnimData soldier;
    soldier.patrolSpeed = std::numeric_limits<float>::infinity();
    const auto camp = Camp(soldier);
    ASSERT_TRUE(camp->animDatas[0].HasObj());
    const auto& rebel = camp->animDatas[0].soldierAnim;
    camp->ChangeState(RebelsBehaviorState::Patroling, -1);
    Seconds(0.5f);
    EXPECT_EQ(rebel->Action(), SPRITE_ACTION_ENUM::IDLE) << "it has arrived, and rests";
    const Vector3 rested = rebel->Position();
    EXPECT_LE(glm::distance(rested, m_home), 0.25f * std::sqrt(2.0f) + 0.01f);
    Seconds(2.5f);
    EXPECT_NE(rebel->Position(), rested) << "and set out again";
    EXPECT_EQ(camp->state, RebelsBehaviorState::Patroling);
    camp->ClearSoliders();
}

// A step of no time to speak of, as one of an endless or a negative speed is, ends within its frame: the crowd carries
// a move on to that frame's end, which would leave the soldier three times as far off as the step went, out of its
// reach.
TEST_F(WorldUnits, ARebelsStepsShorterThanAFrameEndWhereTheyWereBound) {
    for (const float speed : {std::numeric_limits<float>::infinity(), -1.0f}) {
        RebelAnimData soldier;
        soldier.patrolSpeed = speed;
        soldier.patrolIdleTimeRange = {0.2f, 0.3f};
        const auto camp = Camp(soldier);
        const auto& rebel = camp->animDatas[0].soldierAnim;
        camp->ChangeState(RebelsBehaviorState::Patroling, -1);
        float farthest = 0;
        for (int frame = 0; frame < 6 * kFps; ++frame) {
            Run("Driver.Frames(1)");
            if (rebel->Action() == SPRITE_ACTION_ENUM::IDLE) {
                farthest = std::max(farthest, glm::distance(rebel->Position(), m_home));
            }
        }
        EXPECT_LE(farthest, 0.25f * std::sqrt(2.0f) + 0.01f) << "at a speed of " << speed;
        camp->Owner().Destroy();
    }
}

// The scripts give a camp its records anew, as they may to add a soldier: a step or a rest under way goes on with the
// soldier that took it, wherever its record now stands in the list.
TEST_F(WorldUnits, ARebelsStepsAndRestsStayItsOwnWhenTheScriptsReorderItsCamp) {
    RebelAnimData soldier;
    soldier.patrolSpeed = 0.5f;
    soldier.patrolIdleTimeRange = {0.3f, 0.4f};
    const auto camp = Camp(soldier);
    RebelAnimData other = soldier;
    other.soldierTrans = SceneObject::Create("marker", camp->Owner().GetTransform())->GetTransform();
    const Vector3 away = m_home + Vector3(5, 0, 0);
    other.soldierTrans->SetPosition(away);
    camp->animDatas.push_back(other);
    camp->CreateSoliders();
    ASSERT_TRUE(camp->animDatas[0].HasObj() && camp->animDatas[1].HasObj());
    const std::shared_ptr<AnimSprite> first = camp->animDatas[0].soldierAnim, second = camp->animDatas[1].soldierAnim;
    camp->ChangeState(RebelsBehaviorState::Patroling, -1);
    constexpr float reach = 0.25f * 1.5f + 0.05f;
    for (int swaps = 0; swaps < 8; ++swaps) {
        Seconds(0.35f);
        std::swap(camp->animDatas[0], camp->animDatas[1]);
    }
    float farthest = 0;
    Vector3 firstAt = first->Position(), secondAt = second->Position();
    int firstMoves = 0, secondMoves = 0;
    for (int frame = 0; frame < 4 * kFps; ++frame) {
        Run("Driver.Frames(1)");
        farthest =
            std::max({farthest, glm::distance(first->Position(), m_home), glm::distance(second->Position(), away)});
        firstMoves += std::exchange(firstAt, first->Position()) != firstAt;
        secondMoves += std::exchange(secondAt, second->Position()) != secondAt;
    }
    EXPECT_LE(farthest, reach) << "each soldier wanders round its own marker";
    EXPECT_GT(firstMoves, 0) << "and goes on wandering";
    EXPECT_GT(secondMoves, 0);
    camp->ClearSoliders();
}

// A rebel within twice its reach of its marker walks on from where it stands.
TEST_F(WorldUnits, ARebelWithinTwiceItsReachOfItsMarkerWalksOnFromWhereItStands) {
    RebelAnimData soldier;
    soldier.patrolSpeed = 2;
    const auto camp = Camp(soldier);
    ASSERT_TRUE(camp->animDatas[0].HasObj());
    const auto& rebel = camp->animDatas[0].soldierAnim;
    const Vector3 near = m_home + Vector3(0.45f, 0, 0);
    rebel->SetPosition(near);
    camp->ChangeState(RebelsBehaviorState::Patroling, -1);
    Run("Driver.Frames(1)");
    EXPECT_LE(glm::distance(rebel->Position(), near), 2.0f / kFps + 0.01f) << "within 2 x 0.25 of its marker";
    camp->ClearSoliders();
}

// An animal turns first and walks after "ROTATION_TIME", 0.2 s: a step shorter than that turns over 0.9 of it. Between
// steps it stands for 1.5 to 2.2 s.
TEST_F(WorldUnits, AnAnimalTurnsBeforeEachStepAndRestsBetweenThem) {
    Testing::SetMapDataKeys({{"DRAGON_PARTOL_SPEED", "1"}, {"DRAGON_PARTOL_RADIUS", "0.15"}});
    const Handle<SceneObject> object = Unit(m_home);
    const auto animal = object->AddComponent<AnimalControl>();
    int short_ = 0, long_ = 0;
    for (int step = 0; step < 30; ++step) {
        animal->RestartPatrol(true);
        const auto tweens = Tweens::Of(object);
        if (tweens.size() < 2) continue;
        const float walk = tweens.back()->Duration(), turn = tweens.front()->Duration();
        (walk > 0.2f ? long_ : short_) += 1;
        EXPECT_NEAR(turn, walk > 0.2f ? 0.2f : 0.9f * walk, 1e-5f) << walk;
    }
    EXPECT_GT(short_, 0);
    EXPECT_GT(long_, 0);

    animal->RestartPatrol(true);
    const Vector3 start = object->GetTransform().Position();
    Seconds(0.15f);
    EXPECT_EQ(object->GetTransform().Position(), start) << "still turning";
    const int longest = LongestRest(*object, 8);
    EXPECT_GE(longest, 1.4f * kFps) << "frames at rest";
    EXPECT_LE(longest, 2.5f * kFps);
    animal->StopPatrol();
}

// The fights end with the map, their timers too: one left would end a fight at the same place on the next visit.
TEST_F(WorldUnits, AFightLeftWithTheMapEndsNoFightOfTheNextVisit) {
    const Vector3 centre = m_home + Vector3(2, 0, 0);
    // Longer than the visit to the city takes.
    March(m_home, 1, 2)->StartLineup(centre, {}, 15000, 1);
    m_game.Visit("city");
    m_game.Visit("world");
    March(m_home, 2, 2)->StartLineup(centre, {}, 30000, 2);
    Seconds(16);
    EXPECT_TRUE(MarchFightControl::Instance()->IsFightingByMarchID(centre, 2));
    MarchFightControl::Instance()->DelMarchFight(centre);
}

// A monster stopped or killed while it pauses between two steps has that pause cancelled: it stays as it was left.
TEST_F(WorldUnits, AMonsterKilledWhileItPausesStaysDead) {
    const auto controller = std::make_shared<AnimatorController>();
    for (const char* state : {"Idle", "Walk", "Attack", "Dead"}) {
        auto clip = std::make_shared<AnimationClip>(AnimationClipData{1, true, {}, {}});
        clip->SetName(state);
        controller->states.push_back({.name = state, .clip = clip});
    }
    const Handle<SceneObject> object = Unit(m_home);
    object->AddComponent<Animator>()->SetController(controller);
    const auto monster = object->AddComponent<MonsterControl>();
    monster->Reset(1);
    monster->StartPatrol();
    // Until it has stood still for a few frames: it pauses.
    Vector3 last = object->GetTransform().Position();
    for (int still = 0, frame = 0; still < 3 && frame < 10 * kFps; ++frame) {
        Run("Driver.Frames(1)");
        still = object->GetTransform().Position() == last ? still + 1 : 0;
        last = object->GetTransform().Position();
    }
    ASSERT_EQ(monster->state, MonsterBehaviorState::Patroling);
    monster->PlayDead();
    Seconds(3);
    EXPECT_TRUE(monster->animator->CurrentState().IsName("Dead")) << monster->animator->CurrentState().name;
    EXPECT_EQ(object->GetTransform().Position(), last);
}

TEST(WorldUnitsServed, TheServersCastlesAndMonstersStandOnOpenGround) {
    Driver::Game game(Testing::SampleGame(320, 180));
    game.LogIn();
    game.RunScript(R"(Driver.Visit('world')
                      Driver.Until(function() return next(WorldUnits.territories) and next(WorldUnits.monsters) end,
                                   "the server's units")
                      for _, units in ipairs({ WorldUnits.territories, WorldUnits.monsters }) do
                          for cell in pairs(units) do assert(not LuaHelper.IsBlock(cell), "on a blocked cell: " .. cell) end
                      end
                      -- A tap on a rebel camp names it.
                      local rebels = Driver.Until(function() return WorldUnits.camps[1] end, "a rebel camp")
                      assert(World.Describe(rebels.cell) == L("叛军营地"), World.Describe(rebels.cell))
                      -- Wolves are named on the cells that touch theirs, not two rows down the column.
                      local centre = LuaHelper.IdxToWorldPos(LuaHelper.GetMyCastleIdx())
                      local wolves = Driver.Until(function()
                          for _, monster in pairs(WorldUnits.monsters) do
                              local at = monster.transform.position
                              if math.abs(at.x - centre.x) + math.abs(at.z - centre.z) > 12 then return monster end
                          end
                      end, "wolves away from the castle")
                      local at = LuaHelper.IdxToWorldPos(GameFramework.WorldTool.WorldPosToIdx(wolves.transform.position))
                      local function Named(dx, dz)
                          return (World.Describe(GameFramework.WorldTool.WorldPosToIdx(at + Vector3.New(dx, 0, dz))))
                      end
                      assert(Named(1, -1) == L("狼群：点击出征") and Named(-2, 0) == L("狼群：点击出征"), Named(1, -1))
                      assert(Named(0, -4) ~= L("狼群：点击出征") and Named(0, 4) ~= L("狼群：点击出征"), Named(0, 4)))");
    EXPECT_EQ(game.TakeProblems(), "");
}

/// Where on the screen live wolves stand in the middle of the view, clear of the notice line and the bar; none when
/// there are none there.
std::optional<Vector3> WolvesInSight() {
    const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
    for (const auto& child : OuterCityMgr::Instance()->ObjsRootNodeTrans()->Children()) {
        if (!child->Owner().GetComponent<MonsterControl>()) continue;
        const Vector3 at = Camera::Main()->WorldToScreenPoint(child->Position());
        if (at.z > 0 && at.x > 0.1f * width && at.x < 0.9f * width && at.y > 0.15f * height && at.y < 0.85f * height) {
            return at;
        }
    }
    return std::nullopt;
}

/// Whether a deer grazing on the screen stands over that point, so that a tap there would be the deer's: near its
/// feet or its back, as a deer nearer the camera covers what stands behind it.
bool ADeerStandsOver(const Vector3& point) {
    const float reach = 0.1f * static_cast<float>(Screen::Height());
    for (const auto& object : WorldGObjPool::Instance()->GetBuffer("WorldNatureObject").rootTrans->Children()) {
        if (!object->Owner().GetComponent<AnimalControl>() || !object->Owner().ActiveInHierarchy()) continue;
        for (const float up : {0.0f, 1.0f}) {
            const Vector3 at = Camera::Main()->WorldToScreenPoint(object->Position() + Vector3(0, up, 0));
            if (at.z > 0 && glm::distance(Vector2(at), Vector2(point)) < reach) return true;
        }
    }
    return false;
}

/// Where a deer still grazes on a cell of the map's wolves, or nothing: wolves take the place of the scenery that can
/// give way on their cell. A deer wanders no farther from the middle of its cell than its radius across and along.
std::string DeerAmongTheWolves() {
    std::vector<Vector3> wolves;
    std::istringstream cells(Testing::Evaluate(*LuaManager::Instance()->MainState(), R"((function()
        local at = {}
        for cell in pairs(WorldUnits.monsters) do
            local middle = LuaHelper.IdxToWorldPos(cell)
            at[#at + 1] = middle.x .. " " .. middle.z
        end
        return table.concat(at, " ")
    end)())"));
    for (float x = 0, z = 0; cells >> x >> z;) wolves.emplace_back(x, 0, z);
    std::string found;
    for (const auto& object : WorldGObjPool::Instance()->GetBuffer("WorldNatureObject").rootTrans->Children()) {
        const auto animal = object->Owner().GetComponent<AnimalControl>();
        if (!animal || !object->Owner().ActiveInHierarchy()) continue;
        const Vector3 at = object->Position();
        for (const Vector3& wolf : wolves) {
            if (glm::distance(Vector2(at.x, at.z), Vector2(wolf.x, wolf.z)) <=
                animal->PatrolRadius() * std::sqrt(2.0f) + 0.01f)
                found += "a deer at (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ") ";
        }
    }
    return found;
}

/// Taps live wolves in the view until a tap lands on them, and answers where on the screen that tap was. The pack
/// patrols and a tap is read a frame after it was aimed, and anything else that stands or walks in front takes the tap
/// as its own: as a player would, it waits for a deer that grazes in front of the pack to move on, and a tap that met
/// something else is tried again where the wolves then stand.
Vector3 TapWolvesInSight(Driver::Game& game, const std::string& what) {
    game.RunScript(R"(TappedWolves, LastTapped = false, "nothing"
                      if not WatchingTaps then
                          WatchingTaps = true
                          GameEvent.On(Event.ON_WORLD_SCENE_TAP, function(tapped)
                              LastTapped = Runtime.IsNull(tapped) and "nothing" or tapped.name
                              if not Runtime.IsNull(tapped) and tapped:GetComponent("MonsterControl") then
                                  TappedWolves = true
                              end
                          end)
                      end)");
    Script::LuaState& lua = *LuaManager::Instance()->MainState();
    constexpr int kTries = 8;
    for (int tries = 1;; ++tries) {
        std::optional<Vector3> inSight;
        game.WaitFor(what, [&inSight] { return (inSight = WolvesInSight()) && !ADeerStandsOver(*inSight); });
        game.GetPilot().Tap(Vector2(*inSight));
        game.RunScript("Driver.Frames(1)");
        if (Testing::Evaluate(lua, "TappedWolves") == "true") return *inSight;
        const std::string met = Testing::Evaluate(lua, "LastTapped");
        if (tries == kTries) throw std::runtime_error("no tap on the wolves landed; the last met " + met);
        std::cout << "A tap on the wolves at (" << inSight->x << ", " << inSight->y << ") met " << met << "\n";
        // What took the tap may stand there a while yet: give it time to move on, or the wolves to.
        game.RunScript("Driver.Frames(60)");
        LuaManager::Instance()->DoString("TappedWolves, LastTapped = false, 'nothing'");
    }
}

// The map opens on the player's castle with wolves in that first view, so that the notice's "click them" needs no
// search; a click on them there has the server send the player's march. Once it has won, the server sends a fresh
// pack to another place in that view, and so on after every win, as a new player who has just won wants another.
TEST(WorldUnitsServed, WolvesInSightOfTheCastleComeBackFreshAfterEveryWin) {
    Driver::Game game(Testing::SampleGame(640, 360));
    game.LogIn();
    game.RunScript(R"(Driver.Visit('world')
                      Driver.Until(function() return next(WorldUnits.monsters) end, "the server's wolves"))");
    std::vector<Vector3> places;
    for (int round = 1; round <= 2; ++round) {
        if (round == 1) {
            ASSERT_TRUE(WolvesInSight()) << "no wolves in the view";
        }
        const Vector3 tapped = TapWolvesInSight(game, "fresh wolves in sight");
        // The fresh pack of the second round comes to where a deer grazes in the sample's map.
        EXPECT_EQ(DeerAmongTheWolves(), "") << round;
        for (const Vector3& place : places) EXPECT_GT(glm::distance(Vector2(place), Vector2(tapped)), 20) << round;
        places.push_back(tapped);
        game.RunScript(R"(Driver.Until(function()
                              for _, march in ipairs(WorldUnits.marches) do if march.own then return true end end
                          end, "the player's march"))");
        game.RunScript("Driver.Until(function() return WorldUnits.won == " + std::to_string(round) +
                       " end, 'the fight won')");
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

// A fight is the server's: one that ends while the player has logged out has still beaten its pack, and the player
// who comes back finds the fresh one in its place, and hears who won.
TEST(WorldUnitsServed, APackFoughtWhileThePlayerIsAwayIsFreshOnTheirReturn) {
    Driver::Game game(Testing::SampleGame(640, 360));
    game.LogIn();
    game.RunScript(R"(Driver.Visit('world')
                      Driver.Until(function() return next(WorldUnits.monsters) end, "the server's wolves"))");
    ASSERT_TRUE(WolvesInSight());
    const std::optional<Vector3> before = TapWolvesInSight(game, "wolves in sight");
    game.RunScript(R"(Driver.Until(function() return #WorldUnits.marches > 0 end, "the player's march"))");
    const auto sent = std::chrono::steady_clock::now();
    game.RunScript("LuaHelper.ReturnLogin()");
    game.WaitFor("the map to go", [] { return !OuterCityMgr::Instance(); });
    game.WaitFor(
        "the fight's end", [sent] { return std::chrono::steady_clock::now() - sent > std::chrono::seconds(15); }, 30);
    game.LogIn();
    game.RunScript(R"(Driver.Visit('world')
                      Driver.Until(function() return next(WorldUnits.monsters) end, "the server's wolves"))");
    const std::optional<Vector3> after = WolvesInSight();
    ASSERT_TRUE(after);
    EXPECT_GT(glm::distance(Vector2(*before), Vector2(*after)), 20) << "the beaten pack is back where it was";
    game.RunScript(R"(Driver.Until(function() return WorldUnits.won == 1 end, "the word of who won")
                      Driver.Visit('city')
                      Driver.Visit('world')
                      Driver.Until(function() return next(WorldUnits.monsters) end, "the server's wolves")
                      Driver.Frames(30)
                      assert(WorldUnits.won == 1, "the word came again"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// A server that began again has forgotten the marches sent to the one before, and never fought their fights: a player
// who sent one, left the game and comes back to the new server is told of no victory, while the wolves that they sent
// it at may stand there still.
TEST(WorldUnitsServed, AMarchSentToAServerThatBeganAgainIsToldOfNoVictory) {
    const Engine::TemporaryFolder data;
    Driver::GameOptions options = Testing::SampleGame(640, 360);
    options.application.dataFolder = data.Path();
    {
        Driver::Game game(options);
        game.LogIn();
        game.RunScript(R"(Driver.Visit('world')
                          Driver.Until(function() return next(WorldUnits.monsters) end, "the server's wolves"))");
        ASSERT_TRUE(WolvesInSight());
        TapWolvesInSight(game, "wolves in sight");
        game.RunScript(R"(Driver.Until(function() return next(WorldUnits.ownFights) end, "the player's march"))");
    }
    Driver::Game game(options);
    // The new server's clock is a minute on, past the end that the first one gave that fight.
    StandIns::GameConduct later = game.GetServices().game.Conduct();
    later.clockOffsetMs = 60'000;
    game.GetServices().game.SetConduct(later);
    game.LogIn();
    game.RunScript(R"(Driver.Visit('world')
                      Driver.Until(function() return next(WorldUnits.monsters) end, "the server's wolves")
                      Driver.Frames(30)
                      assert((WorldUnits.won or 0) == 0, "a victory of the server before was told")
                      assert(next(WorldUnits.ownFights) == nil, "the march of the server before is still kept"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// Two of the player's fights that ended while they were away are both told on their return, in turn, each with the
// mark on its own cell for as long as one alone, and not the first only for the second's moment; two marches that
// fought one pack have one word.
TEST(WorldUnitsServed, TwoFightsThatEndedWhileThePlayerWasAwayAreToldInTurnEachOnItsCell) {
    Driver::Game game(Testing::SampleGame(320, 180));
    game.LogIn();
    Script::LuaState& lua = *LuaManager::Instance()->MainState();
    game.RunScript(R"(Driver.Visit('world')
                      Driver.Until(function() return next(WorldUnits.monsters) end, "the server's wolves")
                      local home = LuaHelper.GetMyCastleIdx()
                      First, Second = home + 4, home - 4 * 720
                      -- Sent after this server began, and over long ago.
                      WorldUnits.ownFights[7001] = { target = First, endsMs = 1, sentMs = 9e15 }
                      WorldUnits.ownFights[7002] = { target = Second, endsMs = 1, sentMs = 9e15 }
                      -- A second march at the first pack, as a double click sends, which fought it with the first.
                      WorldUnits.ownFights[7003] = { target = First, endsMs = 1, sentMs = 9e15 }
                      Marked = {}
                      local helper = LuaHelper
                      LuaHelper = setmetatable({ ShowHighLightByIdx = function(cell)
                          Marked[#Marked + 1] = cell
                          helper.ShowHighLightByIdx(cell)
                      end }, { __index = helper })
                      Driver.Visit('city')
                      Driver.Visit('world')
                      Driver.Until(function() return #Marked > 0 end, "the first word")
                      Victory = L("胜利！狼群被击退")
                      function Notice() return Gui.Root.Instance:GetChild('Hud'):GetChild('notice').text end)");
    const auto marked = [&] { return Testing::Evaluate(lua, "table.concat(Marked, ' ')"); };
    const std::string first = Testing::Evaluate(lua, "Marked[1]");
    const std::string second = Testing::Evaluate(lua, "tostring(Marked[1] == First and Second or First)");
    EXPECT_EQ(Testing::Evaluate(lua, "tostring(Notice() == Victory)"), "true");
    // Frames of 1/30 s: the first word stands 5 s, then the second comes on its cell.
    game.RunScript("Driver.Frames(120)");
    EXPECT_EQ(marked(), first) << "the second word came before the first had stood its time";
    game.RunScript("Driver.Frames(60)");
    EXPECT_EQ(marked(), first + " " + second);
    EXPECT_EQ(Testing::Evaluate(lua, "tostring(Notice() == Victory)"), "true");
    EXPECT_EQ(Testing::Evaluate(lua, "WorldUnits.won"), "3");
    EXPECT_EQ(Testing::Evaluate(lua,
                                "tostring(next(WorldUnits.ownFights) == nil or WorldUnits.ownFights[7001].told "
                                "and WorldUnits.ownFights[7002].told and WorldUnits.ownFights[7003].told)"),
              "true");
    game.RunScript(
        "Driver.Frames(180) assert(Notice() ~= Victory, Notice()) LuaHelper = getmetatable(LuaHelper).__index");
    EXPECT_EQ(marked(), first + " " + second) << "one pack fought by two marches was told twice";
    EXPECT_EQ(game.TakeProblems(), "");
}

// Logs in and goes to the map's wolves, keeping in `serverMs` the latest time that a view of the world gave, so that a
// script can send views of its own in the server's world.
void GoToTheWolvesWatchingTheServersClock(Driver::Game& game) {
    game.LogIn();
    game.RunScript(R"(serverMs = 0
                      local onSocket = Network.OnSocket
                      function Network.OnSocket(id, body)
                          local view = id == 9004 and require("protobuf_c").decode("sample.WorldView", body)
                          if view then
                              local ms = view.nowMs
                              serverMs = math.max(serverMs, Runtime.isint64(ms) and ms:ToNumber() or ms)
                              local since = view.sinceMs
                              serverSince = Runtime.isint64(since) and since:ToNumber() or since
                          end
                          return onSocket(id, body)
                      end
                      Driver.Visit('world')
                      Driver.Until(function() return next(WorldUnits.monsters) end, "the server's wolves"))");
}

// The server's answer to a march that the player sent just before leaving the map comes once the map has gone: the
// march is the player's all the same, and its fight's end is told on their return.
TEST(WorldUnitsServed, AMarchThatTheServerAnswersOnceTheMapWasLeftIsToldOfOnTheReturn) {
    Driver::Game game(Testing::SampleGame(320, 180));
    GoToTheWolvesWatchingTheServersClock(game);
    game.RunScript(R"(Driver.Visit('city')
                      assert(not LuaHelper.GetOuterCityMgr(), "the map is still there")
                      -- Sent in the server's own world, which began before the view that showed the wolves.
                      local home, now = LuaHelper.GetMyCastleIdx(), serverMs
                      local march = { kind = 4, id = 7900, cell = home, target = home + 4, alliance = 1,
                                      startMs = now, travelMs = 1, fightMs = 1, soldiers = "5201", own = true }
                      Network.OnSocket(9004, require("protobuf_c").encode("sample.WorldView",
                                                                         { nowMs = now, units = { march } }))
                      local won = WorldUnits.won or 0
                      Driver.Visit('world')
                      Driver.Until(function() return next(WorldUnits.monsters) end, "the server's wolves")
                      Driver.Frames(30)
                      assert((WorldUnits.won or 0) == won + 1, "told " .. (WorldUnits.won or 0) - won .. " times"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// Views may come out of order: one older than a view that no longer lists the player's march, whose fight's end the
// player has heard, lists it again. The word of that fight comes once, on the map and on the return to it.
TEST(WorldUnitsServed, AnOldViewThatListsAMarchWhoseEndWasToldTellsItNoMore) {
    Driver::Game game(Testing::SampleGame(320, 180));
    GoToTheWolvesWatchingTheServersClock(game);
    game.RunScript(R"(local home, now, won = LuaHelper.GetMyCastleIdx(), serverMs, WorldUnits.won or 0
                      local march = { kind = 4, id = 7950, cell = home, target = home + 4, alliance = 1, startMs = now,
                                      travelMs = 100, fightMs = 100, soldiers = "5201", own = true }
                      local function View(ms, units)
                          Network.OnSocket(9004, require("protobuf_c").encode("sample.WorldView",
                                                                             { nowMs = ms, units = units }))
                      end
                      View(now, { march })
                      Driver.Until(function() return (WorldUnits.won or 0) > won end, "the word of who won")
                      View(now + 5000, {})
                      View(now + 1, { march })
                      Driver.Frames(10)
                      Driver.Visit('city')
                      Driver.Visit('world')
                      Driver.Until(function() return next(WorldUnits.monsters) end, "the server's wolves")
                      Driver.Frames(30)
                      assert(WorldUnits.won == won + 1, "told " .. WorldUnits.won - won .. " times"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// What a server that shares no code with the sample may send in a view, and what the map makes of it. A view is given
// to the scripts as the connection would give it; `View` encodes one, `Bytes` sends bytes as they stand.
void GoToTheWolvesWithViewsAtHand(Driver::Game& game) {
    GoToTheWolvesWatchingTheServersClock(game);
    game.RunScript(R"(pb = require "protobuf_c"
                      home, now = LuaHelper.GetMyCastleIdx(), serverMs
                      function View(ms, units)
                          Network.OnSocket(9004, pb.encode("sample.WorldView",
                                                           { nowMs = ms, sinceMs = serverSince, units = units }))
                      end
                      function Bytes(body)
                          local ok, problem = pcall(Network.OnSocket, 9004, body)
                          assert(ok, problem)
                      end
                      -- Cells in view round the player's castle, a row being two grid rows down the screen.
                      function Near(columns, rows) return home + columns + rows * GameFramework.WorldTool.numberTilesX end)");
}

// A view cut short on its way, or one that is no view at all, is left out with a word; the next is taken as ever.
TEST(WorldUnitsServed, AViewThatDoesNotDecodeIsLeftOutAndTheNextIsTaken) {
    Driver::Game game(Testing::SampleGame(320, 180));
    GoToTheWolvesWithViewsAtHand(game);
    game.RunScript(R"(local body = pb.encode("sample.WorldView",
                                             { nowMs = now, units = { { kind = 2, id = 7960, cell = Near(6, 3) } } })
                      Bytes(body:sub(1, #body - 2))
                      Bytes("\255\255\255\255")
                      assert(not WorldUnits.placed[7960], "a view cut short placed its wolves")
                      Bytes(body)
                      assert(WorldUnits.placed[7960], "the whole view placed nothing"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// A unit of a kind that this map does not know (a later server's), or one that names no cell, is left out with a
// word: read as the first kind and the first cell, it stood as a castle in the map's corner.
TEST(WorldUnitsServed, AUnitOfAKindThatTheMapDoesNotKnowOrOnNoCellIsLeftOut) {
    Driver::Game game(Testing::SampleGame(320, 180));
    GoToTheWolvesWithViewsAtHand(game);
    game.RunScript(R"(local function Varint(n)
                          local bytes = {}
                          repeat
                              local low = n % 128
                              n = (n - low) / 128
                              bytes[#bytes + 1] = string.char(low + (n > 0 and 128 or 0))
                          until n == 0
                          return table.concat(bytes)
                      end
                      -- kind 9, id 7970, a cell in view; then a castle and a march that name no cell.
                      local unit = "\8\9\16" .. Varint(7970) .. "\24" .. Varint(Near(4, 2))
                      Bytes("\8" .. Varint(now) .. "\18" .. Varint(#unit) .. unit)
                      View(now, { { kind = 1, id = 7971, alliance = 2 },
                                  { kind = 4, id = 7972, cell = home, startMs = now, travelMs = 5000, fightMs = 1000 } })
                      Driver.Frames(2)
                      for _, id in ipairs { 7970, 7971, 7972 } do
                          assert(not WorldUnits.known[id], "unit " .. id .. " was placed")
                      end
                      assert(not WorldUnits.territories[0] and not WorldUnits.occupied[0], "a castle in the corner"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// Ids are 64-bit. Two that differ by one above 2^53 name two packs, and the largest names a march that sets out, whose
// fight is kept by its id, without taking the rest of its view with it.
TEST(WorldUnitsServed, UnitsWithIdsBeyondWhatADoubleHoldsStandEachForItself) {
    Driver::Game game(Testing::SampleGame(320, 180));
    GoToTheWolvesWithViewsAtHand(game);
    game.RunScript(
        R"(local first, second = Runtime.toint64("4611686018427387905"), Runtime.toint64("4611686018427387906")
                      local largest = Runtime.toint64("9223372036854775807")
                      View(now, { { kind = 2, id = first, cell = Near(6, 3) }, { kind = 2, id = second, cell = Near(-6, 3) } })
                      assert(WorldUnits.placed[first] and WorldUnits.placed[second], "two packs stand as one")
                      local marches = #WorldUnits.marches
                      View(now, { { kind = 4, id = largest, cell = home, target = Near(6, 3), alliance = 1,
                                    startMs = now, travelMs = 3000, fightMs = 1000, soldiers = "5201", own = true },
                                  { kind = 2, id = 7990, cell = Near(3, -3) } })
                      assert(#WorldUnits.marches == marches + 1, "the march did not set out")
                      assert(WorldUnits.placed[7990], "the rest of the view was lost")
                      local kept = Engine.Preferences.GetString("sample.ownFights." .. LuaHelper.DataMgr().m_playerData.Account, "")
                      assert(kept:find("9223372036854775807:", 1, true), "its fight is kept as " .. kept))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// An alliance is 64-bit too, and a soldier kind a 32-bit resource id: a castle of the largest alliance has its
// territory, a march that names a kind beyond the range walks with the kinds that it names within it, and neither
// takes the rest of its view with it.
TEST(WorldUnitsServed, AnAllianceOrASoldierKindAtTheEndOfItsRangeLosesNothingOfItsView) {
    Driver::Game game(Testing::SampleGame(320, 180));
    GoToTheWolvesWithViewsAtHand(game);
    game.RunScript(R"(local castle = Near(8, 6)
                      View(now, { { kind = 1, id = 7991, cell = castle, alliance = Runtime.toint64("9223372036854775807") },
                                  { kind = 2, id = 7992, cell = Near(3, -3) } })
                      assert(WorldUnits.territories[castle], "the castle has no territory")
                      assert(WorldUnits.placed[7992], "the rest of the castle's view was lost")
                      local marches = #WorldUnits.marches
                      View(now, { { kind = 4, id = 7993, cell = home, target = Near(6, 3), alliance = 1, startMs = now,
                                    travelMs = 3000, fightMs = 1000, soldiers = "99999999999999|5201" },
                                  { kind = 2, id = 7994, cell = Near(-3, -3) } })
                      assert(#WorldUnits.marches == marches + 1, "the march did not set out")
                      assert(WorldUnits.placed[7994], "the rest of the march's view was lost"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// Views may come out of order. One older than the view that last named a unit leaves the unit where the newer put it,
// also after a view between them named it again as it was; a newer one moves it, and so does the first view of a
// server that began again.
TEST(WorldUnitsServed, AnOlderViewLeavesEachUnitWhereTheNewerPutIt) {
    Driver::Game game(Testing::SampleGame(320, 180));
    GoToTheWolvesWithViewsAtHand(game);
    game.RunScript(
        R"(local wolvesThen, wolvesNow, castleThen, castleNow = Near(4, 2), Near(8, 2), Near(-10, 4), Near(-10, 8)
                      local function Units(wolves, castle)
                          return { { kind = 2, id = 7990, cell = wolves }, { kind = 1, id = 7991, cell = castle, alliance = 2 } }
                      end
                      View(now + 20, Units(wolvesNow, castleNow))
                      View(now + 30, Units(wolvesNow, castleNow))
                      View(now + 25, Units(wolvesThen, castleThen))
                      Driver.Frames(2)
                      local function Stands(wolves, castle)
                          return WorldUnits.told[7990].cell == wolves and WorldUnits.monsters[wolves]
                                 and WorldUnits.territories[castle] and WorldUnits.occupied[castle]
                      end
                      assert(Stands(wolvesNow, castleNow), "an older view moved the units back")
                      assert(not WorldUnits.monsters[wolvesThen] and not WorldUnits.territories[castleThen], "two of each")
                      View(now + 40, Units(wolvesThen, castleThen))
                      Driver.Frames(2)
                      assert(Stands(wolvesThen, castleThen), "a newer view left the units where they were")
                      -- The first view of a server that began again follows none, whatever its clock says.
                      Network.OnSocket(9004, pb.encode("sample.WorldView", { nowMs = now, sinceMs = serverSince + 1,
                                                                             units = Units(wolvesNow, castleNow) }))
                      Driver.Frames(2)
                      assert(Stands(wolvesNow, castleNow), "the view of a world begun again was not taken"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// Two packs that the server puts on one cell, as a fresh one that comes before the beaten one's end: the cell's
// scenery gives way to both, and comes back once both have gone, whether a fight beat them or the camera left them
// far behind. The fight beats both, as it beats every pack within the server's reach.
TEST(WorldUnitsServed, TwoPacksOnOneCellBothGoAndGiveItsSceneryBack) {
    Driver::Game game(Testing::SampleGame(320, 180));
    GoToTheWolvesWithViewsAtHand(game);
    game.RunScript(R"(local fought, left = Near(6, 4), Near(-6, 4)
                      View(now, { { kind = 2, id = 7980, cell = fought }, { kind = 2, id = 7981, cell = left } })
                      View(now + 1, { { kind = 2, id = 7982, cell = fought }, { kind = 2, id = 7983, cell = left } })
                      Driver.Frames(2)
                      assert(WorldUnits.occupied[fought] == 2 and WorldUnits.occupied[left] == 2, "two packs, one count")
                      local won = WorldUnits.won or 0
                      View(now + 2, { { kind = 4, id = 7984, cell = home, target = fought, alliance = 1, startMs = now + 2,
                                        travelMs = 100, fightMs = 100, soldiers = "5201", own = true } })
                      Driver.Until(function() return (WorldUnits.won or 0) > won end, "the fight won")
                      for _, id in ipairs { 7980, 7982 } do
                          local monster = WorldUnits.placed[id] and WorldUnits.placed[id].monster
                          assert(not monster or Runtime.IsNull(monster), "pack " .. id .. " stands after its defeat")
                      end
                      assert(not WorldUnits.occupied[fought], "the fought cell stays bare")
                      LuaHelper.GoToIdx(home + 100 * GameFramework.WorldTool.numberTilesX)
                      Driver.Until(function() return not WorldUnits.placed[7981] and not WorldUnits.placed[7983] end,
                                   "the packs left behind forgotten")
                      assert(not WorldUnits.occupied[left], "the cell left behind stays bare"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// A view that comes once the camera has settled far from where it asked, farther than the map keeps what it left,
// places nothing of what stands there: kept, it would stay until the camera next settles. Back there, a view places it.
TEST(WorldUnitsServed, AViewThatComesOnceTheCameraHasGoneFarPlacesNothingThere) {
    Driver::Game game(Testing::SampleGame(320, 180));
    GoToTheWolvesWithViewsAtHand(game);
    game.RunScript(R"(local asked
                      GameEvent.On(Event.WORLD_VISION_REQUEST, function(cell) asked = cell end)
                      local function SettleOn(cell)
                          LuaHelper.GoToIdx(cell)
                          Driver.Until(function() return asked == cell end, "the camera settled on " .. cell)
                      end
                      local units = { { kind = 2, id = 7995, cell = Near(4, 2) },
                                      { kind = 1, id = 7996, cell = Near(-6, 3), alliance = 2 } }
                      SettleOn(Near(0, 150))
                      View(now + 1, units)
                      Driver.Frames(2)
                      assert(not WorldUnits.known[7995] and not WorldUnits.known[7996], "placed far behind the camera")
                      SettleOn(home)
                      View(now + 2, units)
                      Driver.Frames(2)
                      assert(WorldUnits.placed[7995] and WorldUnits.placed[7996], "not placed round the camera"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// A march is the server's too: a player who goes to another scene while their march is on its way, or while it
// fights, finds it there again on their return, its soldiers round the pack while the fight goes on, and hears who won
// once the fight is over, even when it ended while they were away; the pack fought goes.
TEST(WorldUnitsServed, APlayersMarchOutlivesAVisitToAnotherScene) {
    Driver::Game game(Testing::SampleGame(640, 360));
    game.LogIn();
    Script::LuaState& lua = *LuaManager::Instance()->MainState();
    game.RunScript(R"(function OwnMarch()
                          for _, march in ipairs(WorldUnits.marches) do
                              if march.own then
                                  OwnTarget = march.to
                                  return true
                              end
                          end
                          return false
                      end
                      function OwnFightStands()
                          return LuaHelper.FightMarchCount(OwnTarget.x, OwnTarget.y, OwnTarget.z) > 0
                      end)");
    // A march walks for 8 s and fights for 6: back at once it is still on its way, back after 9 s it fights, and back
    // after 16 s its fight is over.
    for (const int away : {0, 9, 16}) {
        SCOPED_TRACE(away);
        game.Visit("world");
        game.RunScript(R"(Driver.Until(function() return next(WorldUnits.monsters) end, "the server's wolves"))");
        const int won = std::stoi(Testing::Evaluate(lua, "WorldUnits.won or 0"));
        TapWolvesInSight(game, "wolves in sight");
        game.RunScript(R"(Driver.Until(OwnMarch, "the player's march"))");
        const auto sent = std::chrono::steady_clock::now();
        game.Visit("city");
        game.WaitFor(
            "time away", [&] { return std::chrono::steady_clock::now() - sent >= std::chrono::seconds(away); }, 30);
        game.Visit("world");
        // A load that the machine holds up may bring the map back later than the round means to.
        const auto back = std::chrono::steady_clock::now() - sent;
        const bool fighting = back < std::chrono::seconds(13);
        if (away == 0 && back < std::chrono::seconds(6)) {
            game.WaitFor(
                "the march again", [&] { return Testing::Evaluate(lua, "OwnMarch()") == "true"; }, 20);
        } else if (away == 0) {
            std::cout << "The map came back after the march arrived; this round sees it fight\n";
        } else if (away == 9 && fighting) {
            game.WaitFor(
                "the soldiers round the pack", [&] { return Testing::Evaluate(lua, "OwnFightStands()") == "true"; },
                10);
            EXPECT_EQ(std::stoi(Testing::Evaluate(lua, "WorldUnits.won or 0")), won) << "the fight ended at once";
        } else if (away == 9) {
            std::cout << "The map came back after the fight's end; this round sees no soldiers\n";
        }
        game.WaitFor(
            "the word of who won", [&] { return std::stoi(Testing::Evaluate(lua, "WorldUnits.won or 0")) > won; }, 30);
        EXPECT_EQ(std::stoi(Testing::Evaluate(lua, "WorldUnits.won")), won + 1) << "the word comes once";
    }
    // Back on the map once more, nothing is told again.
    const std::string won = Testing::Evaluate(lua, "WorldUnits.won");
    game.Visit("city");
    game.Visit("world");
    game.RunScript(R"(Driver.Until(function() return next(WorldUnits.monsters) end, "the server's wolves")
                      Driver.Frames(30))");
    EXPECT_EQ(Testing::Evaluate(lua, "WorldUnits.won"), won);
    EXPECT_EQ(game.TakeProblems(), "");
}

// The server's fresh pack can come while the client's own fight still goes on, when the client's frames run slower
// than the server's clock. The fight's end then takes the pack that was fought, not the fresh one that stands where
// it stood, as another block's pack does.
TEST(WorldUnitsServed, AFightsEndTakesThePackFoughtAndLeavesAFreshOneThatCameMeanwhile) {
    Driver::Game game(Testing::SampleGame(320, 180));
    game.LogIn();
    game.RunScript(R"(Driver.Visit('world')
                      Driver.Until(function()
                          local home = GameFramework.WorldTool.WorldPosToGridPos(LuaHelper.IdxToWorldPos(LuaHelper.GetMyCastleIdx()))
                          for cell, monster in pairs(WorldUnits.monsters) do
                              local at = GameFramework.WorldTool.WorldPosToGridPos(monster.transform.position)
                              if math.max(math.abs(at.x - home.x), math.abs(at.y - home.y)) > 6 then
                                  foe, foeCell = monster, cell
                                  return true
                              end
                          end
                      end, "another block's wolves")
                      GameEvent.OnEvent(Event.ON_WORLD_SCENE_TAP, foe.sceneObject)
                      Driver.Until(function()
                          for _, march in ipairs(WorldUnits.marches) do if march.own then return true end end
                      end, "the player's march"))");
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        game.GetPilot().Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    game.RunScript(R"(Driver.Until(function() return WorldUnits.won == 1 end, "the fight won")
                      Driver.Frames(2)
                      assert(Runtime.IsNull(foe), "the pack that was fought still stands")
                      local fresh = WorldUnits.monsters[foeCell]
                      assert(fresh and not Runtime.IsNull(fresh) and fresh ~= foe, "no fresh pack where it stood"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// The player's block is the player's: no other lord's castle stands within it, and no march but the player's own
// sets out from the player's castle.
TEST(WorldUnitsServed, NoOtherLordsCastleStandsInThePlayersBlock) {
    Driver::Game game(Testing::SampleGame(320, 180));
    game.LogIn();
    game.RunScript(R"(Driver.Visit('world')
        local home = LuaHelper.GetMyCastleIdx()
        Driver.Until(function() local n = 0 for _ in pairs(WorldUnits.territories) do n = n + 1 end return n > 4 end,
            "the castles round the player's")
        Driver.Until(function() return #WorldUnits.marches > 0 end, "marches")
        local homeAt = LuaHelper.IdxToWorldPos(home)
        local at = GameFramework.WorldTool.WorldPosToGridPos(homeAt)
        for cell in pairs(WorldUnits.territories) do
            local there = GameFramework.WorldTool.WorldPosToGridPos(LuaHelper.IdxToWorldPos(cell))
            local apart = math.max(math.abs(there.x - at.x), math.abs(there.y - at.y))
            assert(cell == home or apart >= 6, string.format("a castle %d cells from the player's", apart))
        end
        for _, march in ipairs(WorldUnits.marches) do
            local fromHome = math.abs(march.from.x - homeAt.x) + math.abs(march.from.z - homeAt.z) < 0.01
            assert(march.own or not fromHome, "another lord's march leaves the player's castle")
        end)");
    EXPECT_EQ(game.TakeProblems(), "");
}

/// Logs in and enters the map, and waits until the player's castle has its alliance's marks; answers where it stands.
Vector3 EnterTheMapTillTheCastleIsMarked(Driver::Game& game) {
    game.LogIn();
    game.RunScript(R"(Driver.Visit('world')
                      Driver.Until(function() return WorldUnits.territories[LuaHelper.GetMyCastleIdx()] end, "the border")
                      Driver.Frames(10))");
    return WorldTool::IdxToWorldPos(OuterCityMgr::Instance()->CurCenterTileIdx());
}

// The player's own castle is marked as every castle of an alliance is: its alliance's badge turns above it, the rim
// of its territory carries the border in the colour of the player's own alliance, and the castle's effect stands on it.
TEST(WorldUnitsServed, ThePlayersCastleHasItsAlliancesBadgeAndBorder) {
    Driver::Game game(Testing::SampleGame(320, 180));
    const Vector3 castle = EnterTheMapTillTheCastleIsMarked(game);
    const int home = OuterCityMgr::Instance()->CurCenterTileIdx();
    const auto near = [](const Transform& root, std::string_view name, const Vector3& at) {
        int found = 0;
        for (const auto& child : root.Children()) {
            found += child->Owner().Name().starts_with(name) && glm::distance(child->Position(), at) < 0.01f;
        }
        return found;
    };
    EXPECT_EQ(near(*OuterCityMgr::Instance()->ObjsRootNodeTrans(), "badge", castle + Vector3(0, 1.3f, 0)), 1);
    EXPECT_EQ(near(DrawArea::Instance()->GetTransform(), "", castle + Vector3(0, 0.1f, 0)), 1) << "the castle's effect";

    std::set<int> rim;
    for (const auto& cell : WorldTool::CreateArea(home, 3, true)) rim.insert(cell.idx);
    int green = 0;
    for (const auto& quad : OuterCityMgr::Instance()->outerCityMap->MapRootNode()->Children()) {
        const auto& materials = quad->GetComponent<MeshRenderer>()->SharedMaterials();
        if (!rim.contains(WorldTool::WorldPosToIdx(quad->Position())) || materials.size() != 2) continue;
        const Color colour = materials[1]->GetColor("_Diffuse");
        green += colour.g > 0.9f && colour.r < 0.1f;
    }
    EXPECT_EQ(green, 8) << "of the rim's cells, with the border of the player's own alliance";
    EXPECT_EQ(game.TakeProblems(), "");
}

// The castle's badge, which looks like a piece of the HUD, is not drawn cut off under the player's card, the gear or
// the top of the screen: panned there, it goes, and it comes back when the map is panned away again.
TEST(WorldUnitsServed, TheCastlesBadgeIsNotDrawnUnderThePlayersCard) {
    Driver::Game game(Testing::SampleGame(320, 180));
    const Vector3 castle = EnterTheMapTillTheCastleIsMarked(game);
    Handle<SceneObject> model;
    for (const auto& child : OuterCityMgr::Instance()->ObjsRootNodeTrans()->Children()) {
        if (child->Owner().Name().starts_with("badge") &&
            glm::distance(child->Position(), castle + Vector3(0, 1.3f, 0)) < 0.01f)
            model = &child->Find("model")->Owner();
    }
    ASSERT_TRUE(model);
    const Vector3 middle = castle + Vector3(0, 1.3f + 0.65f, 0);
    // Moves the camera across the land until the badge's middle stands at a point of the screen, given from its top
    // left.
    const auto bring = [&](float x, float y) {
        const Ray ray = Camera::Main()->ScreenPointToRay(Driver::Pilot::FromTop(x, y));
        const Vector3 there = ray.origin + ray.direction * ((middle.y - ray.origin.y) / ray.direction.y);
        Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
        camera.SetPosition(camera.Position() + Vector3(middle.x - there.x, 0, middle.z - there.z));
        game.RunScript("Driver.Frames(2)");
    };
    EXPECT_TRUE(model->ActiveInHierarchy());
    bring(40, 14);  // the card's middle, at a quarter of the HUD's 1334 by 750
    EXPECT_FALSE(model->ActiveInHierarchy()) << "the badge is drawn under the card";
    bring(300, 14);  // the gear's
    EXPECT_FALSE(model->ActiveInHierarchy()) << "the badge is drawn under the gear";
    bring(160, 4);  // the top of the screen, between the two
    EXPECT_FALSE(model->ActiveInHierarchy()) << "the badge is drawn cut off by the top of the screen";
    bring(160, 100);
    EXPECT_TRUE(model->ActiveInHierarchy()) << "the badge stays hidden in the open";
    EXPECT_EQ(game.TakeProblems(), "");
}

TEST(WorldUnitsServed, MarchesOfTheServerMeetInFightsThatOutliveALeave) {
    Driver::Game game(Testing::SampleGame(640, 360));
    game.LogIn();
    game.RunScript("Driver.Visit('world')");
    game.RunScript(R"(Driver.Until(function() return #WorldUnits.marches > 0 end, "the server's marches")
                      local march = WorldUnits.marches[1]
                      local soldier = march.control:GetEffectPosition(8)
                      Driver.Frames(1)
                      assert((march.control.transform.position - soldier).magnitude < 0.5, "slot 8 stands on its march")
                      Driver.Until(function()
                          for _, march in ipairs(WorldUnits.marches) do
                              if GameFramework.MarchFightControl.Instance:FightMarchCount(march.to) == 1
                                 and march.elapsed < march.seconds then
                                  joining = march
                                  return true
                              end
                          end
                      end, "a march on its way to a fight", 60)
                      Driver.Until(function()
                          return GameFramework.MarchFightControl.Instance:FightMarchCount(joining.to) == 2
                      end, "the second march joining", 30)
                      LuaHelper.GoToIdx(GameFramework.WorldTool.WorldPosToIdx(joining.to))
                      Driver.Frames(20))");
    Testing::SavePicture(game, "world-fight");
    ASSERT_GT(MarchFightControl::Instance()->FightCount(), 0u);
    game.RunScript("LuaHelper.ReturnLogin()");
    game.WaitFor("the map to go", [] { return !OuterCityMgr::Instance(); });
    EXPECT_EQ(MarchFightControl::Instance()->FightCount(), 0u) << "the fights went with the map";
    game.LogIn();
    game.Visit("world");
    game.RunScript("Driver.Frames(30)");
    EXPECT_EQ(game.TakeProblems(), "");
}

// A fight belongs to the map of one client. One still running as its client ends is not the next client's, in the
// same process: the next fight at the same place begins afresh, and ends without touching the sprites of the first.
TEST(WorldUnitsClients, AFightRunningAsTheClientEndsIsNotTheNextClients) {
    const Vector3 centre(361, 0, -722);
    {
        Driver::Game game(Testing::SampleGame(320, 180));
        game.LogIn();
        game.RunScript("WorldUnits.quiet = true Driver.Visit('world')");
        MarchFightControl::Instance()->StartLineup(centre, {}, {}, 60000, 1);
        ASSERT_TRUE(MarchFightControl::Instance()->IsFighting(centre));
    }
    Driver::Game game(Testing::SampleGame(320, 180));
    game.LogIn();
    game.RunScript("WorldUnits.quiet = true Driver.Visit('world')");
    EXPECT_FALSE(MarchFightControl::Instance()->IsFighting(centre));
    EXPECT_EQ(game.TakeProblems(), "");
}

// A long game of jumps over the map: what the camera left far behind goes, its badge and territory with it, so that
// the map holds and walks each frame only what stands round the camera; what stands round home comes back with it.
TEST(WorldUnitsServed, AGameOfJumpsHoldsOnlyTheUnitsRoundTheCamera) {
    Driver::Game game(Testing::SampleGame(320, 180));
    game.LogIn();
    game.RunScript(R"(
        local function count(units) local n = 0 for _ in pairs(units) do n = n + 1 end return n end
        local home = LuaHelper.GetMyCastleIdx()
        local function near(cell)
            local at = GameFramework.WorldTool.WorldPosToGridPos(LuaHelper.IdxToWorldPos(cell))
            for castle in pairs(WorldUnits.territories) do
                local there = GameFramework.WorldTool.WorldPosToGridPos(LuaHelper.IdxToWorldPos(castle))
                if castle ~= home and math.max(math.abs(there.x - at.x), math.abs(there.y - at.y)) < 30 then return true end
            end
        end
        Driver.Visit("world")
        Driver.Until(function() return near(home) and #WorldUnits.badges > 0 end, "the castles round home")
        local seen = {}
        local function see() for cell in pairs(WorldUnits.territories) do seen[cell] = true end end
        see()
        for _, place in ipairs { { 100, 100 }, { 600, 100 }, { 100, 600 }, { 600, 600 }, { 350, 100 }, { 100, 350 } } do
            local cell = LuaHelper.GridPosToIdx(place[1], place[2])
            LuaHelper.GoToIdx(cell)
            Driver.Until(function() return near(cell) end, "the units round " .. place[1] .. ", " .. place[2])
            Driver.Frames(15)
            see()
        end
        local territories = count(WorldUnits.territories)
        assert(#WorldUnits.badges == #WorldUnits.badgeModels and #WorldUnits.badges <= territories + 1,
               #WorldUnits.badges .. " badges for " .. territories .. " territories")
        assert(territories <= count(seen) / 2, territories .. " territories held of " .. count(seen) .. " seen")
        LuaHelper.GoToIdx(home)
        Driver.Until(function() return near(home) end, "the units round home again"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// The units of the map and their badges are the map's. Another scene laid over the map and taken away again, or a show
// left from over it, leaves them there: the sample forgot them all, and let go of the badges' textures, on the leaving
// of any scene, and the castle's badge came back a bare square.
TEST(WorldUnitsScenes, TheUnitsAndBadgesOfTheMapOutlastAnotherScenesLeaving) {
    Driver::Game game(Testing::SampleGame(320, 180));
    game.LogIn();
    game.RunScript(R"(
        Driver.Visit("world")
        -- The player's castle and every castle of an alliance that the server names read the same badge, and the reads
        -- that come while the first still loads it answer frames later.
        local function Badged()
            local castles = (not WorldUnits.quiet and WorldUnits.PlayersAlliance() >= 1) and 1 or 0
            for _, unit in pairs(WorldUnits.placed) do
                local castle = unit.kind == 1 or unit.kind == "CASTLE"
                if castle and unit.alliance >= 1 then castles = castles + 1 end
            end
            return castles > 0 and #WorldUnits.badges == castles and next(WorldUnits.known)
        end
        Driver.Until(Badged, "the castles' badges")
        local badges = #WorldUnits.badges
        local changes = 0
        GameEvent.On(Event.SCENE_CHANGE, function() changes = changes + 1 end)
        for _, over in ipairs { 1, 5 } do
            local before = changes
            LuaHelper.SwitchScene(over, 1)
            Driver.Until(function() return changes > before and Driver.IsInGame() end, "the scene over the map")
            before = changes
            LuaHelper.UnloadCurScene()
            Driver.Until(function() return changes > before and Driver.IsInGame() end, "the map again")
            assert(#WorldUnits.badges == badges, #WorldUnits.badges .. " badges of " .. badges .. " after " .. over)
            assert(next(WorldUnits.known), "the units forgotten after " .. over)
        end
        Scenes.Go("city")
        Driver.Until(function() return Scenes.current.name == "city" and Driver.IsInGame() end, "the city")
        assert(#WorldUnits.badges == 0 and not next(WorldUnits.known), "the map left its units"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
