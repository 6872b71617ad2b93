#include <gtest/gtest.h>

#include "client/framework/lua/LuaManager.h"
#include "client/framework/scriptapi/LuaEngineCompomentHelp.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/ui/login/LoginProcess.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/badge/GuildBadge.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Time.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Engine;

constexpr const char* kStar = "Art/Badge/pattern_star";
constexpr const char* kTower = "Art/Badge/pattern_tower";
constexpr const char* kShield = "Art/Badge/frame_shield";

class WorldBadges : public testing::Test {
protected:
    void SetUp() override {
        m_game.LogIn();
        Run("WorldUnits.quiet = true Driver.Visit('world')");
    }
    void TearDown() override { EXPECT_EQ(m_game.TakeProblems(), ""); }

    void Run(std::string_view script) { m_game.RunScript(script); }
    void Frames(int count) { Run("Driver.Frames(" + std::to_string(count) + ")"); }

    /// A badge model of the sample's, under the map's objects.
    static Handle<SceneObject> Model() {
        const Handle<Transform> root = OuterCityMgr::Instance()->ObjsRootNodeTrans();
        const auto model = std::make_shared<Handle<SceneObject>>();
        Hzn::Framework::Managers::ResourceLoader::ReadSimpleResSync<SceneObject>(
            nullptr, "Prefabs/Model/World/Common/badge", [model](Handle<SceneObject> made, int) { *model = made; });
        if (*model) (*model)->GetTransform().SetParent(root);
        return *model;
    }

    Driver::Game m_game{Testing::SampleGame(320, 180)};
};

TEST_F(WorldBadges, BadgesShareOneReadAndOneTextureUntilTheLastLetsGo) {
    const auto first = std::make_shared<GuildBadge>(Model()), second = std::make_shared<GuildBadge>(Model());
    ASSERT_FALSE(first->IsDisposed());
    first->SetBadgeParam(kStar, kShield);
    second->SetBadgeParam(kStar, kShield);
    EXPECT_FALSE(GuildBadge::IsCached(kStar)) << "still being read";
    Frames(5);
    ASSERT_TRUE(first->PatternImage());
    EXPECT_EQ(first->PatternImage(), second->PatternImage());
    EXPECT_EQ(GuildBadge::UseCount(kStar), 2);
    const auto renderer = first->Badge()->GetComponentInChildren<Renderer>();
    EXPECT_EQ(renderer->Properties().GetTexture("_MainTex"), first->PatternImage());
    EXPECT_EQ(renderer->Properties().GetTexture("_BackTex"), first->FrameImage());
    first->SetPatternColor(255, 0, 51);
    EXPECT_EQ(renderer->Properties().GetVector("_BackBlackColor"), Vector4(1, 0, 0.2f, 1));
    // Scripts give a colour as its three components, or as a vector of them.
    Script::LuaState& lua = *LuaManager::Instance()->MainState();
    lua.Globals().Set("badge", first);
    Run("badge:SetPatternColor(0, 51, 255) badge:SetframeColor(Vector3.New(51, 255, 0))");
    EXPECT_EQ(renderer->Properties().GetVector("_BackBlackColor"), Vector4(0, 0.2f, 1, 1));
    EXPECT_EQ(renderer->Properties().GetVector("_BackWhiteColor"), Vector4(0.2f, 1, 0, 1));
    Run("badge:SetframeColor(255, 255, 255) badge = nil");
    EXPECT_EQ(renderer->Properties().GetVector("_BackWhiteColor"), Vector4(1));

    second->SetBadgeParam(kStar, kShield);  // the same again changes nothing
    EXPECT_EQ(GuildBadge::UseCount(kStar), 2);
    first->Dispose();
    EXPECT_EQ(GuildBadge::UseCount(kStar), 1);
    second->Dispose();
    EXPECT_FALSE(GuildBadge::IsCached(kStar));
    EXPECT_FALSE(GuildBadge::IsCached(kShield));
}

