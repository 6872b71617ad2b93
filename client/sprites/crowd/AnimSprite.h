#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/sprites/SpriteTypes.h"
#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Transform;
}

namespace GameFramework {

class AnimSpriteCreator;
class PathAnimSequence;

/// What atlases and sprite families are looked up by.
int SpriteNameHash(std::string_view name);

/// Logs a key that isn't the one held.
bool CheckVisitKey(int held, int offered);

/// One straight, timed move. It ends with the frame in which its time runs out, so it may overshoot its target.
struct SpriteMoveAction {
    static constexpr float INITIAL_SPEED = 1;
    static const SpriteMoveAction null_action;

    SpriteMoveAction() = default;
    explicit SpriteMoveAction(const Engine::Vector3& position) : startPosition(position), targetPosition(position) {}
    SpriteMoveAction(const Engine::Vector3& start, const Engine::Vector3& target, float seconds,
                     Engine::Delegate<void()> handler = {}, float animationSpeed = INITIAL_SPEED);

    /// -1 for no move.
    int ActionId() const { return actionId; }
    const Engine::Vector3& SpeedMove() const { return speedMove; }

    Engine::Vector3 startPosition{};
    Engine::Vector3 targetPosition{};
    /// Counts down while the move runs.
    float time = 0;
    Engine::Delegate<void()> CompletionHandler;
    /// Of the animation.
    float speed = 0;

private:
    int actionId = -1;
    Engine::Vector3 speedMove{};
};

/// All that a sprite forgets when it is removed.
struct AnimSpriteState {
    /// Null unless a creator holds the sprite.
    AnimSpriteCreator* ptSystemNode = nullptr;
    Engine::Handle<PathAnimSequence> animSequence;
    /// While it lives, the sprite is where this is.
    Engine::Handle<Engine::Transform> trans;
    SpriteMoveAction moveAction;
    bool active = false;
    /// The particle's remaining lifetime at the start of the run of frames, and how far into the run it is.
    float startLifetime = 0;
    float animationPhase = 0;
    /// Once set, the run, mirror and size are applied every frame.
    bool changeAction = false;
    Engine::Vector3 position{};
    Engine::Vector3 offset{};
    /// The facing on the ground, not angles.
    Engine::Vector3 rotation{};
    bool isRefreshColor = false;
    Engine::Color color = Engine::Color::White();
    float spriteSize = 0.8f;
    bool flip = false;
    int dircet = -1;
    float speed = 1;
    SPRITE_ACTION_ENUM action = SPRITE_ACTION_ENUM::WALK;
    Engine::Vector3 startPoint{};
    Engine::Vector3 dirctPoint{};
    /// -1 repeats the run; n plays it n times and then holds its last frame.
    int loopCount = -1;
};

/// One figure of a crowd. Get it from the `SpriteParticleSystemManager` and hand it back there; after that it is blank
/// and harmless to touch.
class AnimSprite : public Engine::Object, public AnimSpriteState {
public:
    /// The family of pictures that it shows.
    const std::string& SpriteName() const { return m_spriteName; }
    int SpriteNameHashCode() const { return m_spriteNameHash; }
    void SetSpriteName(std::string name);

    /// Its creator's; empty and -1 without one.
    std::string AltasName() const;
    int AltasNameHashCode() const;
    void SetSystemNode(AnimSpriteCreator* creator) { ptSystemNode = creator; }

    /// A path sequence drives its sprites by itself, so this only complains when there is none.
    void PlayAnimation() const;
    /// With `differentFrame` it starts anywhere in its stride, so that a crowd doesn't step in time.
    void PlayAnimation(const SpriteMoveAction& move, bool differentFrame);
    /// Stops its whole path sequence, or else its move, whose handler is not called.
    void StopSpriteAnimation();
    void Move(float t) { position = startPoint + t * (dirctPoint - startPoint); }

    void Dispose();

private:
    std::string m_spriteName;
    int m_spriteNameHash = 0;
};

using AnimSprites = std::vector<std::shared_ptr<AnimSprite>>;

}  // namespace GameFramework
