/*
 * Exercises a crowd of animated sprites that are drawn as particles, where a particle's remaining
 * lifetime picks which frame of the atlas it shows. The fixture builds a creator on a fresh scene
 * node, hands it an atlas of named frames directly, steps it a thirtieth of a second at a time and
 * reads the particles back by index. The expected numbers rest on one scale: a frame of the atlas
 * takes 100 / 15 = 6.667 units of lifetime, and a sprite at speed 1 passes 100 units in a second.
 * Particles stand in the order in which their sprites came, so once a sprite has left and a frame
 * has run, those after it move down. Sprites may also come before their atlas, and then
 * SetTextureSheetAnimation has to follow its arrival. The remaining tests cover how action names
 * are read, which atlas the cache lets go of, and how facings and directions turn into each other.
 */
#include <gtest/gtest.h>

#include "client/resources/manager/ResourceItem.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/crowd/SpriteFrameController.h"
#include "client/sprites/crowd/SpriteHelpers.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "engine/base/Time.h"
#include "engine/graphics/Sprite.h"
#include "engine/motion/ParticleRenderer.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/resources/ServedResources.h"

namespace {

using namespace Engine;
using namespace GameFramework;

// At speed 1 a step of this length moves a sprite 100 / 30 = 3.333 units through its run, which is
// half a frame of the atlas.
constexpr float kStep = 1.0f / 30;

/// The world map's way of turning, with its default cone, and no materials.
class GroundSupport : public Interface_AnimSpriteSupportTemplate {
public:
    Vector3 GetDirection(int direction) const override { return OuterCitySpriteHelper().GetDirection(direction); }
    int GetDirectionIndex(const Vector3& facing) const override {
        // The cone is the cosine of 15 degrees. A facing that yields no direction, such as the
        // zero vector, falls back to the enum's value 0, which the direction tests below expect to
        // be RIGHT_DOWN.
        return static_cast<int>(ScreenDirection({facing.x, facing.z}, 0.9659258f).value_or(DIRCTION_INDEX_ENUM{}));
    }
    // Answers at once and with no material, so nothing in these tests waits for one to load.
    void GetMaterial(const std::string&, MaterialArrival arrive) const override { arrive(nullptr); }
    Vector3 GetBillBoardRotation() const override { return {320, 0, 0}; }
};

/// A creator of an atlas whose frames are named as given, one frame of each name.
class CreatorTest : public testing::Test {
protected:
    void Make(const std::vector<std::string>& names) {
        // The atlas arrives before any sprite is added, so tests that start from here need no
        // SetTextureSheetAnimation of their own.
        MakeWithoutAtlas("CitySquare");
        Arrive(names, "CitySquare");
    }
    /// A creator of an atlas that nobody has read yet.
    void MakeWithoutAtlas(const std::string& atlas) {
        const auto node = SceneObject::Create("crowd");
        // Both components go on the node before the creator gets it; the tests reach them again
        // through SystemObject().
        node->AddComponent<ParticleSystem>();
        node->AddComponent<ParticleRenderer>();
        creator = std::make_shared<AnimSpriteCreator>(std::make_shared<GroundSupport>(), node, atlas, 1,
                                                      std::make_shared<AtlasMaterial>(), 16);
    }
    void Arrive(const std::vector<std::string>& names, const std::string& atlas) const {
        SpriteResourceManager::Sprites frames;
        for (const std::string& name : names) {
            // The frames have no texture, since only their names and sizes matter here. At 32 by
            // 32 they make a quad as large as the sprite size itself, which is why 0.8 and 1.6
            // turn up below as particle sizes without a further factor.
            frames.push_back(std::make_shared<Sprite>(nullptr, Rect{0, 0, 32, 32}, Vector2(0.5f), 32));
            frames.back()->SetName(name);
        }
        creator->Atlases().OnSpritesLoadFinished(std::move(frames), atlas);
    }
    static std::vector<std::string> Run(const std::string& prefix, int frames) { return Runs({{prefix, frames}}); }
    /// The frames' names of runs one after another, each a prefix and how many frames it has.
    static std::vector<std::string> Runs(std::initializer_list<std::pair<std::string, int>> runs) {
        std::vector<std::string> names;
        for (const auto& [prefix, frames] : runs) {
            // Frames are numbered from 1, so the prefix "Walk-1-" with 2 frames gives "Walk-1-1"
            // and "Walk-1-2".
            for (int frame = 1; frame <= frames; ++frame) names.push_back(prefix + std::to_string(frame));
        }
        return names;
    }
    void Frame() const {
        // The clock has to move first, because the refresh steps the sprites by the time of the
        // current frame.
        Time::BeginFrame(kStep);
        creator->RefreshFrame();
    }
    // The index is the particle's place in the crowd and not an identity: after an earlier sprite
    // has left and a frame has run, the same index means the next sprite. Take a copy of the
    // particle when its values must outlast later frames, as the test of the late atlas does.
    const Particle& ParticleOf(int index) const {
        return creator->SystemObject()->GetComponent<ParticleSystem>()->PlacedParticles()[index];
    }

