#pragma once

#include "client/sprites/groups/SpriteQueueConfig.h"

namespace GameFramework {

class KitLitePathManager;

/// A column of soldiers in a timeline. It brings a sprite manager of its own, and from its first frame marches the
/// queues below it along the paths below it. A timeline's signals reach it as messages named like its functions.
class SpriteWholeItem : public Engine::ScriptComponent {
public:
    void StartMove();
    void PlayActionAnimation(SPRITE_ACTION_ENUM action);
    void PlayDead() { PlayActionAnimation(SPRITE_ACTION_ENUM::DEAD); }
    void PlayVictory() { PlayActionAnimation(SPRITE_ACTION_ENUM::CHEER); }

    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;
    void OnStart() override { StartMove(); }
    void OnDestroy() override;
    bool OnMessage(std::string_view method, const Engine::Value& argument) override;

    std::string mAtlasName = "CityRole";

private:
    std::shared_ptr<KitLitePathManager> kitLitePathManager;
    std::vector<Engine::Handle<SpriteQueueConfig>> configs;
};

}  // namespace GameFramework
