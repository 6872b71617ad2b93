// The crowd's frames: sheet animations, directions, colours and positions refreshed each frame.
#include "client/framework/boot/Debug.h"
#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "engine/base/Time.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"

namespace GameFramework {

using namespace Engine;

namespace {

// A run is played from 0.4 of a frame after its start to 0.1 before its end, so that rounding never shows a neighbour.
constexpr float kLeadIn = 2.6666667f;
constexpr float kMargins = 3.3333333f;

/// What a frame's name says: "[family-]action-picture-frame".
struct RunName {
    std::string_view family, action, picture;

    static RunName Of(std::string_view name, std::string_view atlas) {
        const auto takeLast = [&name] {
            const size_t dash = name.rfind('-');
            const std::string_view last = name.substr(dash + 1);
            name = name.substr(0, dash == std::string_view::npos ? 0 : dash);
            return last;
        };
        takeLast();
        const std::string_view picture = takeLast();
        const std::string_view action = takeLast();
        return {name.empty() ? atlas : name, action, picture == "6" ? "1" : picture};
    }
    bool IsValid() const { return !action.empty() && picture.size() == 1 && picture[0] >= '1' && picture[0] <= '5'; }
    bool operator==(const RunName&) const = default;
};

/// A follow object's round trip through its parent's space may move it a hair off the parking place.
[[gnu::always_inline]] inline bool IsParked(const Vector3& position) {
    const Vector3 off = glm::abs(position - AnimSpriteCreator::PARKED_POSITION);
    return off.x < 0.5f && off.y < 0.5f && off.z < 0.5f;
}

bool IsHidden(const AnimSprite& sprite) {
    return sprite.AnimSequence() && sprite.AnimSequence()->now_anmiationType == SPRITE_ACTION_ENUM::UN_VISIBLE;
}

bool Has(const CrowdMember& member, CrowdMember::Flag flag) {
    return (member.flags & flag) != 0;
}

}  // namespace

void AnimSpriteCreator::SetTextureSheetAnimation() {
    if (IsDestroyed()) return;
    SpriteResourceManager::Sprites frames = resourceManager.GetSprites(altasName);
    if (frames.empty()) return;
    if (const auto& material = particlesMaterial->material) material->SetMainTexture(frames.front()->GetTexture());
    if (!ptSystem->Sheet().empty()) return;

    ++particlesMaterial->users;
    offest = frames.front()->LocalRect().width;
    if (!std::exchange(haveUsed, true)) BuildRunTable(frames);
    ptSystem->SetSheet(std::move(frames));
    LookAgainAtAll();
}

void AnimSpriteCreator::LookAgainAtAll() {
    // Sprites made before the atlas arrived took a lifetime and runs of none: each particle's lifetime now covers the
    // atlas, and each sprite applies its run, mirror and size again, its phase carried over.
    std::vector<Particle>& particles = Particles();
    for (size_t index = 0; index < members.size(); ++index) {
        members[index].flags |= CrowdMember::LOOK;
        ZEBSpritePool[index]->dircet = -1;
        particles[index].startLifetime = allLifeTime;
    }
}

void AnimSpriteCreator::RemoveTextureSheetAnimation() {
    if (IsDestroyed()) return;
    const bool wasLastUser = !ptSystem->Sheet().empty() && --particlesMaterial->users == 0;
    if (wasLastUser && particlesMaterial->material) particlesMaterial->material->SetMainTexture(nullptr);
    ptSystem->SetSheet({});
    resourceManager.SetSpritesNotUseTag(altasName);
}

void AnimSpriteCreator::BuildRunTable(const SpriteResourceManager::Sprites& frames) {
    const auto lifetimeOf = [](size_t count) { return static_cast<float>(count) / FRAME_PER_SECOND * DURATION_EXTEND; };
    for (size_t first = 0, end = 0; first < frames.size(); first = end) {
        const RunName run = RunName::Of(frames[first]->Name(), altasName);
        while (end < frames.size() && RunName::Of(frames[end]->Name(), altasName) == run) ++end;
        // A misnamed frame is never shown, but it takes its share of the lifetime all the same.
        allLifeTime = lifetimeOf(end);
        if (!run.IsValid()) continue;
        lastFamily = nullptr;
        const int family = SpriteHashDic[std::string(run.family)] = SpriteNameHash(run.family);
        const auto action = static_cast<size_t>(SpriteFrameController::ParseAnimationName(run.action));
        SpriteDic[family][action][run.picture[0] - '1'] = {allLifeTime + kLeadIn, lifetimeOf(end - first)};
    }
}

AnimInfoData AnimSpriteCreator::GetAnimInfoData(int familyHash, SPRITE_ACTION_ENUM action, int picture) const {
    // A crowd is mostly of one family, so the last one found is kept at hand.
    if (!lastFamily || lastFamily->first != familyHash) {
        const auto family = SpriteDic.find(familyHash);
        if (family == SpriteDic.end()) return {};
        lastFamily = &*family;
    }
    const FamilyRuns& runs = lastFamily->second;
    if (static_cast<size_t>(action) >= runs.size() || picture < 0 || picture >= MAX_SPRITE_DIRECTION) return {};
    return runs[static_cast<size_t>(action)][picture];
}

std::optional<int> AnimSpriteCreator::GetSpriteHashCode(const std::string& spriteName) const {
    const auto found = SpriteHashDic.find(spriteName);
    return found != SpriteHashDic.end() ? std::optional(found->second) : std::nullopt;
}

[[gnu::always_inline]] inline AnimInfoData AnimSpriteCreator::RunOf(const AnimSprite& sprite) const {
    const int picture = SpriteFrameController::GetFlipIndex(sprite.dircet);
    const auto action = static_cast<size_t>(sprite.Action());
    // The usual case, a sprite of the family last looked up, without the call.
    if (lastFamily && lastFamily->first == sprite.SpriteNameHashCode() && action < lastFamily->second.size() &&
        picture >= 0 && picture < MAX_SPRITE_DIRECTION)
        return lastFamily->second[action][picture];
    return GetAnimInfoData(sprite.SpriteNameHashCode(), sprite.Action(), picture);
}

void AnimSpriteCreator::RefreshDirection() {
    std::vector<Particle>& particles = Particles();
    AnimInfoData run;
    for (size_t index = 0; index < members.size(); ++index) {
        if (members[index].flags & (CrowdMember::LOOK | CrowdMember::REAPPLY | CrowdMember::BOUND))
            RefreshDirectionOf(*ZEBSpritePool[index], members[index], particles[index], run);
    }
}

void AnimSpriteCreator::RefreshColor() {
    std::vector<Particle>& particles = Particles();
    for (size_t index = 0; index < members.size(); ++index) {
        if (Has(members[index], CrowdMember::TINTED)) RefreshColorOf(*ZEBSpritePool[index], particles[index]);
    }
}

void AnimSpriteCreator::RefreshPositions() {
    const float seconds = Time::Delta();
    std::vector<Particle>& particles = Particles();
    for (size_t index = 0; index < members.size(); ++index)
        RefreshPositionOf(index, members[index], particles[index], seconds);
    CompleteMoves();
}

void AnimSpriteCreator::RefreshFrame() {
    // A sprite's steps read and write that sprite alone, so they are taken together, in one pass over the crowd's
    // members, which reaches a sprite object only where a member's flags ask for it. The handlers of finished moves
    // must still run before any lifetime is refreshed, and may change any sprite: once a move has finished, the pass
    // refreshes no more lifetimes, and those already refreshed are put back for the lifetime step to take again after
    // the handlers.
    const float seconds = Time::Delta(), step = seconds * DURATION_EXTEND;
    std::vector<Particle>& particles = Particles();
    // One entry a sprite, written in place: it grows with the crowd and never shrinks.
    if (agedBefore.size() < members.size()) agedBefore.resize(members.size());
    size_t aged = members.size();
    for (size_t index = 0; index < members.size(); ++index) {
        CrowdMember& member = members[index];
        Particle& particle = particles[index];
        if (member.flags & (CrowdMember::LOOK | CrowdMember::BOUND)) {
            AnimInfoData run;
            RefreshDirectionOf(*ZEBSpritePool[index], member, particle, run);
        } else if (Has(member, CrowdMember::REAPPLY)) {
            // Nothing that picks the run, mirror or size changed since it was applied, nor did the parking place take
            // the size that the position step gives back: only the phase is carried over again.
            particle.remainingLifetime = member.startLifetime - member.animationPhase;
        }
        if (Has(member, CrowdMember::TINTED)) RefreshColorOf(*ZEBSpritePool[index], particle);
        RefreshPositionOf(index, member, particle, seconds);
        if (aged != members.size()) continue;
        if (!completionCallbacks.empty()) {
            aged = index;
            continue;
        }
        agedBefore[index] = {particle.remainingLifetime, member.animationPhase, member.loopCount};
        RefreshLifeTimeOf(index, member, particle, step);
    }
    if (completionCallbacks.empty()) return;
    for (size_t index = 0; index < aged; ++index) {
        particles[index].remainingLifetime = agedBefore[index].remainingLifetime;
        members[index].animationPhase = agedBefore[index].animationPhase;
        members[index].loopCount = agedBefore[index].loopCount;
    }
    CompleteMoves();
    RefreshLifeTime();
}

bool AnimSpriteCreator::RefreshDirectionOf(AnimSprite& sprite, CrowdMember& member, Particle& particle,
                                           AnimInfoData& run) {
    if (const PathAnimSequence* sequence = sprite.AnimSequence().Get()) {
        if (sprite.Trans()) sprite.m_rotation = sprite.Trans()->Forward();
        particle.color = IsHidden(sprite) ? Color::Clear() : Color::White();
        if (IsHidden(sprite)) return false;
        if (sprite.m_action != sequence->now_anmiationType) sprite.SetChangeAction(true);
        sprite.m_action = sequence->now_anmiationType;
    }
    member.flags &= ~CrowdMember::LOOK;
    const int direction = frameController.GetDirectionIndex(sprite.Rotation());
    if (direction == sprite.dircet && !sprite.ChangeAction()) {
        member.runEnd = RunOf(sprite).duration - kMargins;
        return false;
    }

    sprite.dircet = direction;
    sprite.flip = SpriteFrameController::CheckFlip(direction);
    run = RunOf(sprite);
    member.runEnd = run.duration - kMargins;
    member.startLifetime = run.duration + (allLifeTime - run.labelLifeTime);
    particle.remainingLifetime = member.startLifetime - member.animationPhase;
    particle.size = DrawnSize(sprite);
    return true;
}

Vector3 AnimSpriteCreator::DrawnSize(const AnimSprite& sprite) const {
    const float width = sprite.SpriteSize() * offest;
    return {sprite.flip ? -width : width, width, 1};
}

void AnimSpriteCreator::RefreshColorOf(const AnimSprite& sprite, Particle& particle) {
    if (sprite.IsRefreshColor() && !IsHidden(sprite)) particle.color = sprite.color.ToColor32();
}

[[gnu::always_inline]] inline void AnimSpriteCreator::RefreshPositionOf(size_t index, CrowdMember& member,
                                                                        Particle& particle, float seconds) {
    if (Has(member, CrowdMember::MOVING)) {
        member.position += seconds * member.velocity;
        member.moveTimeLeft -= seconds;
        if (member.moveTimeLeft <= 0) completionCallbacks.push_back(ZEBSpritePool[index]->TakeFinishedMove());
    }
    const bool bound = Has(member, CrowdMember::BOUND);
    if (bound && ZEBSpritePool[index]->Trans()) member.position = ZEBSpritePool[index]->Trans()->Position();
    particle.position = member.position + member.offset;
    // A walker that waits at the parking place for its turn on the path costs nothing there, nor one on a hidden step
    // of it, whose quad would draw nothing.
    if (IsParked(member.position) || (bound && IsHidden(*ZEBSpritePool[index]))) {
        particle.size = {};
    } else if (!particle.Shows()) {
        particle.size = DrawnSize(*ZEBSpritePool[index]);
    }
}

void AnimSpriteCreator::CompleteMoves() {
    // A handler may dispose of this creator, which empties the queue.
    for (size_t index = 0; index < completionCallbacks.size(); ++index) {
        try {
            std::exchange(completionCallbacks[index], {})();
        } catch (const std::exception& error) {
            Debug::LogException(error, altasName);
        }
    }
    completionCallbacks.clear();
}

void AnimSpriteCreator::RefreshLifeTime() {
    const float step = Time::Delta() * DURATION_EXTEND;
    std::vector<Particle>& particles = Particles();
    for (size_t index = 0; index < members.size(); ++index)
        RefreshLifeTimeOf(index, members[index], particles[index], step);
}

[[gnu::always_inline]] inline void AnimSpriteCreator::RefreshLifeTimeOf(size_t index, CrowdMember& member,
                                                                        Particle& particle, float step) const {
    // A sprite changed since its direction step, as by a finished move's handler, may show another run already.
    const float end = Has(member, CrowdMember::LOOK) ? RunOf(*ZEBSpritePool[index]).duration - kMargins : member.runEnd;
    float phase = member.startLifetime - (particle.remainingLifetime - step * member.speed);
    // Run backwards, by a speed below zero or no number, or from a lifetime that no direction step has placed in a run
    // yet, it would show the frames before its run, which are other runs': it starts again.
    phase = phase >= 0 ? phase : 0;
    if (phase > end) {
        if (member.loopCount > 0) --member.loopCount;
        phase = 0;
    }
    if (member.loopCount == 0) phase = end;
    member.animationPhase = phase;
    particle.remainingLifetime = member.startLifetime - phase;
}

}  // namespace GameFramework