    // Declared before the creator so that it is destroyed after it, as members go in reverse
    // order; the creator's scene objects then never outlive the client they were made in.
    Testing::TestClient client;
    std::shared_ptr<AnimSpriteCreator> creator;
};

TEST_F(CreatorTest, RunsOfAFamilyTakeTheirShareOfTheLifetime) {
    std::vector<std::string> names = Runs({{"saber1-Walk-1-", 8}, {"saber1-Walk-2-", 6}});
    Make(names);
    creator->AddParticleFromUnitPars("saber1");
    const int family = creator->GetSpriteHashCode("saber1").value();
    const AnimInfoData first = creator->GetAnimInfoData(family, SPRITE_ACTION_ENUM::WALK, 0);
    const AnimInfoData second = creator->GetAnimInfoData(family, SPRITE_ACTION_ENUM::WALK, 1);
    // Eight frames of 6.667 units last 53.333, and the label lies 2.667 units past the end of the
    // run, at 56. The second run adds six frames, 40 units, so it ends at 93.333 with its label at
    // 96, and 93.333 is also the lifetime of the whole sheet.
    EXPECT_NEAR(first.duration, 53.333336f, 1e-4f);
    EXPECT_NEAR(first.labelLifeTime, 56.0f, 1e-4f);
    EXPECT_NEAR(second.duration, 40, 1e-4f);
    EXPECT_NEAR(second.labelLifeTime, 96.0f, 1e-4f);
    EXPECT_NEAR(ParticleOf(0).startLifetime, 93.333336f, 1e-4f);
}

TEST_F(CreatorTest, ALoopCountPlaysTheRunSoManyTimesAndHoldsItsLastFrame) {
    // One run of 8 frames: 53.3 units, of which 50 are played; a frame of the game is 3 units at speed 0.9.
    Make(Run("Idle-1-", 8));
    struct Case {
        int loopCount;
        float speed;
        int frames;
        float phase;
    };
    // Traced at 3 units a frame: 16 frames reach 48, and the 17th would reach 51, past 50, so an
    // endless run starts again at 0 while a single one holds 50. Three loops take 17 frames each,
    // so after 50 frames the third stands at 16 * 3 = 48 and one frame later it holds 50. A count
    // of 0 holds the end at once. At speed 0.5 a frame is 1.667 units, which makes 16.667 after
    // ten.
    for (const Case& c : {Case{-1, 0.9f, 16, 48}, Case{-1, 0.9f, 17, 0}, Case{-1, 0.9f, 18, 3}, Case{1, 0.9f, 16, 48},
                          Case{1, 0.9f, 17, 50}, Case{1, 0.9f, 40, 50}, Case{3, 0.9f, 50, 48}, Case{3, 0.9f, 51, 50},
                          Case{0, 0.9f, 1, 50}, Case{-1, 0.5f, 10, 16.6667f}}) {
        const auto sprite = creator->AddParticleFromUnitPars("CitySquare");
        sprite->SetAction(SPRITE_ACTION_ENUM::IDLE);
        // Facing right and down asks for picture 1, the only one this atlas has for the idle
        // action.
        sprite->SetRotation({1, 0, -1});
        sprite->SetLoopCount(c.loopCount);
        sprite->SetSpeed(c.speed);
        for (int frame = 0; frame < c.frames; ++frame) Frame();
        EXPECT_NEAR(sprite->AnimationPhase(), c.phase, 1e-3f) << c.loopCount << " " << c.frames;
        EXPECT_NEAR(ParticleOf(0).remainingLifetime, sprite->StartLifetime() - c.phase, 1e-3f);
        // The next case reads ParticleOf(0) again, so this sprite has to leave the crowd first.
        creator->ForceRemoveParticle(sprite);
    }
}

TEST_F(CreatorTest, ASpriteShowsOnlyFramesOfItsOwnRunWhateverItsSpeedAndWhenItCame) {
    // The idle run is the atlas's second, between a walk before it and a cheer after it.
    std::vector<std::string> names = Runs({{"Walk-1-", 4}, {"Idle-1-", 8}, {"Cheer-1-", 4}});
    Make(names);
    const AnimSprites sprites = creator->AddParticleFromUnitPars(4, "CitySquare");
    const int family = creator->GetSpriteHashCode("CitySquare").value();
    const AnimInfoData idle = creator->GetAnimInfoData(family, SPRITE_ACTION_ENUM::IDLE, 0);
    // Sixteen frames make 106.667 units. The idle run's label is at 82.667; less the 2.667 past
    // its end and its own 53.333, the run starts at 26.667, just where the four walking frames
    // end.
    const float allLifeTime = 16 * 100 / 15.0f, first = idle.labelLifeTime - 2.6666667f - idle.duration;
    // A particle's age counts up from the start of the whole sheet, so it is turned back from the
    // remaining lifetime. The end is left out, because an age equal to it already shows the first
    // frame of the next run.
    const auto inItsRun = [&](const Particle& particle) {
        const float age = allLifeTime - particle.remainingLifetime;
        return age >= first && age < first + idle.duration;
    };
    const auto idleAt = [&](const std::shared_ptr<AnimSprite>& sprite, float x) {
        // A move that takes no time only places the sprite at its first point and turns it towards
        // the second, here right and down. The action is set afterwards, so that the sprite idles
        // there.
        sprite->PlayAnimation(SpriteMoveAction({x, 0, 0}, {x + 1, 0, -1}, 0), false);
        sprite->SetAction(SPRITE_ACTION_ENUM::IDLE);
    };
    for (int index = 0; index < 4; ++index) idleAt(sprites[index], static_cast<float>(index));
    // Speeds that a plain step would handle badly: a negative one could run back into the walk
    // before the run, and one that is no number would spoil the phase for good.
    sprites[0]->SetSpeed(-1);
    sprites[1]->SetSpeed(std::numeric_limits<float>::quiet_NaN());
    sprites[2]->SetSpeed(0);
    // One that a finished move's handler brings into the crowd, after the frame's direction step.
    std::shared_ptr<AnimSprite> late;
    // The move lasts half a step, so it ends within the first frame and its handler adds a sprite
    // while that frame is still being worked through. The sprite keeps the idle action it was
    // given above, as its particle is expected in the idle run too.
    sprites[3]->PlayAnimation(SpriteMoveAction({3, 0, 0}, {4, 0, -1}, 0.5f * kStep,
                                               [&] {
                                                   late = creator->AddParticleFromUnitPars("CitySquare");
                                                   idleAt(late, 5);
                                               }),
                              false);
    for (int frame = 0; frame < 6; ++frame) {
        Frame();
        for (int index = 0; index < 4; ++index) EXPECT_TRUE(inItsRun(ParticleOf(index))) << frame << " " << index;
        // In frame 0 the late sprite came after directions were settled, so its run is not yet
        // chosen; from frame 1 on it is held to the same rule as the others.
        if (frame > 0) {
            EXPECT_TRUE(inItsRun(ParticleOf(4))) << frame << " the sprite that came in a handler";
        }
    }
    EXPECT_EQ(sprites[1]->AnimationPhase(), 0) << "no number holds the run's first frame";
}

TEST_F(CreatorTest, AHiddenStepOfAPathKeepsItsSpritesUnseenWhateverTheirTint) {
    Make(Run("Walk-1-", 4));
    const auto sequence = SceneObject::Create("walk")->AddComponent<PathAnimSequence>();
    const auto hidden = creator->AddParticleFromUnitPars("CitySquare");
    const auto tinted = creator->AddParticleFromUnitPars("CitySquare");
    // Both get the same tint and only one gets the sequence, so the second shows that hiding
    // touches no sprite outside the path.
    for (const auto& sprite : {hidden, tinted}) {
        sprite->SetRefreshColor(true);
        sprite->color = {1, 0, 0, 0.5f};
    }
    hidden->SetAnimSequence(sequence);
    sequence->now_anmiationType = SPRITE_ACTION_ENUM::UN_VISIBLE;
    Frame();
    EXPECT_EQ(ParticleOf(0).color, Color::Clear());
    EXPECT_FALSE(ParticleOf(0).Shows()) << "no quad is sent for it";
    EXPECT_NEAR(ParticleOf(1).color.r, 1, 0.01f);
    EXPECT_NEAR(ParticleOf(1).color.a, 0.5f, 0.01f);

    sequence->now_anmiationType = SPRITE_ACTION_ENUM::WALK;
    Frame();
    EXPECT_NEAR(ParticleOf(0).color.a, 0.5f, 0.01f) << "seen again, in its own tint";
    EXPECT_NEAR(ParticleOf(0).size.y, 0.8f, 1e-5f);

    // Hidden, it keeps its direction and run, however it is turned, until the path shows it again.
    const float run = hidden->StartLifetime();
    const int direction = hidden->dircet;
    sequence->now_anmiationType = SPRITE_ACTION_ENUM::UN_VISIBLE;
    // Turned while hidden: the new facing is kept aside and takes effect only in the first frame
    // after the path shows the sprite again, which the last check waits for.
    hidden->SetRotation({-1, 0, 0});
    Frame();
    EXPECT_EQ(hidden->dircet, direction);
    EXPECT_EQ(hidden->StartLifetime(), run);
    sequence->now_anmiationType = SPRITE_ACTION_ENUM::WALK;
    Frame();
    EXPECT_NE(hidden->dircet, direction);
}

TEST_F(CreatorTest, WalkersAtTheParkingPlaceAreNotDrawnNorInTheCrowdsBoundsUntilTheyLeaveIt) {
    Make(Run("Walk-1-", 4));
    // As a queue's: follow objects made at the parking place and then put under a turned, scaled parent.
    const auto queue = SceneObject::Create("queue");
    queue->GetTransform().SetPosition({7.3f, 0.2f, -4.1f});
    queue->GetTransform().SetRotation(Math::FromEuler(0, 37, 0));
    queue->GetTransform().SetLocalScale(Vector3(1.7f));
    std::vector<Handle<SceneObject>> follows;
    const AnimSprites walkers = creator->AddParticleFromUnitPars(2, "CitySquare");
    for (const auto& walker : walkers) {
        // The position is set before the parent, so the world position then passes through a turn
        // of 37 degrees and a scale of 1.7 and may come back slightly rounded. The walker must
        // still count as parked, so a test for exactly the parking position would not do.
        Transform& follow = follows.emplace_back(SceneObject::Create("walker"))->GetTransform();
        follow.SetPosition(AnimSpriteCreator::PARKED_POSITION);
        follow.SetParent(queue->GetTransform());
        walker->SetTrans(follow);
    }
    const auto placed = creator->AddParticleFromUnitPars("CitySquare");
    placed->PlayAnimation(SpriteMoveAction({3, 0, 0}, {3, 0, 1}, 0), false);
    const auto renderer = creator->SystemObject()->GetComponent<ParticleRenderer>();
    Frame();
    EXPECT_EQ(ParticleOf(0).size, Vector3());
    EXPECT_EQ(ParticleOf(1).size, Vector3());
    EXPECT_NEAR(std::abs(ParticleOf(2).size.x), 0.8f, 1e-5f);
    // With both walkers parked, the bounds hold just the sprite at x = 3. Once one walker stands
    // at x = 1, their middle moves to (1 + 3) / 2 = 2; a parked particle let into the bounds would
    // drag the centre far away.
    EXPECT_NEAR(glm::distance(renderer->WorldBounds().center, Vector3(3, 0, 0)), 0, 1e-4f);

    follows[1]->GetTransform().SetPosition({1, 0, 0});
    Frame();
    EXPECT_EQ(ParticleOf(0).size, Vector3());
    // The sign of the width tells only whether the picture is mirrored, so its size is compared
    // without it.
    EXPECT_NEAR(std::abs(ParticleOf(1).size.x), 0.8f, 1e-5f);
    EXPECT_NEAR(ParticleOf(1).size.y, 0.8f, 1e-5f);
    EXPECT_NEAR(glm::distance(renderer->WorldBounds().center, Vector3(2, 0, 0)), 0, 1e-4f);
}

TEST_F(CreatorTest, WhatIsSetOnASpriteBetweenFramesShowsInTheNextAndStaysItsOwnWhenOthersLeave) {
    std::vector<std::string> names = Runs({{"Walk-1-", 4}, {"Walk-4-", 4}, {"Idle-1-", 8}});
    Make(names);
    const AnimSprites sprites = creator->AddParticleFromUnitPars(4, "CitySquare");
    // The names refer to the pointers inside the vector and copy none, so the removed sprite stays
    // alive through the vector and can still be set and read below.
    const auto& [leaving, turned, resized, idle] = std::tie(sprites[0], sprites[1], sprites[2], sprites[3]);
    turned->PlayAnimation(SpriteMoveAction({1, 0, 0}, {2, 0, 0}, 0), false);
    resized->PlayAnimation(SpriteMoveAction({2, 0, 0}, {2, 0, -1}, 10), false);
    resized->SetChangeAction(true);
    idle->PlayAnimation(SpriteMoveAction({3, 0, 0}, {4, 0, -1}, 0), false);
    Frame();
    EXPECT_GT(ParticleOf(1).size.x, 0);

    turned->SetRotation({-1, 0, 0});
    resized->SetSpriteSize(1.6f);
    idle->SetAction(SPRITE_ACTION_ENUM::IDLE);
    idle->SetLoopCount(0);
    Frame();
    EXPECT_NEAR(ParticleOf(1).size.x, -0.8f, 1e-5f) << "turned to the left, the picture is mirrored";
    EXPECT_NEAR(ParticleOf(2).size.y, 1.6f, 1e-5f);
    EXPECT_NEAR(idle->AnimationPhase(), 50, 1e-3f) << "held at the end of the idle run, not of the walk";

    creator->ForceRemoveParticle(leaving);
    // Particle 0 belongs to the next sprite from now on. Were the removed sprite still tied to its
    // old place, these two calls would move and enlarge that neighbour.
    leaving->SetPosition({9, 9, 9});
    leaving->SetSpriteSize(5);
    Frame();
    EXPECT_EQ(leaving->Position(), Vector3(9, 9, 9)) << "a removed sprite keeps what is set on it to itself";
    // With the first sprite gone each of the others has moved down by one, so particle 0 belongs
    // to sprites[1].
    for (int index = 0; index < 3; ++index) {
        const AnimSprite& sprite = *sprites[index + 1];
        EXPECT_EQ(ParticleOf(index).position, sprite.Position() + sprite.Offset()) << index;
        EXPECT_EQ(ParticleOf(index).remainingLifetime, sprite.StartLifetime() - sprite.AnimationPhase()) << index;
    }
    // The move covers one unit in 10 s, and three frames are 0.1 s: the sprite stands at z = -0.01
    // with 9.9 s to go, although it changed its place in the crowd before the third frame.
    EXPECT_NEAR(resized->Position().z, -3 * kStep / 10, 1e-6f) << "its move ran on through the removal";
    EXPECT_NEAR(resized->MoveAction().time, 10 - 3 * kStep, 1e-5f);
    EXPECT_NEAR(ParticleOf(1).size.y, 1.6f, 1e-5f);
}

// The window moves and the marches of a crowded evening leave one after another, the first of the crowd first, while
// others arrive: the crowd is passed over once for all of them, and the next frame draws each sprite that stays, and
// each that came, with its own particle, and none of those that left.
TEST_F(CreatorTest, ABurstOfLeavingMarchesClosesTheCrowdsGapsOnceBeforeTheFrameDraws) {
    Make(Run("saber1-Walk-1-", 4));
    constexpr int kMarches = 200, kSoldiers = 9;
    std::vector<AnimSprites> marches;
    for (int march = 0; march < kMarches; ++march) {
        marches.push_back(creator->AddParticleFromUnitPars(kSoldiers, "saber1"));
        for (int soldier = 0; soldier < kSoldiers; ++soldier)
            marches.back()[soldier]->SetPosition({static_cast<float>(march), 0, static_cast<float>(soldier)});
    }
    Frame();
    const auto placed = [this] { return creator->SystemObject()->GetComponent<ParticleSystem>()->PlacedParticles(); };
    int passes = 0;
    AnimSprites staying, came;
    for (int march = 0; march < kMarches; ++march) {
        // Every fourth march stays, which leaves 50 marches or 450 sprites, while 150 marches
        // leave and 50 single sprites arrive between them.
        if (march % 4 == 3) {
            staying.insert(staying.end(), marches[march].begin(), marches[march].end());
            continue;
        }
        // A removal that closed its gap at once would shorten the placed particles, so a changed
        // count marks a pass over the crowd. With 1350 sprites leaving, such passes would each
        // move most of the crowd.
        const size_t before = placed().size();
        creator->ForceRemoveParticle(marches[march]);
        passes += placed().size() != before;
        // What leaves goes back to the pool, from which an arrival may take it again at once.
        marches[march].clear();
        if (march % 4 == 1) {
            came.push_back(creator->AddParticleFromUnitPars("saber1"));
            came.back()->SetPosition({-1, 0, static_cast<float>(march)});
        }
    }
    EXPECT_EQ(passes, 0) << "a pass over the crowd for each march that left";
    EXPECT_EQ(creator->ParticleCount(), std::ssize(staying) + std::ssize(came));
    // The particles of those that left are still placed but must stop showing at once, and the
    // arrivals are not drawn until a frame has stepped them. That leaves the 450 that stayed.
    EXPECT_EQ(std::ranges::count_if(placed(), &Particle::Shows), std::ssize(staying)) << "only those that stay show";

    Frame();
    staying.insert(staying.end(), came.begin(), came.end());
    // False sorts before true, so the sprites at x = -1, the arrivals, stand last, and the stable
    // sort keeps the order within both groups. This is the order in which the particles are
    // expected once the gaps are closed.
    std::ranges::stable_sort(staying, {}, [](const auto& sprite) { return sprite->Position().x < 0; });
    ASSERT_EQ(placed().size(), staying.size());
    for (size_t index = 0; index < staying.size(); ++index) {
        EXPECT_EQ(placed()[index].position, staying[index]->Position()) << index;
        EXPECT_TRUE(placed()[index].Shows()) << index;
    }

    // Nor does a crowd that is not stepped while marches come and go grow without end.
    AnimSprites march = creator->AddParticleFromUnitPars(kSoldiers, "saber1");
    // No frame runs in this loop, so the gaps have to be closed by the adding and removing
    // themselves. A thousand rounds of nine would otherwise leave 9000 dead places; with 500
    // sprites staying, the bound below allows 2 * 500 + 18 = 1018.
    for (int round = 0; round < 1000; ++round) {
        creator->ForceRemoveParticle(march);
        march = creator->AddParticleFromUnitPars(kSoldiers, "saber1");
    }
    EXPECT_LE(placed().size(), 2 * staying.size() + 2 * kSoldiers);
    creator->ForceRemoveParticle(march);
    // Taking the last sprite out must clear the particles and switch the system off right away,
    // since no further frame runs before the checks.
    for (const auto& sprite : staying) creator->ForceRemoveParticle(sprite);
    EXPECT_EQ(creator->ParticleCount(), 0);
    EXPECT_TRUE(placed().empty());
    EXPECT_FALSE(creator->SystemObject()->ActiveSelf());
}

TEST_F(CreatorTest, SpritesMadeBeforeTheirAtlasArrivesPlayTheirRunsOnceItComes) {
    // The same crowd twice: once on an atlas already read, once on one that arrives after a frame without it.
    const auto play = [&](const std::shared_ptr<AnimSprite>& walker, const std::shared_ptr<AnimSprite>& idler) {
        // Moving from x = 1 to x = 0 faces left, which shows picture 5 mirrored, so the walker's
        // run is not the sheet's first and a wrongly chosen one would show in its lifetimes.
        walker->PlayAnimation(SpriteMoveAction({1, 0, 0}, {0, 0, 0}, 0), false);
        idler->PlayAnimation(SpriteMoveAction({2, 0, 0}, {2, 0, -1}, 0), false);
        idler->SetAction(SPRITE_ACTION_ENUM::IDLE);
    };
    std::vector<std::string> names = Runs({{"Walk-1-", 4}, {"Walk-5-", 6}, {"Idle-1-", 8}});
    Make(names);
    const AnimSprites read = creator->AddParticleFromUnitPars(2, "CitySquare");
    play(read[0], read[1]);
    for (int frame = 0; frame < 3; ++frame) Frame();
    // Copied by value, because the fixture's creator is replaced below and its particles go with
    // it.
    const std::vector<Particle> expected = {ParticleOf(0), ParticleOf(1)};
    const std::vector<float> starts = {read[0]->StartLifetime(), read[1]->StartLifetime()};

    MakeWithoutAtlas("LateSquare");
    const AnimSprites late = creator->AddParticleFromUnitPars(2, "LateSquare");
    play(late[0], late[1]);
    Frame();
    EXPECT_EQ(ParticleOf(0).Age(), 0) << "nothing to show yet";
    Arrive(names, "LateSquare");
    // The sprites were made when the sheet had no runs, so the creator has to be told to take up
    // the frames that have come. Three frames later they must match the crowd that had its atlas
    // from the start, so the frame spent waiting adds nothing to their phase.
    creator->SetTextureSheetAnimation();
    for (int frame = 0; frame < 3; ++frame) Frame();
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(late[index]->StartLifetime(), starts[index]) << index;
        EXPECT_EQ(ParticleOf(index).startLifetime, expected[index].startLifetime) << index;
        EXPECT_EQ(ParticleOf(index).remainingLifetime, expected[index].remainingLifetime) << index;
        EXPECT_EQ(ParticleOf(index).size, expected[index].size) << index;
    }
    EXPECT_LT(ParticleOf(0).size.x, 0) << "the walker faces left, mirrored";
}

