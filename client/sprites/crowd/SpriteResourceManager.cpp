/*
 * Keeps sprite atlases in memory around a limit of four and reads missing ones on demand. A
 * request for an uncached atlas first makes room by unloading one from the unused list, then
 * loads; either way the atlas asked for comes off that list. Atlases not on the list are not
 * unloaded for room, so the cache can grow past the limit until some are released.
 */
#include "client/sprites/crowd/SpriteResourceManager.h"

#include <algorithm>

#include "client/framework/boot/Debug.h"
#include "client/sprites/SpriteContent.h"

namespace GameFramework {

using SpriteContent::ResourceLoader;

SpriteResourceManager::Sprites SpriteResourceManager::GetSprites(const std::string& atlas) {
    if (!IsCached(atlas)) {
        if (AltasBase.size() >= INITIAL_CACHE_SIZE) RemoveUnloadAltas();
        LoadAltas(atlas);
    }
    std::erase(NotUseList, atlas);
    // Checked again because the load may have failed or not answered yet: indexing the map then
    // would add an empty entry, and later requests would take the atlas for cached.
    return IsCached(atlas) ? AltasBase[atlas] : Sprites();
}

void SpriteResourceManager::LoadAltas(const std::string& atlas) {
    if (!ResourceLoader::resourceMgr()) return;
    const auto reading = std::make_shared<bool>(true);
    const auto arrive = [this, atlas, reading](SpriteContent::Sprites sprites) {
        try {
            OnSpritesLoadFinished(std::move(sprites), atlas);
        } catch (const std::runtime_error& error) {
            return Debug::LogException(error, atlas);
        }
        if (!*reading && onLateAtlas) onLateAtlas(atlas);
    };
    SpriteContent::ReadAtlas(m_lifetime, atlas, {&m_lifetime, arrive});
    *reading = false;
}

void SpriteResourceManager::OnSpritesLoadFinished(Sprites sprites, const std::string& atlas) {
    if (sprites.empty()) throw std::runtime_error("Cannot find altas!");
    AltasBase[atlas] = std::move(sprites);
    RLUDictionary[atlas] = 0;
}

void SpriteResourceManager::SetSpritesNotUseTag(const std::string& atlas) {
    NotUseList.push_back(atlas);
    if (AltasBase.size() > INITIAL_CACHE_SIZE) RemoveUnloadAltas();
}

void SpriteResourceManager::RemoveUnloadAltas() {
    if (NotUseList.empty()) return;
    UnloadAltas(*std::ranges::max_element(NotUseList, {}, [this](const auto& atlas) { return RLUDictionary[atlas]; }));
}

// Takes a copy: RemoveUnloadAltas passes an element of NotUseList, which the first erase removes
// while the name is still needed below.
void SpriteResourceManager::UnloadAltas(std::string atlas) {
    std::erase(NotUseList, atlas);
    AltasBase.erase(atlas);
    RLUDictionary.erase(atlas);
    if (ResourceLoader::resourceMgr()) ResourceLoader::UnloadBundleOnly(SpriteContent::CONTENT_ROOT_STR + atlas, true);
}

}  // namespace GameFramework
