#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Lifetime.h"

namespace GameFramework::Data {

struct CLoading;

/// One loading screen, ready to show.
struct LoadingConfigDataVO {
    /// Looks the row's tips up in the current language and its backgrounds in the resource table.
    explicit LoadingConfigDataVO(const CLoading& row);

    std::int32_t sceneDetailLoadingType = 0;
    std::int32_t sceneLoadingType = 0;  ///< 1 a loading screen, 2 a transition.
    std::string uiPackageName;
    std::vector<std::string> bgUrls;  ///< Asset paths; empty for a background that could not be resolved.
    std::vector<std::string> strTips;
    std::int32_t scene_priority = 0;
};

/// The loading screens of the table "loading", by scene loading type and direction.
/// The data manager makes a new one each time the game is entered.
class LoadingDataMgr {
public:
    /// Loads the table before it returns.
    LoadingDataMgr();

    /// Files the rows of the holder's table. Of several rows for one type and direction the last wins.
    void InitData(const std::string& cfgName);

    /// Null, after an error in the log, when the table has no such row.
    std::shared_ptr<const LoadingConfigDataVO> GetLoadingConfig(std::int32_t sceneDetailLoadingType, bool enter) const;

    Engine::Lifetime::Watcher Watch() const { return m_lifetime.Watch(); }

private:
    using Configs = std::map<std::int32_t, std::shared_ptr<const LoadingConfigDataVO>>;

    Configs m_loadingEnterDatas;
    Configs m_loadingLeaveDatas;
    Engine::Lifetime m_lifetime;
};

}  // namespace GameFramework::Data
