/*
 * Places border effects on the flagged sides of streamed cells, with one pool of instances for
 * each side. A cell can be placed once the edge table has been read and the side's template has
 * come. Until then it stands in `m_waiting`, and each arrival, of the table or of a template, runs
 * `PlaceWaiting` to try those cells again. `m_TileData` records what stands where, so that
 * `DeleteMapTile` can return each instance to its pool.
 */
#include "client/world/map/OuterCityAreaEdgeEffect.h"

#include <utility>

#include "client/world/WorldContent.h"
#include "client/world/WorldTool.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

constexpr Data::WORLD_AREA_EDGE_TYPE kSides[] = {Data::WORLD_AREA_EDGE_TYPE::LEFT_BOTTOM,
                                                 Data::WORLD_AREA_EDGE_TYPE::RIGHT_BOTTOM};

void Destroy(Handle<Transform> object) {
    if (object) object->Owner().Destroy();
}

}  // namespace

OuterCityAreaEdgeEffectPool::OuterCityAreaEdgeEffectPool(int resID, std::function<void()> arrived) {
    WorldContent::Instantiate(WorldContent::PathOf(resID), nullptr,
                              {&m_lifetime, [this, arrived = std::move(arrived)](Handle<Transform> made) {
                                   m_reading = false;
                                   m_EffectPrefab = made;
                                   // The template serves only to be copied, so it is kept
                                   // inactive.
                                   if (m_EffectPrefab) m_EffectPrefab->Owner().SetActive(false);
                                   // An answer within the constructor finds no cell waiting for this pool yet.
                                   if (m_EffectPrefab && m_isLate && arrived) arrived();
                               }});
    m_isLate = true;
}

OuterCityAreaEdgeEffectPool::~OuterCityAreaEdgeEffectPool() {
    Destroy(m_EffectPrefab);
    std::ranges::for_each(m_QueueIdle, Destroy);
    std::ranges::for_each(m_ListBusy, Destroy);
}

Handle<Transform> OuterCityAreaEdgeEffectPool::GetObject() {
    Handle<Transform> instance;
    if (!m_QueueIdle.empty()) {
        instance = m_QueueIdle.front();
        m_QueueIdle.pop_front();
    } else if (m_EffectPrefab) {
        instance = m_EffectPrefab->Owner().Instantiate()->GetTransform();
    }
    if (instance) {
        // Needed for reused instances, which were switched off when they were recycled.
        instance->Owner().SetActive(true);
        m_ListBusy.push_back(instance);
    }
    return instance;
}

void OuterCityAreaEdgeEffectPool::RecycleObject(Handle<Transform> instance) {
    // The busy list decides what belongs here. An instance given back twice is no longer in it, so
    // it can't enter the idle queue twice.
    if (!instance || std::erase(m_ListBusy, instance) == 0) return;
    instance->Owner().SetActive(false);
    m_QueueIdle.push_back(instance);
}

OuterCityAreaEdgeEffect::OuterCityAreaEdgeEffect(Handle<Transform> parent)
    : m_RootNode(SceneObject::Create("AreaEffectEffect", parent)->GetTransform()) {
    const std::string& path = WorldContent::PathOf(WorldContent::MapKey("AreaEdgeEffectData_ID"), 5012);
    // Without a path nothing is read, the table stays empty, and `AddMapTile` places nothing.
    if (path.empty()) return;
    // Raised before the read, which may answer within the call and lower it.
    m_tableReading = true;
    WorldContent::ReadRecord<Data::WorldAreaEdgeEffectConfig>(
        path, {&m_lifetime, [this](std::optional<Data::WorldAreaEdgeEffectConfig> table) {
                   m_tableReading = false;
                   m_AreaEdgeEffectData = std::move(table);
                   if (!m_AreaEdgeEffectData) {
                       Log::Error("Config named \"AreaEdgeEffectData_ID\" is error in mapdata_config");
                   }
                   PlaceWaiting();
               }});
}

OuterCityAreaEdgeEffect::~OuterCityAreaEdgeEffect() {
    Destroy(m_RootNode);
}

void OuterCityAreaEdgeEffect::AddConfig(Side side, const OuterCityAreaEdgeEffectConfig& config) {
    // Ends the side's former pool along with its instances. The new entry is built in place, since
    // a pool can't be copied.
    m_effects.erase(side);
    m_effects.try_emplace(side, config, [this] { PlaceWaiting(); });
    // Cells that waited for the template of the side's last effect take this one's, which may have come at once.
    PlaceWaiting();
}

void OuterCityAreaEdgeEffect::SetParent(Handle<Transform> parent) {
    if (m_RootNode) m_RootNode->SetParent(parent);
}

void OuterCityAreaEdgeEffect::Show() {
    if (m_RootNode) m_RootNode->Owner().SetActive(true);
}

void OuterCityAreaEdgeEffect::Hide() {
    if (m_RootNode) m_RootNode->Owner().SetActive(false);
}

void OuterCityAreaEdgeEffect::AddMapTile(int cell) {
    if (!m_RootNode) return;
    if (m_tableReading) {
        // A set, so a cell added again while it waits is still tried once.
        m_waiting.insert(cell);
        return;
    }
    if (!m_AreaEdgeEffectData) return;
    for (const Side side : kSides) {
        const auto effect = m_effects.find(side);
        if (effect == m_effects.end() || !m_AreaEdgeEffectData->IsEdgeShow(cell, side)) continue;
        // A cell that waited for one side is tried again for both, and this keeps a side already
        // served from taking a second instance.
        if (m_TileData.contains({cell, side})) continue;
        auto& [config, pool] = effect->second;
        if (const Handle<Transform> instance = pool.GetObject()) {
            instance->SetParent(m_RootNode);
            instance->SetLocalPosition(WorldTool::IdxToWorldPos(cell) + config.position);
            instance->SetEulerAngles(config.rotation);
            m_TileData[{cell, side}] = instance;
        } else if (pool.IsReading()) {
            // Waits only while the template may still come. If it turned out to be missing, the
            // cell would wait for nothing.
            m_waiting.insert(cell);
        }
    }
}

void OuterCityAreaEdgeEffect::PlaceWaiting() {
    // A cell that still waits, for another side's template, goes back into the set.
    for (const int cell : std::exchange(m_waiting, {})) AddMapTile(cell);
}

void OuterCityAreaEdgeEffect::DeleteMapTile(int cell) {
    // A cell that left while waiting must not get its effects when the answer comes.
    m_waiting.erase(cell);
    for (const Side side : kSides) {
        // A side is recorded only after its effect was found, and effects are replaced but not
        // removed, so `at` finds one. If `AddConfig` has changed the pool since, the new pool
        // doesn't know the instance and ignores it.
        if (const auto placed = m_TileData.extract({cell, side}))
            m_effects.at(side).pool.RecycleObject(placed.mapped());
    }
}

}  // namespace GameFramework
