#pragma once

#include <array>
#include <span>
#include <unordered_map>

#include "client/sprites/crowd/AnimSprite.h"
#include "client/sprites/crowd/SpriteFrameController.h"
#include "client/sprites/crowd/SpriteResourceManager.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

/// One run of frames in an atlas, in units of particle lifetime. All zero for a run that isn't there.
struct AnimInfoData {
    /// The age at which the run ends, and a little more.
    float labelLifeTime = 0;
    float duration = 0;
};

/// The material that the creators of one atlas share, and how many of them draw with it now.
struct AtlasMaterial {
    std::shared_ptr<Engine::Material> material;
    int users = 0;
};

/// Draws a crowd from one atlas with one particle system, a particle for each sprite. The system shows the frame that a
/// particle's age picks, so animating a sprite is steering its particle's remaining lifetime.
/// Made and disposed of by the `SpriteParticleSystemManager`; once disposed of it makes no more sprites.
///
/// Spread over AnimSpriteCreator.cpp and AnimSpriteCreatorFrames.cpp (frames).
class AnimSpriteCreator : public Engine::Object {
public:
    static constexpr int EXTENT_CAPACITY = 12;
    static constexpr float FRAME_PER_SECOND = 15;
    /// Units of lifetime in a second.
    static constexpr float DURATION_EXTEND = 100;
    static constexpr int MAX_SPRITE_DIRECTION = 5;
    /// Where a sprite waits out of sight until something places it: it is not drawn, nor counted in the crowd's bounds,
    /// while it stands there.
    static inline const Engine::Vector3 PARKED_POSITION{-1000};

    /// A family's runs, by action and picture.
    using FamilyRuns =
        std::array<std::array<AnimInfoData, MAX_SPRITE_DIRECTION>, static_cast<size_t>(SPRITE_ACTION_ENUM::DEAD) + 1>;

    AnimSpriteCreator(std::shared_ptr<Interface_AnimSpriteSupportTemplate> support,
                      Engine::Handle<Engine::SceneObject> node, std::string atlas, int atlasHash,
                      std::shared_ptr<AtlasMaterial> material, int capacity);
    ~AnimSpriteCreator() override;

    std::shared_ptr<AnimSprite> AddParticleFromUnitPars(const std::string& spriteName);
    AnimSprites AddParticleFromUnitPars(int count, const std::string& spriteName);
    /// Sprites of other creators are skipped.
    void ForceRemoveParticle(std::shared_ptr<AnimSprite> sprite) { ForceRemoveParticle(std::span(&sprite, 1)); }
    void ForceRemoveParticle(std::span<const std::shared_ptr<AnimSprite>> sprites);
    void CheckAndFixArray(int countToAdd);

    /// A frame's steps, in order. The last hands the particles to the system.
    void RefreshDirection();
    void RefreshColor();
    void RefreshPositions();
    void RefreshLifeTime();
    /// All four steps of a frame, with the same outcome as calling them in turn.
    void RefreshFrame();

    void SetTextureSheetAnimation();
    void RemoveTextureSheetAnimation();
    AnimInfoData GetAnimInfoData(int familyHash, SPRITE_ACTION_ENUM action, int picture) const;
    /// None for a family that the atlas lacks.
    std::optional<int> GetSpriteHashCode(const std::string& spriteName) const;

    /// Draws as if it were that much nearer.
    void SetRanderPriority(float priority);
    void SetPropertyBlock(const Engine::PropertyBlock& block);
    void GetPropertyBlock(Engine::PropertyBlock& block) const;

    /// The first key given is the one that all sprites get.
    static void SetVisitKey(int key);

    void Dispose();
    bool IsDestroyed() const override { return !ptSystem; }

