/*
 * Keeps a crowd of sprites as three parallel arrays, so that slot i of the sprite pool, of the
 * per-frame members and of the system's particles belong to one figure. Adding appends to all
 * three. Removing only empties the pool slot and parks the particle, and a later compaction moves
 * the survivors down in all three at once. The scene node is active only while the crowd has
 * sprites, and turning it on or off attaches or drops the sheet of frames. Disposal empties the
 * particle system handle, which makes adding and removing do nothing from then on.
 */
#include "client/sprites/crowd/AnimSpriteCreator.h"

#include <algorithm>

#include "client/framework/boot/Debug.h"
#include "client/sprites/crowd/SpriteVisitor.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "engine/base/Time.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

// The node must carry both a particle system and a particle renderer, since both are used here
// unchecked.
AnimSpriteCreator::AnimSpriteCreator(std::shared_ptr<Interface_AnimSpriteSupportTemplate> support,
                                     Handle<SceneObject> node, std::string atlas, int atlasHash,
                                     std::shared_ptr<AtlasMaterial> material, int capacity)
    : systemGo(node),
      ptSystem(node->GetComponent<ParticleSystem>()),
      pRenderer(node->GetComponent<ParticleRenderer>()),
      altasName(std::move(atlas)),
      altasNameHashCode(atlasHash),
      frameController(support),
      particlesMaterial(std::move(material)),
      rotation3D(support->GetBillBoardRotation()) {
    pRenderer->mode = ParticleRenderer::Mode::Billboard;
    pRenderer->SetSharedMaterial(particlesMaterial->material);
    // The cache is this creator's own, so it ends with it.
    resourceManager.onLateAtlas = [this](const std::string&) {
        // An inactive crowd can ignore the late atlas: the next sprite added activates the node
        // and sets the sheet then.
        if (systemGo && systemGo->ActiveSelf()) SetTextureSheetAnimation();
    };
    ptSystem->SetParticles({});
    Particles().reserve(capacity);
    ptSystem->SetSheet({});
    // Starting inactive sends the first added sprite through the branch that sets the sheet.
    systemGo->SetActive(false);
}

void AnimSpriteCreator::ApplyMaterial() {
    if (IsDestroyed()) return;
    pRenderer->SetSharedMaterial(particlesMaterial->material);
    const auto& material = particlesMaterial->material;
    // A replaced material has no atlas texture from this creator yet. With an empty sheet there is
    // none to give, and SetTextureSheetAnimation sets it later.
    if (material && !ptSystem->Sheet().empty()) material->SetMainTexture(ptSystem->Sheet().front()->GetTexture());
}

void AnimSpriteCreator::TakeNode(Handle<SceneObject> node) {
    const Handle<ParticleSystem> system = node ? node->GetComponent<ParticleSystem>() : nullptr;
    const Handle<ParticleRenderer> renderer = node ? node->GetComponent<ParticleRenderer>() : nullptr;
    // A node that can't be used is destroyed rather than left in the scene, and the crowd stays
    // where it was.
    if (IsDestroyed() || !system || !renderer) return Destroy(node);
    node->SetName(systemGo->Name());
    node->GetTransform().SetParent(systemGo->GetTransform().Parent());
    node->SetActive(systemGo->ActiveSelf());
    // This must run while `ptSystem` is still the old system, because Particles() reads through it
    // and closes the gaps first.
    system->EditParticles() = std::move(Particles());
    // The sheet is copied directly, not set through SetTextureSheetAnimation, so this creator
    // isn't counted twice among the material's users.
    system->SetSheet(ptSystem->Sheet());
    renderer->mode = pRenderer->mode;
    renderer->SetSharedMaterial(pRenderer->SharedMaterial());
    renderer->SetSortingBias(pRenderer->SortingBias());
    renderer->Properties() = pRenderer->Properties();
    Destroy(std::exchange(systemGo, node));
    ptSystem = system;
    pRenderer = renderer;
}

