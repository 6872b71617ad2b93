/*
 * Loads a building and, in the instancing variant, moves its marked parts from the scene's own
 * drawing into the shared helper. A load runs through the arrival callback to OnLoaded, where
 * ProcessGPUInstancing collects the parts and each one is registered under the building's id.
 * DoDispose goes the other way: it withdraws the parts first and destroys the building afterwards,
 * because the registered templates are objects inside that building.
 */
#include "client/maincity/instancing/MainCityBuildingRender.h"

#include <unordered_set>

#include <fmt/format.h>

#include "client/data/records/PlacementRecords.h"
#include "client/framework/boot/Debug.h"
#include "client/maincity/instancing/MainCityBuildingInstanceHelper.h"
#include "client/render/InstancingData.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace GameFramework {
namespace {

constexpr std::string_view kMark = MainCityBuildingUseInsRender::kMark;

bool IsMarked(const Transform& transform) {
    return transform.Name().find(kMark) != std::string::npos;
}

std::string Unmarked(std::string name) {
    // Each search resumes where the last mark was cut out, so "lamp_instance" becomes "lamp" and
    // "a_instance_instance" becomes "a".
    for (size_t at = name.find(kMark); at != std::string::npos; at = name.find(kMark, at)) name.erase(at, kMark.size());
    return name;
}

// A child named like the building without its mark comes first, so "house_instance" looks for
// "house". Failing that, the first marked child is taken, and without one the result is null and
// nothing is instanced.
Handle<Transform> ContainerOf(SceneObject& building) {
    if (const Handle<Transform> named = building.GetTransform().Find(Unmarked(building.Name()))) return named;
    for (const Handle<Transform>& child : building.GetTransform().Children()) {
        if (IsMarked(*child)) return child;
    }
    return nullptr;
}

std::vector<float> ListOf(const Vector4& vector) {
    return {vector.x, vector.y, vector.z, vector.w};
}

std::vector<Data::instancing_info> GetSceneInstanceInfos(const Transform& part) {
    std::vector<Data::instancing_info> infos;
    for (int index = 0; index < part.ChildCount(); ++index) {
        const Transform& child = *part.Child(index);
        Data::instancing_info info;
        info.itemTransInfo = Data::item_trans_info::CreateTransInfo(child, false);
        // A child's own InstancingData component decides its colour and offset. Without one, the
        // lightmap offset is used, but only if exactly one renderer is found; with none or several
        // there is no single offset to take, so the child is logged and left out. The list can
        // therefore be shorter than the child count.
        if (const Handle<InstancingData> own = child.GetComponent<InstancingData>()) {
            info.colorInfo = ListOf(own->color.ToVector());
            info.scaleOffset = ListOf(own->tilingOffset);
        } else if (const auto renderers = child.GetComponentsInChildren<Renderer>(true); renderers.size() == 1) {
            info.scaleOffset = ListOf(renderers.front()->LightmapScaleOffset());
        } else {
            Debug::LogError(fmt::format("error:  {}    index:{}  trans:{}", part.Name(), index, child.Name()));
            continue;
        }
        infos.push_back(std::move(info));
    }
    return infos;
}

}  // namespace

void MainCityBuildingNoInsRender::DoDispose() {
    // A second call does nothing until DoInit lowers the flag again.
    if (std::exchange(m_Disposed, true)) return;
    m_loads.End();
    // This must come before the building is destroyed, or the helper would keep templates that are
    // gone.
    OnDisposing();
    Destroy(std::exchange(m_GOLoaded, {}));
}

void MainCityBuildingNoInsRender::DoLoadSync(const std::string& buildingId, const std::string& path,
                                             CityReads::Arrival complete) {
    const auto arrive = [this, buildingId, complete](Handle<SceneObject> building) {
        // A building that arrives after disposal has no owner any more, so it is destroyed at
        // once.
        if (m_Disposed) return Destroy(building);
        m_GOLoaded = building;
        // OnLoaded runs before the caller is told, so the caller sees a building whose instanced
        // parts are already hidden and registered.
        if (building) OnLoaded(buildingId, *building);
        complete(building);
    };
    CityReads::Read(nullptr, path, CityReads::Timing::Sync, {&m_loads, arrive});
}

void MainCityBuildingUseInsRender::OnLoaded(const std::string& buildingId, SceneObject& building) {
    m_ResId = buildingId;
    ProcessGPUInstancing(building);
    for (const auto& [partName, info] : m_DicInsObjInfo) {
        // The helper receives a copy. The own map stays behind as the list of names that
        // OnDisposing has to withdraw under the same id.
        MainCityBuildingInstanceHelper::Instance().AddInstancingInfo(partName, m_ResId, info);
    }
}

void MainCityBuildingUseInsRender::OnDisposing() {
    for (const auto& [partName, info] : m_DicInsObjInfo) {
        MainCityBuildingInstanceHelper::Instance().RemoveInstancingInfo(partName, m_ResId);
    }
    m_ResId.clear();
    m_DicInsObjInfo.clear();
}

void MainCityBuildingUseInsRender::ProcessGPUInstancing(SceneObject& building) {
    const Handle<Transform> container = ContainerOf(building);
    if (!container) return;
    std::unordered_set<std::string> taken;
    for (const Handle<Transform>& part : container->Children()) {
        if (!IsMarked(*part) || part->ChildCount() == 0) continue;
        std::string name = Unmarked(part->Name());
        // Hidden, an earlier part of the name would be drawn by nobody once this one took its place.
        if (!taken.insert(name).second) {
            Debug::LogError(
                fmt::format("error:  {} is named twice in {}; drawn as it stands", part->Name(), building.Name()));
            continue;
        }
        // The first child is the template for all three qualities, and the placements are shared
        // too, so the quality makes no difference to what is registered for a building's part.
        const Handle<SceneObject> prefab = part->Child(0)->Owner();
        const std::vector<InstancingInfo> placements = CreateInstanceInfos(GetSceneInstanceInfos(*part));
        m_DicInsObjInfo[std::move(name)] = {prefab, prefab, prefab, placements, placements, placements};
        // The part is hidden only after it has been registered in the map; the paths that skip a
        // part leave it visible, since nobody else would draw it.
        part->Owner().SetActive(false);
    }
}

}  // namespace GameFramework