    const std::string& AltasName() const { return altasName; }
    int AltasNameHashCode() const { return altasNameHashCode; }
    std::string CreatorName() const { return systemGo ? systemGo->Name() : std::string(); }
    Engine::Handle<Engine::SceneObject> SystemObject() const { return systemGo; }
    /// The width of a frame in world units.
    float SizeOffset() const { return offest; }
    const std::unordered_map<int, FamilyRuns>& AnimationInfoDictionary() const { return SpriteDic; }
    int ParticleCount() const { return static_cast<int>(ZEBSpritePool.size() - gaps); }
    /// The atlases it has read. A tool that makes its frames itself hands them over here before the first sprite.
    SpriteResourceManager& Atlases() { return resourceManager; }
    /// Draws with the atlas's material again, for one that arrived after the creator was made.
    void ApplyMaterial();
    /// Moves the crowd onto `node`, made from the node template that arrived after the creator: its particles, frames,
    /// drawing and place in the scene go over, and the stand-in node that it was made on is destroyed.
    void TakeNode(Engine::Handle<Engine::SceneObject> node);

private:
    void BuildRunTable(const SpriteResourceManager::Sprites& frames);
    /// Has every sprite's direction step apply its run, mirror and size again, as after its run table or frame width
    /// changed.
    void LookAgainAtAll();
    /// One sprite's share of a step.
    /// Returns whether the sprite's direction or action made it look its run up, which it then keeps in `run`.
    bool RefreshDirectionOf(AnimSprite& sprite, CrowdMember& member, Engine::Particle& particle, AnimInfoData& run);
    static void RefreshColorOf(const AnimSprite& sprite, Engine::Particle& particle);
    void RefreshPositionOf(size_t index, CrowdMember& member, Engine::Particle& particle, float seconds);
    /// `step` is in units of lifetime.
    void RefreshLifeTimeOf(size_t index, CrowdMember& member, Engine::Particle& particle, float step) const;
    /// Calls the handlers of the moves that finished in this frame's positions.
    void CompleteMoves();
    AnimInfoData RunOf(const AnimSprite& sprite) const;
    /// The particle's size for the sprite's frame width and mirror.
    Engine::Vector3 DrawnSize(const AnimSprite& sprite) const;

    static inline int visitKey = -1;

    Engine::Handle<Engine::SceneObject> systemGo;
    Engine::Handle<Engine::ParticleSystem> ptSystem;
    Engine::Handle<Engine::ParticleRenderer> pRenderer;
    /// Particle i is sprite i's: the system's own placed particles, written in place, or without a system a stand-in
    /// of as many blank ones, which nothing draws.
    std::vector<Engine::Particle>& Particles();
    /// The same without closing the gaps that sprites left, for what only appends or leaves.
    std::vector<Engine::Particle>& ParticlesWithGaps();
    /// Closes the gaps of the sprites that left since, in one pass, keeping the order of those that stay.
    void CloseGaps();
    std::vector<Engine::Particle> detachedParticles;
    /// None where a sprite left and its gap is not closed yet; its particle waits at the parking place till then.
    AnimSprites ZEBSpritePool;
    size_t gaps = 0;
    size_t firstGap = 0;
    /// Sprite i's per-frame state, which the sprite reaches through its index.
    std::vector<CrowdMember> members;
    std::vector<Engine::Delegate<void()>> completionCallbacks;
    /// What RefreshFrame's pass found before it refreshed each lifetime, in case a finished move's handler runs.
    struct Aging {
        float remainingLifetime;
        float animationPhase;
        int loopCount;
    };
    std::vector<Aging> agedBefore;

    std::string altasName;
    int altasNameHashCode;
    std::unordered_map<int, FamilyRuns> SpriteDic;
    /// The family that GetAnimInfoData found last; its entry stays put until SpriteDic is rebuilt or cleared.
    mutable const std::pair<const int, FamilyRuns>* lastFamily = nullptr;
    std::unordered_map<std::string, int> SpriteHashDic;
    float offest = 0;
    /// The lifetime that covers every frame of the atlas.
    float allLifeTime = 0;
    bool haveUsed = false;

    SpriteFrameController frameController;
    SpriteResourceManager resourceManager;
    std::shared_ptr<AtlasMaterial> particlesMaterial;
    Engine::Vector3 rotation3D;
};

}  // namespace GameFramework