// Callers share ownership of the sprites and may keep them longer than the creator, so those still
// in the pool are disposed of here. After Dispose() the pool is empty.
AnimSpriteCreator::~AnimSpriteCreator() {
    for (const auto& sprite : ZEBSpritePool) {
        if (sprite) sprite->Dispose();
    }
}

std::shared_ptr<AnimSprite> AnimSpriteCreator::AddParticleFromUnitPars(const std::string& spriteName) {
    const AnimSprites sprites = AddParticleFromUnitPars(1, spriteName);
    return sprites.empty() ? nullptr : sprites.front();
}

AnimSprites AnimSpriteCreator::AddParticleFromUnitPars(int count, const std::string& spriteName) {
    if (IsDestroyed() || count <= 0) return {};
    if (!systemGo->ActiveSelf()) {
        systemGo->SetActive(true);
        SetTextureSheetAnimation();
    }
    // A crowd that is not stepped while sprites come and go keeps no more gaps than sprites.
    if (gaps > ZEBSpritePool.size() / 2) CloseGaps();
    resourceManager.SetSpritesUseTag(altasName, count);
    CheckAndFixArray(count);

    // The lifetime is read after the sheet was set above, which may have just worked it out. It is
    // still zero if the atlas hasn't arrived, and LookAgainAtAll corrects it later.
    const Particle particle{.position = PARKED_POSITION,
                            .rotation = rotation3D,
                            .size = {},
                            .startLifetime = allLifeTime,
                            .remainingLifetime = allLifeTime};
    for (int made = 0; made < count; ++made) {
        std::shared_ptr<SpriteVisitor> sprite = MemoryPoolMgr::Instance().GetSpriteVisitor();
        sprite->SetSpriteName(spriteName);
        sprite->active = true;
        sprite->SetSystemNode_v(this, visitKey);
        // ParticlesWithGaps() trims the particles to the pool's size, so it must not be called
        // again before the sprite joins the pool below, or the new particle would be cut off.
        ParticlesWithGaps().push_back(particle);
        members.emplace_back();
        // The sprite keeps the address of the vector and an index, not of its element, so later
        // growth of `members` doesn't leave it dangling.
        sprite->JoinCrowd(members, members.size() - 1);
        ZEBSpritePool.push_back(std::move(sprite));
    }
    return {ZEBSpritePool.end() - count, ZEBSpritePool.end()};
}

void AnimSpriteCreator::CheckAndFixArray(int countToAdd) {
    std::vector<Particle>& particles = ParticlesWithGaps();
    const size_t needed = particles.size() + std::max(countToAdd, 0);
    const size_t capacity = particles.capacity();
    // Grows in large steps so that sprites added one by one rarely reallocate. With 10 of 10 slots
    // taken and one more wanted, the candidates are 20, 11 and 22, so 22 are reserved.
    if (needed > capacity) particles.reserve(std::max({2 * capacity, needed, capacity + EXTENT_CAPACITY}));
    if (needed > members.capacity()) members.reserve(particles.capacity());
}

void AnimSpriteCreator::ForceRemoveParticle(std::span<const std::shared_ptr<AnimSprite>> sprites) {
    if (IsDestroyed()) return;
    // A sprite leaves its gap at once, and its particle waits out of sight; the gaps are closed in one pass when the
    // crowd is next stepped, so that a burst of leaving marches costs one pass over the crowd and not one each.
    std::vector<Particle>& particles = ParticlesWithGaps();
    for (const auto& sprite : sprites) {
        if (!sprite || sprite->ptSystemNode != this) continue;
        size_t index = sprite->m_index;
        // The stored index is the quick way; the search is for when it doesn't match. A sprite
        // found nowhere is still disposed of but leaves no gap.
        if (index >= ZEBSpritePool.size() || ZEBSpritePool[index] != sprite)
            index = static_cast<size_t>(std::ranges::find(ZEBSpritePool, sprite) - ZEBSpritePool.begin());
        sprite->Dispose();
        if (index == ZEBSpritePool.size()) continue;
        ZEBSpritePool[index] = nullptr;
        particles[index].position = PARKED_POSITION;
        particles[index].size = {};
        // Tracks the lowest gap, where compaction starts: removing slot 7 and then slot 3 gives 7,
        // then 3.
        firstGap = gaps++ == 0 ? index : std::min(firstGap, index);
    }
    const bool needed = ParticleCount() > 0;
    // Nobody is left, so the arrays are emptied now, before the node is switched off.
    if (!needed) CloseGaps();
    if (needed != systemGo->ActiveSelf()) {
        systemGo->SetActive(needed);
        needed ? SetTextureSheetAnimation() : RemoveTextureSheetAnimation();
    }
}

