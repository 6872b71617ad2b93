#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/sprites/flipbook/SpriteAnimation.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"

namespace Engine {
class SceneObject;
class Sprite;
}  // namespace Engine

namespace GameFramework {

class SpriteAnimationManager;

/// The frames of every flip-book of one atlas, and its renderers that are free. One pool an atlas for the whole
/// client, shared by every manager; `DestroyAllPools` ends them all, and with them their animations.
class SpriteAnimationPool : public std::enable_shared_from_this<SpriteAnimationPool> {
public:
    using SpriteAnimationPointer = std::shared_ptr<SpriteAnimation>;

    /// Made at the first request, with that manager and capacity.
    static SpriteAnimationPool& GetSpriteAnimationPool(const std::string& atlas, SpriteAnimationManager& manager,
                                                       int capacity);
    static void DestroyAllPools();
    /// Its atlas is still being read, as when another read is loading its bundle: it has no frames until it comes.
    static bool IsLoading(const std::string& atlas);

    /// `capacity` is the most free animations kept; 0 or less keeps them all.
    SpriteAnimationPool(std::string atlas, SpriteAnimationManager& manager, int capacity);
    ~SpriteAnimationPool();
    SpriteAnimationPool(const SpriteAnimationPool&) = delete;
    SpriteAnimationPool& operator=(const SpriteAnimationPool&) = delete;

    /// Frames are named "animation-number", numbered from 1.
    void OnSpritesLoadFinished(const std::vector<std::shared_ptr<Engine::Sprite>>& sprites);
    /// None when the atlas lacks the animation, or its frames have not come yet. The renderer is placed under the
    /// pool's object.
    SpriteAnimationPointer Spawn(const std::string& animation, const Engine::Vector3& position, int loop, int& frames);
    bool PlayAnimation(Engine::SpriteRenderer& renderer, const std::string& animation, int frame) const;
    /// Back to the free ones, as new, or destroyed when enough are free.
    void Recycle(const SpriteAnimationPointer& animation);

    const std::string& Altas() const { return m_altas; }
    int FreeCount() const { return static_cast<int>(m_list.size()); }

private:
    static inline std::map<std::string, std::shared_ptr<SpriteAnimationPool>> m_map;

    std::unordered_map<std::string, std::unordered_map<int, std::shared_ptr<Engine::Sprite>>> m_nameHash;
    std::vector<SpriteAnimationPointer> m_list;
    SpriteAnimationManager* m_manager;
    Engine::Handle<Engine::SceneObject> m_parent;
    int m_capacity;
    std::unordered_map<std::string, int> m_frames;
    std::string m_altas;
    bool m_loading = false;
    /// The atlas's read, which ends with the pool.
    Engine::Lifetime m_reads;
};

}  // namespace GameFramework