// A path is read once for all the badges that ask for it while it is on its way, and not again once it is cached; a
// disposed badge reads nothing. Reads are numbered in turn, so a probe read before and after counts those between.
TEST_F(WorldBadges, EachPathIsReadOnceForAllTheBadgesThatAskForIt) {
    const auto probe = [] {
        return Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<ObjectTemplate>(
            nullptr, "Prefabs/Model/World/Common/badge", [](auto&&...) {});
    };
    const auto first = std::make_shared<GuildBadge>(Model()), second = std::make_shared<GuildBadge>(Model()),
               third = std::make_shared<GuildBadge>(Model());
    int before = probe();
    first->SetBadgeParam(kStar, kShield);
    second->SetBadgeParam(kStar, kShield);
    EXPECT_EQ(probe() - before, 3) << "the star, the shield and the probe";
    Frames(5);
    before = probe();
    third->SetBadgeParam(kStar, kShield);
    EXPECT_EQ(probe() - before, 1) << "cached paths are not read again";
    EXPECT_TRUE(third->PatternImage() && third->FrameImage()) << "and are shown at once";

    GuildBadge::DestroyShareBadge();
    m_game.Expect("未设置共用项，请使用独立接口");
    const auto orphan = std::make_shared<GuildBadge>();
    before = probe();
    orphan->SetBadgeParam(kTower, kTower);
    EXPECT_EQ(probe() - before, 1) << "a disposed badge";
    for (const auto& badge : {first, second, third}) badge->Dispose();
}

// A read that delivers no texture (here the path names a model) shows nothing, caches nothing, and is over: the next
// badge that asks for the path reads it again rather than wait for an answer that has come.
TEST_F(WorldBadges, AReadThatDeliversNoTextureIsOverAndIsMadeAgain) {
    constexpr const char* kModel = "Prefabs/Model/World/Common/badge";
    const auto probe = [] {
        return Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<ObjectTemplate>(nullptr, kModel,
                                                                                       [](auto&&...) {});
    };
    const auto first = std::make_shared<GuildBadge>(Model()), second = std::make_shared<GuildBadge>(Model());
    first->SetBadgeParam(kModel, kShield);
    Frames(5);
    EXPECT_FALSE(first->PatternImage());
    EXPECT_TRUE(first->FrameImage());
    EXPECT_FALSE(GuildBadge::IsCached(kModel));
    const int before = probe();
    second->SetBadgeParam(kModel, kShield);
    EXPECT_EQ(probe() - before, 2) << "the model's path again, and the probe";
    Frames(5);
    EXPECT_FALSE(second->PatternImage());
    for (const auto& badge : {first, second}) badge->Dispose();
    EXPECT_FALSE(GuildBadge::IsCached(kShield));
}

TEST_F(WorldBadges, AReadThatNobodyWaitsForAnyMoreIsUnloadedOnArrival) {
    const auto badge = std::make_shared<GuildBadge>(Model());
    badge->SetBadgeParam(kTower, kShield);
    badge->SetBadgeParam(kStar, kShield);
    Frames(5);
    EXPECT_FALSE(GuildBadge::IsCached(kTower));
    EXPECT_TRUE(GuildBadge::IsCached(kStar));

    // One path for both: it shows as the frame only.
    const auto same = std::make_shared<GuildBadge>(Model());
    same->SetBadgeParam(kTower, kTower);
    Frames(5);
    EXPECT_TRUE(same->FrameImage());
    EXPECT_FALSE(same->PatternImage());
    EXPECT_EQ(GuildBadge::UseCount(kTower), 1);

    // Without a shared template the badge is disposed at once, and ignores its textures.
    GuildBadge::DestroyShareBadge();
    m_game.Expect("未设置共用项，请使用独立接口");
    const auto orphan = std::make_shared<GuildBadge>();
    EXPECT_TRUE(orphan->IsDisposed());
    orphan->SetBadgeParam(kTower, kShield);
    EXPECT_EQ(GuildBadge::UseCount(kTower), 1);
    const Handle<SceneObject> shared = Model();
    GuildBadge::SetShareBadge(shared);
    EXPECT_TRUE(GuildBadge::HasShareBadge());
    EXPECT_FALSE(std::make_shared<GuildBadge>()->IsDisposed());
    // The template that is registered already, registered again, stays.
    GuildBadge::SetShareBadge(shared);
    EXPECT_TRUE(shared);
    EXPECT_TRUE(GuildBadge::HasShareBadge());
    // Another template registered destroys the one before.
    const Handle<SceneObject> next = Model();
    GuildBadge::SetShareBadge(next);
    EXPECT_FALSE(shared);
    EXPECT_TRUE(GuildBadge::HasShareBadge());
    GuildBadge::DestroyShareBadge();
    EXPECT_FALSE(next);
    EXPECT_FALSE(GuildBadge::HasShareBadge());
}

