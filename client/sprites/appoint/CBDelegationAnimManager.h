#pragma once

#include <map>
#include <memory>
#include <string>

#include "client/framework/boot/Singleton.h"
#include "client/sprites/appoint/CBDelegationAnim.h"

namespace GameFramework {

/// The appointment scenes of the city, one a name and cast, made on first play and kept until the city's sprites go.
class CBDelegationAnimManager : public Singleton<CBDelegationAnimManager> {
public:
    using AnimPointer = std::shared_ptr<CBDelegationAnim>;

    void Init(Engine::Handle<SpriteParticleSystemManager> spriteManager, std::shared_ptr<AnimSpriteCreator> creator);
    /// Adds the callback to the scene's, and plays it with the crowd given to `Init`.
    AnimPointer PlayAnimation(const std::string& name, CBDelegationAnim::AnimationType type,
                              CBDelegationAnim::DelegateAnimationComplete callback);
    /// Does nothing for a scene never played.
    void InterruptAnimation(const std::string& name, CBDelegationAnim::AnimationType type);
    void Clear();

private:
    Engine::Handle<SpriteParticleSystemManager> m_SpriteManager;
    std::shared_ptr<AnimSpriteCreator> m_AnimCreator;
    std::map<std::string, std::map<CBDelegationAnim::AnimationType, AnimPointer>> m_DicAnim;
};

}  // namespace GameFramework
