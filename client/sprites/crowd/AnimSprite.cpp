#include "client/sprites/crowd/AnimSprite.h"

#include "client/framework/boot/Debug.h"
#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "engine/base/Random.h"

namespace GameFramework {

using namespace Engine;

int SpriteNameHash(std::string_view name) {
    return static_cast<int>(std::hash<std::string_view>()(name));
}

bool CheckVisitKey(int held, int offered) {
    if (held != offered) Debug::LogError("非法VIsitor！！！！！");
    return held == offered;
}

const SpriteMoveAction SpriteMoveAction::null_action;

SpriteMoveAction::SpriteMoveAction(const Vector3& start, const Vector3& target, float seconds, Delegate<void()> handler,
                                   float animationSpeed)
    : startPosition(start),
      targetPosition(target),
      time(seconds),
      CompletionHandler(std::move(handler)),
      speed(animationSpeed),
      speedMove(seconds != 0 ? (target - start) / seconds : Vector3()) {
    static uint32_t count_index = 0;
    actionId = static_cast<int>(count_index++ & std::numeric_limits<int>::max());
}

void AnimSprite::SetSpriteName(std::string name) {
    m_spriteNameHash = SpriteNameHash(name);
    m_spriteName = std::move(name);
}

std::string AnimSprite::AltasName() const {
    return ptSystemNode ? ptSystemNode->AltasName() : std::string();
}

int AnimSprite::AltasNameHashCode() const {
    return ptSystemNode ? ptSystemNode->AltasNameHashCode() : -1;
}

void AnimSprite::PlayAnimation() const {
    if (!animSequence) Debug::LogError("未添加动画序列，请添加动画序列或使用自定义位移");
}

void AnimSprite::PlayAnimation(const SpriteMoveAction& move, bool differentFrame) {
    if (differentFrame && ptSystemNode) {
        const AnimInfoData walk = ptSystemNode->GetAnimInfoData(m_spriteNameHash, SPRITE_ACTION_ENUM::WALK, 0);
        animationPhase = Random::Range(0.0f, walk.duration);
    }
    startPoint = position = move.startPosition;
    dirctPoint = move.targetPosition;
    rotation = Math::Normalize(dirctPoint - startPoint);
    speed = move.speed;
    if (move.time != 0) moveAction = move;
}

void AnimSprite::StopSpriteAnimation() {
    if (animSequence) {
        animSequence->StopSpriteAnimation();
    } else {
        moveAction = SpriteMoveAction::null_action;
    }
}

void AnimSprite::Dispose() {
    static_cast<AnimSpriteState&>(*this) = {};
    m_spriteName.clear();
    m_spriteNameHash = 0;
}

}  // namespace GameFramework