TEST_F(CreatorTest, AFrameTakenAtOnceEndsAsItsStepsTakenInTurn) {
    // Two like crowds; in each, a move that ends on the third frame has its handler change the runs of the sprites
    // before and after its own.
    const auto crowd = [&] {
        Make(Run("Walk-1-", 6));
        const AnimSprites sprites = creator->AddParticleFromUnitPars(3, "CitySquare");
        // The handler holds the neighbours on either side of the sprite whose move ends. When it
        // runs within a frame taken at once, one of them may already have been stepped and the
        // other not, which is where taking the steps together could differ from taking them in
        // turn.
        const auto handler = [before = sprites[0], after = sprites[2]] {
            before->SetLoopCount(1);
            after->SetLoopCount(1);
            after->SetRotation({-1, 0, 0});
        };
        sprites[1]->PlayAnimation(SpriteMoveAction({0, 0, 0}, {1, 0, 0}, 2.5f * kStep, handler), false);
        sprites[0]->SetRefreshColor(true);
        sprites[0]->color = {0, 1, 0, 0.5f};
        sprites[2]->PlayAnimation(SpriteMoveAction({0, 1, 0}, {0, 2, 0}, 1), false);
        return std::pair(creator, sprites);
    };
    // Each call replaces the fixture's creator, so the pair that is returned is what keeps the
    // first crowd's creator alive beside the second.
    const auto [inTurn, inTurnSprites] = crowd();
    const auto [atOnce, atOnceSprites] = crowd();
    for (int frame = 0; frame < 5; ++frame) {
        // One tick serves both crowds. The four steps below are in the order that RefreshFrame has
        // to reproduce: direction, colour, position, lifetime.
        Time::BeginFrame(kStep);
        inTurn->RefreshDirection();
        inTurn->RefreshColor();
        inTurn->RefreshPositions();
        inTurn->RefreshLifeTime();
        atOnce->RefreshFrame();
        for (int index = 0; index < 3; ++index) {
            const auto particle = [&](const std::shared_ptr<AnimSpriteCreator>& of) {
                return of->SystemObject()->GetComponent<ParticleSystem>()->PlacedParticles()[index];
            };
            const Particle expected = particle(inTurn), actual = particle(atOnce);
            EXPECT_EQ(actual.position, expected.position) << frame << " " << index;
            EXPECT_EQ(actual.size, expected.size) << frame << " " << index;
            EXPECT_EQ(actual.color, expected.color) << frame << " " << index;
            EXPECT_EQ(actual.remainingLifetime, expected.remainingLifetime) << frame << " " << index;
            EXPECT_EQ(atOnceSprites[index]->LoopCount(), inTurnSprites[index]->LoopCount()) << frame << " " << index;
        }
    }
    // Guards the comparison itself: had the move never ended, both crowds would agree without the
    // handler having been put to the test.
    EXPECT_NE(atOnceSprites[0]->LoopCount(), -1) << "the handler ran";
}