TEST_F(WorldBadges, PathsThatChangeSlotsShowInTheirNewSlotsAndKeepTheirCounts) {
    const auto badge = std::make_shared<GuildBadge>(Model());
    badge->SetBadgeParam(kStar, kShield);
    Frames(5);
    const auto star = badge->PatternImage(), shield = badge->FrameImage();
    ASSERT_TRUE(star && shield);
    badge->SetBadgeParam(kShield, kStar);
    EXPECT_EQ(badge->PatternImage(), shield);
    EXPECT_EQ(badge->FrameImage(), star);
    const auto renderer = badge->Badge()->GetComponentInChildren<Renderer>();
    EXPECT_EQ(renderer->Properties().GetTexture("_MainTex"), shield);
    EXPECT_EQ(renderer->Properties().GetTexture("_BackTex"), star);
    EXPECT_EQ(GuildBadge::UseCount(kStar), 1);
    EXPECT_EQ(GuildBadge::UseCount(kShield), 1);

    // One read for both slots; the pattern then changes while the frame still waits for it.
    const auto waiting = std::make_shared<GuildBadge>(Model());
    waiting->SetBadgeParam(kTower, kTower);
    waiting->SetBadgeParam(kShield, kTower);
    EXPECT_EQ(waiting->PatternImage(), shield);
    Frames(5);
    EXPECT_TRUE(waiting->FrameImage()) << "the frame's read was still listened to";
    EXPECT_EQ(GuildBadge::UseCount(kTower), 1);
    EXPECT_EQ(GuildBadge::UseCount(kShield), 2);

    for (const auto& done : {badge, waiting}) done->Dispose();
    for (const char* path : {kStar, kShield, kTower}) EXPECT_FALSE(GuildBadge::IsCached(path)) << path;
}

TEST_F(WorldBadges, TwoSpellingsOfOnePathShareItsTextureAndItsCount) {
    const auto first = std::make_shared<GuildBadge>(Model()), second = std::make_shared<GuildBadge>(Model());
    first->SetBadgeParam(kStar, kShield);
    Frames(5);
    second->SetBadgeParam("art/badge/pattern_star", kShield);
    Frames(5);
    ASSERT_TRUE(second->PatternImage());
    EXPECT_EQ(second->PatternImage(), first->PatternImage());
    EXPECT_EQ(GuildBadge::UseCount(kStar), 2);
    first->Dispose();
    EXPECT_TRUE(GuildBadge::IsCached(kStar)) << "the second badge still shows it";
    second->Dispose();
    EXPECT_FALSE(GuildBadge::IsCached(kStar));
}

/// A read that a return to login cut short never answers; the next game's badges that ask for its path read it anew.
TEST_F(WorldBadges, AReadCutShortByAReturnToLoginIsMadeAgainInTheNextGame) {
    std::make_shared<GuildBadge>(Model())->SetBadgeParam(kTower, kShield);
    ASSERT_FALSE(GuildBadge::IsCached(kTower)) << "still being read";
    // As the return to login does, at once.
    Hzn::Framework::Managers::ResourceMgr::Instance()->AbandonRequests();
    LoginProcess::ReturnLogin(false);
    m_game.WaitFor("the login scene", [&] { return !m_game.IsInGame() && !LuaManager::IsRunning(); });
    m_game.LogIn();
    Run("WorldUnits.quiet = true Driver.Visit('world')");

    const auto badge = std::make_shared<GuildBadge>(Model());
    badge->SetBadgeParam(kTower, kShield);
    Frames(5);
    EXPECT_TRUE(badge->PatternImage());
    EXPECT_TRUE(badge->FrameImage());
    badge->Dispose();
    EXPECT_FALSE(GuildBadge::IsCached(kTower));
}

