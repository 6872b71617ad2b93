#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/data/tables/MSPConfigs.h"
#include "client/data/world/WorldConfigKVMgr.h"
#include "client/data/world/WorldMarch.h"
#include "engine/base/Object.h"

namespace GameFramework::Data {

/// The world map's two tables. Hold it by `std::shared_ptr`; each entry into the game makes a new one.
class WorldConfigData : public Engine::Object {
public:
    WorldConfigKVMgr& KVCfgMgr() { return m_kvCfgMgr; }

    /// Starts loading both tables. Until they arrive every read gives its default.
    void InitConfig();
    /// Takes the holder's table of that name.
    void InitData(const std::string& cfgName);

    /// A row of zeros for a tile without one.
    CWorld2object GetWorld2ObjCfg(std::int32_t id) const;
    /// Asks the scripts. Null when they give no answer.
    std::shared_ptr<WorldMarchData> GetMarchCfg(std::int32_t id) const;

private:
    std::shared_ptr<const RWorld2object::Map> m_world2objCfgs;
    WorldConfigKVMgr m_kvCfgMgr;
};

}  // namespace GameFramework::Data
