/*
 * Keeps one scene for a name and cast in a two-level map, so that a repeated play reuses the same
 * object. A play finds or makes the entry, gives it the crowd held here, adds the callback and
 * then starts it, while an interrupt only looks entries up.
 */
#include "client/sprites/appoint/CBDelegationAnimManager.h"

namespace GameFramework {

void CBDelegationAnimManager::Init(Engine::Handle<SpriteParticleSystemManager> spriteManager,
                                   std::shared_ptr<AnimSpriteCreator> creator) {
    m_SpriteManager = spriteManager;
    m_AnimCreator = std::move(creator);
}

CBDelegationAnimManager::AnimPointer CBDelegationAnimManager::PlayAnimation(
    const std::string& name, CBDelegationAnim::AnimationType type,
    CBDelegationAnim::DelegateAnimationComplete callback) {
    AnimPointer& anim = m_DicAnim[name][type];
    if (!anim) anim = std::make_shared<CBDelegationAnim>(name, type);
    // A copy, because `anim` refers into the map: if a handler clears the manager during the play,
    // the entry goes but the scene stays alive.
    const AnimPointer playing = anim;
    // One first asked for away from the city, or before its crowds were set up, is given them when it is played there.
    playing->Init(m_SpriteManager, m_AnimCreator);
    if (callback) playing->AddOnComplete(std::move(callback));
    playing->Play();
    return playing;
}

void CBDelegationAnimManager::InterruptAnimation(const std::string& name, CBDelegationAnim::AnimationType type) {
    const auto byName = m_DicAnim.find(name);
    if (byName == m_DicAnim.end()) return;
    const auto found = byName->second.find(type);
    if (found != byName->second.end()) found->second->Interrupt();
}

void CBDelegationAnimManager::Clear() {
    // The map is emptied before the scenes are cleared, so a call back into the manager can't
    // disturb this loop.
    for (const auto& [name, casts] : std::exchange(m_DicAnim, {})) {
        for (const auto& [type, anim] : casts) anim->Clear();
    }
    m_SpriteManager = nullptr;
    m_AnimCreator.reset();
}

}  // namespace GameFramework
