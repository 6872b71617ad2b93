#include <gtest/gtest.h>

#include "client/framework/lua/LuaManager.h"
#include "client/maincity/MainCityMgr.h"
#include "client/sprites/appoint/CBDelegationAnimManager.h"
#include "client/sprites/crowd/AnimSprite.h"
#include "client/sprites/groups/SpriteQueueConfig.h"
#include "client/sprites/paths/KitLitePath.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Device.h"
#include "tests/support/journey/Journey.h"

namespace {

using namespace Engine;
using namespace GameFramework;

/// An arena scene "court" beside the sample's, for the cast "MF": two walkers named A and one named B, along a 12 m
/// path.
class AppointmentTest : public testing::Test {
protected:
    AppointmentTest() {
        game.LogIn();
        game.Visit("city");
        Stage();
        Lua("appointed = 0");
    }
    void TearDown() override { EXPECT_EQ(game.TakeProblems(), ""); }

    /// Puts the scene under the arena of the city of this visit.
    void Stage() {
        Transform& root = MainCityMgr::Instance()->cityBuildRoot->GetTransform();
        const Handle<Transform> appoint = root.Find("city_build15_arena/appoint");
        scene = SceneObject::Create("arena_to_court", appoint);
        const auto path = SceneObject::Create("path", scene->GetTransform())->AddComponent<KitLitePath>();
        path->m_pathName = "aisle";
        path->m_nodes = {{100, 0, 60}, {106, 0, 60}, {112, 0, 60}};
        Cast("MF", {{.name = "A"}, {.name = "A", .position_y = 0.2f}, {.name = "B"}});
    }
    /// A variant of the scene, whose walkers go the whole path.
    void Cast(const std::string& name, std::vector<SpriteQueue> walkers) {
        const auto cast = SceneObject::Create(name, scene->GetTransform());
        const auto walk = cast->AddComponent<PathAnimSequence>();
        walk->pathName = "aisle";
        walk->actionList.resize(walk->m_count = 1);
        walk->actionList[0].m_speed = 2;
        walk->actionList[0].endNode = 3;
        cast->AddComponent<SpriteQueueConfig>()->List = std::move(walkers);
    }

    static void Lua(const std::string& code) { LuaManager::Instance()->DoString(code); }
    static std::shared_ptr<CBDelegationAnim> Play() {
        return CBDelegationAnimManager::Instance().PlayAnimation("court", CBDelegationAnim::AnimationType::MaleFemale,
                                                                 nullptr);
    }
    static void Interrupt() {
        CBDelegationAnimManager::Instance().InterruptAnimation("court", CBDelegationAnim::AnimationType::MaleFemale);
    }
    static void PlayFromScript() {
        Lua("LuaHelper.PlayCBDelegationAnimation('court', 3, function(anim) appointed = appointed + 1 end)");
    }