TEST_F(WorldBadges, ADissolveCallsItsEventsOnceEachAndEndsAtOne) {
    const auto help = Model()->GetComponent<LuaEngineCompomentHelp>();
    std::vector<std::string> fired;
    help->AddBadgeDissolveEvent(0.5f, [&fired] { fired.push_back("half"); });
    help->AddBadgeDissolveEvent(0.5f, [&fired] { fired.push_back("second half"); });
    help->AddBadgeDissolveEvent(1, [&fired] { fired.push_back("end"); });
    help->StartBadgeDissolve();
    Frames(80);
    EXPECT_EQ(fired, (std::vector<std::string>{"half", "end"}));
    EXPECT_FALSE(help->IsDissolving());
    EXPECT_NEAR(help->DissolveProgress(), 1, 0.01f);
}

// An event is told once that the dissolve has come to it, however long the frames: one at 30 frames a second takes
// its events within 0.03 of their values, a slow frame passes them by, and events closer than 0.06 took turns.
TEST_F(WorldBadges, ADissolveTellsEachEventOnceWhateverTheFrames) {
    const auto help = Model()->GetComponent<LuaEngineCompomentHelp>();
    for (const float scale : {1.0f, 10.0f}) {
        SCOPED_TRACE(scale);
        std::vector<std::string> fired;
        for (const auto& [at, name] : {std::pair(0.3f, "0.3"), {0.5f, "0.5"}, {0.52f, "0.52"}, {1.0f, "end"}}) {
            help->AddBadgeDissolveEvent(at, [&fired, name] { fired.emplace_back(name); });
        }
        help->StartBadgeDissolve();
        Engine::Time::SetScale(scale);  // at 10 each frame is a third of a second of game time, as a slow one is
        Frames(80);
        Engine::Time::SetScale(1);
        EXPECT_EQ(fired, (std::vector<std::string>{"0.3", "0.5", "0.52", "end"}));
        EXPECT_FALSE(help->IsDissolving());
    }
}

