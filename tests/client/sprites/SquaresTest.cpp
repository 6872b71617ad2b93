#include <gtest/gtest.h>

#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/groups/SimpleSquareConfig.h"
#include "client/sprites/groups/SquareAIPlay.h"
#include "client/sprites/groups/SquareConfig.h"
#include "engine/graphics/Camera.h"
#include "engine/motion/ParticleRenderer.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "tests/client/sprites/EnteredGame.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/resources/ServedResources.h"

namespace GameFramework {
namespace {

using namespace Engine;

// A zone's group of two soldiers on the sample's parade atlas, standing round an object at (10, 0, 20).
class SquaresTest : public Testing::CityCrowds {
protected:
    SquaresTest() {
        zone = SceneObject::Create("zone");
        zone->GetTransform().SetPosition({10, 0, 20});
        group = zone->AddComponent<SimpleSquareConfig>();
        for (const char* name : {"saber1", "archer2"}) group->List.emplace_back().name = name;
        group->List[1].offset = {1, 0, 0};
        group->List[1].direction = DIRCTION_INDEX_ENUM::RIGHT;
        group->List[1].animSpeed = 0.75f;
        group->InitSpriteAnimation(manager, manager->CreateSpriteCreator("CitySquare", "QuareSoliders"));
    }
    std::vector<SPRITE_ACTION_ENUM> Actions() const {
        std::vector<SPRITE_ACTION_ENUM> actions;
        for (const auto& sprite : group->spriteList) actions.push_back(sprite->Action());
        return actions;
    }

