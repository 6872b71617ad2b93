/*
 * Looks up the world map's settings, player facts and asset paths in the managers on each call, so
 * nothing is cached here. Tunables need an entered game and throw without one, while the player
 * and map lookups fall back to 0 or the bare key. Instantiating goes through the
 * asynchronous-capable `Read`, so its result may come after the call has returned.
 */
#include "client/world/WorldContent.h"

#include <stdexcept>

#include "client/data/world/WorldDataMgr.h"
#include "client/framework/data/DataManager.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/world/OuterCityMgr.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework::WorldContent {

using namespace Engine;

Data::WorldConfigData& Config() {
    const auto& world = DataManager::Instance()->worldDataMgr;
    if (!world) throw std::logic_error("there is no world data before the game is entered");
    return *world->CfgData();
}

Data::WorldConfigKVMgr& Settings() {
    return Config().KVCfgMgr();
}

// `OncePerGame` compares ownership, not content: a different world data object counts as a
// different game and makes it read its value again.
std::shared_ptr<const void> CurrentGame() {
    return DataManager::Instance()->worldDataMgr;
}

int64_t PlayerAlliance() {
    const auto& player = DataManager::Instance()->m_playerData;
    return player ? player->AllianceId() : 0;
}

int PlayerCastle() {
    const auto& player = DataManager::Instance()->m_playerData;
    return player ? player->playerCastleGrid : 0;
}

// With no map scene there is no suffix, and the key comes back unchanged.
std::string MapKey(std::string_view key) {
    const auto scene = OuterCityMgr::Instance();
    return scene ? scene->GetCurrentMapDataKey(key) : std::string(key);
}

const std::string& PathOf(int resourceId) {
    return PathConverterManager::Instance()->GetResourceFullPath(resourceId);
}

const std::string& PathOf(std::string_view key, int defaultId) {
    return PathOf(Settings().GetIntValue(key, defaultId));
}

void ReportFailedRead(std::string_view path, std::string_view reason) {
    Log::Error("The world map could not read \"{}\": {}", path, reason);
}

void Instantiate(std::string_view path, Handle<Transform> parent, Delegate<void(Handle<Transform>)> arrive) {
    // Noted now, because a parent that dies before the template comes looks the same as one never
    // given.
    const bool hasParent = static_cast<bool>(parent);
    // The path is copied, since the caller's view may have ended when a delayed read answers.
    const auto make = [=, where = std::string(path)](std::shared_ptr<ObjectTemplate> source) {
        // Without its parent it would stand loose in the scene.
        const bool parentGone = hasParent && !parent;
        const Handle<SceneObject> instance = source && !parentGone ? source->Instantiate(parent) : nullptr;
        if (instance) Hzn::Framework::Managers::ResourceLoader::AddLifeRef(instance, where);
        // Called on failure too, with an empty handle, so a caller can finish its bookkeeping.
        arrive(instance ? Handle<Transform>(instance->GetTransform()) : nullptr);
    };
    Read<ObjectTemplate>(nullptr, path, Forwarding<void(std::shared_ptr<ObjectTemplate>)>(arrive, make));
}

}  // namespace GameFramework::WorldContent