void AnimSpriteCreator::CloseGaps() {
    if (gaps == 0) return;
    std::vector<Particle>& particles = ParticlesWithGaps();
    // `kept` is the next slot to fill and never passes `index`, so nothing is overwritten before
    // it is moved. For A, gap, B, C it starts at 1, B goes to 1, C to 2, and the arrays are cut to
    // 3.
    size_t kept = firstGap;
    for (size_t index = firstGap; index < ZEBSpritePool.size(); ++index) {
        if (!ZEBSpritePool[index]) continue;
        ZEBSpritePool[kept] = std::move(ZEBSpritePool[index]);
        // The index must change together with the member's move, or the sprite would read and
        // write another's state.
        ZEBSpritePool[kept]->m_index = kept;
        members[kept] = members[index];
        particles[kept++] = particles[index];
    }
    ZEBSpritePool.resize(kept);
    members.resize(kept);
    particles.resize(kept);
    gaps = 0;
}

std::vector<Particle>& AnimSpriteCreator::Particles() {
    CloseGaps();
    return ParticlesWithGaps();
}

std::vector<Particle>& AnimSpriteCreator::ParticlesWithGaps() {
    ParticleSystem* system = ptSystem.Get();
    std::vector<Particle>& particles = system ? system->EditParticles() : detachedParticles;
    // Whoever else changes the system's particles cannot leave a sprite without one.
    if (particles.size() != ZEBSpritePool.size()) particles.resize(ZEBSpritePool.size());
    return particles;
}

void AnimSpriteCreator::SetRanderPriority(float priority) {
    if (pRenderer) pRenderer->SetSortingBias(-priority);
}

void AnimSpriteCreator::SetPropertyBlock(const PropertyBlock& block) {
    if (pRenderer) pRenderer->Properties() = block;
}

void AnimSpriteCreator::GetPropertyBlock(PropertyBlock& block) const {
    if (pRenderer) block = pRenderer->Properties();
}

void AnimSpriteCreator::SetVisitKey(int key) {
    // -1 stands for no key yet, so giving -1 leaves the choice open.
    if (visitKey == -1) visitKey = key;
}

void AnimSpriteCreator::Dispose() {
    // Comes first, so that IsDestroyed() already holds while the sprites are being disposed of.
    ptSystem = nullptr;
    for (const auto& sprite : std::exchange(ZEBSpritePool, {})) {
        if (sprite) sprite->Dispose();
    }
    gaps = 0;
    // Released only after the sprites were disposed of, since until then they reach their state
    // through this array.
    members = {};
    detachedParticles = {};
    completionCallbacks.clear();
    Destroy(std::exchange(pRenderer, {}));
    SpriteDic.clear();
    // It points into the table just cleared.
    lastFamily = nullptr;
    SpriteHashDic.clear();
    resourceManager.Dispose();
    // The holder is shared by the atlas's creators. Emptying it before destroying the material
    // means that the next one disposed of finds null and doesn't destroy it again.
    if (const auto material = std::exchange(particlesMaterial->material, {})) material->Destroy();
}

}  // namespace GameFramework
