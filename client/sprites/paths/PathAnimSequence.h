#pragma once

#include <memory>

#include "client/sprites/SpriteTypes.h"
#include "client/sprites/paths/KitLitePath.h"
#include "engine/base/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class AnimationClip;
}

namespace GameFramework {

class Interface_AnimSpriteSupportTemplate;
class KitLitePathManager;

enum class MoveType { Normal, Reversed };
enum class AnimationLoopType { None, RestartFromBeginning, PingPong_StopAtBegin, PingPong_StopAtEnd };
enum class MoveState { Wait_Start, Moving, Stop };

/// One authored step of a sequence: a walk between two nodes, or a wait when they are the same.
struct AnimationAction {
    void Reflect(Engine::Fields& fields);

    /// Units a second.
    float m_speed = 1;
    /// A wait lasts this long, or with `isRandom` anything between the two bounds.
    float m_delayTime = 0;
    bool isRandom = false;
    float m_delayTime_min = -1;
    float m_delayTime_max = -1;
    MoveType m_moveType = MoveType::Normal;
    AnimationLoopType m_loopType = AnimationLoopType::None;
    int m_loopTime = 0;
    /// Counted from 1.
    int startNode = 1;
    int endNode = 1;
    /// In animator mode, sets the trigger of its name.
    std::shared_ptr<Engine::AnimationClip> animation;
    SPRITE_ACTION_ENUM animationType = SPRITE_ACTION_ENUM::NO_USE;
    /// Faces `m_direction` instead of along the path.
    bool DIY_direction = false;
    DIRCTION_INDEX_ENUM m_direction = DIRCTION_INDEX_ENUM::RIGHT_DOWN;
};

/// Walks a queue of objects along a named path, in a series of moves and waits. They share one shown action and one
/// count of runs: the first to finish the last run stops the others where they are.
class PathAnimSequence : public Engine::ScriptComponent {
public:
    static constexpr int kSpriteMode = 0;
    /// It walks its own object from the start, and sets triggers on its own animator.
    static constexpr int kAnimatorMode = 1;

    /// The paths of every sequence that has none of its own.
    static void InitPathManager(std::shared_ptr<KitLitePathManager> manager);
    void SetCurPathManager(std::shared_ptr<KitLitePathManager> manager) { curPathManager = std::move(manager); }
    KitLitePathManager* PathManager() const;

    /// An object added to a running sequence waits for the next start.
    void AddMoveTransform(Engine::Handle<Engine::Transform> object, float delay);
    /// Does nothing while it runs, and logs why when no leg of its actions has a step. A leg that can't be walked is
    /// passed by. Paths that are still loading are waited for: it sets out once they have come.
    void PlaySpriteAnimation();
    /// Also forgets the queue and the handlers of `onComplete`.
    void StopSpriteAnimation();
    bool IsPlaying() const { return playAnimationLock; }
    /// Asked to start while its paths were still loading, it sets out once they have come.
    bool IsWaitingForPaths() const { return m_waitingForPaths; }

    Engine::Transform& TransformObject() const { return GetTransform(); }
    Engine::Vector3 GetStartDirection() const;
    void ChangeState(MoveState state) { m_state = state; }

    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;
    void OnUpdate() override;

    std::vector<AnimationAction> actionList;
    /// How many of the actions are used.
    int m_count = 0;
    int useAnimType = kSpriteMode;
    /// Runs until it ends; -1 for ever, and any other count below 1 as one.
    int LoopTime = 1;
    std::string pathName;

    std::shared_ptr<Engine::AnimationClip> now_animation;
    SPRITE_ACTION_ENUM now_anmiationType = SPRITE_ACTION_ENUM::WALK;
    /// A sequence of one action raises it only if the first of the queue is the one that finishes.
    Engine::Event<> onComplete;
    std::shared_ptr<Interface_AnimSpriteSupportTemplate> interface_direct;

private:
    /// A leg: one pass over the points of an action.
    struct AnimationMoveStruct {
        AnimationAction action;
        PathPoints now_path;
        /// The seconds of each step between two points, or of the wait.
        std::vector<float> timeList;
    };

    /// One object of the queue, and how far it has come.
    struct QueueState {
        Engine::Handle<Engine::Transform> object;
        float delay = 0;
        size_t animationIndex_now = 0;
        int path_now_index = -1;
        /// Left of the step; below 0 by what has spilt over into the next.
        float time_now = 0;

        void Rewind() { *this = {object, delay}; }
    };

    PathPoints GetPath(const AnimationAction& action, bool reversed) const;
    /// Builds the legs anew, so that a replay walks each of them once. False when none of them has a step.
    bool PathsMove();
    void BuildLegs();
    void PathMove(const AnimationAction& action, bool reversed);
    /// The first leg after `leg` that has steps, or the number of legs.
    size_t NextWalkedLeg(size_t leg) const;

    void TimeAndPathControl(size_t queueIndex);
    bool BeginNextStep(QueueState& state);
    bool MoveControl(QueueState& state, bool wholeFrame);
    void Face(const QueueState& state) const;
    void ChangeAnimation(const AnimationAction& action);
    void PathFinish();

    MoveState m_state = MoveState::Wait_Start;
    std::shared_ptr<KitLitePathManager> curPathManager;
    bool playAnimationLock = false;
    /// Asked to start while its paths were loading.
    bool m_waitingForPaths = false;
    int loopTime_now = 0;
    std::vector<AnimationMoveStruct> animationMoveList;
    std::vector<QueueState> queueStateList;
    /// How many of the queue were there at the start.
    size_t m_walkers = 0;
    /// How many runs have begun.
    unsigned m_runs = 0;
};

}  // namespace GameFramework