TEST_F(CreatorTest, AFramesNameIsReadFromTheRightAndAFamilyOfNoNameIsTheAtlass) {
    // Three frames of each: a later run of a family, action and picture takes the place of the one before.
    std::vector<std::string> names =
        Runs({{"Walk-3-", 3}, {"Idle-6-", 3}, {"foot-guard-Cheer-2-", 3}, {"Walk-3x-", 3}, {"Walk-3-", 3}});
    Make(names);
    creator->AddParticleFromUnitPars("CitySquare");
    const int atlas = creator->GetSpriteHashCode("CitySquare").value();
    const auto run = [&](int family, SPRITE_ACTION_ENUM action, int picture) {
        const AnimInfoData data = creator->GetAnimInfoData(family, action, picture);
        // Less the 2.667 past its end, the label gives the unit where the run stops. Rounding lets
        // the pairs be compared exactly: five runs of three frames end at 20, 40, 60, 80 and 100.
        return std::pair(std::round(data.labelLifeTime - 2.6666667f), std::round(data.duration));
    };
    EXPECT_EQ(run(atlas, SPRITE_ACTION_ENUM::WALK, 2), std::pair(100.0f, 20.0f)) << "the later walk";
    EXPECT_EQ(run(atlas, SPRITE_ACTION_ENUM::IDLE, 0), std::pair(40.0f, 20.0f)) << "picture 6 is picture 1";
    EXPECT_EQ(run(creator->GetSpriteHashCode("foot-guard").value(), SPRITE_ACTION_ENUM::CHEER, 1),
              std::pair(60.0f, 20.0f));
    // With no run there, label and duration are 0, and 0 - 2.667 rounds to -3.
    EXPECT_EQ(run(atlas, SPRITE_ACTION_ENUM::WALK, 5), std::pair(-3.0f, 0.0f)) << "no picture 6 is kept";
    EXPECT_EQ(ParticleOf(0).startLifetime, 100) << "a misnamed run keeps its share of the lifetime";
}

