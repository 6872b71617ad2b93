#include <gtest/gtest.h>

#include "client/data/tables/MSPConfigManager.h"
#include "client/data/world/WorldConfigKVMgr.h"
#include "client/sprites/SpriteContent.h"
#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/crowd/SpriteHelpers.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "client/sprites/groups/SpriteQueueConfig.h"
#include "client/sprites/paths/KitLitePathManager.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "engine/motion/ParticleRenderer.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/client/sprites/EnteredGame.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/resources/ServedResources.h"

namespace GameFramework {
namespace {

using namespace Engine;

// A crowd of the sample's city atlas, lent out by a manager of the city's kind.
class ManagerTest : public Testing::CityCrowds {
protected:
    ManagerTest() { creator = manager->CreateSpriteCreator("CityRole", "Folk"); }
    std::span<const Particle> Placed() const {
        return creator->SystemObject()->GetComponent<ParticleSystem>()->PlacedParticles();
    }
    /// How many particles a crowd has room for before it must grow again.
    static size_t Room(const SpriteParticleSystemManager::Creator& of) {
        return of->SystemObject()->GetComponent<ParticleSystem>()->EditParticles().capacity();
    }

    SpriteParticleSystemManager::Creator creator;
};

TEST_F(ManagerTest, CreatorsOfOneAtlasShareItsListAndMaterialAndANameGivesTheSameOne) {
    EXPECT_EQ(manager->CreateSpriteCreator("CityRole", "Folk"), creator);
    const auto other = manager->CreateSpriteCreator("CityRole", "Porters");
    ASSERT_EQ(manager->GetCreators().size(), 1u);
    EXPECT_EQ(manager->GetCreators()[0].size(), 2u);
    const auto material = [](const SpriteParticleSystemManager::Creator& of) {
        return of->SystemObject()->GetComponent<ParticleRenderer>()->SharedMaterial();
    };
    ASSERT_TRUE(material(creator));
    EXPECT_EQ(material(other), material(creator));
}

// The 1025th sprite grows the particles from 1024 to 2048 and keeps every sprite drawn with its own; a batch of 3000
// grows them once.
TEST_F(ManagerTest, ACrowdGrowsPastItsFirstThousandAndKeepsEachSpriteOnItsOwnParticle) {
    const AnimSprites sprites = manager->CreateAnimSprites(creator, 1025);
    for (size_t index = 0; index < sprites.size(); ++index) sprites[index]->SetPosition({float(index), 0, 0});
    client.Frames(1);
    ASSERT_EQ(Placed().size(), 1025u);
    EXPECT_EQ(Room(creator), 2048u);
    for (const size_t index : {0u, 511u, 1023u, 1024u}) EXPECT_EQ(Placed()[index].position.x, float(index));

    const auto batch = manager->CreateSpriteCreator("CitySquare", "Batch");
    manager->CreateAnimSprites(batch, 3000);
    EXPECT_EQ(batch->ParticleCount(), 3000);
    EXPECT_GE(Room(batch), 3000u);
}

TEST_F(ManagerTest, RemovingAListWhoseFirstSpriteHasGoneLogsItAndStillTakesBackTheRest) {
    const AnimSprites sprites = manager->CreateAnimSprites(creator, 3);
    manager->RemoveSprite(sprites[0]);
    sprites[1]->SetLoopCount(0);
    const Testing::LogCapture log;
    manager->RemoveSprites(sprites);
    EXPECT_EQ(log.Count("visitor is null!  why?"), 1);
    EXPECT_EQ(creator->ParticleCount(), 0);
    EXPECT_FALSE(creator->SystemObject()->ActiveSelf()) << "the last one out deactivates the crowd";
    for (const auto& sprite : sprites) {
        EXPECT_EQ(sprite->ptSystemNode, nullptr);
        EXPECT_EQ(sprite->LoopCount(), -1);
    }
}

// A move of 2 s goes half its way in a second, and its handler runs once every sprite of the frame has been placed.
// One of no time only places and turns its sprite.
TEST_F(ManagerTest, AStraightMoveCallsBackAfterTheFramesPositionsAndOneOfNoTimeOnlyTurns) {
    const AnimSprites sprites = manager->CreateAnimSprites(creator, 2);
    const Vector3 from{0, 0, 0}, to{4, 0, 2};
    std::optional<Vector3> otherWhenCalled;
    manager->PlayPositionAnimation(sprites[0],
                                   SpriteMoveAction(from, to, 2, [&] { otherWhenCalled = Placed()[1].position; }));
    manager->PlayPositionAnimation(sprites[1], SpriteMoveAction(from, to, 100));
    client.Frames(30);
    EXPECT_NEAR(glm::distance(sprites[0]->Position(), (from + to) / 2.0f), 0, 1e-4f);
    // Sixty steps of a thirtieth leave a hair of the two seconds, which the next takes below 0.
    client.Frames(30);
    EXPECT_FALSE(otherWhenCalled);
    client.Frames(1);
    ASSERT_TRUE(otherWhenCalled);
    EXPECT_EQ(*otherWhenCalled, sprites[1]->Position()) << "placed in the frame that called back";
    EXPECT_EQ(sprites[0]->MoveAction().ActionId(), -1);
    EXPECT_LE(glm::distance(sprites[0]->Position(), to), glm::length(to - from) / 60 * 1.01f);

    manager->PlayPositionAnimation(sprites[0], SpriteMoveAction(to, from, 0));
    EXPECT_EQ(sprites[0]->MoveAction().ActionId(), -1);
    client.Frames(1);
    EXPECT_EQ(sprites[0]->Position(), to);
    EXPECT_EQ(sprites[0]->Rotation(), Math::Normalize(from - to));
}

// A crowd's drawing priority is its renderer's sorting bias, negated.
TEST_F(ManagerTest, ACrowdsPriorityIsItsRenderersSortingBiasNegated) {
    const auto renderer = creator->SystemObject()->GetComponent<ParticleRenderer>();
    for (const float priority : {3.0f, -2.0f}) {
        manager->SetRanderPriority(creator, priority);
        EXPECT_EQ(renderer->SortingBias(), -priority);
    }
}

// A move ends in the frame that takes its time to 0, not only in one that takes it below.
TEST_F(ManagerTest, AMoveEndsInTheFrameInWhichItsTimeIsUsedUpExactly) {
    const AnimSprites sprites = manager->CreateAnimSprites(creator, 1);
    constexpr float kFrame = static_cast<float>(Testing::TestClient::kFrame);
    int calls = 0;
    manager->PlayPositionAnimation(sprites[0], SpriteMoveAction({0, 0, 0}, {2, 0, 0}, 2 * kFrame, [&] { ++calls; }));
    client.Frames(1);
    EXPECT_EQ(calls, 0);
    client.Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sprites[0]->MoveAction().ActionId(), -1);
    client.Frames(1);
    EXPECT_EQ(calls, 1);
}

// Three townsfolk of the sample's city atlas who set out 0, 1.5 and 3 s apart along a 12 m street at 2 m/s.
class QueueTest : public ManagerTest {
protected:
    QueueTest() {
        const auto street = SceneObject::Create("street")->AddComponent<KitLitePath>();
        street->m_pathName = "street";
        street->m_nodes = {{0, 0, 0}, {6, 0, 0}, {12, 0, 0}};
        const auto object = SceneObject::Create("queue");
        walk = object->AddComponent<PathAnimSequence>();
        walk->SetCurPathManager(std::make_shared<KitLitePathManager>(std::vector{street}));
        walk->pathName = "street";
        walk->actionList.resize(walk->m_count = 1);
        walk->actionList[0].m_speed = 2;
        walk->actionList[0].endNode = 3;
        queue = object->AddComponent<SpriteQueueConfig>();
        for (const float delay : {0.0f, 1.5f, 3.0f}) queue->List.push_back({.name = "CityRole", .position_y = delay});
        queue->InitSpriteAnimation(manager, creator);
    }
    /// A queue with its three walkers out hands them back to the crowd when its object goes.
    void ExpectTheWalkersBackOnceItsObjectGoes(SpriteQueueConfig& going) {
        ASSERT_EQ(creator->ParticleCount(), 3);
        const std::shared_ptr<AnimSprite> first = going.spriteList.front();
        going.Owner().Destroy();
        client.Frames(2);
        EXPECT_EQ(creator->ParticleCount(), 0);
        EXPECT_EQ(first->ptSystemNode, nullptr);
    }
    /// How far along the street each walker's follow object is.
    std::vector<float> Along() const {
        std::vector<float> along;
        for (const auto& follow : queue->objList) along.push_back(follow->GetTransform().Position().x);
        return along;
    }