    Handle<SceneObject> zone;
    Handle<SimpleSquareConfig> group;
};

TEST_F(SquaresTest, AGroupStandsRoundItsObjectOnceHowEverOftenItIsShown) {
    group->ShowSprite();
    group->ShowSprite();
    ASSERT_EQ(group->spriteList.size(), 2u);
    const auto& [first, second] = std::tie(group->spriteList[0], group->spriteList[1]);
    EXPECT_EQ(first->Position(), Vector3(10, 0, 20));
    EXPECT_EQ(second->Position(), Vector3(11, 0, 20));
    EXPECT_EQ(first->Rotation(), manager->GetRotation(DIRCTION_INDEX_ENUM::DOWN));
    EXPECT_EQ(second->Rotation(), manager->GetRotation(DIRCTION_INDEX_ENUM::RIGHT));
    EXPECT_EQ(second->SpriteName(), "archer2");
    EXPECT_EQ(second->Speed(), 0.75f);
    EXPECT_EQ(Actions(), std::vector(2, SPRITE_ACTION_ENUM::IDLE));
    const auto creator = manager->GetSpriteCreatorByName("QuareSoliders");
    EXPECT_EQ(creator->ParticleCount(), 2);

    group->HideSprite();
    EXPECT_EQ(creator->ParticleCount(), 0);
    group->ShowSprite();
    EXPECT_EQ(creator->ParticleCount(), 2);
}

// A group that goes with its object while its soldiers stand, as a zone's scenery that a script destroys does, hands
// them back, also when its object was never active: they would otherwise stand in the crowd where it was, for the rest
// of the visit.
TEST_F(SquaresTest, AGroupThatGoesWithItsObjectTakesItsSoldiersOutOfTheCrowd) {
    const auto creator = manager->GetSpriteCreatorByName("QuareSoliders");
    const auto other = Testing::SleepingGroupLike(*group, manager, creator);
    group->ShowSprite();
    other->ShowSprite();
    client.Frames(2);
    ASSERT_EQ(creator->ParticleCount(), 4);
    const std::shared_ptr<AnimSprite> first = group->spriteList.front();
    zone->Destroy();
    other->Owner().Destroy();
    client.Frames(2);
    EXPECT_EQ(creator->ParticleCount(), 0);
    EXPECT_EQ(first->ptSystemNode, nullptr);
}

// Idle for 2.02 s, then a cheer of 1.01 s from the frame in which the idle ran out, whatever it overshot by.
TEST_F(SquaresTest, AGroupIdlesAndCheersByTurnsEachForItsWholeTime) {
    const auto play = zone->AddComponent<SquareAIPlay>();
    play->idleMinTime = play->idleMaxTime = 2.02f;
    play->cheerTime = 1.01f;
    group->ShowSprite();
    play->Play();
    EXPECT_EQ(Actions(), std::vector(2, SPRITE_ACTION_ENUM::IDLE));
    std::vector<int> changes;
    SPRITE_ACTION_ENUM shown = SPRITE_ACTION_ENUM::IDLE;
    for (int frame = 1; frame <= 200; ++frame) {
        client.Frames(1);
        if (Actions().front() == shown) continue;
        shown = Actions().front();
        changes.push_back(frame);
        EXPECT_EQ(group->spriteList.back()->Action(), shown);
        EXPECT_EQ(group->spriteList.back()->LoopCount(), -1);
    }
    // 2.02 s run out in the 61st frame, 1.01 s in the 31st after it, not in the 30th, as the idle's 0.013 s over would.
    EXPECT_EQ(changes, (std::vector{61, 92, 153, 184}));
}

// Each idle lasts a time drawn anew from the least to the greatest.
TEST_F(SquaresTest, EachIdleLastsATimeDrawnBetweenItsLeastAndGreatest) {
    const auto play = zone->AddComponent<SquareAIPlay>();
    play->idleMinTime = 0.5f;
    play->idleMaxTime = 1.5f;
    play->cheerTime = 0.1f;
    group->ShowSprite();
    play->Play();
    std::vector<int> idles;
    int since = 0;
    for (int frame = 0; frame < 900; ++frame) {
        const SPRITE_ACTION_ENUM before = Actions().front();
        client.Frames(1);
        ++since;
        if (Actions().front() == before) continue;
        if (before == SPRITE_ACTION_ENUM::IDLE) idles.push_back(since);
        since = 0;
    }
    ASSERT_GE(idles.size(), 10u);
    for (const int frames : idles) {
        EXPECT_GE(frames, 15);
        EXPECT_LE(frames, 46);
    }
    EXPECT_GT(*std::ranges::max_element(idles), 30) << "not all as short as the least";
}

TEST_F(SquaresTest, AnIdleCycleWithoutAGroupToDriveDoesNothing) {
    const Testing::LogCapture log;
    const auto play = SceneObject::Create("lonely")->AddComponent<SquareAIPlay>();
    play->Play();
    client.Frames(200);
    EXPECT_EQ(log.Count("ISquareAIPlay get failed"), 1);
}

// The ground as a template leaves it: a layout unit is 9.6 m along z and 12.3 m along x, turned by 16 degrees about
// (69.3, 3.42, 100.34), +z towards +x.
TEST_F(SquaresTest, ASquaresSoldierStandsAtItsPlaceOnTheTurnedGroundInTheNearestPicturesOfItsLevel) {
    const auto ground = SceneObject::Create("SquareData")->AddComponent<SquareConfig>();
    Data::scene_square_config layout;
    layout.squareLocations = {{1, 2}, {0, 0}};
    layout.squareFullSoliderConfigs = {{{0, 0}}, {}, {}, {{10, -10}}};
    layout.squareHalfSoliderConfigs = {{}, {{0, 0}}};
    ground->Init(manager, manager->CreateSpriteCreator("CitySquare", "QuareSoliders"), layout);
    ground->UpdateSquare({0, 1}, {6, 0});
    ASSERT_EQ(ground->sprite_list.size(), 3u);
    const float cos16 = std::cos(16 * Math::kDegreesToRadians), sin16 = std::sin(16 * Math::kDegreesToRadians);
    const auto expect = [&](const AnimSprite& soldier, const std::string& name, Vector2 place) {
        const Vector3 from{place.y * 12.3f, 0, place.x * 9.6f};
        const Vector3 turned{from.x * cos16 + from.z * sin16, 0, from.z * cos16 - from.x * sin16};
        EXPECT_NEAR(glm::distance(soldier.Position(), Vector3(69.3f, 3.42f, 100.34f) + turned), 0, 1e-3f) << name;
        EXPECT_EQ(soldier.SpriteName(), name);
        EXPECT_EQ(soldier.Action(), SPRITE_ACTION_ENUM::IDLE);
        EXPECT_EQ(soldier.SpriteSize(), 1.4f);
    };
    expect(*ground->sprite_list[0], "saber4", {1, 2});
    expect(*ground->sprite_list[1], "archer4", {1 + 10 * 0.22f, 2 - 10 * 0.17f});
    expect(*ground->sprite_list[2], "rider1", {0, 0});
    EXPECT_NEAR(ground->sprite_list[0]->Position().x, 95.593f, 1e-3f);
}

// A report rebuilds every square, and only when it differs from the last in a formation or a level. A position that is
// neither full (0) nor half (1) stands empty. Each soldier idles at half speed, facing left-down.
TEST_F(SquaresTest, AReportRebuildsAllTheSquaresOnlyWhenItChanges) {
    const auto ground = SceneObject::Create("SquareData")->AddComponent<SquareConfig>();
    Data::scene_square_config layout;
    layout.squareLocations = {{0, 0}, {1, 0}, {2, 0}};
    layout.squareFullSoliderConfigs = {{{0, 0}}, {}, {}, {}};
    layout.squareHalfSoliderConfigs = {{}, {{0, 0}}, {}, {}};
    ground->Init(manager, manager->CreateSpriteCreator("CitySquare", "QuareSoliders"), layout);
    const auto names = [&] {
        std::vector<std::string> shown;
        for (const auto& soldier : ground->sprite_list) shown.push_back(soldier->SpriteName());
        return shown;
    };
    ground->UpdateSquare({0, 1, 2}, {1, 1, 1});
    EXPECT_EQ(names(), (std::vector<std::string>{"saber1", "rider1"}));
    for (const auto& soldier : ground->sprite_list) {
        EXPECT_EQ(soldier->Speed(), 0.5f);
        EXPECT_EQ(soldier->Rotation(), manager->GetRotation(DIRCTION_INDEX_ENUM::LEFT_DOWN));
    }
    // A mark on a soldier of the half square, which only a rebuild takes off.
    ground->sprite_list[1]->SetAction(SPRITE_ACTION_ENUM::CHEER);
    ground->UpdateSquare({0, 1, 2}, {1, 1, 1});
    EXPECT_EQ(ground->sprite_list[1]->Action(), SPRITE_ACTION_ENUM::CHEER) << "the same report again";
    ground->UpdateSquare({0, 1, 2}, {2, 1, 1});
    EXPECT_EQ(names(), (std::vector<std::string>{"saber2", "rider1"}));
    EXPECT_EQ(ground->sprite_list[1]->Action(), SPRITE_ACTION_ENUM::IDLE) << "another level rebuilds every square";
    // A shorter report, though it begins as the last did, leaves the positions beyond it empty.
    ground->UpdateSquare({0}, {2});
    EXPECT_EQ(names(), std::vector<std::string>{"saber2"});

    // As the layout is tried out: every position full, at level 3.
    ground->UpdateSquare();
    EXPECT_EQ(names(), std::vector<std::string>(3, "saber3"));
}

// Squares far larger than the sample's, of 400 swordsmen a full one, in the sample's report of three full squares, two
// half ones and an empty one: each soldier of every square asks for a sprite, and each is drawn where it stands, those
// of the last squares too, past the crowd's first 1024 particles.
TEST_F(SquaresTest, EverySoldierOfLargeSquaresIsDrawnWhereItStands) {
    const auto ground = SceneObject::Create("SquareData")->AddComponent<SquareConfig>();
    ground->rotation_angle = 0;
    ground->width = ground->length = ground->singleFormatWidth = ground->singleFormatLength = 1;
    Data::scene_square_config layout;
    for (int square = 0; square < 6; ++square) layout.squareLocations.push_back({3.7f * square, 0});
    const auto ranks = [](int files) {
        std::vector<std::vector<Data::Vector2_Float>> formation(4);
        for (int type = 0; type < 4; ++type) {
            for (int file = 0; file < files; ++file) formation[type].push_back({0.75f * file, 1.2f * type});
        }
        return formation;
    };
    layout.squareFullSoliderConfigs = ranks(5);
    layout.squareFullSoliderConfigs[0].clear();
    for (int index = 0; index < 400; ++index)
        layout.squareFullSoliderConfigs[0].push_back({0.15f * (index % 20), 0.15f * (index / 20)});
    layout.squareHalfSoliderConfigs = ranks(3);
    const auto creator = manager->CreateSpriteCreator("CitySquare", "QuareSoliders");
    ground->Init(manager, creator, layout);
    ground->UpdateSquare({0, 0, 1, 0, 1, 2}, {1, 2, 3, 4, 2, 1});
    client.Frames(3);

    constexpr int kFull = 400 + 3 * 5, kHalf = 4 * 3;
    ASSERT_EQ(ground->sprite_list.size(), size_t{3 * kFull + 2 * kHalf});
    EXPECT_EQ(creator->ParticleCount(), 3 * kFull + 2 * kHalf);
    const auto system = creator->SystemObject()->GetComponent<ParticleSystem>();
    const std::span<const Particle> particles = system->PlacedParticles();
    ASSERT_EQ(particles.size(), ground->sprite_list.size());
    std::array<int, 6> drawn{};
    for (size_t index = 0; index < particles.size(); ++index) {
        const AnimSprite& soldier = *ground->sprite_list[index];
        const int square = static_cast<int>(std::floor((soldier.Position().z - 100.34f + 0.5f) / 3.7f));
        ASSERT_GE(square, 0);
        ASSERT_LT(square, 5);
        if (particles[index].Shows() && glm::distance(particles[index].position, soldier.Position()) < 1e-3f)
            ++drawn[square];
    }
    EXPECT_EQ(drawn, (std::array{kFull, kFull, kHalf, kFull, kHalf, 0}));

    // A camera that has the whole ground in view is given a piece for every soldier.
    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    const Vector3 middle = ground->zero_point + Vector3(1.8f, 0, 10);
    camera->GetTransform().SetPosition(middle + Vector3(-30, 30, 0));
    camera->GetTransform().LookAt(middle);
    const Renderer::Geometry geometry = creator->SystemObject()->GetComponent<ParticleRenderer>()->GeometryFor(*camera);
    EXPECT_EQ(geometry.pieceEnds.size(), particles.size());
}

}  // namespace
}  // namespace GameFramework