// Five pictures serve eight directions: the three to the left show a picture of the right mirrored. A sprite that turns
// keeps its phase in the new run. Picture n has n frames here, so each run tells itself by its length.
TEST_F(CreatorTest, EachDirectionShowsItsPictureAndThoseToTheLeftAreMirrored) {
    Make(Runs({{"Walk-1-", 1}, {"Walk-2-", 2}, {"Walk-3-", 3}, {"Walk-4-", 4}, {"Walk-5-", 5}, {"Idle-5-", 8}}));
    const auto sprite = creator->AddParticleFromUnitPars("CitySquare");
    const int family = creator->GetSpriteHashCode("CitySquare").value();
    const GroundSupport ground;
    const struct {
        int direction, picture;
        bool mirrored;
    } cases[] = {{0, 0, false}, {1, 1, false}, {2, 0, true},  {3, 4, true},
                 {4, 3, true},  {5, 2, false}, {6, 3, false}, {7, 4, false}};
    for (const auto& [direction, picture, mirrored] : cases) {
        sprite->SetRotation(ground.GetDirection(direction));
        Frame();
        const AnimInfoData run = creator->GetAnimInfoData(family, SPRITE_ACTION_ENUM::WALK, picture);
        // A sprite's start lifetime is what remains when its run begins. For direction 1 the run
        // of two frames lasts 13.333 with its label at 22.667, and the 23 frames of the sheet last
        // 153.333, so 13.333 + 153.333 - 22.667 = 144.
        EXPECT_NEAR(sprite->StartLifetime(), run.duration + (ParticleOf(0).startLifetime - run.labelLifeTime), 1e-4f)
            << direction;
        EXPECT_EQ(ParticleOf(0).size.x < 0, mirrored) << direction;
    }

    // Idle to the right for five frames, then to the left: the same picture mirrored, five frames on and one more.
    const auto turner = creator->AddParticleFromUnitPars("CitySquare");
    turner->SetAction(SPRITE_ACTION_ENUM::IDLE);
    turner->SetRotation(ground.GetDirection(7));
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_NEAR(turner->AnimationPhase(), 5 * kStep * 100, 1e-3f);
    turner->SetRotation(ground.GetDirection(3));
    Frame();
    EXPECT_NEAR(turner->AnimationPhase(), 6 * kStep * 100, 1e-3f);
    EXPECT_LT(ParticleOf(1).size.x, 0);
}

