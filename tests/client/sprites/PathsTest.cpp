#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "client/sprites/crowd/SpriteHelpers.h"
#include "client/sprites/paths/KitLitePathManager.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/Animator.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"

using namespace Engine;
using namespace GameFramework;

TEST(PathSequence, WalksThereAndBackAndCompletesOnceARun) {
    Testing::TestClient client;
    const auto path = SceneObject::Create()->AddComponent<KitLitePath>();
    path->m_pathName = "lane";
    path->m_nodes = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    const auto sequence = SceneObject::Create()->AddComponent<PathAnimSequence>();
    sequence->SetCurPathManager(std::make_shared<KitLitePathManager>(std::vector{path}));
    sequence->pathName = "Lane";
    sequence->actionList.resize(sequence->m_count = 2);
    for (AnimationAction& action : sequence->actionList) {
        action.m_speed = 4;
        action.endNode = 3;
    }
    sequence->actionList[1].m_moveType = MoveType::Reversed;
    Transform& walker = SceneObject::Create()->GetTransform();
    sequence->AddMoveTransform(walker, 0);
    int completions = 0;
    sequence->onComplete.Add([&] { ++completions; });

    for (int run = 1; run <= 2; ++run) {
        sequence->PlaySpriteAnimation();
        client.Frames(30);
        EXPECT_NEAR(walker.Position().x, 4, 0.2f);
        client.Frames(36);
        EXPECT_NEAR(walker.Position().x, 0, 1e-4f);
        EXPECT_EQ(completions, run);
    }
}

namespace {

/// A sequence on a straight 3 m lane of three nodes, whose walkers set out after the delays given.
struct Lane {
    explicit Lane(std::vector<float> delays) {
        const auto path = SceneObject::Create()->AddComponent<KitLitePath>();
        path->m_pathName = "lane";
        path->m_nodes = {{0, 0, 0}, {1.5f, 0, 0}, {3, 0, 0}};
        sequence = SceneObject::Create()->AddComponent<PathAnimSequence>();
        sequence->SetCurPathManager(std::make_shared<KitLitePathManager>(std::vector{path}));
        sequence->pathName = "lane";
        for (const float delay : delays) {
            walkers.push_back(SceneObject::Create()->GetTransform());
            sequence->AddMoveTransform(walkers.back(), delay);
        }
        sequence->onComplete.Add([this] { ++completions; });
    }
    AnimationAction& Add(int from, int to, float speed = 3) {
        AnimationAction& action = sequence->actionList.emplace_back();
        action.startNode = from;
        action.endNode = to;
        action.m_speed = speed;
        sequence->m_count = static_cast<int>(sequence->actionList.size());
        return action;
    }

