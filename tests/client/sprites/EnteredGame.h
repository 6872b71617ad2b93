#pragma once

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "client/sprites/crowd/SpriteHelpers.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/resources/ServedResources.h"

namespace Testing {

/// A client that has booted, is served the sample's content and has entered the game: what the crowds read their
/// atlases, paths and settings from.
class EnteredGame : public testing::Test {
protected:
    EnteredGame() {
        // The resources are served to a client that has booted.
        client.Boot();
        served.emplace();
        client.EnterGame();
    }

    TestClient client;
    std::optional<ServedResources> served;
};

/// The same, with a crowd manager of the city's kind.
class CityCrowds : public EnteredGame {
protected:
    CityCrowds() {
        manager = Engine::SceneObject::Create("crowds")->AddComponent<GameFramework::SpriteParticleSystemManager>();
        manager->InitManager(std::make_shared<GameFramework::MainCitySpriteHelper>());
    }

    Engine::Handle<GameFramework::SpriteParticleSystemManager> manager;
};

}  // namespace Testing
