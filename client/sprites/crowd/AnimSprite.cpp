/*
 * Holds what one sprite of a crowd shows and how it moves. Setters keep a value here and, where
 * the crowd has to know, set a flag on the sprite's member. A timed move is written to that member
 * as velocity and time left; when it is over, `TakeFinishedMove` gives up its handler.
 */
#include "client/sprites/crowd/AnimSprite.h"

#include "client/framework/boot/Debug.h"
#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "engine/base/Random.h"

namespace GameFramework {

using namespace Engine;

int SpriteNameHash(std::string_view name) {
    // Narrowed to int, so it may be negative and two names may share a value. The standard
    // promises the same hash only within one run, so it mustn't be saved.
    return static_cast<int>(std::hash<std::string_view>()(name));
}

// A mismatch is only logged; the caller has to act on the false result.
bool CheckVisitKey(int held, int offered) {
    if (held != offered) Debug::LogError("非法VIsitor！！！！！");
    return held == offered;
}

const SpriteMoveAction SpriteMoveAction::null_action;

// The move's velocity is the way divided by the time: 6 units in 3 seconds make 2 a second. A time
// of 0 skips the division.
SpriteMoveAction::SpriteMoveAction(const Vector3& start, const Vector3& target, float seconds, Delegate<void()> handler,
                                   float animationSpeed)
    : startPosition(start),
      targetPosition(target),
      time(seconds),
      CompletionHandler(std::move(handler)),
      speed(animationSpeed),
      speedMove(seconds != 0 ? (target - start) / seconds : Vector3()) {
    static uint32_t count_index = 0;
    // The mask keeps the low 31 bits, so the id after 2147483647 is 0 and none is negative.
    actionId = static_cast<int>(count_index++ & std::numeric_limits<int>::max());
}

void AnimSprite::SetSpriteName(std::string name) {
    // Hashed before the move below, which may leave `name` empty.
    m_spriteNameHash = SpriteNameHash(name);
    m_spriteName = std::move(name);
    Flag(CrowdMember::LOOK, true);
}

std::string AnimSprite::AltasName() const {
    return ptSystemNode ? ptSystemNode->AltasName() : std::string();
}

int AnimSprite::AltasNameHashCode() const {
    return ptSystemNode ? ptSystemNode->AltasNameHashCode() : -1;
}

void AnimSprite::SetRotation(const Vector3& facing) {
    SetLooked(m_rotation, facing);
}

void AnimSprite::SetAction(SPRITE_ACTION_ENUM action) {
    SetLooked(m_action, action);
}

void AnimSprite::SetChangeAction(bool raised) {
    SetLooked(m_changeAction, raised);
    Flag(CrowdMember::REAPPLY, raised);
}

void AnimSprite::SetSpriteSize(float size) {
    SetLooked(m_spriteSize, size);
}

void AnimSprite::SetRefreshColor(bool refresh) {
    m_isRefreshColor = refresh;
    Flag(CrowdMember::TINTED, refresh);
}

void AnimSprite::SetTrans(Handle<Transform> follow) {
    m_trans = std::move(follow);
    // Either a follow object or a sequence keeps the sprite bound, so taking one away doesn't
    // lower the flag while the other is there.
    Flag(CrowdMember::BOUND, m_trans || m_animSequence);
}

void AnimSprite::SetAnimSequence(Handle<PathAnimSequence> sequence) {
    m_animSequence = std::move(sequence);
    Flag(CrowdMember::BOUND, m_trans || m_animSequence);
}

void AnimSprite::PlayAnimation() const {
    if (!m_animSequence) Debug::LogError("未添加动画序列，请添加动画序列或使用自定义位移");
}

void AnimSprite::PlayAnimation(const SpriteMoveAction& move, bool differentFrame) {
    CrowdMember& member = Member();
    if (differentFrame && ptSystemNode) {
        const AnimInfoData walk = ptSystemNode->GetAnimInfoData(m_spriteNameHash, SPRITE_ACTION_ENUM::WALK, 0);
        // A random point within the walk's length, so that sprites sent off together needn't step
        // in unison.
        member.animationPhase = Random::Range(0.0f, walk.duration);
    }
    startPoint = member.position = move.startPosition;
    dirctPoint = move.targetPosition;
    SetRotation(Math::Normalize(dirctPoint - startPoint));
    member.speed = move.speed;
    // With no time the sprite is only placed, turned and given its animation speed; the move and
    // its handler aren't kept.
    if (move.time == 0) return;
    m_moveAction = move;
    member.velocity = move.SpeedMove();
    member.moveTimeLeft = move.time;
    member.flags |= CrowdMember::MOVING;
}

void AnimSprite::StopSpriteAnimation() {
    if (m_animSequence) {
        m_animSequence->StopSpriteAnimation();
        return;
    }
    // This drops the move's handler too, without calling it.
    m_moveAction = SpriteMoveAction::null_action;
    Flag(CrowdMember::MOVING, false);
}

Delegate<void()> AnimSprite::TakeFinishedMove() {
    // Taken out before the reset, which would destroy it. The caller gets it with the move already
    // cleared, so a handler that starts another move doesn't have that one wiped.
    Delegate<void()> handler = std::move(m_moveAction.CompletionHandler);
    m_moveAction = SpriteMoveAction::null_action;
    Flag(CrowdMember::MOVING, false);
    return handler;
}

void AnimSprite::Dispose() {
    // Resets only the `AnimSpriteState` part; a field outside it needs its own line here.
    static_cast<AnimSpriteState&>(*this) = AnimSpriteState();
    m_spriteName.clear();
    m_spriteNameHash = 0;
    m_crowd = nullptr;
    m_index = 0;
    m_own = {};
}

}  // namespace GameFramework
