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
bool IsParked(const Vector3& position) {
    return glm::all(glm::lessThan(glm::abs(position - AnimSpriteCreator::PARKED_POSITION), Vector3(0.5f)));
}

bool IsHidden(const AnimSprite& sprite) {
    return sprite.animSequence && sprite.animSequence->now_anmiationType == SPRITE_ACTION_ENUM::UN_VISIBLE;
}

/// How many sprites ahead of the crowd's pass their state is fetched into the cache.
constexpr size_t kFetchAhead = 8;

/// Asks for the cache lines of a sprite that the pass reads: its state, and its name's hash after it.
void FetchAhead(const AnimSprite& sprite) {
    const auto* start = reinterpret_cast<const char*>(&sprite);
    constexpr size_t kLine = 64;
    for (size_t at = 0; at < sizeof(AnimSprite); at += kLine) __builtin_prefetch(start + at);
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
    const auto action = static_cast<size_t>(sprite.action);
    // The usual case, a sprite of the family last looked up, without the call.
    if (lastFamily && lastFamily->first == sprite.SpriteNameHashCode() && action < lastFamily->second.size() &&
        picture >= 0 && picture < MAX_SPRITE_DIRECTION)
        return lastFamily->second[action][picture];
    return GetAnimInfoData(sprite.SpriteNameHashCode(), sprite.action, picture);
}

void AnimSpriteCreator::RefreshDirection() {
    std::vector<Particle>& particles = Particles();
    AnimInfoData run;
    for (size_t index = 0; index < ZEBSpritePool.size(); ++index)
        RefreshDirectionOf(*ZEBSpritePool[index], particles[index], run);
}

void AnimSpriteCreator::RefreshColor() {
    std::vector<Particle>& particles = Particles();
    for (size_t index = 0; index < ZEBSpritePool.size(); ++index)
        RefreshColorOf(*ZEBSpritePool[index], particles[index]);
}

void AnimSpriteCreator::RefreshPositions() {
    const float seconds = Time::Delta();
    std::vector<Particle>& particles = Particles();
    for (size_t index = 0; index < ZEBSpritePool.size(); ++index)
        RefreshPositionOf(*ZEBSpritePool[index], particles[index], seconds);
    CompleteMoves();
}

void AnimSpriteCreator::RefreshFrame() {
    // A sprite's steps read and write that sprite alone, so they are taken together, in one pass over the crowd. The
    // handlers of finished moves must still run before any lifetime is refreshed, and may change any sprite: once a
    // move has finished, the pass refreshes no more lifetimes, and those already refreshed are put back for the
    // lifetime step to take again after the handlers.
    const float seconds = Time::Delta(), step = seconds * DURATION_EXTEND;
    std::vector<Particle>& particles = Particles();
    agedBefore.clear();
    for (size_t index = 0; index < ZEBSpritePool.size(); ++index) {
        AnimSprite& sprite = *ZEBSpritePool[index];
        Particle& particle = particles[index];
        // Each sprite is an object of its own on the heap: its state is asked for a few sprites ahead of the pass.
        if (index + kFetchAhead < ZEBSpritePool.size()) FetchAhead(*ZEBSpritePool[index + kFetchAhead]);
        AnimInfoData run;
        const bool found = RefreshDirectionOf(sprite, particle, run);
        RefreshColorOf(sprite, particle);
        RefreshPositionOf(sprite, particle, seconds);
        if (!completionCallbacks.empty()) continue;
        agedBefore.push_back({particle.remainingLifetime, sprite.animationPhase, sprite.loopCount});
        // The colour and position steps leave the run as the direction step found it.
        RefreshLifeTimeOf(sprite, particle, step, found ? run : RunOf(sprite));
    }
    if (completionCallbacks.empty()) return;
    for (size_t index = 0; index < agedBefore.size(); ++index) {
        AnimSprite& sprite = *ZEBSpritePool[index];
        particles[index].remainingLifetime = agedBefore[index].remainingLifetime;
        sprite.animationPhase = agedBefore[index].animationPhase;
        sprite.loopCount = agedBefore[index].loopCount;
    }
    CompleteMoves();
    RefreshLifeTime();
}

bool AnimSpriteCreator::RefreshDirectionOf(AnimSprite& sprite, Particle& particle, AnimInfoData& run) {
    if (const PathAnimSequence* sequence = sprite.animSequence.Get()) {
        if (sprite.trans) sprite.rotation = sprite.trans->Forward();
        particle.color = IsHidden(sprite) ? Color::Clear() : Color::White();
        if (IsHidden(sprite)) return false;
        if (sprite.action != sequence->now_anmiationType) sprite.changeAction = true;
        sprite.action = sequence->now_anmiationType;
    }
    const int direction = frameController.GetDirectionIndex(sprite.rotation);
    if (direction == sprite.dircet && !sprite.changeAction) return false;

    sprite.dircet = direction;
    sprite.flip = SpriteFrameController::CheckFlip(direction);
    run = RunOf(sprite);
    sprite.startLifetime = run.duration + (allLifeTime - run.labelLifeTime);
    particle.remainingLifetime = sprite.startLifetime - sprite.animationPhase;
    particle.size = DrawnSize(sprite);
    return true;
}

Vector3 AnimSpriteCreator::DrawnSize(const AnimSprite& sprite) const {
    const float width = sprite.spriteSize * offest;
    return {sprite.flip ? -width : width, width, 1};
}

void AnimSpriteCreator::RefreshColorOf(const AnimSprite& sprite, Particle& particle) {
    if (sprite.isRefreshColor && !IsHidden(sprite)) particle.color = sprite.color.ToColor32();
}

void AnimSpriteCreator::RefreshPositionOf(AnimSprite& sprite, Particle& particle, float seconds) {
    if (SpriteMoveAction& move = sprite.moveAction; move.ActionId() != -1) {
        sprite.position += seconds * move.SpeedMove();
        move.time -= seconds;
        if (move.time <= 0) {
            completionCallbacks.push_back(std::move(move.CompletionHandler));
            move = SpriteMoveAction::null_action;
        }
    }
    if (sprite.trans) sprite.position = sprite.trans->Position();
    particle.position = sprite.position + sprite.offset;
    // A walker that waits at the parking place for its turn on the path costs nothing there, nor one on a hidden step
    // of it, whose quad would draw nothing.
    if (IsParked(sprite.position) || IsHidden(sprite)) {
        particle.size = {};
    } else if (!particle.Shows()) {
        particle.size = DrawnSize(sprite);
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
    for (size_t index = 0; index < ZEBSpritePool.size(); ++index)
        RefreshLifeTimeOf(*ZEBSpritePool[index], particles[index], step, RunOf(*ZEBSpritePool[index]));
}

void AnimSpriteCreator::RefreshLifeTimeOf(AnimSprite& sprite, Particle& particle, float step, const AnimInfoData& run) {
    const float end = run.duration - kMargins;
    float phase = sprite.startLifetime - (particle.remainingLifetime - step * sprite.speed);
    if (phase > end) {
        if (sprite.loopCount > 0) --sprite.loopCount;
        phase = 0;
    }
    if (sprite.loopCount == 0) phase = end;
    sprite.animationPhase = phase;
    particle.remainingLifetime = sprite.startLifetime - phase;
}

}  // namespace GameFramework