// The sprites are drawn at the width of the atlas's first frame, whatever the width of the others.
TEST_F(CreatorTest, SpritesAreDrawnAtTheWidthOfTheAtlassFirstFrame) {
    MakeWithoutAtlas("Wide");
    SpriteResourceManager::Sprites frames;
    for (const float width : {20.0f, 64.0f, 64.0f}) {
        frames.push_back(std::make_shared<Sprite>(nullptr, Rect{0, 0, width, 32}, Vector2(0.5f), 32));
        frames.back()->SetName("Walk-1-" + std::to_string(frames.size()));
    }
    // Read before the frames are moved into the cache, after which the vector can no longer be
    // relied on.
    const float first = frames.front()->LocalRect().width;
    creator->Atlases().OnSpritesLoadFinished(std::move(frames), "Wide");
    const auto sprite = creator->AddParticleFromUnitPars("Wide");
    sprite->SetRotation({1, 0, 0});
    Frame();
    // The quad's height is compared with a width on purpose: the frames are 32 high throughout,
    // and the first alone is 20 wide, so neither the height nor a later frame can pass for it.
    EXPECT_NEAR(ParticleOf(0).size.y, sprite->SpriteSize() * first, 1e-5f);
}

// A straight move begun with the flag for a frame of its own starts at a phase drawn within the family's first walking
// picture, and at 0 for a family that doesn't walk.
TEST_F(CreatorTest, AMoveOnADifferentFrameStartsWithinTheFirstWalkingPicture) {
    Make(Runs({{"Walk-1-", 4}, {"Walk-2-", 8}, {"still-Idle-1-", 4}}));
    AnimSprites walkers = creator->AddParticleFromUnitPars(50, "CitySquare");
    const int family = creator->GetSpriteHashCode("CitySquare").value();
    const float walk = creator->GetAnimInfoData(family, SPRITE_ACTION_ENUM::WALK, 0).duration;
    float latest = 0;
    for (const auto& walker : walkers) {
        walker->PlayAnimation(SpriteMoveAction({0, 0, 0}, {1, 0, 0}, 1), true);
        EXPECT_GE(walker->AnimationPhase(), 0);
        EXPECT_LE(walker->AnimationPhase(), walk);
        latest = std::max(latest, walker->AnimationPhase());
    }
    // Phases may reach 26.667, the length of the first picture's four frames. If they are spread
    // evenly, fifty draws all falling in the lower half is a chance of one in 2^50, so this fails
    // only when the phase is not really drawn.
    EXPECT_GT(latest, walk / 2);
    const auto still = creator->AddParticleFromUnitPars("still");
    still->PlayAnimation(SpriteMoveAction({0, 0, 0}, {1, 0, 0}, 1), true);
    EXPECT_EQ(still->AnimationPhase(), 0);
}

