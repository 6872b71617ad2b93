#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "client/sprites/crowd/AnimSpriteCreator.h"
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

/// A group of the crowds (a square or a queue) with the soldiers of `like`, set up with the manager and the creator on
/// an object of its own that is not active: as a building's group before the building is placed, or one that a
/// script's hidden scenery holds. Its object is the group's `Owner()`.
template <class Group>
Engine::Handle<Group> SleepingGroupLike(const Group& like,
                                        Engine::Handle<GameFramework::SpriteParticleSystemManager> manager,
                                        std::shared_ptr<GameFramework::AnimSpriteCreator> creator) {
    const auto asleep = Engine::SceneObject::Create("asleep");
    asleep->SetActive(false);
    const auto group = asleep->AddComponent<Group>();
    group->List = like.List;
    group->InitSpriteAnimation(manager, std::move(creator));
    return group;
}

}  // namespace Testing