    Driver::Game game{Testing::SampleGame(640, 360)};
    Handle<SceneObject> scene;
};

TEST_F(AppointmentTest, CommandersFadeInWalkAndTheSceneReportsToEveryCallbackAndHides) {
    PlayFromScript();
    PlayFromScript();
    const auto anim = Play();
    ASSERT_EQ(anim->Commanders().size(), 3u);
    for (const char* name : {"A0", "A1", "B0"}) EXPECT_TRUE(anim->GetCommanderByAnimName(name)) << name;
    EXPECT_TRUE(scene->ActiveSelf());
    EXPECT_TRUE(anim->GetCommanderByAnimName("A0")->go()->GetTransform().Find("hud"));

    const auto& sprites = scene->GetTransform().Find("MF")->Owner().GetComponent<SpriteQueueConfig>()->spriteList;
    const std::shared_ptr<AnimSprite> first = sprites.at(0);
    EXPECT_EQ(first->color.a, 0) << "a first fade-in starts unseen";
    game.GetPilot().Frames(15);
    EXPECT_GT(first->color.a, 0.1f);
    EXPECT_LT(first->color.a, 0.5f);

    game.WaitFor("the walk", [&] { return !scene->ActiveSelf(); });
    Lua("assert(appointed == 2, appointed)");
    EXPECT_TRUE(anim->Commanders().empty());
    EXPECT_TRUE(first->SpriteName().empty()) << "its sprites are removed";
}

TEST_F(AppointmentTest, AnInterruptionFadesOutAndHidesWithoutReporting) {
    PlayFromScript();
    Play();
    // Still fading in: stopping a fade counts as its end, so the scene hides at once.
    Lua("LuaHelper.InterruptCBDelegationAnimation('court', 3)");
    EXPECT_FALSE(scene->ActiveSelf());

    // Interrupted on its way, and a second before the walk ends, so that it ends while they fade out: neither reports.
    for (const auto& [frames, whileFading] : {std::pair(75, 15), std::pair(150, 45)}) {
        Play();
        game.GetPilot().Frames(frames);
        ASSERT_TRUE(scene->ActiveSelf());
        Interrupt();
        game.GetPilot().Frames(whileFading);
        EXPECT_TRUE(scene->ActiveSelf()) << "fading out, " << frames;
        game.WaitFor("the fade", [&] { return !scene->ActiveSelf(); });
        Lua("assert(appointed == 0, appointed)");
    }
    // A scene never played, or another cast, is left alone.
    CBDelegationAnimManager::Instance().InterruptAnimation("yard", CBDelegationAnim::AnimationType::Male);
    CBDelegationAnimManager::Instance().InterruptAnimation("court", CBDelegationAnim::AnimationType::Female);
}

// The handlers accumulate, and a script that adds one to those it reads keeps them all: reading gave the first alone,
// and the others were lost once the sum was assigned.
TEST_F(AppointmentTest, AHandlerAddedToThoseReadFromAScriptKeepsThemAll) {
    PlayFromScript();
    Lua("local anim = LuaHelper.PlayCBDelegationAnimation('court', 3, function() appointed = appointed + 10 end)\n"
        "anim.onComplete = anim.onComplete + function() appointed = appointed + 100 end");
    game.WaitFor("the walk", [&] { return !scene->ActiveSelf(); });
    Lua("assert(appointed == 111, appointed)");

    // Assigned alone, it replaces them.
    Lua("appointed = 0\n"
        "local anim = LuaHelper.PlayCBDelegationAnimation('court', 3, function() appointed = appointed + 1000 end)\n"
        "anim.onComplete = function() appointed = appointed + 10000 end");
    game.WaitFor("the second walk", [&] { return !scene->ActiveSelf(); });
    Lua("assert(appointed == 10000, appointed)");
}

// Asked for on the world map, the scene is kept without the city's crowds; played in the city later, it shows with
// them.
TEST_F(AppointmentTest, AScenePlayedAwayFromTheCityShowsWhenItIsPlayedThere) {
    game.Visit("world");
    PlayFromScript();
    game.Visit("city");
    Stage();
    PlayFromScript();
    const auto anim = Play();
    ASSERT_EQ(anim->Commanders().size(), 3u);
    EXPECT_TRUE(scene->ActiveSelf());
    game.WaitFor("the walk", [&] { return !scene->ActiveSelf(); });
    Lua("assert(appointed == 2, appointed)");
}

// The scene played again from its own callback, as a script that shows appointments one after another does, walks
// again to its end.
TEST_F(AppointmentTest, APlayAskedForByTheScenesOwnCallbackWalksToItsEnd) {
    Lua("LuaHelper.PlayCBDelegationAnimation('court', 3, function(anim) appointed = appointed + 1 "
        "if appointed == 1 then LuaHelper.PlayCBDelegationAnimation('court', 3, function() end) end end)");
    game.WaitFor("the walks", [&] { return !scene->ActiveSelf(); });
    Lua("assert(appointed == 2, appointed)");
}

// Without instancing the city has no walkers for the commanders: the scene shows nothing, and reports its end all the
// same, once, when the frame ends.
TEST_F(AppointmentTest, WithoutInstancingASceneThatShowsNoCommandersReportsItsEnd) {
    Device::Overrides().supportsInstancing = false;
    game.Visit("world");
    game.Visit("city");
    Stage();
    PlayFromScript();
    const auto anim = Play();
    EXPECT_TRUE(anim->Commanders().empty());
    Lua("assert(appointed == 0, appointed)");
    game.GetPilot().Frames(3);
    Lua("assert(appointed == 1, appointed)");
    EXPECT_FALSE(scene->ActiveSelf());
    game.GetPilot().Frames(30);
    Lua("assert(appointed == 1, appointed)");

    // Interrupted before the frame ends, it hides and does not report.
    PlayFromScript();
    Lua("LuaHelper.InterruptCBDelegationAnimation('court', 3)");
    EXPECT_FALSE(scene->ActiveSelf());
    game.GetPilot().Frames(3);
    Lua("assert(appointed == 1, appointed)");
    Device::Overrides().supportsInstancing.reset();
}

// Commanders who can't set out, on a path that the scene lacks (its name is looked up in lower case) or with no
// sequence to walk them, would stand unseen for good: the scene reports its end all the same, once, when the frame
// ends, and hides.
TEST_F(AppointmentTest, ASceneWhoseCommandersCantSetOutReportsItsEnd) {
    const Handle<SceneObject> cast = scene->GetTransform().Find("MF")->Owner();
    scene->GetTransform().Find("path")->Owner().GetComponent<KitLitePath>()->m_pathName = "Aisle";
    PlayFromScript();
    int plays = 0;
    for (const char* why : {"no such path", "no sequence"}) {
        ++plays;
        const auto anim = Play();
        EXPECT_EQ(anim->Commanders().size(), 3u) << why;
        game.GetPilot().Frames(3);
        EXPECT_FALSE(scene->ActiveSelf()) << why;
        EXPECT_TRUE(anim->Commanders().empty()) << why;
        game.GetPilot().Frames(30);
        Lua("assert(appointed == " + std::to_string(plays) + ", appointed)");
        Destroy(cast->GetComponent<PathAnimSequence>());
        game.GetPilot().Frames(1);
    }
    EXPECT_TRUE(game.TakeProblems().find("can't be walked") != std::string::npos);
}

// A commander whose follow object a script destroyed, before the interruption or during its fade-out, has no fade left
// to end: it doesn't hold the scene up.
TEST_F(AppointmentTest, ACommanderTakenAwayFromOutsideLetsTheInterruptionEnd) {
    PlayFromScript();
    for (const bool duringTheFade : {false, true}) {
        SCOPED_TRACE(duringTheFade);
        const auto anim = Play();
        game.GetPilot().Frames(75);
        const auto takeAway = [&] { Destroy(anim->GetCommanderByAnimName("B0")->go()); };
        if (!duringTheFade) takeAway();
        game.GetPilot().Frames(1);
        Interrupt();
        game.GetPilot().Frames(15);
        if (duringTheFade) takeAway();
        game.WaitFor("the fade", [&] { return !scene->ActiveSelf(); });
        Lua("assert(appointed == 0, appointed)");
    }
}

// Each cast plays the variant of its name. A commander has an anchor for the scripts' labels at a fiftieth of its size,
// and its sprite shows the colour of its fade while it plays, and only then.
TEST_F(AppointmentTest, EachCastPlaysTheVariantOfItsNameWithItsCommandersAnchorsAndColours) {
    using Type = CBDelegationAnim::AnimationType;
    for (const auto& [type, name] : {std::pair{Type::Male, "M"}, std::pair{Type::Female, "F"},
                                     std::pair{Type::MaleMale, "MM"}, std::pair{Type::FemaleFemale, "FF"}}) {
        SCOPED_TRACE(name);
        Cast(name, {{.name = "C"}});
        const auto anim = CBDelegationAnimManager::Instance().PlayAnimation("court", type, nullptr);
        ASSERT_EQ(anim->Commanders().size(), 1u);
        const Handle<SceneObject> follower = anim->GetCommanderByAnimName("C0")->go();
        EXPECT_EQ(follower->GetTransform().Parent()->Name(), name);
        const Handle<Transform> hud = follower->GetTransform().Find("hud");
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->LocalPosition(), Vector3(0));
        EXPECT_EQ(hud->LocalScale(), Vector3(0.02f));
        const auto& sprites = follower->GetTransform().Parent()->Owner().GetComponent<SpriteQueueConfig>()->spriteList;
        const std::shared_ptr<AnimSprite> sprite = sprites.at(0);
        EXPECT_TRUE(sprite->IsRefreshColor());
        anim->Stop();
        EXPECT_FALSE(sprite->IsRefreshColor());
    }
}