TEST(SpriteFrameController, ReadsTheFiveActionsByNameAndWalksForAnyOther) {
    using enum SPRITE_ACTION_ENUM;
    const std::pair<const char*, SPRITE_ACTION_ENUM> cases[] = {{"Walk", WALK},   {"Attack", ATTACK}, {"Idle", IDLE},
                                                                {"Cheer", CHEER}, {"Dead", DEAD},     {"Run", WALK},
                                                                {"dead", WALK},   {"", WALK}};
    // Names are matched with their case, so "dead" walks while "Dead" does not.
    for (const auto& [name, action] : cases) EXPECT_EQ(SpriteFrameController::ParseAnimationName(name), action) << name;
}

TEST(SpriteResourceManager, KeepsAFewAtlasesAndLetsGoOfTheMostUsedOfThoseNobodyDraws) {
    SpriteResourceManager cache;
    const auto arrive = [&](const std::string& atlas) {
        cache.OnSpritesLoadFinished({std::make_shared<Sprite>(nullptr, Rect{0, 0, 1, 1}, Vector2(0.5f), 1)}, atlas);
    };
    for (const char* atlas : {"a", "b", "c", "d"}) arrive(atlas);
    cache.SetSpritesUseTag("b", 5);
    cache.SetSpritesUseTag("c", 9);
    cache.SetSpritesUseTag("d", 9);
    for (const char* atlas : {"b", "c", "d"}) cache.SetSpritesNotUseTag(atlas);
    EXPECT_TRUE(cache.IsCached("c")) << "four may stay";
    EXPECT_FALSE(cache.GetSprites("d").empty()) << "drawn again";
    // Nothing can be read, yet asking for a fifth atlas still makes room among the four that are
    // kept. Atlas d was taken into use again just above, so c with its 9 uses goes before b with
    // 5.
    EXPECT_TRUE(cache.GetSprites("e").empty()) << "no game to read it from";
    EXPECT_FALSE(cache.IsCached("c")) << "the first of the most used that nobody draws";
    EXPECT_TRUE(cache.IsCached("b"));

    arrive("c");
    arrive("e");
    // With c and e the cache holds five. Giving up a sets off the clearing, and of those that
    // nobody draws b has 5 uses against none for a, so the atlas just given up is not the one that
    // goes.
    cache.SetSpritesNotUseTag("a");
    EXPECT_FALSE(cache.IsCached("b")) << "let go of as soon as five are kept";
    EXPECT_TRUE(cache.IsCached("a"));
    // An atlas that arrives without frames is refused with an exception and not kept as an empty
    // one.
    EXPECT_THROW(cache.OnSpritesLoadFinished({}, "f"), std::runtime_error);
}

