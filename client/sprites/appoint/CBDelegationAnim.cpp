#include "client/sprites/appoint/CBDelegationAnim.h"

#include <map>

#include "client/framework/boot/Debug.h"
#include "client/framework/tools/TimeTool.h"
#include "client/maincity/MainCityMgr.h"
#include "client/sprites/groups/SpriteQueueConfig.h"
#include "client/sprites/paths/KitLitePathManager.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

std::string CBDelegationAnim::CastName(AnimationType type) {
    switch (type) {
        case AnimationType::Male:
            return "M";
        case AnimationType::Female:
            return "F";
        case AnimationType::MaleFemale:
            return "MF";
        case AnimationType::MaleMale:
            return "MM";
        case AnimationType::FemaleFemale:
            return "FF";
    }
    return {};
}

CBDelegationAnim::CBDelegationAnim(std::string animName, AnimationType type)
    : m_InnerCtorAnimName(std::move(animName)), m_InnerCtorAnimType(type) {
    InnerCtor();
}

void CBDelegationAnim::InnerCtor() {
    const auto city = MainCityMgr::Instance();
    if (!MainCityMgr::IsCurrentScene() || !city || !city->cityBuildRoot) return;
    const Handle<Transform> node =
        city->cityBuildRoot->GetTransform().Find("city_build15_arena/appoint/arena_to_" + m_InnerCtorAnimName);
    if (!node) return;
    m_Node = node->Owner();
    // An empty name would find the scene's own node.
    const std::string castName = CastName(m_InnerCtorAnimType);
    const Handle<Transform> cast = castName.empty() ? nullptr : node->Find(castName);
    if (!cast) return;
    m_AnimType = m_InnerCtorAnimType;
    m_SpriteQueueConfig = cast->Owner().GetComponent<SpriteQueueConfig>();
    if (m_SpriteQueueConfig && m_InnerSpriteManager && m_InnerCreator)
        m_SpriteQueueConfig->InitSpriteAnimation(m_InnerSpriteManager, m_InnerCreator);
    m_PathAnimSeq = cast->Owner().GetComponent<PathAnimSequence>();
    const Handle<Transform> paths = node->Find("path");
    if (m_PathAnimSeq && paths) {
        m_PathAnimSeq->SetCurPathManager(
            std::make_shared<KitLitePathManager>(paths->Owner().GetComponentsInChildren<KitLitePath>()));
    }
}

void CBDelegationAnim::Init(Handle<SpriteParticleSystemManager> spriteManager,
                            std::shared_ptr<AnimSpriteCreator> creator) {
    m_InnerSpriteManager = spriteManager;
    m_InnerCreator = std::move(creator);
    if (m_SpriteQueueConfig) m_SpriteQueueConfig->InitSpriteAnimation(m_InnerSpriteManager, m_InnerCreator);
}

std::shared_ptr<CBDelegationCommander> CBDelegationAnim::GetCommanderByAnimName(std::string_view name) const {
    for (const auto& commander : m_ListCommanders) {
        if (commander->animName() == name) return commander;
    }
    return nullptr;
}

void CBDelegationAnim::Play() {
    if (!m_Node) InnerCtor();
    if (!m_SpriteQueueConfig) return;
    ++m_plays;
    Stop();
    m_Node->SetActive(true);
    const std::weak_ptr<CBDelegationAnim> self = SharedFrom(this);
    m_SpriteQueueConfig->ShowSprite([self] {
        if (const auto anim = self.lock()) anim->OnPathComplete();
    });

    // Followers of one name are told apart by their place among the namesakes: A0, A1, B0.
    std::map<std::string, int> namesakes;
    const auto& followers = m_SpriteQueueConfig->objList;
    const auto& sprites = m_SpriteQueueConfig->spriteList;
    for (size_t index = 0; index < followers.size() && index < sprites.size(); ++index) {
        const std::string name = followers[index] ? followers[index]->Name() : std::string();
        auto commander = std::make_shared<CBDelegationCommander>();
        commander->Init(followers[index], sprites[index], name + std::to_string(namesakes[name]++));
        commander->onComplete = [self](std::shared_ptr<CBDelegationCommander> faded) {
            if (const auto anim = self.lock()) anim->OnCommanderFadedOut(faded);
        };
        m_ListCommanders.push_back(std::move(commander));
    }
    for (const auto& commander : std::vector(m_ListCommanders)) commander->PlayAnimation(true);
    const auto walk = m_SpriteQueueConfig ? m_SpriteQueueConfig->GetComponent<PathAnimSequence>() : nullptr;
    const bool setsOut = walk && (walk->IsPlaying() || walk->IsWaitingForPaths());
    if (!m_ListCommanders.empty() && setsOut) return;
    // Nobody walks (a city without instancing has no walkers for the commanders, and commanders without a sequence or a
    // path that it can walk stand where they wait), so the path never completes: the scene ends as if it had, once the
    // call has returned.
    Timer::TimeTool::Instance()->Delay(0, [self, stops = m_stops] {
        if (const auto anim = self.lock(); anim && anim->m_stops == stops) anim->OnPathComplete();
    });
}

void CBDelegationAnim::Interrupt() {
    // With nobody to fade out, a scene that walks nobody ends at once, and does not report.
    if (m_ListCommanders.empty()) return Stop();
    m_ListAnimCommandersMark = m_ListCommanders;
    // A commander may stop the whole scene from inside its fade, which clears the list.
    for (const auto& commander : std::vector(m_ListCommanders)) commander->PlayAnimation(false);
}

void CBDelegationAnim::OnPathComplete() {
    // A walk that ends while the commanders fade out of an interruption is no completion: the fade ends the scene.
    if (!m_ListAnimCommandersMark.empty()) return;
    const std::shared_ptr<CBDelegationAnim> keep = SharedFrom(this);
    const int play = m_plays;
    for (const DelegateAnimationComplete& handler : std::vector(onComplete)) {
        try {
            handler(keep);
        } catch (const std::exception& error) {
            Debug::LogException(error, m_InnerCtorAnimName);
        }
    }
    // A handler that played the scene again has started it afresh, which is not to be stopped.
    if (m_plays == play) Stop();
}

void CBDelegationAnim::OnCommanderFadedOut(const std::shared_ptr<CBDelegationCommander>& commander) {
    if (m_ListAnimCommandersMark.empty()) return;
    std::erase(m_ListAnimCommandersMark, commander);
    if (m_ListAnimCommandersMark.empty()) Stop();
}

void CBDelegationAnim::ClearCommanders() {
    m_ListAnimCommandersMark.clear();
    for (const auto& commander : std::exchange(m_ListCommanders, {})) commander->Clear();
}

void CBDelegationAnim::Stop() {
    ++m_stops;
    ClearCommanders();
    if (m_SpriteQueueConfig) m_SpriteQueueConfig->HideSprite();
    if (m_Node) m_Node->SetActive(false);
}

void CBDelegationAnim::Clear() {
    onComplete.clear();
    Stop();
    m_Node = nullptr;
    if (m_SpriteQueueConfig) m_SpriteQueueConfig->Dispose();
    m_InnerSpriteManager = nullptr;
    m_InnerCreator.reset();
    m_SpriteQueueConfig = nullptr;
    m_PathAnimSeq = nullptr;
}

}  // namespace GameFramework