    Handle<PathAnimSequence> walk;
    Handle<SpriteQueueConfig> queue;
    int completions = 0;
};

TEST_F(QueueTest, WalkersSetOutByTheirDelaysAndAnActionStopsThemWhereTheyStandUnreported) {
    queue->ShowSprite([this] { ++completions; });
    queue->ShowSprite([this] { ++completions; });
    ASSERT_EQ(queue->spriteList.size(), 3u) << "shown once";
    EXPECT_EQ(creator->ParticleCount(), 3);
    client.Frames(120);
    const std::vector<float> along = Along();
    ASSERT_EQ(along.size(), 3u);
    // Within a frame's step: a delay runs out in the frame that takes it to 0 or below.
    EXPECT_NEAR(along[0], 8, 0.07f);
    EXPECT_NEAR(along[1], 5, 0.07f);
    EXPECT_NEAR(along[2], 2, 0.07f);

    queue->PlayActionAnimation(SPRITE_ACTION_ENUM::DEAD, -1);
    client.Frames(300);
    EXPECT_EQ(Along(), along);
    for (const auto& sprite : queue->spriteList) {
        EXPECT_EQ(sprite->Action(), SPRITE_ACTION_ENUM::DEAD);
        EXPECT_EQ(sprite->LoopCount(), -1);
    }
    EXPECT_EQ(completions, 0);
}

// Each walker is drawn at its follower, moved by its entry's offset, at its entry's size and pace.
TEST_F(QueueTest, EachWalkerIsDrawnByItsOwnEntrysOffsetSizeAndPace) {
    queue->List[1].offset = {0, 0.5f, -1};
    queue->List[1].size = 2;
    queue->List[1].animSpeed = 1;
    queue->ShowSprite();
    client.Frames(120);
    ASSERT_EQ(Placed().size(), 3u);
    for (size_t index = 0; index < 3; ++index) {
        const SpriteQueue& entry = queue->List[index];
        const Vector3 follower = queue->objList[index]->GetTransform().Position();
        // Within a frame's step: the follower walks on after its sprite has been placed.
        EXPECT_LT(glm::distance(Placed()[index].position, follower + entry.offset), 0.07f) << index;
        EXPECT_EQ(queue->spriteList[index]->SpriteSize(), entry.size);
        EXPECT_EQ(queue->spriteList[index]->Speed(), entry.animSpeed);
    }
}

TEST_F(QueueTest, HiddenAndShownAgainItWalksAfreshAndOnceDisposedOfShowsNobody) {
    queue->ShowSprite();
    client.Frames(30);
    const auto before = queue->objList;
    queue->HideSprite();
    EXPECT_EQ(creator->ParticleCount(), 0);
    queue->ShowSprite([this] { ++completions; });
    ASSERT_EQ(queue->objList.size(), 3u);
    EXPECT_EQ(Along()[0], -1000) << "a new follow object waits out of sight for its first step";
    client.Frames(1);
    EXPECT_NEAR(Along()[0], 0, 0.07f) << "and starts from the beginning";
    for (const auto& follow : before) EXPECT_FALSE(follow) << "the old follow objects are gone";
    client.Frames(200);
    EXPECT_EQ(completions, 1) << "the first home ends the walk";

    queue->Dispose();
    queue->ShowSprite();
    EXPECT_TRUE(queue->spriteList.empty());
    EXPECT_EQ(creator->ParticleCount(), 0);
    EXPECT_TRUE(walk->IsPlaying()) << "the empty sequence starts all the same";
}

// A queue that goes with its object while its walkers are out, as the scene of a building that is taken down does,
// hands them back: they would otherwise stand in the crowd for the rest of the visit, where their follow objects were
// last.
TEST_F(QueueTest, AQueueThatGoesWithItsObjectTakesItsWalkersOutOfTheCrowd) {
    queue->ShowSprite();
    client.Frames(60);
    ExpectTheWalkersBackOnceItsObjectGoes(*queue);
}

// A queue may be shown on an object that is not active yet, as a building's scene may be before it is placed: its
// walkers wait out of sight. Destroyed before it was ever active, it hands them back all the same.
TEST_F(QueueTest, AQueueShownOnAnObjectNeverActiveHandsBackItsWalkersWhenItGoes) {
    const auto waiting = Testing::SleepingGroupLike(*queue, manager, creator);
    waiting->ShowSprite();
    ExpectTheWalkersBackOnceItsObjectGoes(*waiting);
}

}  // namespace
// The world's settings are read without waiting as the game is entered, and may come after a crowd's first sprite has
// turned: until they have come a sprite turns by the default cone, and from then on by theirs. Before, the default
// stayed for the whole run.
using SpriteDirections = Testing::EnteredGame;
TEST_F(SpriteDirections, ASpriteTurnedBeforeTheWorldsSettingsCameTurnsByTheirConeOnceTheyCome) {
    ASSERT_FALSE(Data::MSPConfigManager::MspConfigs().mapdata_config.GetDic()) << "the settings came at once";
    // 20 degrees off each scene's right-up diagonal: outside the default cones of 5 and 15, within one of 30.
    const Vector3 inCity{0.42261827f, 0, -0.9063078f}, onTheMap{0.9063078f, 0, 0.42261827f};
    const MainCitySpriteHelper city;
    const OuterCitySpriteHelper world;
    using enum DIRCTION_INDEX_ENUM;
    EXPECT_EQ(city.GetDirectionIndex(inCity), static_cast<int>(RIGHT));
    EXPECT_EQ(world.GetDirectionIndex(onTheMap), static_cast<int>(RIGHT));

    SpriteContent::Settings().SetKVConfig({{"city", {"INTERNAL_ANGLE", "30"}}, {"world", {"OUTERCITY_ANGLE", "30"}}});
    EXPECT_EQ(city.GetDirectionIndex(inCity), static_cast<int>(RIGHT_UP));
    EXPECT_EQ(world.GetDirectionIndex(onTheMap), static_cast<int>(RIGHT_UP));
    // Read once they have come, and kept.
    SpriteContent::Settings().SetKVConfig({});
    EXPECT_EQ(city.GetDirectionIndex(inCity), static_cast<int>(RIGHT_UP));
}