// Of those equally used, the first that nobody draws goes; when none was ever used, the first of all.
TEST(SpriteResourceManager, OfAtlasesUsedAlikeTheFirstThatNobodyDrawsGoes) {
    for (const int uses : {9, 0}) {
        SpriteResourceManager cache;
        for (const char* atlas : {"a", "b", "c", "d"}) {
            cache.OnSpritesLoadFinished({std::make_shared<Sprite>(nullptr, Rect{0, 0, 1, 1}, Vector2(0.5f), 1)}, atlas);
        }
        cache.SetSpritesUseTag("a", uses / 3);
        // Atlas c is tagged before b although it arrived after it. That c is the one to go shows
        // that the order of tagging decides between equals, not the order of arrival.
        for (const char* atlas : {"c", "b", "d"}) cache.SetSpritesUseTag(atlas, uses);
        for (const char* atlas : {"a", "c", "b", "d"}) cache.SetSpritesNotUseTag(atlas);
        cache.RemoveUnloadAltas();
        EXPECT_FALSE(cache.IsCached(uses ? "c" : "a")) << uses;
        // Each call drops exactly one atlas, even though only four are kept here.
        EXPECT_EQ(cache.IsCached("b") + cache.IsCached("c") + cache.IsCached("d") + cache.IsCached("a"), 3) << uses;
    }
}

// An atlas let go of is unloaded with its bundle at once.
TEST(SpriteResourceManager, AnAtlasLetGoOfUnloadsItsBundle) {
    Testing::TestClient client;
    client.Boot();
    Testing::ServedResources served;
    client.EnterGame();
    using Hzn::Framework::Managers::ResourceMgr;
    const auto loaded = [] {
        const auto item = ResourceMgr::Instance()->GetResItemByBundleName(nullptr, "frameanimation/cityrole");
        // A missing item and one that is not loaded both count as unloaded, so the check holds
        // whether unloading drops the entry or merely empties it.
        return item && item->IsLoaded();
    };
    SpriteResourceManager cache;
    ASSERT_FALSE(cache.GetSprites("CityRole").empty());
    ASSERT_TRUE(loaded());
    cache.UnloadAltas("CityRole");
    EXPECT_FALSE(cache.IsCached("CityRole"));
    EXPECT_FALSE(loaded());
}

}  // namespace

namespace {

TEST(ScreenDirection, PicksADiagonalOnlyWithinItsConeAndTheNearerAxisElse) {
    // As on the world map, whose screen vector of a facing is (x, z), within 15 degrees of a diagonal.
    const GroundSupport ground;
    struct Case {
        Vector3 facing;
        DIRCTION_INDEX_ENUM direction;
    };
    using enum DIRCTION_INDEX_ENUM;
    // The facing's length counts as well as its angle: (0.3, 0.3) lies exactly on a diagonal but
    // is too short for the cone and goes to an axis, while (-1, 1) is taken as LEFT_UP. When both
    // parts are equal, the vertical axis wins.
    for (const Case& c :
         {Case{{0.7071f, 0, -0.7071f}, RIGHT_DOWN}, Case{{0.5f, 0, -0.1f}, RIGHT}, Case{{0.1f, 0, -0.5f}, DOWN},
          Case{{-1, 0, -1.2f}, LEFT_DOWN}, Case{{-1, 0, 1}, LEFT_UP}, Case{{-1, 0, 0}, LEFT}, Case{{0, 0, 1}, UP},
          Case{{0.3f, 0, 0.3f}, UP}, Case{{}, RIGHT_DOWN}}) {
        EXPECT_EQ(ground.GetDirectionIndex(c.facing), static_cast<int>(c.direction)) << c.facing.x << "," << c.facing.z;
    }
    // On the world map the two functions undo each other for the eight directions, so a sprite
    // turned to a direction's own facing is read back as that direction.
    for (int direction = 0; direction < 8; ++direction)
        EXPECT_EQ(ground.GetDirectionIndex(ground.GetDirection(direction)), direction);
}

// The city is seen from its side and the world map from its south: each turns a direction to its own facing, and a
// number that names no direction faces as left-down does.
TEST(ScreenDirection, EachScenesDirectionsFaceTheirOwnWayAndAnUnknownOneFacesLeftDown) {
    constexpr float d = 0.70710677f;
    // Each city facing is the map's turned by a quarter, (x, z) becoming (z, -x): direction 0 is
    // (d, -d) on the map and (-d, -d) in the city. The rows for -1 and 8 repeat direction 2, the
    // left-down one, from just outside both ends of the range.
    const struct {
        int direction;
        Vector3 city, world;
    } cases[] = {
        {0, {-d, 0, -d}, {d, 0, -d}}, {1, {-1, 0, 0}, {0, 0, -1}}, {2, {-d, 0, d}, {-d, 0, -d}},
        {3, {0, 0, 1}, {-1, 0, 0}},   {4, {d, 0, d}, {-d, 0, d}},  {5, {1, 0, 0}, {0, 0, 1}},
        {6, {d, 0, -d}, {d, 0, d}},   {7, {0, 0, -1}, {1, 0, 0}},  {-1, {-d, 0, d}, {-d, 0, -d}},
        {8, {-d, 0, d}, {-d, 0, -d}},
    };
    const MainCitySpriteHelper city;
    const OuterCitySpriteHelper world;
    for (const auto& [direction, inCity, onTheMap] : cases) {
        EXPECT_LT(glm::distance(city.GetDirection(direction), inCity), 1e-6f) << direction;
        EXPECT_LT(glm::distance(world.GetDirection(direction), onTheMap), 1e-6f) << direction;
    }
}

}  // namespace
