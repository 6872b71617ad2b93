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

/// What a creator's pass over its crowd reads and writes of one sprite each frame. The creator keeps these of all its
/// sprites in one array, in particle order, so that a frame walks contiguous memory and reads the sprite objects
/// themselves only for what changed since the last frame (`flags`), what follows a scene object or path, and what is
/// tinted. A sprite without a creator keeps its own.
struct CrowdMember {
    enum Flag : uint8_t {
        /// Its facing, action, family or size changed: the direction step looks at the sprite again.
        LOOK = 1,
        /// `changeAction` is raised: the run is applied again every frame.
        REAPPLY = 2,
        /// It follows an object or a path sequence, which are read every frame.
        BOUND = 4,
        /// `isRefreshColor` is set.
        TINTED = 8,
        /// A straight move runs.
        MOVING = 16,
    };

    Engine::Vector3 position{};
    Engine::Vector3 offset{};
    /// The running move's `SpeedMove`, and its seconds left.
    Engine::Vector3 velocity{};
    float moveTimeLeft = 0;
    float startLifetime = 0;
    float animationPhase = 0;
    float speed = 1;
    /// The phase at which the run looked up last ends.
    float runEnd = 0;
    int loopCount = -1;
    uint8_t flags = LOOK;
};

/// What a sprite forgets when it is removed, besides its `CrowdMember`: the state that the crowd's pass reads only when
/// the member's flags ask for it.
struct AnimSpriteState {
    /// Null unless a creator holds the sprite.
    AnimSpriteCreator* ptSystemNode = nullptr;
    bool active = false;
    Engine::Color color = Engine::Color::White();
    /// Both written by the direction step.
    bool flip = false;
    int dircet = -1;
    Engine::Vector3 startPoint{};
    Engine::Vector3 dirctPoint{};

protected:
    Engine::Handle<PathAnimSequence> m_animSequence;
    Engine::Handle<Engine::Transform> m_trans;
    mutable SpriteMoveAction m_moveAction;
    bool m_changeAction = false;
    Engine::Vector3 m_rotation{};
    bool m_isRefreshColor = false;
    float m_spriteSize = 0.8f;
    SPRITE_ACTION_ENUM m_action = SPRITE_ACTION_ENUM::WALK;
};

/// One figure of a crowd. Get it from the `SpriteParticleSystemManager` and hand it back there; after that it is blank
/// and harmless to touch. Its per-frame state lives in its creator's array, so it is read and written through
/// accessors; those whose change the next frame must show tell the creator's pass so.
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

    /// The particle is drawn at `Position() + Offset()`.
    const Engine::Vector3& Position() const { return Member().position; }
    void SetPosition(const Engine::Vector3& position) { Member().position = position; }
    const Engine::Vector3& Offset() const { return Member().offset; }
    void SetOffset(const Engine::Vector3& offset) { Member().offset = offset; }
    /// Of the animation.
    float Speed() const { return Member().speed; }
    void SetSpeed(float speed) { Member().speed = speed; }
    /// -1 repeats the run; n plays it n times and then holds its last frame.
    int LoopCount() const { return Member().loopCount; }
    void SetLoopCount(int count) { Member().loopCount = count; }
    /// The particle's remaining lifetime at the start of the run of frames, and how far into the run it is.
    float StartLifetime() const { return Member().startLifetime; }
    float AnimationPhase() const { return Member().animationPhase; }

    /// The facing on the ground, not angles.
    const Engine::Vector3& Rotation() const { return m_rotation; }
    void SetRotation(const Engine::Vector3& facing);
    SPRITE_ACTION_ENUM Action() const { return m_action; }
    void SetAction(SPRITE_ACTION_ENUM action);
    /// Once raised, the run, mirror and size are applied every frame, until the sprite is reset.
    bool ChangeAction() const { return m_changeAction; }
    void SetChangeAction(bool raised);
    /// Of the drawn frame, against the atlas's frame width.
    float SpriteSize() const { return m_spriteSize; }
    void SetSpriteSize(float size);
    /// Whether its particle takes `color`.
    bool IsRefreshColor() const { return m_isRefreshColor; }
    void SetRefreshColor(bool refresh);
    /// While it lives, the sprite is where this is.
    const Engine::Handle<Engine::Transform>& Trans() const { return m_trans; }
    void SetTrans(Engine::Handle<Engine::Transform> follow);
    const Engine::Handle<PathAnimSequence>& AnimSequence() const { return m_animSequence; }
    void SetAnimSequence(Engine::Handle<PathAnimSequence> sequence);
    /// The running move, `null_action` when none. Its `time` counts down in the crowd's array and is read from there.
    const SpriteMoveAction& MoveAction() const {
        if (Member().flags & CrowdMember::MOVING) m_moveAction.time = Member().moveTimeLeft;
        return m_moveAction;
    }

    /// A path sequence drives its sprites by itself, so this only complains when there is none.
    void PlayAnimation() const;
    /// With `differentFrame` it starts anywhere in its stride, so that a crowd doesn't step in time.
    void PlayAnimation(const SpriteMoveAction& move, bool differentFrame);
    /// Stops its whole path sequence, or else its move, whose handler is not called.
    void StopSpriteAnimation();
    void Move(float t) { SetPosition(startPoint + t * (dirctPoint - startPoint)); }

    void Dispose();

private:
    friend class AnimSpriteCreator;

    CrowdMember& Member() { return m_crowd ? (*m_crowd)[m_index] : m_own; }
    const CrowdMember& Member() const { return m_crowd ? (*m_crowd)[m_index] : m_own; }
    void Flag(uint8_t flag, bool set) {
        CrowdMember& member = Member();
        member.flags = set ? member.flags | flag : member.flags & ~flag;
    }
    /// Sets one of what the sprite's look is worked out from, which has the direction step look at it again.
    template <class Field>
    void SetLooked(Field& field, const Field& value) {
        field = value;
        Flag(CrowdMember::LOOK, true);
    }
    /// Its creator keeps its member at `index` of `crowd` from now on, starting from the sprite's own.
    void JoinCrowd(std::vector<CrowdMember>& crowd, size_t index) {
        crowd[index] = m_own;
        m_crowd = &crowd;
        m_index = index;
    }
    /// Hands the move's handler over and ends the move, which the creator's pass found finished.
    Engine::Delegate<void()> TakeFinishedMove();

    std::string m_spriteName;
    int m_spriteNameHash = 0;
    std::vector<CrowdMember>* m_crowd = nullptr;
    size_t m_index = 0;
    CrowdMember m_own;
};

using AnimSprites = std::vector<std::shared_ptr<AnimSprite>>;

}  // namespace GameFramework
