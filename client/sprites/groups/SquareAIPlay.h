#pragma once

#include "client/sprites/SpriteTypes.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// A group whose sprites all do the same.
class ISquareAIPlay {
public:
    virtual ~ISquareAIPlay() = default;
    virtual void ChangeAction(SPRITE_ACTION_ENUM action, int loopCount) = 0;
};

/// Has the group on its object stand idle for a while, cheer, and stand idle again.
class SquareAIPlay : public Engine::ScriptComponent {
public:
    Engine::Handle<ISquareAIPlay> SquareAIPlayer();
    void Play();

    void Reflect(Engine::Fields& fields) override;
    void OnUpdate() override;

    float idleMinTime = 2;
    float idleMaxTime = 4;
    float cheerTime = 1;

private:
    void Begin(SPRITE_ACTION_ENUM action);

    Engine::Handle<ISquareAIPlay> mSquareAIPlay;
    bool isAIplay = false;
    /// Seconds left of the action.
    float loopTime = 0;
    SPRITE_ACTION_ENUM curAction = SPRITE_ACTION_ENUM::IDLE;
};

}  // namespace GameFramework
