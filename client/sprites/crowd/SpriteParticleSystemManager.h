#pragma once

#include <unordered_map>

#include "client/sprites/crowd/AnimSprite.h"
#include "client/sprites/crowd/SpriteHelpers.h"
#include "engine/base/Lifetime.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class ObjectTemplate;
class PropertyBlock;
}  // namespace Engine

namespace GameFramework {

class CreatorVisitor;
struct AtlasMaterial;

/// The crowds of one scene: owns their creators, lends out sprites, and animates them every frame.
/// When it is disposed of or destroyed, its creators and sprites go blank in the hands of whoever holds them.
///
///     manager->InitManager(std::make_shared<MainCitySpriteHelper>());
///     const auto folk = manager->CreateSpriteCreator("CityRole", "MoveSoliders");
///     manager->SetSpriteAnimation(manager->CreateAnimSprite(folk, "porter"), place, facing, SPRITE_ACTION_ENUM::IDLE);
class SpriteParticleSystemManager : public Engine::ScriptComponent {
public:
    using Creator = std::shared_ptr<AnimSpriteCreator>;
    using SpritePointer = std::shared_ptr<AnimSprite>;
    /// A list for each atlas, in the order of first use.
    using CreatorLists = std::vector<std::vector<std::shared_ptr<CreatorVisitor>>>;

    static constexpr float INITIAL_SPEED = 1;
    static constexpr int INITAL_PARTICLE_NUM = 1024;
    static constexpr const char* particlePath = "Prefabs/Character/2DAnimation/ParticleSystemNode";
    static constexpr const char* colorName = "_EmissionColor";

    void InitManager(std::shared_ptr<Interface_AnimSpriteSupportTemplate> support);
    void Dispose();

    /// Gives the creator of that name if there is one. Null before `InitManager`, or without a node template that has a
    /// particle system and its renderer. One made while another read is still loading the template waits for it,
    /// drawing nothing; if it never comes, the creator is disposed of.
    Creator CreateSpriteCreator(const std::string& atlas, const std::string& creatorName,
                                const std::string& materialName = {});
    /// The same, and loads the atlas now.
    Creator PrepareSpriteCreatorAndAltas(const std::string& atlas, const std::string& creatorName,
                                         const std::string& materialName = {});
    Creator GetSpriteCreatorByName(std::string_view creatorName) const;
    const CreatorLists& GetCreators() const { return creatorList; }

    /// An empty name means the family named like the atlas.
    SpritePointer CreateAnimSprite(const Creator& creator, const std::string& spriteName = {});
    AnimSprites CreateAnimSprites(const Creator& creator, int count, const std::string& spriteName = {});
    /// A path sequence that moved them runs on. Removing many of one creator costs little more than removing one.
    void RemoveSprite(const SpritePointer& sprite);
    void RemoveSprites(const AnimSprites& sprites);

    /// These two stop the sprite's move, or its whole path sequence.
    void SetSpriteAnimation(const SpritePointer& sprite, const Engine::Vector3& position, const Engine::Vector3& facing,
                            SPRITE_ACTION_ENUM action);
    void PlayActionAnimation(const SpritePointer& sprite, SPRITE_ACTION_ENUM action, int loopCount = -1);
    /// From now on the sprite is where `follow` is, and takes its action from the sequence.
    void PlayPositionAnimation(const SpritePointer& sprite, Engine::Handle<PathAnimSequence> sequence,
                               Engine::Handle<Engine::Transform> follow);
    void PlayPositionAnimation(const SpritePointer& sprite, const SpriteMoveAction& move);
    void SetSpriteRotation(const SpritePointer& sprite, const Engine::Vector3& facing);

    Engine::Vector3 GetRotation(int direction) const { return Support().GetDirection(direction); }
    Engine::Vector3 GetRotation(DIRCTION_INDEX_ENUM direction) const {
        return GetRotation(static_cast<int>(direction));
    }
    int GetDirection(const Engine::Vector3& facing) const { return Support().GetDirectionIndex(facing); }

    void SetRendererPropertyBlock(const Creator& creator, const Engine::PropertyBlock& block);
    void GetRendererPropertyBlock(const Creator& creator, Engine::PropertyBlock& block) const;
    void SetRanderPriority(const Creator& creator, float priority);
    void SetParticleRootVisible(bool visible);

    void OnUpdate() override;
    void OnDestroy() override { Dispose(); }

private:
    const Interface_AnimSpriteSupportTemplate& Support() const;
    bool Draws(const AnimSprite& sprite) const { return spriteNameDictionary.contains(sprite.AltasNameHashCode()); }
    /// An atlas's material, which may arrive after its first creators: they draw with it from then on.
    void TakeMaterial(int atlasKey, AtlasMaterial& holder, std::shared_ptr<Engine::Material> material);
    /// The node template's answer, or none: the creators made meanwhile move onto it, or are disposed of without it.
    void TakeNodeTemplate(std::shared_ptr<Engine::ObjectTemplate> node);
    /// A creator's node: from the template, a stand-in while it is being read, or none.
    Engine::Handle<Engine::SceneObject> MakeNode() const;

    static inline int visitKey = -1;

    CreatorLists creatorList;
    /// By the hash of an atlas's name: its place in `creatorList`, and its material.
    std::unordered_map<int, size_t> spriteNameDictionary;
    std::unordered_map<int, std::shared_ptr<AtlasMaterial>> spriteMaterialDictionary;
    std::shared_ptr<Engine::ObjectTemplate> m_nodeTemplate;
    Engine::Handle<Engine::SceneObject> particleRoot;
    std::shared_ptr<Interface_AnimSpriteSupportTemplate> interface_direct;
    bool m_templatePending = false;
    std::vector<std::weak_ptr<CreatorVisitor>> m_waitingForTemplate;
    /// The reads of the node template and the materials, which end with `Dispose`.
    Engine::Lifetime m_reads;
};

}  // namespace GameFramework
