/*
 * Takes a queue of walking crowd sprites through showing, interrupting, hiding and disposing. The
 * fixture puts the path sequence and the queue on one object and gives the queue its crowd manager
 * and creator; showing the queue then sets that sequence going. The tests advance the client by
 * frames, read each walker's progress from the x of its follow object, and count the shown sprites
 * by the creator's particles.
 */
#include <gtest/gtest.h>

#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/groups/SpriteQueueConfig.h"
#include "client/sprites/paths/KitLitePathManager.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/resources/ServedResources.h"

namespace GameFramework {
namespace {

using namespace Engine;

// Three townsfolk of the sample's city atlas who set out 0, 1.5 and 3 s apart along a 12 m street at 2 m/s.
class QueueTest : public testing::Test {
protected:
    QueueTest() {
        client.Boot();
        served.emplace();
        client.EnterGame();
        manager = SceneObject::Create("crowds")->AddComponent<SpriteParticleSystemManager>();
        manager->InitManager(std::make_shared<MainCitySpriteHelper>());
        creator = manager->CreateSpriteCreator("CityRole", "Folk");
        const auto street = SceneObject::Create("street")->AddComponent<KitLitePath>();
        street->m_pathName = "street";
        street->m_nodes = {{0, 0, 0}, {6, 0, 0}, {12, 0, 0}};
        const auto object = SceneObject::Create("queue");
        walk = object->AddComponent<PathAnimSequence>();
        walk->SetCurPathManager(std::make_shared<KitLitePathManager>(std::vector{street}));
        walk->pathName = "street";
        // Sizes the list and sets the count in one go, so that the two agree before the action is
        // filled in.
        walk->actionList.resize(walk->m_count = 1);
        walk->actionList[0].m_speed = 2;
        // Nodes count from 1, so 3 is the street's last node, at x = 12.
        walk->actionList[0].endNode = 3;
        queue = object->AddComponent<SpriteQueueConfig>();
        // Here position_y carries the walker's delay in seconds, not a place.
        for (const float delay : {0.0f, 1.5f, 3.0f}) queue->List.push_back({.name = "CityRole", .position_y = delay});
        queue->InitSpriteAnimation(manager, creator);
    }
    /// How far along the street each walker's follow object is.
    std::vector<float> Along() const {
        std::vector<float> along;
        for (const auto& follow : queue->objList) along.push_back(follow->GetTransform().Position().x);
        return along;
    }

    Testing::TestClient client;
    // Optional because it is made only after Boot() has run; declared after the client, it is also
    // destroyed before it.
    std::optional<Testing::ServedResources> served;
    Handle<SpriteParticleSystemManager> manager;
    SpriteParticleSystemManager::Creator creator;
    Handle<PathAnimSequence> walk;
    Handle<SpriteQueueConfig> queue;
    int completions = 0;
};

TEST_F(QueueTest, WalkersSetOutByTheirDelaysAndAnActionStopsThemWhereTheyStandUnreported) {
    queue->ShowSprite([this] { ++completions; });
    queue->ShowSprite([this] { ++completions; });
    ASSERT_EQ(queue->spriteList.size(), 3u) << "shown once";
    EXPECT_EQ(creator->ParticleCount(), 3);
    // 120 frames at 30 a second are 4 s, so the walkers have been under way for 4, 2.5 and 1 s: 8,
    // 5 and 2 m at 2 m/s. One frame's step is 0.067 m.
    client.Frames(120);
    const std::vector<float> along = Along();
    ASSERT_EQ(along.size(), 3u);
    // Within a frame's step: a delay runs out in the frame that takes it to 0 or below.
    EXPECT_NEAR(along[0], 8, 0.07f);
    EXPECT_NEAR(along[1], 5, 0.07f);
    EXPECT_NEAR(along[2], 2, 0.07f);

    queue->PlayActionAnimation(SPRITE_ACTION_ENUM::DEAD, -1);
    // These 10 s would bring even the last walker home, 10 m away, had the action not stopped the
    // walk.
    client.Frames(300);
    EXPECT_EQ(Along(), along);
    for (const auto& sprite : queue->spriteList) {
        EXPECT_EQ(sprite->Action(), SPRITE_ACTION_ENUM::DEAD);
        EXPECT_EQ(sprite->LoopCount(), -1);
    }
    EXPECT_EQ(completions, 0);
}

TEST_F(QueueTest, HiddenAndShownAgainItWalksAfreshAndOnceDisposedOfShowsNobody) {
    queue->ShowSprite();
    client.Frames(30);
    // A copy, since the queue's own list holds new follow objects after the next show.
    const auto before = queue->objList;
    queue->HideSprite();
    EXPECT_EQ(creator->ParticleCount(), 0);
    queue->ShowSprite([this] { ++completions; });
    ASSERT_EQ(queue->objList.size(), 3u);
    EXPECT_EQ(Along()[0], -1000) << "a new follow object waits out of sight for its first step";
    client.Frames(1);
    EXPECT_NEAR(Along()[0], 0, 0.07f) << "and starts from the beginning";
    for (const auto& follow : before) EXPECT_FALSE(follow) << "the old follow objects are gone";
    // With the frame before, 6.7 s: the first walker needs 6 s for the 12 m, the second would need
    // 7.5 s with its delay.
    client.Frames(200);
    EXPECT_EQ(completions, 1) << "the first home ends the walk";

    queue->Dispose();
    queue->ShowSprite();
    EXPECT_TRUE(queue->spriteList.empty());
    EXPECT_EQ(creator->ParticleCount(), 0);
    EXPECT_TRUE(walk->IsPlaying()) << "the empty sequence starts all the same";
}

}  // namespace
}  // namespace GameFramework
