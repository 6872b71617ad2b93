#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/sprites/appoint/CBDelegationCommander.h"
#include "engine/base/Delegate.h"
#include "engine/base/Object.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
}

namespace GameFramework {

class AnimSpriteCreator;
class PathAnimSequence;
class SpriteParticleSystemManager;
class SpriteQueueConfig;

/// One appointment scene at the arena: commanders who fade in and walk an authored path, under
/// "city_build15_arena/appoint/arena_to_<name>/<cast>". Cached by its manager and shared with the scripts; it builds
/// itself again at each play while its node is missing.
class CBDelegationAnim : public Engine::Object {
public:
    enum class AnimationType { Male = 1, Female, MaleFemale, MaleMale, FemaleFemale };
    using DelegateAnimationComplete = Engine::Delegate<void(std::shared_ptr<CBDelegationAnim>)>;

    /// The cast's child: "M", "F", "MF", "MM", "FF"; empty for another number.
    static std::string CastName(AnimationType type);

    CBDelegationAnim(std::string animName, AnimationType type);

    void Init(Engine::Handle<SpriteParticleSystemManager> spriteManager, std::shared_ptr<AnimSpriteCreator> creator);
    void Clear();
    std::shared_ptr<CBDelegationCommander> GetCommanderByAnimName(std::string_view name) const;
    /// From the start, whatever is playing.
    void Play();
    /// Fades the commanders out and hides the scene, without `onComplete`.
    void Interrupt();
    void Stop();

    /// Raised when the walk is over, before the scene hides; a handler that plays it again has it walk again. Handlers
    /// accumulate until `Clear`.
    void AddOnComplete(DelegateAnimationComplete handler) { onComplete.push_back(std::move(handler)); }
    std::vector<DelegateAnimationComplete> onComplete;

    Engine::Handle<Engine::SceneObject> Node() const { return m_Node; }
    const std::vector<std::shared_ptr<CBDelegationCommander>>& Commanders() const { return m_ListCommanders; }

private:
    void InnerCtor();
    void OnPathComplete();
    void OnCommanderFadedOut(const std::shared_ptr<CBDelegationCommander>& commander);
    void ClearCommanders();

    std::string m_InnerCtorAnimName;
    AnimationType m_InnerCtorAnimType = AnimationType::Male;
    Engine::Handle<SpriteParticleSystemManager> m_InnerSpriteManager;
    std::shared_ptr<AnimSpriteCreator> m_InnerCreator;
    Engine::Handle<Engine::SceneObject> m_Node;
    AnimationType m_AnimType = AnimationType::Male;
    Engine::Handle<SpriteQueueConfig> m_SpriteQueueConfig;
    Engine::Handle<PathAnimSequence> m_PathAnimSeq;
    std::vector<std::shared_ptr<CBDelegationCommander>> m_ListCommanders;
    std::vector<std::shared_ptr<CBDelegationCommander>> m_ListAnimCommandersMark;
    /// How many plays have begun, and how many stops there have been.
    int m_plays = 0;
    int m_stops = 0;
};

}  // namespace GameFramework
