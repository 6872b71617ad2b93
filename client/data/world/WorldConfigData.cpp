/*
 * Keeps the world map's object rows and tunables at hand, and asks the scripts for march settings.
 * InitConfig requests both tables; they answer separately and in either order through InitData,
 * which tells them apart by name.
 */
#include "client/data/world/WorldConfigData.h"

#include "client/data/tables/MSPConfigManager.h"
#include "client/framework/events/LuaCall.h"
#include "client/world/OuterCityMgrBase.h"
#include "engine/base/Log.h"

namespace GameFramework::Data {

void WorldConfigData::InitConfig() {
    MSPConfigManager::GetInstance().LoadConfigPlaying("world2object", {this, &WorldConfigData::InitData});
    MSPConfigManager::GetInstance().LoadConfigPlaying("mapdata_config", {this, &WorldConfigData::InitData});
}

void WorldConfigData::InitData(const std::string& cfgName) {
    const MSPConfigs& configs = MSPConfigManager::MspConfigs();
    if (cfgName == "world2object") {
        // Holding the shared map keeps these rows even when the holder loads the table again;
        // InitData has to run again to pick up the new ones.
        m_world2objCfgs = configs.world2object.GetDic();
    } else if (cfgName == "mapdata_config" && configs.mapdata_config.GetDic()) {
        // The tunables are handed on by reference, so the null test must come before this
        // dereference.
        m_kvCfgMgr.SetKVConfig(*configs.mapdata_config.GetDic());
    }
}

CWorld2object WorldConfigData::GetWorld2ObjCfg(std::int32_t id) const {
    if (m_world2objCfgs) {
        if (const auto entry = m_world2objCfgs->find(id); entry != m_world2objCfgs->end()) return entry->second;
    }
    if (OuterCityMgrBase::isDebug) Engine::Log::Error("id:{} model_info配置缺失，请联系相关策划解决", id);
    return {};
}

std::shared_ptr<WorldMarchData> WorldConfigData::GetMarchCfg(std::int32_t id) const {
    const auto march = std::make_shared<WorldMarchData>();
    // The object returned is the very one passed to the scripts. Their results count only by being
    // there or not; the values are not read.
    return Util::CallMethod("HostLuaHelper.GetMarchConfig", id, march).empty() ? nullptr : march;
}

}  // namespace GameFramework::Data