TEST_F(AppointmentTest, ACastOutsideTheFiveFindsNoQueue) {
    // Not even one on the scene's own node.
    scene->AddComponent<SpriteQueueConfig>()->List = {{.name = "A"}};
    for (const int cast : {0, 6}) {
        const auto anim = CBDelegationAnimManager::Instance().PlayAnimation(
            "court", static_cast<CBDelegationAnim::AnimationType>(cast), nullptr);
        EXPECT_TRUE(anim->Commanders().empty()) << cast;
    }
}

}  // namespace

namespace {

TEST(ScriptTweens, StepAVectorCallLaterAndStopWithTheGameClock) {
    Driver::Game game(Testing::SampleGame(640, 360));
    game.LogIn();
    const auto lua = [](const std::string& code) { LuaManager::Instance()->DoString(code); };
    lua(R"(
        tweened, fired, failures = {}, 0, 0
        LuaHelper.TweenVector3(Vector3.New(0, 0, 0), Vector3.New(10, 0, 0), 2, function(v)
            tweened[#tweened + 1] = v.x
            if #tweened == 3 then error("once") end
        end)
        LuaHelper.TweenDelayCall(0.5, function() fired = fired + 1 end)
        stopped = LuaHelper.TweenDelayCall(0.2, function() fired = fired + 100 end)
        LuaHelper.KillTween(stopped, false)
        LuaHelper.Kill(5, true)
    )");
    game.GetPilot().Frames(30);
    lua("assert(math.abs(tweened[#tweened] - 5) < 0.4, tweened[#tweened]) assert(fired == 1, fired)");
    EXPECT_NE(game.TakeProblems().find("once"), std::string::npos) << "the error is logged, and the steps go on";
    game.GetPilot().Frames(40);
    lua("assert(tweened[#tweened] == 10, tweened[#tweened])");

    lua("LuaHelper.SetTimeScale(0) LuaHelper.TweenDelayCall(0.1, function() fired = fired + 1 end)");
    game.GetPilot().Frames(10);
    lua("assert(fired == 1, fired) LuaHelper.SetTimeScale(1)");
    game.GetPilot().Frames(10);
    lua("assert(fired == 2, fired)");
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