// The city and the map are seen from different sides: each maps a facing on the ground to the screen its own way, and
// back. The facings are exact, or well outside the cones of the default angles (5 and 15 degrees), which these tests
// leave as they are: a wider cone, or none, would choose otherwise for some.
TEST_F(SpriteDirections, EachSceneTurnsAFacingToTheDirectionSeenOnItsScreenAndBack) {
    const MainCitySpriteHelper city;
    const OuterCitySpriteHelper world;
    using enum DIRCTION_INDEX_ENUM;
    constexpr float kHalf = 0.70710677f;
    const struct {
        const Interface_AnimSpriteSupportTemplate& scene;
        Vector3 facing;
        DIRCTION_INDEX_ENUM seen;
    } cases[] = {
        {city, {0, 0, -1}, RIGHT},
        {city, {1, 0, 0}, UP},
        {city, {kHalf, 0, -kHalf}, RIGHT_UP},
        {city, {-1, 0, 0}, DOWN},
        {city, {0, 0, 1}, LEFT},
        {city, {-kHalf, 0, kHalf}, LEFT_DOWN},
        {world, {kHalf, 0, -kHalf}, RIGHT_DOWN},
        {world, {0.5f, 0, -0.1f}, RIGHT},
        {world, {0.1f, 0, -0.5f}, DOWN},
        {world, {0, 0, 1}, UP},
        {world, {-1, 0, 0}, LEFT},
        {world, {-kHalf, 0, kHalf}, LEFT_UP},
        {city, {0, 0, 0}, RIGHT_DOWN},
        {world, {0, 0, 0}, RIGHT_DOWN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.scene.GetDirectionIndex(c.facing), static_cast<int>(c.seen))
            << (&c.scene == &city ? "city " : "world ") << c.facing.x << "," << c.facing.z;
    }
    const Interface_AnimSpriteSupportTemplate* scenes[] = {&city, &world};
    for (const Interface_AnimSpriteSupportTemplate* scene : scenes) {
        for (int direction = 0; direction < 8; ++direction) {
            EXPECT_EQ(scene->GetDirectionIndex(scene->GetDirection(direction)), direction);
        }
        // A number that names no direction faces as the left-down one.
        for (const int stray : {-1, 8}) EXPECT_EQ(scene->GetDirection(stray), scene->GetDirection(2));
    }
}

}  // namespace GameFramework
