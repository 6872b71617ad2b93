/*
 * Places the locked zones' scenery, soldiers, monster squads and effects under two scene nodes,
 * and takes them away again when a zone is cleared or the city is left. A request goes from an
 * area number to a slot of the settings record, whose item then carries the renderer, the placed
 * node and the effect. Loads may answer at once or later, so each arrival checks again that it is
 * still wanted before placing anything. Item state, the waiting callbacks and the clearing counts
 * have to change together for those checks to hold. Script callbacks run last where possible,
 * since they may call back into this class.
 */
#include "client/maincity/CitySceneFactory.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/data/records/CityRecords.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/tools/TimeTool.h"
#include "client/maincity/CityLightingFactory.h"
#include "client/maincity/CityObjectFactory.h"
#include "client/maincity/MainCityMgr.h"
#include "client/maincity/instancing/MainCityBuildingRenderManager.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/sprites/groups/SimpleSquareConfig.h"
#include "engine/base/Log.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/StaticBatching.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

namespace GameFramework {
namespace {

// Unscoped, so that the plain number sent by the scripts compares with it directly. The first two
// values are handled alike.
enum UnlockState { kLocked, kAttackable, kCleared };

constexpr float kAttackWait = 0.5f;
// With an effect, the callback comes after 1.3 s, the time its read takes, and 1 s more; without
// one, after 1.3 s alone. The effect itself goes 3 s after it was placed.
constexpr float kDeathWait = 1.3f;
constexpr float kDeathEffectWait = 1;
constexpr float kDeathEffectLife = 3;
const Vector3 kDeathEffectOffset(-2.59f, 1.5f, 4.45f);

// An empty callback starts no timer, so callers pass on what they were given untested.
void After(float seconds, Action callback) {
    if (callback) Timer::TimeTool::Instance()->Delay(seconds, std::move(callback));
}

/// The scripts' failure is theirs, as with a callback that comes later: it is logged, and the call that asked goes on.
void CallNow(const Action& callback) {
    if (callback) Log::Guard(callback);
}

}  // namespace

// Starts with an empty record, so that lookups before `SetSetingDatas` find no item instead of
// meeting a null pointer. The methods use `m_settings` untested, so it must not be set to null.
CitySceneFactory::CitySceneFactory(Transform& root)
    : m_settings(std::make_shared<Data::Maincity_Settings>()),
      unlockAreaNode(SceneObject::Create("unlockCityArea", root)),
      unlockAreaEffectNode(SceneObject::Create("unlockCityAreaEffect", root)) {}

// Each area owns six slots in a row, two for each state, and only the pair for `Normal` (2) is
// used. Area 3 gives 2 * 6 + 2 * 2 = 16 with instancing, and 17 without. The area is not checked
// here; callers keep it within 1 to 7.
int CitySceneFactory::SlotOf(int area) {
    const int state = static_cast<int>(CitySceneOutCityEnviromentState::Normal);
    return (area - 1) * ZONE_STATE_COUNT + 2 * state + (CityObjectFactory::SupportsInstancing() ? 0 : 1);
}

Data::scene_item* CitySceneFactory::EnvironmentItem(int slot) const {
    auto& items = m_settings->outSceneObjs;
    return slot >= 0 && slot < std::ssize(items) && items[slot] ? &*items[slot] : nullptr;
}

bool CitySceneFactory::IsUnlockZone(int area) {
    // Asked as the zone's scenery arrives: a question that fails is answered no, and the scenery is placed and told of,
    // rather than left standing loose in the scene.
    bool unlocked = false;
    // `unlocked` keeps its false when the call throws or returns nothing.
    Log::Guard([area, &unlocked] {
        const auto answer = Util::CallMethod("UnlockZoneManager.GetZoneLockStateStatic", area);
        unlocked = !answer.empty() && answer[0].ToBool();
    });
    return unlocked;
}

// Three slots to an area: area 2, monster 3 is slot 1 * 3 + 2 = 5. The numbers are checked before
// the arithmetic, as a slot computed from a number below 1 would wrap round when stored unsigned.
Data::scene_item* CitySceneFactory::MonsterItem(int area, int monster) const {
    if (area < 1 || area > ZONE_COUNT || monster < 1 || monster > MONSTER_COUNT) return nullptr;
    // The record may hold fewer squads than areas, or none at all.
    auto& items = m_settings->unlockObjs;
    const size_t slot = (area - 1) * MONSTER_COUNT + (monster - 1);
    return slot < items.size() && items[slot] ? &*items[slot] : nullptr;
}

Handle<Transform> CitySceneFactory::HudAnchor(int area) const {
    return AnchorOf(EnvironmentItem(SlotOf(area)));
}

// The child named "icon" marks the place if the scenery has one; otherwise its own root does.
// Nothing placed gives no anchor, which is how callers learn that there is no scenery.
Handle<Transform> CitySceneFactory::AnchorOf(const Data::scene_item* item) {
    if (!item || !item->entity) return nullptr;
    const Handle<Transform> icon = item->entity->GetTransform().Find("icon");
    return icon ? icon : Handle<Transform>(item->entity->GetTransform());
}

void CitySceneFactory::RefreshZoneMonster(int areaIndex, int unlockState, ZoneCallback callback) {
    // The pair of -1 has to be tested before the range check, which would turn it away.
    if (areaIndex == -1 && unlockState == -1) return DestroySquads();
    if (areaIndex < 1 || areaIndex > ZONE_COUNT) return;
    if (unlockState == kLocked || unlockState == kAttackable) {
        SetOutCityEnviromentNode(areaIndex, std::move(callback));
    } else if (unlockState == kCleared) {
        // Clearing comes before the callback, so that a script asking about the zone finds it
        // empty. Callbacks still waiting for the scenery are answered first, then this one.
        DelAllEnviromentNode(areaIndex);
        // The scripts' failure is theirs: the zone counts as cleared all the same.
        Log::Guard([&callback] { callback(nullptr); });
        CombineArea(areaIndex);
    }
}

void CitySceneFactory::SetOutCityEnviromentNode(int area, ZoneCallback callback) {
    // The same slot serves the load id and, through `HudAnchor`, the anchor: both depend on
    // `SlotOf` giving one answer throughout the visit.
    const int slot = SlotOf(area);
    Data::scene_item* item = EnvironmentItem(slot);
    // No item, or scenery already standing: there is nothing to wait for, and the anchor is none
    // in the first case.
    if (!item || item->entity) {
        Log::Guard([&] { callback(HudAnchor(area)); });
        return;
    }
    // A second load would share the first one's id, and take its instanced parts away when it is dropped.
    if (m_waiting[area - 1]) return m_waiting[area - 1]->push_back(std::move(callback));
    // The arrival shares this list, so callbacks added while the load runs are called too, even
    // though `m_waiting` lets go of it first. It is set before the load starts, because the
    // arrival may come within that call.
    const auto callbacks = m_waiting[area - 1] = std::make_shared<std::vector<ZoneCallback>>(1, callback);

    // Scenery that a script destroyed leaves its renderer behind, which would otherwise be held until the city is left.
    MainCityBuildingRenderManager::Instance().Recycle(std::exchange(item->entityRender, {}), true);
    const auto render = MainCityBuildingRenderManager::Instance().GetAutoRender(item->objName_Path);
    // Stored before loading: `DestorySceneItem` empties this field, and the arrival reads an empty
    // one as a sign that its scenery was dropped meanwhile.
    item->entityRender = render;
    const auto arrive = [this, area, item, callbacks](Handle<SceneObject> node) {
        // Reset before the callbacks run, so that one asking for the zone again is not added to
        // the list being walked.
        m_waiting[area - 1].reset();
        const bool missing = !node;
        if (missing || IsUnlockZone(area) || !MainCityMgr::IsCurrentScene() || !item->entityRender) {
            MainCityBuildingRenderManager::Instance().Recycle(std::exchange(item->entityRender, {}), true);
        } else {
            item->entity = node;
            if (item->itemTransInfo) item->itemTransInfo->SetTransInfo(node->GetTransform());
            node->GetTransform().SetParent(unlockAreaNode->GetTransform());
            ResourceLoader::AddLifeRef(node, item->objName_Path);
            // Placed once the crowds are up, as the scripts may place it, its soldiers join them now.
            StartSquares(node->GetTransform());
        }
        if (missing) return;
        for (const ZoneCallback& waiting : *callbacks) Log::Guard([&] { waiting(HudAnchor(area)); });
    };
    // Taken before the load, which may place the scenery and run callbacks at once. If one of them
    // clears the zone, the count moves from, say, 0 to 1, and no effect is asked for.
    const unsigned clearing = m_clearings[area - 1];
    render->DoLoadSync(fmt::format("zone_{}_{}", area, slot), item->objName_Path, {&m_visit, arrive});
    // The scenery may have come at once, and the callback of its placing cleared the zone again.
    if (clearing == m_clearings[area - 1] && item->objSonPath && !item->objSonPath->empty()) AddEffect(area);
}

void CitySceneFactory::AddEffect(int area) {
    Data::scene_item* item = EnvironmentItem(SlotOf(area));
    // The zone may be cleared before the effect arrives, while the scripts do not yet call it unlocked.
    const auto arrive = [this, area, item, clearing = m_clearings[area - 1]](Handle<SceneObject> effect) {
        // An effect that is no longer wanted, or that comes second, is destroyed here, as no item
        // holds it yet.
        if (!effect || clearing != m_clearings[area - 1] || IsUnlockZone(area) || !MainCityMgr::IsCurrentScene() ||
            item->objSonEntity)
            return Destroy(effect);
        item->objSonEntity = effect;
        effect->GetTransform().SetParent(unlockAreaEffectNode->GetTransform());
        ResourceLoader::AddLifeRef(effect, *item->objSonPath);
    };
    CityReads::Read(nullptr, *item->objSonPath, CityReads::Timing::Async, {&m_visit, arrive});
}

void CitySceneFactory::AnswerWaiting(int area) {
    // The read is dropped with the scenery's renderer, and would never call them.
    const auto callbacks = std::exchange(m_waiting[area - 1], nullptr);
    if (!callbacks) return;
    for (const ZoneCallback& waiting : *callbacks) Log::Guard([&waiting] { waiting(nullptr); });
}

void CitySceneFactory::DelAllEnviromentNode(int area) {
    // Raised first, so that an effect asked for at count 0 no longer matches when it arrives at 1.
    // All six slots are then emptied, not just the one in use: for area 2, slots 6 to 11.
    ++m_clearings[area - 1];
    for (int i = 0; i < ZONE_STATE_COUNT; ++i) DestorySceneItem(EnvironmentItem((area - 1) * ZONE_STATE_COUNT + i));
    // Last, as the scripts may place the zone again.
    AnswerWaiting(area);
}

void CitySceneFactory::DestroySquads() {
    for (auto& squad : m_settings->unlockObjs) DestorySceneItem(squad ? &*squad : nullptr);
}

void CitySceneFactory::DestorySceneItem(Data::scene_item* item) {
    if (!item) return;
    if (item->entity) {
        // The sprites are hidden while the node can still be searched for its squares; after the
        // next steps the item no longer knows it.
        for (const auto& square : item->entity->GetComponentsInChildren<SimpleSquareConfig>(true)) square->HideSprite();
    }
    // The renderer is given back and its field emptied in one step, so a second call finds nothing
    // to give back twice. The effect was read apart from the renderer, and so is destroyed by
    // itself.
    MainCityBuildingRenderManager::Instance().Recycle(std::exchange(item->entityRender, {}), true);
    item->entity = nullptr;
    Destroy(std::exchange(item->objSonEntity, {}));
}

void CitySceneFactory::CombineArea(int area) {
    if (!MainCityMgr::IsCurrentScene()) return;
    // Merging waits until all seven areas have reported. A flag stays set until the city is left,
    // so once all are set, each further call merges anew.
    unlockAreaLoadState[area - 1] = true;
    if (!std::ranges::all_of(unlockAreaLoadState, std::identity())) return;

    OrderedMap<const Material*, std::vector<Handle<SceneObject>>> combineDic;
    for (const Handle<MeshRenderer>& renderer : unlockAreaNode->GetComponentsInChildren<MeshRenderer>()) {
        const std::shared_ptr<Material> material = renderer->SharedMaterial();
        // Materials drawn instanced keep their renderers separate; on a device without instancing
        // those are merged like the rest.
        if (!material || (CityObjectFactory::SupportsInstancing() && material->InstancingEnabled())) continue;
        combineDic[material.get()].push_back(renderer->Owner());
    }
    for (const auto& [material, objects] : combineDic) StaticBatching::Combine(objects, unlockAreaNode);
}

void CitySceneFactory::PlayAnimatorAttack(int areaIndex, int monsterIndex, const Action& callback) {
    // A squad that is not loaded, or has no square, has nothing to play, so the callback runs at
    // once and the scripts are not kept waiting.
    const Data::scene_item* squad = MonsterItem(areaIndex, monsterIndex);
    const auto square = squad && squad->entity ? squad->entity->GetComponentInChildren<SimpleSquareConfig>() : nullptr;
    if (!square) return CallNow(callback);
    square->ChangeAction(SPRITE_ACTION_ENUM::ATTACK, -1);
    After(kAttackWait, callback);
}

void CitySceneFactory::PlayAnimatorDead(int areaIndex, int monsterIndex, const Action& callback, int deadEffectId) {
    const Data::scene_item* squad = MonsterItem(areaIndex, monsterIndex);
    if (!squad || !squad->entity) return CallNow(callback);
    Transform& node = squad->entity->GetTransform();
    const auto square = squad->entity->GetComponentInChildren<SimpleSquareConfig>();
    if (!square) return CallNow(callback);
    square->ChangeAction(SPRITE_ACTION_ENUM::DEAD, 1);

    // Place and parent are noted now, as the squad may be gone when the timer runs 1.3 s later.
    const Vector3 place = node.Position() + kDeathEffectOffset;
    const Handle<Transform> parent = node.Parent();
    const auto died = [this, callback, deadEffectId, place, parent] {
        // An id that names no asset has no effect to read, as 0 has.
        const std::string path =
            deadEffectId == 0 ? std::string() : PathConverterManager::Instance()->GetResourceFullPath(deadEffectId);
        if (path.empty()) return CallNow(callback);
        const auto arrive = [callback, place, parent, path](Handle<SceneObject> effect) {
            // The effect only marks the fall: one that can't be read would keep the scripts waiting for good.
            if (!effect) return CallNow(callback);
            if (!MainCityMgr::IsCurrentScene()) return Destroy(effect);
            effect->GetTransform().SetPosition(place);
            if (parent) effect->GetTransform().SetParent(parent);
            ResourceLoader::AddLifeRef(effect, path);
            After(kDeathEffectWait, callback);
            // Not tied to the visit, unlike the read, so the timer still holds when the city is
            // left before the 3 s are over.
            After(kDeathEffectLife, [effect] { Destroy(effect); });
        };
        CityReads::Read(nullptr, path, CityReads::Timing::Async, {&m_visit, arrive});
    };
    After(kDeathWait, {&m_visit, died});
}

void CitySceneFactory::ShowMonsterNode(int areaIndex, int hasDefeatedIndex, int canAttackIndex, ZoneCallback callback) {
    if (areaIndex < 1 || areaIndex > ZONE_COUNT) return;
    // Clamped to 0 to 3, so the loops below stay within the area's squads whatever the scripts
    // send.
    const int defeated = std::clamp(hasDefeatedIndex, 0, MONSTER_COUNT);
    for (int monster = 1; monster <= defeated; ++monster) DestorySceneItem(MonsterItem(areaIndex, monster));

    // Calls back once, when as many squads as the attackable one's number have arrived, or all have.
    const int awaited = canAttackIndex < 1 ? MONSTER_COUNT - defeated : std::min(canAttackIndex, MONSTER_COUNT);
    // Shared, because each arrival holds its own copy of `count`.
    const auto arrived = std::make_shared<int>(0);
    const auto count = [this, areaIndex, canAttackIndex, awaited, arrived, callback](bool atOnce) {
        if (++*arrived != awaited && !atOnce) return;
        // Marks the callback as made by setting the counter to 4. A later arrival raises it to 5,
        // which matches no awaited number, and a later call with `atOnce` sees a value above 3 and
        // stops here.
        if (std::exchange(*arrived, MONSTER_COUNT + 1) > MONSTER_COUNT) return;
        Log::Guard([&] { callback(AnchorOf(MonsterItem(areaIndex, canAttackIndex))); });
        CombineArea(areaIndex);
    };
    for (int monster = defeated + 1; monster <= MONSTER_COUNT; ++monster) {
        Data::scene_item* item = MonsterItem(areaIndex, monster);
        if (!item || item->entity || item->entityRender) return count(true);
        const int slot = (areaIndex - 1) * MONSTER_COUNT + (monster - 1);
        item->entityRender = MainCityBuildingRenderManager::Instance().GetAutoRender(item->objName_Path);
        const auto arrive = [this, areaIndex, item, count](Handle<SceneObject> node) {
            // As with the zone scenery, an emptied renderer field means that the squad was
            // destroyed while it loaded.
            if (!node || IsUnlockZone(areaIndex) || !MainCityMgr::IsCurrentScene() || !item->entityRender) {
                MainCityBuildingRenderManager::Instance().Recycle(std::exchange(item->entityRender, {}), true);
            } else {
                item->entity = node;
                node->GetTransform().SetParent(unlockAreaNode->GetTransform());
                if (item->itemTransInfo) item->itemTransInfo->SetTransInfo(node->GetTransform());
                if (const auto city = MainCityMgr::Instance()) {
                    if (item->bUseSceneLightmap) city->lightingFactory->SetObjectLightmap(node->GetTransform());
                    city->GetNormalMat(*node);
                }
                ResourceLoader::AddLifeRef(node, item->objName_Path);
                StartSquares(node->GetTransform());
            }
            // A squad that failed or was dropped counts too, or the callback would wait for it for
            // good.
            count(false);
        };
        item->entityRender->DoLoadSync(fmt::format("zone_{}_monster_{}", areaIndex, slot), item->objName_Path,
                                       {&m_visit, arrive});
    }
}

void CitySceneFactory::DestroyZoneSquads(int areaIndex) {
    for (int monster = 1; monster <= MONSTER_COUNT; ++monster) DestorySceneItem(MonsterItem(areaIndex, monster));
}

void CitySceneFactory::ShowSoliders(Handle<SpriteParticleSystemManager> manager,
                                    std::shared_ptr<AnimSpriteCreator> creator) {
    // Stored before the search, as `StartSquares` does nothing without the crowds. Scenery placed
    // earlier is caught up here; what comes later is started by its own arrival.
    m_crowds = manager;
    m_squares = std::move(creator);
    StartSquares(unlockAreaNode->GetTransform());
}

void CitySceneFactory::StartSquares(const Transform& scenery) const {
    if (!m_crowds) return;
    for (const auto& play : scenery.GetComponentsInChildren<SquareAIPlay>()) {
        const auto square = play->GetComponent<SimpleSquareConfig>();
        if (!square) continue;
        // The square gets its crowds and sprites first, then is shown, and only then set playing.
        square->InitSpriteAnimation(m_crowds, m_squares);
        square->ShowSprite();
        play->Play();
    }
}

void CitySceneFactory::LeaveScene(const Action& callback) {
    // Ended first, so that reads tied to this visit no longer place anything while the rest is
    // taken down.
    m_visit.End();
    m_crowds = nullptr;
    m_squares = nullptr;
    for (const auto& square : unlockAreaNode->GetComponentsInChildren<SimpleSquareConfig>(true)) square->HideSprite();
    DestroySquads();
    for (auto& item : m_settings->outSceneObjs) DestorySceneItem(item ? &*item : nullptr);
    unlockAreaLoadState = {};
    // Scenery still on its way is not placed once the city has gone. Last, as the scripts may ask for more.
    for (int area = 1; area <= ZONE_COUNT; ++area) AnswerWaiting(area);
    callback();
}

}  // namespace GameFramework
