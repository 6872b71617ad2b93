/*
 * Logs in to a sample game, puts a sprite manager on a scene object of its own and checks what the
 * crowd's particle systems then hold. Each test hands the manager its helper before asking it for
 * a creator, and then makes sprites through that creator. The checks go past the manager to the
 * creator's system object, whose ParticleSystem and ParticleRenderer show what is drawn. They
 * cover the picture and place of each sprite, the texture that two creators share, and a teardown
 * from within a move's end.
 */
#include <gtest/gtest.h>

#include "client/camera/CameraController.h"
#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "engine/motion/ParticleRenderer.h"
#include "tests/support/journey/Journey.h"

using namespace Engine;
using namespace GameFramework;

// Nine sprites are made and the first is taken out, so particle n must belong to sprite n + 1.
// That sprite was turned by GetRotation(n), which makes the particle's index its direction too,
// from 0 to 7.
TEST(Crowd, ShowsOnlyItsRunsAndKeepsThemWhenOthersLeave) {
    Driver::Game game(Testing::SampleGame());
    game.LogIn();
    const auto manager = SceneObject::Create()->AddComponent<SpriteParticleSystemManager>();
    manager->InitManager(std::make_shared<MainCitySpriteHelper>());
    const auto creator = manager->CreateSpriteCreator("CityRole", "Test");
    ASSERT_TRUE(creator);
    const AnimSprites sprites = manager->CreateAnimSprites(creator, 9);
    const Transform& eye = CameraController::Instance().mainCamera()->GetTransform();
    for (int index = 0; index < 9; ++index) {
        manager->SetSpriteAnimation(sprites[index], eye.TransformPoint({0.6f * index - 2.7f, -1.5f, 6}),
                                    manager->GetRotation(index - 1), SPRITE_ACTION_ENUM::CHEER);
    }
    manager->RemoveSprites({sprites.front()});

    const auto system = creator->SystemObject()->GetComponent<ParticleSystem>();
    // The picture's number for each direction. Directions 0 and 2 share picture 1, 3 and 7 share
    // 5, and 4 and 6 share 4; the ones at 2, 3 and 4 are mirrored, which shows as a negative
    // width.
    const std::string pictures = "12154345";
    for (int frame = 0; frame < 12; ++frame) {
        game.GetPilot().Frames(1);
        // An ASSERT, because the loop below indexes eight particles.
        ASSERT_EQ(system->ParticleCount(), 8);
        for (int direction = 0; direction < 8; ++direction) {
            const Particle& particle = system->PlacedParticles()[direction];
            // The age serves as a fraction of the sheet: 0.5 on a sheet of 40 pictures gives
            // picture 20.
            const std::string& shown = system->Sheet().at(particle.Age() * system->Sheet().size())->Name();
            EXPECT_TRUE(shown.starts_with(std::string("Cheer-") + pictures[direction])) << shown;
            EXPECT_EQ(particle.size.x < 0, direction >= 2 && direction <= 4);
            EXPECT_EQ(particle.position, sprites[direction + 1]->Position());
        }
    }
    Testing::SavePicture(game, "crowd");
}

TEST(Crowd, CreatorsOfOneAtlasShareItsTextureUntilTheLastEmpties) {
    Driver::Game game(Testing::SampleGame());
    game.LogIn();
    const auto manager = SceneObject::Create()->AddComponent<SpriteParticleSystemManager>();
    manager->InitManager(std::make_shared<MainCitySpriteHelper>());
    const auto first = manager->CreateSpriteCreator("CityRole", "First");
    const auto second = manager->CreateSpriteCreator("CityRole", "Second");
    const AnimSprites ours = manager->CreateAnimSprites(first, 3), theirs = manager->CreateAnimSprites(second, 2);
    const auto material = first->SystemObject()->GetComponent<ParticleRenderer>()->SharedMaterial();
    ASSERT_EQ(material, second->SystemObject()->GetComponent<ParticleRenderer>()->SharedMaterial());
    ASSERT_TRUE(material->MainTexture());

    manager->RemoveSprites(ours);
    EXPECT_TRUE(material->MainTexture()) << "the other creator still draws with it";
    EXPECT_EQ(second->ParticleCount(), 2);
    manager->RemoveSprites(theirs);
    // Five sprites shared the texture: taking out three left it in place, and taking out the last
    // two lets it go.
    EXPECT_FALSE(material->MainTexture());
    // Back again when a sprite returns.
    manager->CreateAnimSprite(first);
    EXPECT_TRUE(material->MainTexture());
}

TEST(Crowd, AMoveWhoseHandlerTearsTheCrowdDownEndsCleanly) {
    Driver::Game game(Testing::SampleGame());
    game.LogIn();
    const auto manager = SceneObject::Create()->AddComponent<SpriteParticleSystemManager>();
    manager->InitManager(std::make_shared<MainCitySpriteHelper>());
    const auto creator = manager->CreateSpriteCreator("CityRole", "Test");
    const AnimSprites sprites = manager->CreateAnimSprites(creator, 3);
    int ended = 0;
    // The handlers hold `sprites` and `ended` by reference, so both must outlive the frames run
    // below.
    for (const auto& sprite : sprites) {
        // Each handler empties the list that the creator is walking, and the first disposes of everything.
        manager->PlayPositionAnimation(sprite, SpriteMoveAction({0, 0, 0}, {1, 0, 0}, 0.1f, [&, manager] {
                                           ++ended;
                                           manager->RemoveSprites(sprites);
                                           manager->Dispose();
                                       }));
    }
    // These frames have to outlast the move's 0.1 seconds, or no handler would have run.
    game.GetPilot().Frames(6);
    EXPECT_EQ(ended, 1) << "the others went with the creator";
    EXPECT_TRUE(creator->IsDestroyed());
    // The last sprite's own handler did not run, yet the sprite has been cleared.
    EXPECT_TRUE(sprites.back()->SpriteName().empty());
    EXPECT_EQ(game.TakeProblems(), "");
}