    Handle<PathAnimSequence> sequence;
    std::vector<Handle<Transform>> walkers;
    int completions = 0;
};

TEST(PathSequence, LoopTypesRepeatAMoveSoManyTimesAndEndWhereTheyShould) {
    Testing::TestClient client;
    struct Case {
        AnimationLoopType type;
        int repeats;
        int legs;
        float endX;
    };
    for (const Case& c :
         {Case{AnimationLoopType::None, 5, 1, 3}, Case{AnimationLoopType::RestartFromBeginning, 2, 2, 3},
          Case{AnimationLoopType::PingPong_StopAtBegin, 1, 2, 0},
          Case{AnimationLoopType::PingPong_StopAtEnd, 1, 3, 3}}) {
        Lane lane({0});
        AnimationAction& walk = lane.Add(1, 3);
        walk.m_loopType = c.type;
        walk.m_loopTime = c.repeats;
        lane.sequence->PlaySpriteAnimation();
        // A leg takes a second.
        client.Frames(30 * c.legs - 3);
        EXPECT_EQ(lane.completions, 0) << static_cast<int>(c.type);
        client.Frames(6);
        EXPECT_EQ(lane.completions, 1) << static_cast<int>(c.type);
        EXPECT_NEAR(lane.walkers[0]->Position().x, c.endX, 1e-4f) << static_cast<int>(c.type);
    }
}

// The number of runs comes from a bundle: one of 0 or below, but for the -1 that runs for ever, ends after the first
// run rather than never.
TEST(PathSequence, ARunCountBelowOneEndsAfterOneRun) {
    Testing::TestClient client;
    struct Case {
        int loopTime;
        int runs;
    };
    for (const Case& c : {Case{0, 1}, Case{-2, 1}, Case{1, 1}, Case{2, 2}}) {
        Lane lane({0});
        lane.Add(1, 3);
        lane.sequence->LoopTime = c.loopTime;
        lane.sequence->PlaySpriteAnimation();
        // A run takes a second.
        client.Frames(30 * c.runs - 3);
        EXPECT_EQ(lane.completions, 0) << c.loopTime;
        client.Frames(6);
        EXPECT_EQ(lane.completions, 1) << c.loopTime;
        EXPECT_FALSE(lane.sequence->IsPlaying()) << c.loopTime;
        client.Frames(60);
        EXPECT_EQ(lane.completions, 1) << c.loopTime;
    }
}

// A repeat count read from a bundle can't make the sequence build billions of legs; it walks those it keeps.
TEST(PathSequence, ARepeatCountOfBillionsKeepsOnlyTheLegsASequenceHolds) {
    Testing::TestClient client;
    for (const AnimationLoopType type :
         {AnimationLoopType::RestartFromBeginning, AnimationLoopType::PingPong_StopAtEnd}) {
        const Testing::LogCapture log;
        Lane lane({0});
        AnimationAction& walk = lane.Add(1, 3);
        walk.m_loopType = type;
        walk.m_loopTime = std::numeric_limits<int>::max();
        lane.sequence->PlaySpriteAnimation();
        ASSERT_TRUE(lane.sequence->IsPlaying());
        EXPECT_TRUE(log.Contains("keeps only 4096 legs"));
        // A leg takes a second: half way through the second, out again or back, and far from done.
        client.Frames(45);
        EXPECT_NEAR(lane.walkers[0]->Position().x, 1.5f, 0.2f);
        EXPECT_EQ(lane.completions, 0);
    }
}

// An action that can't be walked gives its leg no steps; the walkers pass it by and walk the others.
TEST(PathSequence, AnActionThatCantBeWalkedIsPassedBy) {
    Testing::TestClient client;
    struct Case {
        const char* what;
        int from;
        int to;
        float speed;
    };
    for (const Case& c : {Case{"a speed of 0", 1, 3, 0}, Case{"a node beyond the path", 2, 9, 3},
                          Case{"nodes the wrong way round", 3, 2, 3}, Case{"a wait at no node", 9, 9, 3}}) {
        const Testing::LogCapture log;
        Lane lane({0});
        lane.Add(1, 2, 1.5f);
        lane.Add(c.from, c.to, c.speed);
        lane.Add(2, 3, 1.5f);
        lane.sequence->PlaySpriteAnimation();
        ASSERT_TRUE(lane.sequence->IsPlaying()) << c.what;
        client.Frames(57);
        EXPECT_EQ(lane.completions, 0) << c.what;
        EXPECT_NEAR(lane.walkers[0]->Position().x, 2.85f, 0.06f) << c.what;
        client.Frames(6);
        EXPECT_EQ(lane.completions, 1) << c.what;
        EXPECT_NEAR(lane.walkers[0]->Position().x, 3, 1e-4f) << c.what;
    }
}

// Passing by a first action that can't be walked, a walker starts where the next one does, and faces its way.
TEST(PathSequence, AWalkerThatPassesByItsFirstActionStartsOnTheNext) {
    Testing::TestClient client;
    const Testing::LogCapture log;
    Lane lane({0});
    lane.walkers[0]->SetPosition(Vector3(-1000));
    lane.Add(3, 2);
    lane.Add(2, 2).m_delayTime = 1;
    lane.Add(2, 3, 1.5f);
    lane.sequence->PlaySpriteAnimation();
    client.Frames(15);
    EXPECT_NEAR(lane.walkers[0]->Position().x, 1.5f, 1e-4f) << "waiting at the second node";
    client.Frames(30);
    EXPECT_NEAR(lane.walkers[0]->Position().x, 2.25f, 0.06f);
}

// A wait at a node that isn't there, beyond the path, before its first node (a bundle's number, the lowest there is
// among them) or on a path that isn't, is passed by like a walk that can't be made, and nobody is taken to the world's
// origin to wait there: neither the walker, nor the sequence's own object.
TEST(PathSequence, AWaitAtNoNodeIsPassedBy) {
    Testing::TestClient client;
    struct Case {
        const char* pathName;
        int node;
    };
    for (const Case& c :
         {Case{"lane", 9}, Case{"lane", 0}, Case{"lane", std::numeric_limits<int>::min()}, Case{"nowhere", 9}}) {
        const Testing::LogCapture log;
        Lane lane({0});
        lane.sequence->pathName = c.pathName;
        lane.walkers[0]->SetPosition(Vector3(-1000));
        lane.sequence->GetTransform().SetPosition({5, 0, 5});
        lane.Add(c.node, c.node).m_delayTime = 1;
        lane.Add(2, 3, 1.5f);
        lane.sequence->PlaySpriteAnimation();
        client.Frames(15);
        EXPECT_EQ(lane.sequence->GetTransform().Position(), Vector3(5, 0, 5)) << c.pathName << " " << c.node;
        if (lane.sequence->pathName == "lane") {
            EXPECT_NEAR(lane.walkers[0]->Position().x, 2.25f, 0.06f) << "walking on from the second node at once";
        } else {
            EXPECT_FALSE(lane.sequence->IsPlaying()) << "nothing to walk or wait at";
            EXPECT_EQ(lane.walkers[0]->Position(), Vector3(-1000));
        }
    }
}

// Played again from its completion, it starts all its walkers together with the next frame, and so completes again.
TEST(PathSequence, ARunBegunByItsCompletionStartsItsWalkersTogether) {
    Testing::TestClient client;
    Lane lane({0, 0});
    lane.Add(1, 3);
    lane.sequence->onComplete.Add([&lane] {
        if (lane.completions == 1) lane.sequence->PlaySpriteAnimation();
    });
    lane.sequence->PlaySpriteAnimation();
    client.Frames(40);
    ASSERT_EQ(lane.completions, 1);
    EXPECT_EQ(lane.walkers[0]->Position(), lane.walkers[1]->Position());
    client.Frames(30);
    EXPECT_EQ(lane.completions, 2);
}

// With nothing to walk, it doesn't start, and so never tells anyone that it finished.
TEST(PathSequence, ASequenceWithNoStepToTakeIsRefused) {
    Testing::TestClient client;
    struct Case {
        const char* what;
        const char* pathName;
        float speed;
        bool paths;
    };
    for (const Case& c : {Case{"an unknown path name", "notyet", 1.5f, true}, Case{"a speed of 0", "lane", 0, true},
                          Case{"no paths yet", "lane", 1.5f, false}}) {
        const Testing::LogCapture log;
        Lane lane({0});
        lane.sequence->pathName = c.pathName;
        if (!c.paths) lane.sequence->SetCurPathManager(nullptr);
        lane.Add(1, 3, c.speed);
        lane.Add(2, 3, c.speed);
        lane.sequence->PlaySpriteAnimation();
        EXPECT_FALSE(lane.sequence->IsPlaying()) << c.what;
        EXPECT_TRUE(log.Contains("can't be walked")) << c.what;
        client.Frames(5);
        EXPECT_EQ(lane.completions, 0) << c.what;
        EXPECT_EQ(lane.walkers[0]->Position().x, 0) << c.what;
    }
}

TEST(PathSequence, WalkersSetOutInTurnWaitShowingTheirActionAndTheFirstHomeStopsThemAll) {
    Testing::TestClient client;
    // Each walks 1.5 m in a second, waits a second and walks on: the first is home after 3 s.
    Lane lane({0, 0.6f, 1.2f});
    lane.Add(1, 2, 1.5f).animationType = SPRITE_ACTION_ENUM::WALK;
    AnimationAction& wait = lane.Add(2, 2);
    wait.m_delayTime = 1;
    wait.animationType = SPRITE_ACTION_ENUM::IDLE;
    lane.Add(2, 3, 1.5f).animationType = SPRITE_ACTION_ENUM::NO_USE;
    lane.sequence->PlaySpriteAnimation();

    client.Frames(33);
    EXPECT_NEAR(lane.walkers[0]->Position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(lane.walkers[1]->Position().x, 0.75f, 0.06f);
    // The walkers share what is shown, and each step sets it: now all three wait, or walk on without a word.
    client.Frames(42);
    EXPECT_NEAR(lane.walkers[0]->Position().x, 2.25f, 0.06f);
    EXPECT_EQ(lane.sequence->now_anmiationType, SPRITE_ACTION_ENUM::IDLE) << "-1 keeps what is shown";
    client.Frames(18);
    EXPECT_EQ(lane.completions, 1) << "with several actions, once when it stops";
    EXPECT_FALSE(lane.sequence->IsPlaying());
    const float frozen = lane.walkers[1]->Position().x;
    EXPECT_NEAR(frozen, 2.1f, 0.06f);
    client.Frames(10);
    EXPECT_EQ(lane.walkers[1]->Position().x, frozen);
    EXPECT_EQ(lane.completions, 1);
}

// A walk of one action ends when the first walker is home, whichever of the queue it is, and says so: one whose first
// home was not the first of its queue ended unheard, and an appointment scene waited for it for good.
TEST(PathSequence, AWalkOfOneActionCompletesWhicheverWalkerIsHomeFirst) {
    Testing::TestClient client;
    for (const std::vector<float>& delays : {std::vector<float>{0, 0.5f}, std::vector<float>{0.5f, 0}}) {
        Lane lane(delays);
        lane.Add(1, 3);
        lane.sequence->PlaySpriteAnimation();
        // The walk takes a second.
        client.Frames(27);
        EXPECT_EQ(lane.completions, 0) << delays[0];
        client.Frames(6);
        EXPECT_EQ(lane.completions, 1) << "walker " << (delays[0] > 0) << " home first";
        EXPECT_FALSE(lane.sequence->IsPlaying());
        client.Frames(30);
        EXPECT_EQ(lane.completions, 1) << delays[0];
    }
}

}  // namespace

// A sprite queue's walkers hang below the sequence's object, and wait for their turn at the parking place, where they
// are not drawn. The sequence's object goes to a wait's node when the walk begins: the walkers stay where they wait.
TEST(PathSequence, WalkersWaitingForTheirTurnBelowTheSequenceStayParkedWhenItTakesItsPlaceForAWait) {
    Testing::TestClient client;
    const Vector3 parked(-1000);
    Lane lane({0, 5});
    lane.sequence->GetTransform().SetPosition({20, 0, 7});
    for (const Handle<Transform>& walker : lane.walkers) {
        walker->SetPosition(parked);
        walker->SetParent(lane.sequence->GetTransform());
    }
    lane.Add(1, 3);
    lane.Add(3, 3).m_delayTime = 1;
    lane.sequence->PlaySpriteAnimation();
    EXPECT_EQ(lane.sequence->GetTransform().Position(), Vector3(3, 0, 0)) << "at the wait's node";
    client.Frames(1);
    EXPECT_NEAR(lane.walkers[0]->Position().x, 0.1f, 1e-3f) << "the first sets out";
    EXPECT_LT(glm::distance(lane.walkers[1]->Position(), parked), 1e-3f);
}

// The time left over at the end of one leg is not carried into the next: the walker that finishes a leg within a
// frame stands on the leg's end for that frame, and the next leg starts in full from there.
TEST(PathSequence, ANewLegStartsFromTheEndOfTheLastWithNoTimeCarriedOver) {
    Testing::TestClient client;
    Lane lane({0});
    // Each leg takes 0.556 s, which ends within a frame.
    lane.Add(1, 2, 2.7f);
    lane.Add(2, 3, 2.7f);
    lane.sequence->PlaySpriteAnimation();
    Transform& walker = *lane.walkers[0];
    int frames = 0;
    while (walker.Position().x < 1.5f - 1e-4f && frames < 30) {
        client.Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 17);
    EXPECT_NEAR(walker.Position().x, 1.5f, 1e-5f);
    client.Frames(1);
    EXPECT_NEAR(walker.Position().x, 1.5f + 2.7f / 30, 1e-3f);
}

// A random wait lasts a new length between its bounds each time it starts.
TEST(PathSequence, ARandomWaitDrawsItsLengthBetweenItsBoundsEachTime) {
    Testing::TestClient client;
    std::set<int> lengths;
    for (int run = 0; run < 6; ++run) {
        Lane lane({0});
        AnimationAction& wait = lane.Add(2, 2);
        wait.isRandom = true;
        wait.m_delayTime_min = 1;
        wait.m_delayTime_max = 3;
        lane.Add(2, 3, 1.5f);
        lane.sequence->PlaySpriteAnimation();
        int frames = 0;
        while (lane.walkers[0]->Position().x < 1.5f + 1e-4f && frames < 120) {
            client.Frames(1);
            ++frames;
        }
        EXPECT_GE(frames, 30) << run;
        EXPECT_LE(frames, 92) << run;
        lengths.insert(frames);
    }
    EXPECT_GT(lengths.size(), 1u) << "the same length every time";
}

// A run count of -1 walks for ever: the walker starts again from the first point and the sequence never completes.
TEST(PathSequence, ARunCountOfMinusOneWalksForEver) {
    Testing::TestClient client;
    Lane lane({0});
    lane.Add(1, 3);
    lane.sequence->LoopTime = -1;
    lane.sequence->PlaySpriteAnimation();
    // A run takes a second.
    client.Frames(30 * 3 + 15);
    EXPECT_EQ(lane.completions, 0);
    EXPECT_TRUE(lane.sequence->IsPlaying());
    EXPECT_NEAR(lane.walkers[0]->Position().x, 1.5f, 0.2f) << "half way through its fourth run";
}

// A walker faces the way it walks: along the lane and, on the way back, against it.
TEST(PathSequence, AWalkerFacesTheWayItWalks) {
    Testing::TestClient client;
    Lane lane({0});
    lane.Add(1, 3);
    lane.Add(1, 3).m_moveType = MoveType::Reversed;
    lane.sequence->PlaySpriteAnimation();
    client.Frames(15);
    EXPECT_NEAR(lane.walkers[0]->Forward().x, 1, 1e-4f);
    client.Frames(30);
    EXPECT_NEAR(lane.walkers[0]->Forward().x, -1, 1e-4f);
}

// Asked to play again while it walks, the sequence walks on as it was, and completes once, when it would have.
TEST(PathSequence, APlayAskedForWhileItWalksChangesNothing) {
    Testing::TestClient client;
    Lane lane({0});
    lane.Add(1, 3);
    lane.sequence->PlaySpriteAnimation();
    client.Frames(15);
    const float halfway = lane.walkers[0]->Position().x;
    lane.sequence->PlaySpriteAnimation();
    client.Frames(1);
    EXPECT_NEAR(lane.walkers[0]->Position().x, halfway + 0.1f, 1e-3f) << "started over";
    client.Frames(16);
    EXPECT_EQ(lane.completions, 1);
}

// A walker faces where it goes: a fixed direction of its action given by the crowd's directions, and, waiting a time
// drawn at random, where the next leg begins. The sequence sets out along the first two points of its path.
TEST(PathSequence, AWalkerFacesItsActionsDirectionOrWhereItsNextLegBegins) {
    Testing::TestClient client;
    Lane fixed({0});
    fixed.sequence->interface_direct = std::make_shared<MainCitySpriteHelper>();
    AnimationAction& walk = fixed.Add(1, 3);
    walk.DIY_direction = true;
    walk.m_direction = DIRCTION_INDEX_ENUM::LEFT_UP;
    fixed.sequence->PlaySpriteAnimation();

    Lane waiting({0});
    AnimationAction& wait = waiting.Add(2, 2);
    wait.isRandom = true;
    wait.m_delayTime_min = wait.m_delayTime_max = 1;
    waiting.Add(1, 3);
    waiting.sequence->PlaySpriteAnimation();

    client.Frames(5);
    const Vector3 given = fixed.sequence->interface_direct->GetDirection(static_cast<int>(walk.m_direction));
    EXPECT_LT(glm::distance(fixed.walkers[0]->Forward(), given), 1e-4f);
    EXPECT_GT(fixed.walkers[0]->Position().x, 0.4f) << "it walks along the path all the same";
    EXPECT_EQ(fixed.sequence->GetStartDirection(), Vector3(1, 0, 0)) << "where the path sets out";
    EXPECT_NEAR(waiting.walkers[0]->Position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(waiting.walkers[0]->Forward().x, -1, 1e-4f) << "towards the first node, where the walk begins";
}

// A wait after the first leg turns its walker as it begins, as one at the start does: to its action's direction, or,
// waiting a time drawn at random, to where the next leg begins.
TEST(PathSequence, AWaitAfterAWalkFacesItsDirectionOrWhereTheNextLegBegins) {
    Testing::TestClient client;
    const AnimationAction out{.m_speed = 2, .startNode = 1, .endNode = 2};
    const AnimationAction facingUp{
        .m_delayTime = 2, .startNode = 2, .endNode = 2, .DIY_direction = true, .m_direction = DIRCTION_INDEX_ENUM::UP};
    const AnimationAction atRandom{
        .isRandom = true, .m_delayTime_min = 2, .m_delayTime_max = 2, .startNode = 2, .endNode = 2};
    const AnimationAction fromTheStart{.m_speed = 2, .startNode = 1, .endNode = 3};
    struct Case {
        std::vector<AnimationAction> actions;
        Vector3 facing;
    };
    const OuterCitySpriteHelper directions;
    const Case cases[] = {
        {{out, facingUp}, directions.GetDirection(static_cast<int>(DIRCTION_INDEX_ENUM::UP))},
        {{out, atRandom, fromTheStart}, {-1, 0, 0}},
    };
    for (const Case& test : cases) {
        Lane lane({0});
        lane.sequence->interface_direct = std::make_shared<OuterCitySpriteHelper>();
        lane.sequence->actionList = test.actions;
        lane.sequence->m_count = static_cast<int>(test.actions.size());
        lane.sequence->PlaySpriteAnimation();
        client.Frames(45);
        const Transform& walker = *lane.walkers[0];
        EXPECT_NEAR(walker.Position().x, 1.5f, 1e-4f) << "waiting at the second node";
        EXPECT_LT(glm::distance(walker.Forward(), test.facing), 1e-4f) << test.actions.size() << " actions";
        lane.sequence->StopSpriteAnimation();
    }
}

// In animator mode the sequence walks its own object from its start, and each step sets off the trigger named after
// the motion of its action on the object's animator.
TEST(PathSequence, InAnimatorModeItWalksItsOwnObjectAndTriggersTheMotionOfEachAction) {
    Testing::TestClient client;
    const auto path = SceneObject::Create()->AddComponent<KitLitePath>();
    path->m_pathName = "lane";
    path->m_nodes = {{0, 0, 0}, {1.5f, 0, 0}, {3, 0, 0}};
    const Handle<SceneObject> walker = SceneObject::Create();
    const auto controller = std::make_shared<AnimatorController>();
    controller->states = {{.name = "Idle", .transitions = {{.to = "Walk", .when = {"walk"}, .fade = 0}}},
                          {.name = "Walk"}};
    const auto animator = walker->AddComponent<Animator>();
    animator->SetController(controller);
    const auto sequence = walker->AddComponent<PathAnimSequence>();
    sequence->useAnimType = PathAnimSequence::kAnimatorMode;
    sequence->SetCurPathManager(std::make_shared<KitLitePathManager>(std::vector{path}));
    sequence->pathName = "lane";
    AnimationAction& walk = sequence->actionList.emplace_back();
    walk.endNode = 3;
    walk.m_speed = 3;
    walk.animation = std::make_shared<AnimationClip>();
    walk.animation->SetName("walk");
    sequence->m_count = 1;
    client.Frames(16);
    EXPECT_NEAR(walker->GetTransform().Position().x, 1.5f, 0.2f);
    EXPECT_EQ(sequence->now_animation, walk.animation);
    EXPECT_TRUE(animator->CurrentState().IsName("Walk"));
}