TEST_F(WorldBadges, AThrowFliesItsArcAndLandsWithItsIndex) {
    // A second throw begun as the first lands is not the one that the landing destroys.
    Run(R"(local root = LuaHelper.GetWorldNodeRoot()
           local function Make(name) return Engine.SceneObject.New(name, root) end
           local help = LuaHelper.AddLuaEngineCompomentHelp(Make("carrier"))
           stone, goal, second = Make("stone"), Make("goal"), Make("second")
           start = root.position
           goal.transform.position = start + Vector3.New(10, 0, 0)
           landed = {}
           GameEvent.On(71, function(target, index)
               landed[#landed + 1] = index
               if index == 7 then help:ShowThrowParabola(second.transform, goal.transform, "Prefabs/Effect/Battle/arc", 500, 8) end
           end)
           stone.transform.position = start
           help:ShowThrowParabola(stone.transform, goal.transform, "Prefabs/Effect/Battle/arc", 500, 7)
           Driver.Frames(30)
           local midway = stone.transform.position - start
           assert(math.abs(midway.x - 5) < 0.2, "10 units at 5 a second: " .. midway.x)
           assert(math.abs(midway.y - 1) < 0.05, "the arc's top, a tenth of the way high: " .. midway.y)
           Driver.Frames(35)
           assert(#landed == 1 and landed[1] == 7, "landed " .. #landed)
           assert(Runtime.IsNull(stone) and not Runtime.IsNull(second), "the first is gone, the second flies")
           Driver.Frames(5)
           assert((second.transform.position - goal.transform.position).magnitude > 0.5, "the second has not landed"))");
}

// A landing that a script fails to hear still puts the thrown object away, rather than leave it standing at the goal.
TEST_F(WorldBadges, AThrowWhoseLandingAScriptFailsToHearStillPutsTheObjectAway) {
    Run(R"(local root = LuaHelper.GetWorldNodeRoot()
           local function Make(name) return Engine.SceneObject.New(name, root) end
           local help = LuaHelper.AddLuaEngineCompomentHelp(Make("carrier"))
           local stone, goal = Make("stone"), Make("goal")
           goal.transform.position = root.position + Vector3.New(2, 0, 0)
           stone.transform.position = root.position
           local landed = 0
           GameEvent.On(71, function() landed = landed + 1 error('the landing fails') end)
           help:ShowThrowParabola(stone.transform, goal.transform, "Prefabs/Effect/Battle/arc", 500, 7)
           Driver.Frames(30)
           assert(landed == 1, "landed " .. landed)
           assert(Runtime.IsNull(stone), "the stone stands"))");
    EXPECT_NE(m_game.TakeProblems().find("the landing fails"), std::string::npos);
}

TEST_F(WorldBadges, TheShowcaseMovesItsCameraAndHandsOnTheDissolve) {
    Run(R"(local root = LuaHelper.GetWorldNodeRoot()
           local showcase = Engine.SceneObject.New("showcase", root)
           local camera = Engine.SceneObject.New("ShowCamera", showcase.transform)
           camera:AddComponent("Camera")
           local badge = Engine.SceneObject.New("badge", showcase.transform)
           LuaHelper.AddLuaEngineCompomentHelp(badge)
           assert(not pcall(LuaHelper.GetOrAddBadgeShow, nil), "no showcase without its object")
           local show = LuaHelper.GetOrAddBadgeShow(showcase)
           assert(LuaHelper.GetOrAddBadgeShow(showcase) == show, "one for each object")
           local target, arrived = Vector3.New(1, 2, 3), 0
           LuaHelper.OnBadgeCameraMove(show, Vector3.New(9, 9, 9), target, 0.5, function() arrived = arrived + 1 end)
           Driver.Frames(10)
           assert(arrived == 0)
           Driver.Frames(8)
           assert(arrived == 1 and (camera.transform.position - target).magnitude < 0.001, "there after half a second")
           local dissolved = false
           LuaHelper.AddBadgeDissolveEvent(show, 1, function() dissolved = true end)
           LuaHelper.StartBadgeDissolve(show)
           Driver.Frames(80)
           assert(dissolved, "the helper below the showcase dissolved the badge")
           Driver.Frames(20)
           assert(arrived == 1, "the completion came once"))");
}

// A move asked for while another runs takes the camera over: it ends where it was sent last, also when the earlier move
// would have lasted longer, and each move still tells of its end when its own time is up.
TEST_F(WorldBadges, AShowcaseCameraSentAgainEndsWhereItWasSentLast) {
    Run(R"(local showcase = Engine.SceneObject.New("showcase", LuaHelper.GetWorldNodeRoot())
           local camera = Engine.SceneObject.New("ShowCamera", showcase.transform)
           camera:AddComponent("Camera")
           local show = LuaHelper.GetOrAddBadgeShow(showcase)
           local far, near, heard = Vector3.New(10, 0, 0), Vector3.New(0, 0, 3), {}
           local function Heard(name) return function() heard[#heard + 1] = name end end
           LuaHelper.OnBadgeCameraMove(show, Vector3.New(0, 0, 0), far, 1, Heard("far"))
           Driver.Frames(3)
           LuaHelper.OnBadgeCameraMove(show, Vector3.New(0, 0, 0), near, 0.3, Heard("near"))
           Driver.Frames(12)
           assert(table.concat(heard, ",") == "near", table.concat(heard, ","))
           assert((camera.transform.position - near).magnitude < 0.001, "the later move has the camera")
           Driver.Frames(30)
           assert(table.concat(heard, ",") == "near,far", table.concat(heard, ","))
           local at = camera.transform.position
           assert((at - near).magnitude < 0.001, "ends where it was sent last, not at " .. tostring(at))
           LuaHelper.OnBadgeCameraMove(show, Vector3.New(0, 0, 0), far, 0.2, Heard("again"))
           Driver.Frames(10)
           assert((camera.transform.position - far).magnitude < 0.001 and heard[3] == "again", "a move after them"))");
}

}  // namespace
}  // namespace GameFramework
