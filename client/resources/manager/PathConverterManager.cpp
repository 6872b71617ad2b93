/*
 * Resolves resource ids against one shared config table and builds full paths on demand. Entering
 * the game requests the table, and the load callback stores it and drops the paths cached so far.
 * Lookups by id share one helper that falls back to a common empty row. `OnCreate` must run before
 * `Instance` can give this manager.
 */
#include "client/resources/manager/PathConverterManager.h"

#include "client/data/tables/MSPConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "client/resources/manager/ResourceMgr.h"

namespace GameFramework {
namespace {

// Recognised by address, not content, so a table row with blank fields still counts as found.
const Data::CResource_config kNoRow;

Engine::Handle<PathConverterManager> instance;

}  // namespace

Engine::Handle<PathConverterManager> PathConverterManager::Instance() {
    return instance;
}

void PathConverterManager::OnCreate() {
    instance = this;
}

const std::string& PathConverterManager::GetResourceFullPath(int id) {
    const Data::CResource_config& row = RowOrEmpty(id);
    if (&row == &kNoRow) return kNoRow.name;
    // Unknown ids have returned by now, so a lookup made before the load leaves no empty path
    // behind. Rehashing doesn't move the strings, so references already given out survive later
    // insertions.
    const auto [path, isNew] = m_fullPaths.try_emplace(id);
    if (isNew) path->second = GetResourceFullPath(row);
    return path->second;
}

std::string PathConverterManager::GetResourceFullPath(const Data::CResource_config& row) {
    const std::string_view folder = FolderOf(static_cast<ResourceType>(row.type));
    return folder.empty() || row.name.empty() ? std::string() : std::string(folder) + row.name;
}

const Data::CResource_config& PathConverterManager::GetResourceCfg(int id) const {
    const Data::CResource_config& row = RowOrEmpty(id);
    if (&row == &kNoRow) Debug::LogError("not exist resourceCfg:" + std::to_string(id));
    return row;
}

std::string PathConverterManager::GetAssetNameAndSuffix(std::string_view assetName) {
    // Without a separator, `npos + 1` wraps to 0 and the whole name is kept; "a/b.png" gives
    // "b.png", "a/" gives nothing.
    return std::string(assetName.substr(assetName.find_last_of("/\\") + 1));
}

void PathConverterManager::InitResourceManager() {
    if (m_resourceCfgs) return;
    const Engine::Delegate<void(const std::string&)> onLoaded(this, &PathConverterManager::InitData);
    Data::MSPConfigManager::GetInstance().LoadConfigPlayingSync("resource_config", onLoaded);
}

void PathConverterManager::InitData(const std::string& /*cfgName*/) {
    m_resourceCfgs = Data::MSPConfigManager::MspConfigs().resource_config.GetDic();
    // Cached paths were built from the previous rows.
    m_fullPaths.clear();
}

void PathConverterManager::OnEnterGame() {
    Manager::OnEnterGame();
    InitResourceManager();
}

void PathConverterManager::OnReturnLogin() {
    Manager::OnReturnLogin();
    if (const auto resources = Hzn::Framework::Managers::ResourceMgr::Instance()) resources->AbandonRequests();
}

const Data::CResource_config& PathConverterManager::RowOrEmpty(int id) const {
    if (!m_resourceCfgs) return kNoRow;
    const auto row = m_resourceCfgs->find(id);
    return row == m_resourceCfgs->end() ? kNoRow : row->second;
}

}  // namespace GameFramework
