#pragma once

#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "client/sprites/groups/SquareAIPlay.h"

namespace GameFramework {

struct SpriteSolider {
    void Reflect(Engine::Fields& fields);

    /// Its family in the atlas.
    std::string name;
    /// From the group's object, in the world's axes.
    Engine::Vector3 offset{};
    float size = 1.4f;
    float animSpeed = 0.5f;
    DIRCTION_INDEX_ENUM direction = DIRCTION_INDEX_ENUM::DOWN;
};

/// A few soldiers who stand round its object.
class SimpleSquareConfig : public Engine::ScriptComponent, public ISquareAIPlay {
public:
    void InitSpriteAnimation(Engine::Handle<SpriteParticleSystemManager> manager,
                             std::shared_ptr<AnimSpriteCreator> creator);
    void ShowSprite();
    void HideSprite();
    void ChangeAction(SPRITE_ACTION_ENUM action, int loopCount) override;

    void Reflect(Engine::Fields& fields) override;
    /// Soldiers standing when it goes with its object, as scenery that a script destroys does, go back to the crowd,
    /// which would otherwise keep them standing where it was until the crowd itself goes.
    void OnDestroy() override { HideSprite(); }
    /// Also those of a group whose object was never active, which hears no `OnDestroy`.
    ~SimpleSquareConfig() override;

    std::vector<SpriteSolider> List;
    AnimSprites spriteList;

private:
    Engine::Handle<SpriteParticleSystemManager> mSpriteManager;
    std::shared_ptr<AnimSpriteCreator> mCreator;
};

}  // namespace GameFramework
