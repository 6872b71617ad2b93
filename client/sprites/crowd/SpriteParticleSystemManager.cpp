/*
 * Runs the crowds of a scene from the loading of their assets to the refresh of each frame.
 * `InitManager` must come first: it starts the read of the node template and makes the root that
 * creators hang from. Creators are then grouped by atlas, and those of one atlas share a material
 * holder. Template and material may both arrive after the creators that need them, so
 * `TakeNodeTemplate` and `TakeMaterial` bring existing creators up to date. Commands to sprites
 * and creators pass through their visitor classes with the shared `visitKey`.
 */
#include "client/sprites/crowd/SpriteParticleSystemManager.h"

#include "client/framework/boot/Debug.h"
#include "client/sprites/SpriteContent.h"
#include "client/sprites/crowd/CreatorVisitor.h"
#include "client/sprites/crowd/SpriteVisitor.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Random.h"
#include "engine/graphics/Material.h"
#include "engine/motion/ParticleRenderer.h"
#include "engine/motion/ParticleSystem.h"

namespace GameFramework {

using namespace Engine;
using Self = SpriteParticleSystemManager;

namespace {

const ComponentClass<SpriteParticleSystemManager> kRegistered;

// The cast is unchecked and relies on the sprite really being a `SpriteVisitor`. A null sprite is
// logged and stays null through the cast, so callers must test the result.
SpriteVisitor* Visit(const std::shared_ptr<AnimSprite>& sprite) {
    if (!sprite) Debug::LogError("当前精灵为空，请检查");
    return static_cast<SpriteVisitor*>(sprite.get());
}

CreatorVisitor* Visit(const std::shared_ptr<AnimSpriteCreator>& creator) {
    if (!creator) Debug::LogError("禁止传入空的Creator进行创建粒子操作");
    return static_cast<CreatorVisitor*>(creator.get());
}

// Unlike `Visit`, this logs nothing: null simply means no sprite, or a sprite without a creator.
CreatorVisitor* CreatorOf(const std::shared_ptr<AnimSprite>& sprite) {
    return sprite ? static_cast<CreatorVisitor*>(sprite->ptSystemNode) : nullptr;
}

}  // namespace

void Self::InitManager(std::shared_ptr<Interface_AnimSpriteSupportTemplate> support) {
    // Clears the previous scene's creators and ends its reads, so the manager can be initialised
    // again.
    Dispose();
    interface_direct = std::move(support);
    m_templatePending = true;
    SpriteContent::Read<ObjectTemplate>(nullptr, particlePath, {&m_reads, [this](std::shared_ptr<ObjectTemplate> node) {
                                                                    TakeNodeTemplate(std::move(node));
                                                                }});
    particleRoot = SceneObject::Create("particleSystem_list", GetTransform());
    // The key is static, so all managers share the one drawn first. The range starts at 0, so a
    // drawn key can't be mistaken for the -1 that means none yet.
    if (visitKey == -1) visitKey = Random::Range(0, std::numeric_limits<int>::max());
}

void Self::Dispose() {
    // The list is emptied before the creators are disposed of, so code that runs meanwhile finds
    // no creators, and the loops of `OnUpdate` end if this was called from within them.
    for (const auto& creators : std::exchange(creatorList, {})) {
        for (const auto& creator : creators) creator->Dispose_Visit();
    }
    spriteNameDictionary.clear();
    spriteMaterialDictionary.clear();
    Engine::Destroy(std::exchange(particleRoot, {}));
    // Ended reads can't call back into this manager, whose callbacks hold a bare `this`.
    // `interface_direct` is kept, so directions can still be asked for after disposal.
    m_reads.End();
    m_nodeTemplate.reset();
    m_templatePending = false;
    m_waitingForTemplate.clear();
}

void Self::TakeNodeTemplate(std::shared_ptr<ObjectTemplate> node) {
    // Cleared whatever the answer was: from here `MakeNode` gives either a copy of the template or
    // null.
    m_templatePending = false;
    // One that can't draw a crowd is as good as none.
    const Handle<SceneObject> prototype = node ? node->Prototype() : nullptr;
    if (node &&
        !(prototype && prototype->GetComponent<ParticleSystem>() && prototype->GetComponent<ParticleRenderer>())) {
        Debug::LogErrorFormat("{0} has no particle system and renderer", particlePath);
        node.reset();
    }
    if (node) {
        // Every scene that shows crowds reads the template again, and gets the same one while its bundle stays. Tied
        // once: each tie lasts as long as the template, so one a scene would pile up, with the ended references of the
        // bundle's other readers trapped beneath them.
        static std::weak_ptr<ObjectTemplate> tied;
        if (tied.lock() != node) SpriteContent::ResourceLoader::AddLifeRef(node, particlePath);
        tied = node;
        node->SetName("ParticleSystemBase");
        m_nodeTemplate = std::move(node);
    }
    // The waiting creators are held weakly, so one that has since been released or destroyed is
    // skipped, not revived.
    for (const std::weak_ptr<CreatorVisitor>& waiting : std::exchange(m_waitingForTemplate, {})) {
        const std::shared_ptr<CreatorVisitor> creator = waiting.lock();
        if (!creator || creator->IsDestroyed()) continue;
        if (m_nodeTemplate) {
            creator->TakeNode(m_nodeTemplate->Instantiate());
            continue;
        }
        Debug::LogErrorFormat("{0} can't be made without {1}", creator->CreatorName(), particlePath);
        creator->Dispose_Visit();
    }
}

Handle<SceneObject> Self::MakeNode() const {
    if (m_nodeTemplate) return m_nodeTemplate->Instantiate();
    if (!m_templatePending) return nullptr;
    // A stand-in that draws nothing, until the template that another read is loading arrives.
    const Handle<SceneObject> node = SceneObject::Create("ParticleSystemBase");
    node->AddComponent<ParticleSystem>()->playOnActivation = false;
    node->GetOrAddComponent<ParticleRenderer>()->SetEnabled(false);
    return node;
}

Self::Creator Self::CreateSpriteCreator(const std::string& atlas, const std::string& creatorName,
                                        const std::string& materialName) {
    if (!particleRoot) return nullptr;
    // The name alone decides. An existing creator is returned even if another atlas or material is
    // asked for.
    if (Creator existing = GetSpriteCreatorByName(creatorName)) return existing;
    const Handle<SceneObject> node = MakeNode();
    if (!node) {
        Debug::LogErrorFormat("{0} can't be made without {1}", creatorName, particlePath);
        return nullptr;
    }
    node->GetTransform().SetParent(particleRoot->GetTransform());
    node->SetName(creatorName);

    const int key = SpriteNameHash(atlas);
    // The current size is the place that the list added next will take: 0 for the first atlas, 1
    // for the second. Only the first creator of an atlas asks for a material, so `materialName`
    // has no effect for later ones.
    if (spriteNameDictionary.try_emplace(key, creatorList.size()).second) {
        creatorList.emplace_back();
        const auto holder = spriteMaterialDictionary[key] = std::make_shared<AtlasMaterial>();
        // Without its material, until it arrives or for good, an atlas is drawn as plain sprites.
        interface_direct->GetMaterial(materialName, {&m_reads, [this, key, holder](std::shared_ptr<Material> material) {
                                                         TakeMaterial(key, *holder, std::move(material));
                                                     }});
    }
    const std::shared_ptr<AtlasMaterial>& shared = spriteMaterialDictionary[key];
    const auto creator =
        std::make_shared<CreatorVisitor>(interface_direct, node, atlas, key, shared, INITAL_PARTICLE_NUM, visitKey);
    if (!m_nodeTemplate) m_waitingForTemplate.push_back(creator);
    return creatorList[spriteNameDictionary[key]].emplace_back(creator);
}

void Self::TakeMaterial(int atlasKey, AtlasMaterial& holder, std::shared_ptr<Material> material) {
    if (!material) return;
    material->SetColor(colorName, Color(0.5f, 0.5f, 0.5f));
    // The creators of the atlas share this holder, so it must be filled before they are told to
    // apply it.
    holder.material = std::move(material);
    const auto list = spriteNameDictionary.find(atlasKey);
    if (list == spriteNameDictionary.end()) return;
    for (const Creator& creator : creatorList[list->second]) creator->ApplyMaterial();
}

Self::Creator Self::PrepareSpriteCreatorAndAltas(const std::string& atlas, const std::string& creatorName,
                                                 const std::string& materialName) {
    const Creator creator = CreateSpriteCreator(atlas, creatorName, materialName);
    // Also runs when the name gave an existing creator.
    if (creator) Visit(creator)->SetTextureSheetAnimation_Visit(visitKey);
    return creator;
}

// Searches the lists of all atlases. As `CreateSpriteCreator` asks here first, a name is unique
// across the whole manager and not just within an atlas.
Self::Creator Self::GetSpriteCreatorByName(std::string_view creatorName) const {
    for (const auto& creators : creatorList) {
        for (const auto& creator : creators) {
            if (creator->CreatorName() == creatorName) return creator;
        }
    }
    return nullptr;
}

Self::SpritePointer Self::CreateAnimSprite(const Creator& creator, const std::string& spriteName) {
    const AnimSprites sprites = CreateAnimSprites(creator, 1, spriteName);
    // The list is empty if the creator was null or gave no sprite, and the caller then gets null.
    return sprites.empty() ? nullptr : sprites.front();
}

AnimSprites Self::CreateAnimSprites(const Creator& creator, int count, const std::string& spriteName) {
    CreatorVisitor* visitor = Visit(creator);
    if (!visitor) return {};
    return visitor->AddParticleFromUnitPars_Visit(spriteName.empty() ? creator->AltasName() : spriteName, count,
                                                  visitKey);
}

void Self::RemoveSprite(const SpritePointer& sprite) {
    SpriteVisitor* visitor = Visit(sprite);
    if (!visitor) return;
    // A sprite that no longer has a creator skips this step, but is still stopped and disposed of.
    if (CreatorVisitor* creator = CreatorOf(sprite)) creator->ForceRemoveParticle_Visit(sprite, visitKey);
    visitor->StopSpriteAnimation_v(visitKey);
    visitor->Dispose_v();
}

void Self::RemoveSprites(const AnimSprites& sprites) {
    // Disposing of the manager has already taken every sprite back.
    if (sprites.empty() || !particleRoot) return;
    if (!CreatorOf(sprites.front())) Debug::LogError("visitor is null!  why?");
    for (const SpritePointer& sprite : sprites) {
        // The first creator takes all of its own, which is normally the whole list.
        if (CreatorVisitor* creator = CreatorOf(sprite)) creator->ForceRemoveParticle_Visit(sprites, visitKey);
    }
}

void Self::SetSpriteAnimation(const SpritePointer& sprite, const Vector3& position, const Vector3& facing,
                              SPRITE_ACTION_ENUM action) {
    SpriteVisitor* visitor = Visit(sprite);
    if (!visitor) return;
    visitor->SetPosition(position);
    visitor->SetRotation(facing);
    visitor->StopSpriteAnimation_v(visitKey);
    visitor->SetAction(action);
    visitor->SetChangeAction(true);
}

void Self::PlayActionAnimation(const SpritePointer& sprite, SPRITE_ACTION_ENUM action, int loopCount) {
    SpriteVisitor* visitor = Visit(sprite);
    if (!visitor) return;
    visitor->StopSpriteAnimation_v(visitKey);
    visitor->SetAction(action);
    // A sprite on a path takes its action from the sequence, so the sequence must be given the new
    // one too.
    if (visitor->AnimSequence()) visitor->AnimSequence()->now_anmiationType = action;
    visitor->SetChangeAction(true);
    visitor->SetLoopCount(loopCount);
}

void Self::PlayPositionAnimation(const SpritePointer& sprite, Handle<PathAnimSequence> sequence,
                                 Handle<Transform> follow) {
    SpriteVisitor* visitor = Visit(sprite);
    // Does nothing, without a log, if this manager has no such atlas, as is the case for any
    // sprite once it has been disposed of.
    if (!visitor || !Draws(*visitor)) return;
    // Set before the test of the sequence, so a null sequence still changes what the sprite
    // follows but starts nothing.
    visitor->SetTrans(follow);
    if (!sequence) return;
    visitor->SetAnimSequence(sequence);
    visitor->SetAction(SPRITE_ACTION_ENUM::WALK);
    // The sequence gets this scene's helper before it starts, so that it works with the same
    // mapping of directions as the manager.
    sequence->interface_direct = interface_direct;
    visitor->PlayAnimation_v(visitKey);
}

void Self::PlayPositionAnimation(const SpritePointer& sprite, const SpriteMoveAction& move) {
    SpriteVisitor* visitor = Visit(sprite);
    if (!visitor || !Draws(*visitor)) return;
    visitor->SetAction(SPRITE_ACTION_ENUM::WALK);
    visitor->PlayAnimation_v(move, visitKey, true);
}

void Self::SetSpriteRotation(const SpritePointer& sprite, const Vector3& facing) {
    // `Visit` serves only to log and reject a null sprite, since turning one needs no key.
    if (Visit(sprite)) sprite->SetRotation(facing);
}

void Self::SetRendererPropertyBlock(const Creator& creator, const PropertyBlock& block) {
    if (CreatorVisitor* visitor = Visit(creator)) visitor->SetPropertyBlock_Visit(block, visitKey);
}

void Self::GetRendererPropertyBlock(const Creator& creator, PropertyBlock& block) const {
    // For a null creator `block` is left unchanged.
    if (const CreatorVisitor* visitor = Visit(creator)) visitor->GetPropertyBlock_Visit(block, visitKey);
}

void Self::SetRanderPriority(const Creator& creator, float priority) {
    if (CreatorVisitor* visitor = Visit(creator)) visitor->SetRanderPriority_Visit(priority, visitKey);
}

void Self::SetParticleRootVisible(bool visible) {
    // Acts on the common parent of the creators' nodes. `OnUpdate` doesn't look at this state and
    // goes on refreshing the creators.
    if (particleRoot) particleRoot->SetActive(visible);
}

void Self::OnUpdate() {
    // By index, since the handler of a move may add a creator or dispose of them all.
    for (size_t atlas = 0; atlas < creatorList.size(); ++atlas) {
        // The outer bound is tested again because a refresh may call `Dispose`, after which
        // `creatorList[atlas]` would no longer exist.
        for (size_t index = 0; atlas < creatorList.size() && index < creatorList[atlas].size(); ++index) {
            // A copy of the pointer, not a reference: it keeps the creator alive to the end of its
            // own refresh even if the lists are emptied or grow meanwhile.
            const std::shared_ptr<CreatorVisitor> creator = creatorList[atlas][index];
            creator->RefreshFrame_Visit(visitKey);
        }
    }
}

const Interface_AnimSpriteSupportTemplate& Self::Support() const {
    // `GetRotation` and `GetDirection` come through here, so calling them before `InitManager`
    // throws instead of following a null pointer.
    if (!interface_direct) throw std::logic_error("the sprite manager has not been initialised");
    return *interface_direct;
}

}  // namespace GameFramework
