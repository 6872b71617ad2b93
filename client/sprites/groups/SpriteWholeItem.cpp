/*
 * Runs a self-contained column of walkers. OnCreate gathers the paths, sequences and queues below
 * its object, gives the sequences one path manager, and gives the queues one sprite manager and
 * one creator. StartMove and PlayActionAnimation then go through the stored queues, and OnMessage
 * leads to the same calls by name.
 */
#include "client/sprites/groups/SpriteWholeItem.h"

#include "client/sprites/paths/KitLitePathManager.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

using namespace Engine;

namespace {
const ComponentClass<SpriteWholeItem> kRegistered;
}

void SpriteWholeItem::Reflect(Fields& fields) {
    fields("mAtlasName", mAtlasName);
}

void SpriteWholeItem::OnCreate() {
    MemoryPoolMgr::Instance().Fill();
    kitLitePathManager = std::make_shared<KitLitePathManager>(GetComponentsInChildren<KitLitePath>());
    // The sequences get their paths here, ahead of StartMove, because ShowSprite starts them.
    for (const auto& sequence : GetComponentsInChildren<PathAnimSequence>())
        sequence->SetCurPathManager(kitLitePathManager);

    const auto spriteManager = Owner().AddComponent<SpriteParticleSystemManager>();
    spriteManager->InitManager(std::make_shared<MainCitySpriteHelper>());
    const auto creator = spriteManager->CreateSpriteCreator(mAtlasName, "TimeLineSoliders");
    configs = GetComponentsInChildren<SpriteQueueConfig>();
    for (const auto& queue : configs) queue->InitSpriteAnimation(spriteManager, creator);
}

void SpriteWholeItem::StartMove() {
    for (const auto& queue : configs) {
        // The handles date from OnCreate, so each is tested in case its queue has gone since.
        if (queue) queue->ShowSprite();
    }
}

void SpriteWholeItem::PlayActionAnimation(SPRITE_ACTION_ENUM action) {
    for (const auto& queue : configs) {
        if (queue) queue->PlayActionAnimation(action, -1);
    }
}

void SpriteWholeItem::OnDestroy() {
    // Both members are emptied before their contents are disposed of, so a second call finds
    // nothing to do.
    if (const auto paths = std::exchange(kitLitePathManager, {})) paths->Dispose();
    for (const auto& queue : std::exchange(configs, {})) {
        if (queue) queue->Dispose();
    }
}

bool SpriteWholeItem::OnMessage(std::string_view method, const Value&) {
    if (method == "StartMove") {
        StartMove();
    } else if (method == "PlayDead") {
        PlayDead();
    } else if (method == "PlayVictory") {
        PlayVictory();
    } else {
        // An unknown name changes nothing and is reported as not handled.
        return false;
    }
    return true;
}

}  // namespace GameFramework
