/*
 * Guards a creator's operations with a key: a wrapper compares the key it is given with the one
 * stored at construction, and only on a match calls the base class method of the same name without
 * its suffix. `SpriteParticleSystemManager` builds the creators with its own key and sends that
 * key back with its calls. It holds them as `AnimSpriteCreator` and casts them down to this class
 * to reach the wrappers.
 */
#pragma once

#include "client/sprites/crowd/AnimSpriteCreator.h"

namespace GameFramework {

/// What every creator really is: one that the manager commands with its key. A wrong key is logged and does nothing.
class CreatorVisitor final : public AnimSpriteCreator {
public:
    CreatorVisitor(std::shared_ptr<Interface_AnimSpriteSupportTemplate> support,
                   Engine::Handle<Engine::SceneObject> node, std::string atlas, int atlasHash,
                   std::shared_ptr<AtlasMaterial> material, int capacity, int key)
        : AnimSpriteCreator(std::move(support), node, std::move(atlas), atlasHash, std::move(material), capacity),
          m_visitKey(key) {
        // The key is held here for `CheckVisitAuthority` and also handed to the inherited
        // `SetVisitKey`.
        SetVisitKey(key);
    }

    bool CheckVisitAuthority(int key) const { return CheckVisitKey(m_visitKey, key); }

    // Takes no key, unlike the commands below. The manager calls it when it is itself disposed of,
    // and for a waiting creator whose node template never came.
    void Dispose_Visit() { Dispose(); }
    void SetPropertyBlock_Visit(const Engine::PropertyBlock& block, int key) {
        if (CheckVisitAuthority(key)) SetPropertyBlock(block);
    }
    // With a wrong key `block` is left as the caller passed it.
    void GetPropertyBlock_Visit(Engine::PropertyBlock& block, int key) const {
        if (CheckVisitAuthority(key)) GetPropertyBlock(block);
    }
    void SetTextureSheetAnimation_Visit(int key) {
        if (CheckVisitAuthority(key)) SetTextureSheetAnimation();
    }
    std::shared_ptr<AnimSprite> AddParticleFromUnitPars_Visit(const std::string& name, int key) {
        return CheckVisitAuthority(key) ? AddParticleFromUnitPars(name) : nullptr;
    }
    // The count follows the name here but precedes it in the base method. A wrong key gives an
    // empty list, which the manager's `CreateAnimSprite` turns into null.
    AnimSprites AddParticleFromUnitPars_Visit(const std::string& name, int count, int key) {
        return CheckVisitAuthority(key) ? AddParticleFromUnitPars(count, name) : AnimSprites();
    }
    void ForceRemoveParticle_Visit(std::shared_ptr<AnimSprite> sprite, int key) {
        if (CheckVisitAuthority(key)) ForceRemoveParticle(std::move(sprite));
    }
    // The list may also hold sprites of other creators, since the manager passes on its caller's
    // list unsorted.
    void ForceRemoveParticle_Visit(const AnimSprites& sprites, int key) {
        if (CheckVisitAuthority(key)) ForceRemoveParticle(sprites);
    }
    void RefreshDirection_Visit(int key) {
        if (CheckVisitAuthority(key)) RefreshDirection();
    }
    void RefreshPositions_Visit(int key) {
        if (CheckVisitAuthority(key)) RefreshPositions();
    }
    void RefreshLifeTime_Visit(int key) {
        if (CheckVisitAuthority(key)) RefreshLifeTime();
    }
    void RefreshColor_Visit(int key) {
        if (CheckVisitAuthority(key)) RefreshColor();
    }
    void RefreshFrame_Visit(int key) {
        if (CheckVisitAuthority(key)) RefreshFrame();
    }
    void SetRanderPriority_Visit(float priority, int key) {
        if (CheckVisitAuthority(key)) SetRanderPriority(priority);
    }

private:
    int m_visitKey;
};

}  // namespace GameFramework
