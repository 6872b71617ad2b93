#include <gtest/gtest.h>

#include "client/camera/CameraController.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/scenes/battle/BattleGround.h"
#include "client/scenes/show/CharacterAction.h"
#include "client/scenes/show/CharacterShow.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Lighting.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Testing;

/// The sample's heroes and battle ground, as the tour shows them.
TEST(Shows, AHeroWalksInOnTheStageAndABattleGroundIsAssembled) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.Visit("hero");
    const auto show = SceneManager::Instance()->GetSceneByType<CharacterShow>(SceneType::Character);
    ASSERT_TRUE(show->ShowCharacter());
    const Engine::Handle<Engine::Transform> body = show->ShowCharacter()->GetTransform().Find("body");
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->Owner().GetComponent<CharacterAction>());
    EXPECT_TRUE(show->CurrentBackground());
    // The show's own camera is the scene's main camera while the hero is up, and the shared one gets it back after.
    ASSERT_TRUE(Engine::Camera::Main());
    EXPECT_EQ(Engine::Camera::Main()->Owner().Name(), "ShowCamera");

    game.Visit("battle");
    const auto battle = SceneManager::Instance()->GetSceneByType<BattleGround>(SceneType::Battle);
    ASSERT_TRUE(battle->BattleCamera());
    ASSERT_TRUE(battle->ShotCamera());
    EXPECT_TRUE(Engine::Lighting::Current().fog);
    EXPECT_FALSE(Engine::Lighting::Current().lightmaps.empty());
    EXPECT_TRUE(Engine::Scene::Find("standard"));
    EXPECT_TRUE(Engine::Scene::Find("Hero_Knight"));
    SavePicture(game, "battle-close-up");

    game.Visit("city");
    EXPECT_EQ(Engine::Camera::Main(), CameraController::Instance().mainCamera());
    EXPECT_FALSE(Engine::Scene::Find("standard"));
    // Every battle brings its heroes on afresh, so those of the last must go with it.
    EXPECT_FALSE(Engine::Scene::Find("Hero_Knight"));
    EXPECT_FALSE(Engine::Scene::Find("Hero_Queen"));
    EXPECT_FALSE(Engine::Scene::Find("[Camera]/Camera_CloseUpShot"));
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
