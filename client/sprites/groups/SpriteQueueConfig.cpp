/*
 * Sends a queue of crowd sprites along the path of its object. For each entry ShowSprite makes a
 * sprite and an empty object for it to follow, enters that object in the PathAnimSequence, and
 * starts the sequence after the last one; HideSprite takes all of this back. InitSpriteAnimation
 * has to come before, as no walker is made without a manager.
 */
#include "client/sprites/groups/SpriteQueueConfig.h"

#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

using namespace Engine;

namespace {
const ComponentClass<SpriteQueueConfig> kRegistered;
}  // namespace

SpriteQueueConfig::~SpriteQueueConfig() {
    // Its follow objects went with its object.
    if (mSpriteManager) mSpriteManager->RemoveSprites(spriteList);
}

void SpriteQueue::Reflect(Fields& fields) {
    fields("name", name);
    fields("offset", offset);
    fields("size", size);
    fields("position_x", position_x);
    fields("position_y", position_y);
    fields("animSpeed", animSpeed);
}

void SpriteQueueConfig::Reflect(Fields& fields) {
    fields("List", List);
}

void SpriteQueueConfig::InitSpriteAnimation(Handle<SpriteParticleSystemManager> manager,
                                            std::shared_ptr<AnimSpriteCreator> creator) {
    mSpriteManager = manager;
    mCreator = std::move(creator);
}

void SpriteQueueConfig::ShowSprite(Delegate<void()> onComplete) {
    if (!spriteList.empty() || IsDestroyed()) return;
    const auto sequence = GetComponent<PathAnimSequence>();
    for (const SpriteQueue& walker : List) {
        const auto sprite = mSpriteManager ? mSpriteManager->CreateAnimSprite(mCreator, walker.name) : nullptr;
        // Leaves the loop but not the method, so the sequence still starts and takes onComplete,
        // even with fewer walkers or none.
        if (!sprite) break;
        sprite->SetSpriteSize(walker.size);
        sprite->SetSpeed(walker.animSpeed);
        sprite->SetOffset(walker.offset);

        Transform& follow = objList.emplace_back(SceneObject::Create(walker.name))->GetTransform();
        follow.SetPosition(AnimSpriteCreator::PARKED_POSITION);
        follow.SetParent(GetTransform());
        if (sequence) sequence->AddMoveTransform(follow, walker.position_y);
        mSpriteManager->PlayPositionAnimation(sprite, sequence, follow);
        spriteList.push_back(sprite);
    }
    if (!sequence) return;
    // Added before the start, so that a completion during the next call would still reach it.
    sequence->onComplete.Add(std::move(onComplete));
    sequence->PlaySpriteAnimation();
}

void SpriteQueueConfig::PlayActionAnimation(SPRITE_ACTION_ENUM action, int loopCount) {
    if (!mSpriteManager) return;
    for (const auto& sprite : spriteList) mSpriteManager->PlayActionAnimation(sprite, action, loopCount);
}

void SpriteQueueConfig::HideSprite() {
    for (const auto& follow : std::exchange(objList, {})) Engine::Destroy(follow);
    if (mSpriteManager) mSpriteManager->RemoveSprites(spriteList);
    spriteList.clear();
    // Sprites and follow objects are given up in either case; only the lookup of the sequence is
    // left out once the component is destroyed.
    if (IsDestroyed()) return;
    if (const auto sequence = GetComponent<PathAnimSequence>()) sequence->StopSpriteAnimation();
}

void SpriteQueueConfig::Dispose() {
    // With List empty a later ShowSprite makes no walkers. The manager is dropped last, because
    // HideSprite needs it to return the sprites.
    List.clear();
    HideSprite();
    InitSpriteAnimation(nullptr, nullptr);
}

}  // namespace GameFramework
