/*
 * Fills a marker scene with the city's crowds. ExportSquareConfig turns marker transforms into a
 * layout, and OnCreate passes it to the parade ground, then starts the zone groups and the walking
 * queues. One sprite manager serves all three; squares and zone groups share a creator, while
 * walkers have their own. A section whose scene object isn't found is left out.
 */
#include "client/sprites/groups/TestSquareConfig.h"

#include <array>

#include "client/sprites/groups/SimpleSquareConfig.h"
#include "client/sprites/groups/SpriteQueueConfig.h"
#include "client/sprites/groups/SquareConfig.h"
#include "client/sprites/paths/KitLitePathManager.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "engine/base/Text.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<TestSquareConfig> kRegistered;
// The position in this list is the soldier type, so it must keep the order of kSoldierTypes in
// SquareConfig.cpp: "lancer_qiang" is type 2, "lancer".
constexpr std::array kTypeMarkers = {"saber_bu", "rider_qi", "lancer_qiang", "archer_gong"};
constexpr float kMarkerUnit = 10;

Data::Vector2_Float Entry(const Transform& marker) {
    // z goes first because CreateOneSpriteSoldier puts the first coordinate back along z. A marker
    // at local (20, 0, 5) gives (0.5, 2).
    return {marker.LocalPosition().z / kMarkerUnit, marker.LocalPosition().x / kMarkerUnit};
}

bool IsNumber(std::string_view name) {
    return Engine::Text::ParseExact<int>(name).has_value();
}

}  // namespace

Data::scene_square_config TestSquareConfig::ExportSquareConfig() {
    Data::scene_square_config layout;
    // Sized before the search, so even a scene without markers yields seven locations and one
    // empty formation per type, and the indexing below stays in range.
    layout.squareLocations.resize(kLocations);
    layout.squareFullSoliderConfigs.resize(kTypeMarkers.size());
    layout.squareHalfSoliderConfigs.resize(kTypeMarkers.size());
    const Handle<SceneObject> scene = Scene::Find("SquareConfig");
    if (!scene) return layout;
    for (const Handle<Transform>& part : scene->GetTransform().Children()) {
        const bool full = part->Name() == "square_format_full";
        if (full || part->Name() == "square_format_half") {
            auto& formation = full ? layout.squareFullSoliderConfigs : layout.squareHalfSoliderConfigs;
            for (const Handle<Transform>& kind : part->Children()) {
                const auto type = std::ranges::find(kTypeMarkers, kind->Name());
                if (type == kTypeMarkers.end()) continue;
                auto& offsets = formation[type - kTypeMarkers.begin()];
                for (const Handle<Transform>& marker : kind->Children()) offsets.push_back(Entry(*marker));
            }
        } else if (part->Name() == "square_location") {
            // Markers beyond the seventh are ignored, and locations without a marker keep their
            // initial value.
            for (int index = 0; index < kLocations && index < part->ChildCount(); ++index)
                layout.squareLocations[index] = Entry(*part->Child(index));
        }
    }
    return layout;
}

void TestSquareConfig::OnCreate() {
    Data::scene_square_config layout = ExportSquareConfig();
    MemoryPoolMgr::Instance().Fill();
    pathManager = std::make_shared<KitLitePathManager>(GetTransform(), 0);
    // Handed over before any queue is shown, since ShowSprite starts the sequences.
    PathAnimSequence::InitPathManager(pathManager);

    const auto manager = SceneObject::Create("内城小人")->AddComponent<SpriteParticleSystemManager>();
    manager->InitManager(std::make_shared<MainCitySpriteHelper>());
    const auto squares = manager->CreateSpriteCreator("CitySquare", "QuareSoliders");
    if (const Handle<SceneObject> data = Scene::Find("SquareData")) {
        if (const auto config = data->GetComponent<SquareConfig>()) {
            config->Init(manager, squares, std::move(layout));
            // Relies on the manager and layout that Init has just stored.
            config->UpdateSquare();
        }
    }
    if (const Handle<SceneObject> zones = Scene::Find("root/dynamic/unlock_zone_soldier")) {
        for (const auto& play : zones->GetComponentsInChildren<SquareAIPlay>()) {
            const auto group = play->GetComponent<SimpleSquareConfig>();
            if (!group) continue;
            group->InitSpriteAnimation(manager, squares);
            // The sprites must stand before Play, whose first ChangeAction reaches only those
            // already in spriteList.
            group->ShowSprite();
            play->Play();
        }
    }
    const auto walkers = manager->CreateSpriteCreator("CityRole", "MoveSoliders");
    const Handle<SceneObject> movers = Scene::Find("root/base/doNotUseInstance/move");
    if (!movers) return;
    for (const Handle<Transform>& child : movers->GetTransform().Children()) {
        std::vector<Handle<SpriteQueueConfig>> queues;
        // A child named by a number is a container, and the queues found below it all walk. Any
        // other child adds at most the queue on itself; queues deeper down are left out.
        if (IsNumber(child->Name())) {
            queues = child->GetComponentsInChildren<SpriteQueueConfig>();
        } else if (const auto own = child->GetComponent<SpriteQueueConfig>()) {
            queues.push_back(own);
        }
        for (const auto& queue : queues) {
            queue->InitSpriteAnimation(manager, walkers);
            queue->ShowSprite();
        }
    }
}

}  // namespace GameFramework
