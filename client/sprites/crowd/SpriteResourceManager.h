#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Lifetime.h"

namespace Engine {
class Sprite;
}

namespace GameFramework {

/// Keeps a few atlases loaded while their crowds come and go.
class SpriteResourceManager {
public:
    using Sprites = std::vector<std::shared_ptr<Engine::Sprite>>;
    static constexpr size_t INITIAL_CACHE_SIZE = 4;

    /// Loads the atlas if need be. Empty when it can't be read, or while another read is still loading its bundle.
    Sprites GetSprites(const std::string& atlas);
    /// Both read at once, unless another read is loading the bundle, and log a failure.
    void LoadAltas(const std::string& atlas);
    void LoadAltasSync(const std::string& atlas) { LoadAltas(atlas); }
    /// Throws when there are no sprites.
    void OnSpritesLoadFinished(Sprites sprites, const std::string& atlas);

    void SetSpritesUseTag(const std::string& atlas, int count) { RLUDictionary[atlas] += static_cast<uint32_t>(count); }
    void SetSpritesNotUseTag(const std::string& atlas);
    /// Of the atlases that nobody draws, unloads the one that was used most.
    void RemoveUnloadAltas();
    void UnloadAltas(std::string atlas);
    bool IsCached(const std::string& atlas) const { return AltasBase.contains(atlas); }

    void Dispose() { AltasBase.clear(); }

    /// Told of an atlas that arrived after `GetSprites` had come back empty. Set by whoever owns this cache.
    std::function<void(const std::string& atlas)> onLateAtlas;

private:
    std::map<std::string, Sprites> AltasBase;
    std::map<std::string, uint32_t> RLUDictionary;
    std::vector<std::string> NotUseList;
    Engine::Lifetime m_lifetime;
};

}  // namespace GameFramework
