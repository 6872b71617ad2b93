#include "client/maincity/CitySceneFactory.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/data/records/CityRecords.h"
#include "client/framework/events/LuaCall.h"
#include "client/maincity/CityObjectFactory.h"
#include "client/maincity/MainCityMgr.h"
#include "client/maincity/instancing/MainCityBuildingRenderManager.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/StaticBatching.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

namespace GameFramework {
namespace {

enum UnlockState { kLocked, kAttackable, kCleared };

}  // namespace

CitySceneFactory::CitySceneFactory(Transform& root)
    : m_settings(std::make_shared<Data::Maincity_Settings>()),
      unlockAreaNode(SceneObject::Create("unlockCityArea", root)),
      unlockAreaEffectNode(SceneObject::Create("unlockCityAreaEffect", root)) {}

int CitySceneFactory::SlotOf(int area) {
    const int state = static_cast<int>(CitySceneOutCityEnviromentState::Normal);
    return (area - 1) * ZONE_STATE_COUNT + 2 * state + (CityObjectFactory::SupportsInstancing() ? 0 : 1);
}

Data::scene_item* CitySceneFactory::EnvironmentItem(int slot) const {
    auto& items = m_settings->outSceneObjs;
    return slot >= 0 && slot < std::ssize(items) && items[slot] ? &*items[slot] : nullptr;
}

bool CitySceneFactory::IsUnlockZone(int area) {
    const auto answer = Util::CallMethod("UnlockZoneManager.GetZoneLockStateStatic", area);
    return !answer.empty() && answer[0].ToBool();
}

Handle<Transform> CitySceneFactory::HudAnchor(int area) const {
    const Data::scene_item* item = EnvironmentItem(SlotOf(area));
    if (!item || !item->entity) return nullptr;
    const Handle<Transform> icon = item->entity->GetTransform().Find("icon");
    return icon ? icon : Handle<Transform>(item->entity->GetTransform());
}

void CitySceneFactory::RefreshZoneMonster(int areaIndex, int unlockState, ZoneCallback callback) {
    if (areaIndex == -1 && unlockState == -1) return DestroySquads();
    if (areaIndex < 1 || areaIndex > ZONE_COUNT) return;
    if (unlockState == kLocked || unlockState == kAttackable) {
        SetOutCityEnviromentNode(areaIndex, std::move(callback));
    } else if (unlockState == kCleared) {
        DelAllEnviromentNode(areaIndex);
        callback(nullptr);
        CombineArea(areaIndex);
    }
}

void CitySceneFactory::SetOutCityEnviromentNode(int area, ZoneCallback callback) {
    const int slot = SlotOf(area);
    Data::scene_item* item = EnvironmentItem(slot);
    if (!item || item->entity) return callback(HudAnchor(area));
    // A second load would share the first one's id, and take its instanced parts away when it is dropped.
    if (m_waiting[area - 1]) return m_waiting[area - 1]->push_back(std::move(callback));
    const auto callbacks = m_waiting[area - 1] = std::make_shared<std::vector<ZoneCallback>>(1, callback);

    const auto render = MainCityBuildingRenderManager::Instance().GetAutoRender(item->objName_Path);
    item->entityRender = render;
    const auto arrive = [this, area, item, callbacks](Handle<SceneObject> node) {
        m_waiting[area - 1].reset();
        const bool missing = !node;
        if (missing || IsUnlockZone(area) || !MainCityMgr::IsCurrentScene() || !item->entityRender) {
            MainCityBuildingRenderManager::Instance().Recycle(std::exchange(item->entityRender, {}), true);
        } else {
            item->entity = node;
            if (item->itemTransInfo) item->itemTransInfo->SetTransInfo(node->GetTransform());
            node->GetTransform().SetParent(unlockAreaNode->GetTransform());
            ResourceLoader::AddLifeRef(node, item->objName_Path);
        }
        if (missing) return;
        for (const ZoneCallback& waiting : *callbacks) waiting(HudAnchor(area));
    };
    render->DoLoadSync(fmt::format("zone_{}_{}", area, slot), item->objName_Path, {&m_visit, arrive});
    if (item->objSonPath && !item->objSonPath->empty()) AddEffect(area);
}

void CitySceneFactory::AddEffect(int area) {
    Data::scene_item* item = EnvironmentItem(SlotOf(area));
    const auto arrive = [this, area, item](Handle<SceneObject> effect) {
        if (!effect || IsUnlockZone(area) || !MainCityMgr::IsCurrentScene() || item->objSonEntity)
            return Destroy(effect);
        item->objSonEntity = effect;
        effect->GetTransform().SetParent(unlockAreaEffectNode->GetTransform());
        ResourceLoader::AddLifeRef(effect, *item->objSonPath);
    };
    CityReads::Read(nullptr, *item->objSonPath, CityReads::Timing::Async, {&m_visit, arrive});
}

void CitySceneFactory::DelAllEnviromentNode(int area) {
    m_waiting[area - 1].reset();
    for (int i = 0; i < ZONE_STATE_COUNT; ++i) DestorySceneItem(EnvironmentItem((area - 1) * ZONE_STATE_COUNT + i));
}

void CitySceneFactory::DestroySquads() {
    for (auto& squad : m_settings->unlockObjs) DestorySceneItem(squad ? &*squad : nullptr);
}

void CitySceneFactory::DestorySceneItem(Data::scene_item* item) {
    if (!item) return;
    // TODO(sprites): HideSprite on every SimpleSquareConfig under the entity
    MainCityBuildingRenderManager::Instance().Recycle(std::exchange(item->entityRender, {}), true);
    item->entity = nullptr;
    Destroy(std::exchange(item->objSonEntity, {}));
}

void CitySceneFactory::CombineArea(int area) {
    if (!MainCityMgr::IsCurrentScene()) return;
    unlockAreaLoadState[area - 1] = true;
    if (!std::ranges::all_of(unlockAreaLoadState, std::identity())) return;

    OrderedMap<const Material*, std::vector<Handle<SceneObject>>> combineDic;
    for (const Handle<MeshRenderer>& renderer : unlockAreaNode->GetComponentsInChildren<MeshRenderer>()) {
        const std::shared_ptr<Material> material = renderer->SharedMaterial();
        if (!material || (CityObjectFactory::SupportsInstancing() && material->InstancingEnabled())) continue;
        combineDic[material.get()].push_back(renderer->Owner());
    }
    for (const auto& [material, objects] : combineDic) StaticBatching::Combine(objects, unlockAreaNode);
}

void CitySceneFactory::PlayAnimatorAttack(int /*areaIndex*/, int /*monsterIndex*/, const Action& callback) {
    // TODO(sprites): a loaded squad attacks, and the callback waits 0.5 s. Check both numbers: they are a script's.
    callback();
}

void CitySceneFactory::PlayAnimatorDead(int /*areaIndex*/, int /*monsterIndex*/, const Action& callback,
                                        int /*deadEffectId*/) {
    // TODO(sprites): a loaded squad dies, and the callback waits for that and for the effect
    callback();
}

void CitySceneFactory::LeaveScene(const Action& callback) {
    m_visit.End();
    DestroySquads();
    m_waiting = {};
    for (auto& item : m_settings->outSceneObjs) DestorySceneItem(item ? &*item : nullptr);
    unlockAreaLoadState = {};
    callback();
}

}  // namespace GameFramework
