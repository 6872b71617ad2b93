/*
 * Lends out building renderers and takes them back for reuse. GetAutoRender chooses a kind,
 * GetRender serves it from that kind's pool or through its creator, and Recycle either pools the
 * renderer again or disposes of it. Shared pointers in the busy list and the pools keep the
 * renderers alive.
 */
#include "client/maincity/instancing/MainCityBuildingRenderManager.h"

#include "client/maincity/CityObjectFactory.h"

namespace GameFramework {

MainCityBuildingRenderManager::MainCityBuildingRenderManager() {
    RegisterCreator(Kind::NO_USE_INSTANCE, [] { return std::make_shared<MainCityBuildingNoInsRender>(); });
    RegisterCreator(Kind::USE_INSTANCE, [] { return std::make_shared<MainCityBuildingUseInsRender>(); });
}

MainCityBuildingRenderManager::Render MainCityBuildingRenderManager::GetAutoRender(std::string_view path) {
    // Instancing needs both the mark in the path and a device that supports it; a marked path on
    // another device gets the plain renderer.
    const bool marked = path.find(MainCityBuildingUseInsRender::kMark) != std::string_view::npos;
    return GetRender(marked && CityObjectFactory::SupportsInstancing() ? Kind::USE_INSTANCE : Kind::NO_USE_INSTANCE);
}

MainCityBuildingRenderManager::Render MainCityBuildingRenderManager::GetRender(Kind kind) {
    const auto creator = m_MapCreator.find(kind);
    if (creator == m_MapCreator.end() || !creator->second) return nullptr;
    std::vector<Render>& free = m_FreeRender[kind];
    if (free.empty()) return m_BusyRender.emplace_back(creator->second());
    // The renderer that has waited longest is reused first.
    m_BusyRender.push_back(free.front());
    free.erase(free.begin());
    return m_BusyRender.back();
}

void MainCityBuildingRenderManager::Recycle(Render render, bool forceDispose) {
    if (!render) return;
    std::erase(m_BusyRender, render);
    if (forceDispose) {
        render->DoDispose();
    } else {
        m_FreeRender[render->DoRenderType()].push_back(render);
    }
}

void MainCityBuildingRenderManager::Clear() {
    // The members are emptied before the loops run, so a DoDispose that calls back into this
    // manager can't change a list that is being walked.
    for (const auto& [kind, free] : std::exchange(m_FreeRender, {})) {
        for (const Render& render : free) render->DoDispose();
    }
    for (const Render& render : std::exchange(m_BusyRender, {})) render->DoDispose();
}

}  // namespace GameFramework
