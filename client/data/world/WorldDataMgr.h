#pragma once

#include <cstdint>
#include <memory>

#include "client/data/world/WorldConfigData.h"
#include "engine/base/Object.h"

namespace GameFramework {
class WorldVisionMgr;
}

namespace GameFramework::Data {

/// What the client knows of the world map outside its scene. The data manager makes one at each entry into the game.
class WorldDataMgr : public Engine::Object {
public:
    std::int32_t selfCastleTileID = -1;
    /// Where the world map opens; at the player's castle unless this is positive. Reset once the camera has arrived.
    std::int32_t targetToGoTileIdx = -1;
    /// Null until the world map hands it over.
    std::shared_ptr<WorldVisionMgr> visionMgr;

    /// Never null.
    const std::shared_ptr<WorldConfigData>& CfgData() const { return m_cfgData; }

private:
    std::shared_ptr<WorldConfigData> m_cfgData = std::make_shared<WorldConfigData>();
};

}  // namespace GameFramework::Data
