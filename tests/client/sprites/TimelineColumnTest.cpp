/*
 * Builds a column of marching soldiers in a running game client, signals it to start, die or
 * cheer, and checks the crowd after stepping whole frames. The fixture lays out two lanes, each
 * with a path, a sequence along it and a queue of soldiers, and puts the item that commands them
 * on the parent object. Results are read in two places: the sprites listed by each queue, and the
 * particle count of the sprite creator on the column. The last two tests start a client of their
 * own, because they need columns set up differently.
 */
#include <gtest/gtest.h>

#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/crowd/SpriteHelpers.h"
#include "client/sprites/groups/SpriteWholeItem.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Value.h"
#include "tests/client/sprites/EnteredGame.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/resources/ServedResources.h"

namespace GameFramework {
namespace {

using namespace Engine;

// A timeline's column of two queues of five soldiers, each queue on a lane of its own under the column.
class TimelineColumnTest : public Testing::EnteredGame {
protected:
    TimelineColumnTest() {
        column = SceneObject::Create("Column");
        for (const float z : {0.0f, 2.0f}) {
            const auto lane = SceneObject::Create("lane", column->GetTransform());
            const auto path = lane->AddComponent<KitLitePath>();
            // Each lane's path has its own name, which the sequence below repeats to refer to it.
            path->m_pathName = z == 0 ? "left" : "right";
            path->m_nodes = {{0, 0, z}, {30, 0, z}};
            const auto sequence = lane->AddComponent<PathAnimSequence>();
            sequence->pathName = path->m_pathName;
            // The inner assignment sets the count to 1 and resizes the list to match, so that
            // element 0 exists before it is written.
            sequence->actionList.resize(sequence->m_count = 1);
            sequence->actionList[0].endNode = 2;
            sequence->actionList[0].animationType = SPRITE_ACTION_ENUM::WALK;
            const auto queue = lane->AddComponent<SpriteQueueConfig>();
            for (int soldier = 0; soldier < 5; ++soldier) {
                queue->List.emplace_back().name = "CityRole";
                // The five soldiers of a queue get offsets 0, 0.2, 0.4, 0.6 and 0.8.
                queue->List.back().position_y = 0.2f * static_cast<float>(soldier);
            }
            queues.push_back(queue);
        }
        // No frame runs after this in the constructor, so a test can still signal the column
        // before its first one.
        item = column->AddComponent<SpriteWholeItem>();
    }

    // Copies the positions queue by queue in a fixed order, so two snapshots can be compared
    // element by element.
    std::vector<Vector3> Places() const {
        std::vector<Vector3> places;
        for (const auto& queue : queues) {
            for (const auto& sprite : queue->spriteList) places.push_back(sprite->Position());
        }
        return places;
    }

