#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "client/framework/boot/Singleton.h"
#include "client/maincity/instancing/MainCityBuildingRender.h"

namespace GameFramework {

/// Makes and pools the building renderers, and keeps those in use alive.
class MainCityBuildingRenderManager : public Singleton<MainCityBuildingRenderManager> {
public:
    using Kind = MAIN_CITY_BUILDING_RENDER_TYPE;
    using Render = std::shared_ptr<IMainCityBuildingRender>;

    MainCityBuildingRenderManager();

    void RegisterCreator(Kind kind, std::function<Render()> creator) { m_MapCreator[kind] = std::move(creator); }
    /// The kind that suits a template and the device.
    Render GetAutoRender(std::string_view path);
    /// Null for a kind without a creator.
    Render GetRender(Kind kind);
    /// Without `forceDispose` it goes into the pool as it is, building and all.
    void Recycle(Render render, bool forceDispose = false);
    void Clear();
    /// The renderers lent and not yet given back.
    size_t BusyCount() const { return m_BusyRender.size(); }

private:
    std::map<Kind, std::function<Render()>> m_MapCreator;
    std::map<Kind, std::vector<Render>> m_FreeRender;
    std::vector<Render> m_BusyRender;
};

}  // namespace GameFramework
