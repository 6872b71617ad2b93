#pragma once

#include "client/sprites/crowd/SpriteParticleSystemManager.h"

namespace GameFramework {

/// One walker of a queue.
struct SpriteQueue {
    void Reflect(Engine::Fields& fields);

    /// Its family in the atlas, and the name of the object that it follows.
    std::string name;
    Engine::Vector3 offset{};
    float size = 1.4f;
    float position_x = 0;
    /// The seconds before it sets out.
    float position_y = 0;
    float animSpeed = 0.5f;
};

/// A line of sprites that walk the `PathAnimSequence` of the same object, each behind an unseen object of its own. The
/// sprites are the manager's, lent from `ShowSprite` until `HideSprite` or the component's end.
class SpriteQueueConfig : public Engine::ScriptComponent {
public:
    void InitSpriteAnimation(Engine::Handle<SpriteParticleSystemManager> manager,
                             std::shared_ptr<AnimSpriteCreator> creator);
    /// Does nothing while the walkers are shown.
    void ShowSprite(Engine::Delegate<void()> onComplete = {});
    /// Stops them where they stand.
    void PlayActionAnimation(SPRITE_ACTION_ENUM action, int loopCount);
    void HideSprite();
    /// Forgets the authored walkers too.
    void Dispose();

    void Reflect(Engine::Fields& fields) override;
    /// Walkers out when it goes, with its object or a building's scene, go back to the crowd, which would otherwise
    /// keep them standing where they were last until the crowd itself goes.
    void OnDestroy() override { HideSprite(); }
    /// Also those of a queue whose object was never active, which hears no `OnDestroy`.
    ~SpriteQueueConfig() override;

    std::vector<SpriteQueue> List;
    /// Sprite i follows object i.
    std::vector<Engine::Handle<Engine::SceneObject>> objList;
    AnimSprites spriteList;

private:
    Engine::Handle<SpriteParticleSystemManager> mSpriteManager;
    std::shared_ptr<AnimSpriteCreator> mCreator;
};

}  // namespace GameFramework