    Handle<SceneObject> column;
    std::vector<Handle<SpriteQueueConfig>> queues;
    Handle<SpriteWholeItem> item;
};

TEST_F(TimelineColumnTest, MarchesOnItsFirstFrameAndDiesOrCheersWhereItStands) {
    client.Frames(60);
    // Without this count the loop below would pass on an empty list.
    ASSERT_EQ(Places().size(), 10u);
    // Both paths run along x from 0 to 30, so x measures the progress along a lane.
    for (const Vector3& place : Places()) EXPECT_GT(place.x, 0.5f) << "every soldier has set out";
    const auto creator =
        column->GetComponent<SpriteParticleSystemManager>()->GetSpriteCreatorByName("TimeLineSoliders");
    ASSERT_TRUE(creator);
    EXPECT_EQ(creator->ParticleCount(), 10);
    EXPECT_EQ(creator->AltasName(), "CityRole");
    EXPECT_EQ(column->GetComponent<SpriteParticleSystemManager>()->GetRotation(DIRCTION_INDEX_ENUM::DOWN),
              MainCitySpriteHelper().GetDirection(1))
        << "it faces as the city does";

    // This signal goes by message name, while the victory below is a direct call.
    item->OnMessage("PlayDead", {});
    // Taken with no frame in between, so even a single further step after the signal would show as
    // a difference.
    const std::vector<Vector3> fallen = Places();
    client.Frames(30);
    EXPECT_EQ(Places(), fallen) << "they die where they stand";
    for (const auto& queue : queues) {
        for (const auto& sprite : queue->spriteList) {
            EXPECT_EQ(sprite->Action(), SPRITE_ACTION_ENUM::DEAD);
            EXPECT_EQ(sprite->LoopCount(), -1) << "the dying run repeats";
        }
    }
    item->PlayVictory();
    client.Frames(30);
    EXPECT_EQ(Places(), fallen);
    for (const auto& queue : queues) {
        for (const auto& sprite : queue->spriteList) EXPECT_EQ(sprite->Action(), SPRITE_ACTION_ENUM::CHEER);
    }

    // Signalled again, it doesn't march a second column.
    item->StartMove();
    client.Frames(2);
    // A second march of the same queues would bring the count to 20.
    EXPECT_EQ(creator->ParticleCount(), 10);
    Destroy(column);
    client.Frames(2);
    // The creator was fetched earlier because the destroyed column can no longer be asked for it.
    EXPECT_EQ(creator->ParticleCount(), 0);
}

// Signals may come before the column's first frame, and after its object went out of the timeline's view.
TEST_F(TimelineColumnTest, SignalsBeforeItsFirstFrameOrWhileItIsHiddenLeaveItWhole) {
    item->PlayDead();
    item->StartMove();
    item->StartMove();
    client.Frames(1);
    const auto creator =
        column->GetComponent<SpriteParticleSystemManager>()->GetSpriteCreatorByName("TimeLineSoliders");
    ASSERT_TRUE(creator);
    // Ten shows that the early death signal didn't stop the column from forming, and that two
    // starts formed it only once.
    EXPECT_EQ(creator->ParticleCount(), 10);
    client.Frames(30);
    column->SetActive(false);
    // Sent while the object is inactive; the cheering checked below shows that the signal isn't
    // lost.
    item->PlayVictory();
    client.Frames(5);
    column->SetActive(true);
    client.Frames(5);
    EXPECT_EQ(creator->ParticleCount(), 10);
    for (const auto& queue : queues) {
        for (const auto& sprite : queue->spriteList) EXPECT_EQ(sprite->Action(), SPRITE_ACTION_ENUM::CHEER);
    }
}

// A column whose component goes while its object stays hands its walkers back to the crowd.
TEST_F(TimelineColumnTest, AColumnThatGoesTakesItsWalkersWithIt) {
    client.Frames(2);
    const auto creator =
        column->GetComponent<SpriteParticleSystemManager>()->GetSpriteCreatorByName("TimeLineSoliders");
    // The zero at the end means something only if the walkers were there before.
    ASSERT_EQ(creator->ParticleCount(), 10);
    // Destroys the component alone, so the cleanup can't rely on the column object going too.
    Destroy(item);
    client.Frames(2);
    EXPECT_EQ(creator->ParticleCount(), 0);
}

// The column's soldiers are drawn from the atlas its template names.
TEST(TimelineColumn, DrawsFromTheAtlasItsTemplateNames) {
    Testing::TestClient client;
    client.Boot();
    Testing::ServedResources served;
    client.EnterGame();
    const auto column = SceneObject::Create("Column");
    // Kept hidden until the atlas name is set. A hidden column makes no manager, as the next test
    // checks, so the name is in place by the time the column is seen.
    column->SetActive(false);
    column->AddComponent<SpriteWholeItem>()->mAtlasName = "CitySquare";
    column->SetActive(true);
    client.Frames(1);
    const auto manager = column->GetComponent<SpriteParticleSystemManager>();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetSpriteCreatorByName("TimeLineSoliders")->AltasName(), "CitySquare");
}

TEST(TimelineColumn, OneWithoutQueuesOrWhoseObjectStartsHiddenMarchesNothingUntilSeen) {
    Testing::TestClient client;
    client.Boot();
    Testing::ServedResources served;
    client.EnterGame();
    // With no queues below it, each signal has nothing to act on and must simply pass.
    const auto empty = SceneObject::Create("Empty")->AddComponent<SpriteWholeItem>();
    empty->StartMove();
    empty->PlayDead();
    empty->PlayVictory();
    client.Frames(2);
    empty->Owner().Destroy();

    // Made hidden, as a timeline's column waits for its track, and destroyed the frame it is first seen.
    const auto hidden = SceneObject::Create("Hidden");
    hidden->SetActive(false);
    const auto lane = SceneObject::Create("lane", hidden->GetTransform());
    const auto path = lane->AddComponent<KitLitePath>();
    path->m_pathName = "lane";
    const auto sequence = lane->AddComponent<PathAnimSequence>();
    sequence->pathName = "lane";
    sequence->actionList.resize(sequence->m_count = 1);
    sequence->actionList[0].endNode = 2;
    lane->AddComponent<SpriteQueueConfig>()->List.emplace_back().name = "CityRole";
    hidden->AddComponent<SpriteWholeItem>();
    client.Frames(2);
    // The manager is absent even after two frames, so a hidden column has set up nothing yet.
    EXPECT_FALSE(hidden->GetComponent<SpriteParticleSystemManager>());
    hidden->SetActive(true);
    Destroy(hidden);
    client.Frames(2);
}

}  // namespace
}  // namespace GameFramework
