/*
 * Stands a fixed set of crowd sprites round an object, borrowing them from a shared manager.
 * InitSpriteAnimation has to come first, since ShowSprite does nothing without a manager.
 * ChangeAction then reaches whatever is in spriteList, until HideSprite or the destructor hands
 * the sprites back.
 */
#include "client/sprites/groups/SimpleSquareConfig.h"

#include "engine/scene/Fields.h"

namespace GameFramework {

using namespace Engine;

namespace {
const ComponentClass<SimpleSquareConfig> kRegistered;
}

SimpleSquareConfig::~SimpleSquareConfig() {
    if (mSpriteManager) mSpriteManager->RemoveSprites(spriteList);
}

void SpriteSolider::Reflect(Fields& fields) {
    fields("name", name);
    fields("offset", offset);
    fields("size", size);
    fields("animSpeed", animSpeed);
    fields("direction", direction, kDirectionNames);
}

void SimpleSquareConfig::Reflect(Fields& fields) {
    fields("List", List);
}

void SimpleSquareConfig::InitSpriteAnimation(Handle<SpriteParticleSystemManager> manager,
                                             std::shared_ptr<AnimSpriteCreator> creator) {
    mSpriteManager = manager;
    mCreator = std::move(creator);
}

void SimpleSquareConfig::ShowSprite() {
    // A filled list means that the group already stands, so a repeated call makes no duplicates.
    if (!spriteList.empty() || !mSpriteManager) return;
    for (const SpriteSolider& soldier : List) {
        const auto sprite = mSpriteManager->CreateAnimSprite(mCreator, soldier.name);
        // The first sprite that can't be made ends the loop; those before it stay listed, so
        // HideSprite still returns them.
        if (!sprite) return;
        sprite->SetSpriteSize(soldier.size);
        sprite->SetSpeed(soldier.animSpeed);
        // The place is worked out once, so the sprites don't follow if the object moves later.
        mSpriteManager->SetSpriteAnimation(sprite, GetTransform().Position() + soldier.offset,
                                           mSpriteManager->GetRotation(soldier.direction), SPRITE_ACTION_ENUM::IDLE);
        spriteList.push_back(sprite);
    }
}

void SimpleSquareConfig::HideSprite() {
    if (mSpriteManager) mSpriteManager->RemoveSprites(spriteList);
    spriteList.clear();
}

void SimpleSquareConfig::ChangeAction(SPRITE_ACTION_ENUM action, int loopCount) {
    if (!mSpriteManager) return;
    for (const auto& sprite : spriteList) mSpriteManager->PlayActionAnimation(sprite, action, loopCount);
}

}  // namespace GameFramework
