#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "client/data/records/WorldMapRecords.h"
#include "engine/base/Lifetime.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

struct OuterCityAreaEdgeEffectConfig {
    int resID = 0;
    /// From the cell's centre.
    Engine::Vector3 position{0};
    Engine::Vector3 rotation{0};
};

/// The instances of one effect. They all end with the pool.
class OuterCityAreaEdgeEffectPool {
public:
    /// `arrived` is called when a template that answered late has come, unless the pool has ended by then.
    OuterCityAreaEdgeEffectPool(int resID, std::function<void()> arrived);
    OuterCityAreaEdgeEffectPool(const OuterCityAreaEdgeEffectPool&) = delete;
    OuterCityAreaEdgeEffectPool& operator=(const OuterCityAreaEdgeEffectPool&) = delete;
    ~OuterCityAreaEdgeEffectPool();

    /// Empty when the template is missing, or has not come yet: it answers late while another read loads its bundle.
    Engine::Handle<Engine::Transform> GetObject();
    /// Ignores what it didn't hand out.
    void RecycleObject(Engine::Handle<Engine::Transform> instance);
    bool IsReading() const { return m_reading; }

private:
    Engine::Lifetime m_lifetime;
    bool m_reading = true;
    /// Past the constructor: an answer from now on came late.
    bool m_isLate = false;
    Engine::Handle<Engine::Transform> m_EffectPrefab;
    std::deque<Engine::Handle<Engine::Transform>> m_QueueIdle;
    std::vector<Engine::Handle<Engine::Transform>> m_ListBusy;
};

/// Marks the borders between the map's regions with an effect on each flagged side of the cells being streamed.
class OuterCityAreaEdgeEffect {
public:
    using Side = Data::WORLD_AREA_EDGE_TYPE;

    explicit OuterCityAreaEdgeEffect(Engine::Handle<Engine::Transform> parent);
    OuterCityAreaEdgeEffect(const OuterCityAreaEdgeEffect&) = delete;
    OuterCityAreaEdgeEffect& operator=(const OuterCityAreaEdgeEffect&) = delete;
    ~OuterCityAreaEdgeEffect();

    /// Takes effect on the cells that enter from now on.
    void AddConfig(Side side, const OuterCityAreaEdgeEffectConfig& config);
    /// The node under which the effects stand.
    void SetParent(Engine::Handle<Engine::Transform> parent);
    void Show();
    void Hide();
    void AddMapTile(int cell);
    void DeleteMapTile(int cell);

private:
    struct SideEffect {
        SideEffect(const OuterCityAreaEdgeEffectConfig& config, std::function<void()> arrived)
            : config(config), pool(config.resID, std::move(arrived)) {}

        OuterCityAreaEdgeEffectConfig config;
        OuterCityAreaEdgeEffectPool pool;
    };

    /// Places the effects of the cells that entered while the table or a template they show was on its way.
    void PlaceWaiting();

    Engine::Lifetime m_lifetime;
    Engine::Handle<Engine::Transform> m_RootNode;
    /// None until it has been read, which may be late.
    std::optional<Data::WorldAreaEdgeEffectConfig> m_AreaEdgeEffectData;
    bool m_tableReading = false;
    /// Cells in the window that wait for the table, or for the template of a side that they show.
    std::set<int> m_waiting;
    std::map<Side, SideEffect> m_effects;
    std::map<std::pair<int, Side>, Engine::Handle<Engine::Transform>> m_TileData;
};

}  // namespace GameFramework
