/*
 * Turns one cell's record from the map's own data into a drawable object, and sets chosen animals
 * walking once they have a scene object. `SetData` looks up the tile's row and from it fixes the
 * cell, the template and the height; the base class then borrows the scene object and calls the
 * hooks here, which start and stop the patrol. Going back to the pool undoes all this in
 * `AfterIntoObjectPool`. The pool and the set of blocking tiles are shared by all instances.
 */
#include "client/world/objects/WorldNatureObject.h"

#include "client/resources/manager/ResourceType.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldContent.h"
#include "client/world/WorldTool.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "client/world/units/AnimalControl.h"
#include "engine/base/Random.h"

namespace GameFramework {

namespace {

/// What belongs to the class, for as long as the client runs.
struct Shared : Singleton<Shared> {
    WorldNatureObject::Pool pool{"WorldNatureObject", 100};
    std::unordered_set<int> blockNatures;
};

bool IsMapResource(const Data::CResource_config& row) {
    return static_cast<ResourceType>(row.type) == ResourceType::RT_World_Map;
}

}  // namespace

WorldNatureObject::Pool& WorldNatureObject::pool() {
    return Shared::Instance().pool;
}

// Replaces the whole set. `IsBlock` looks it up at each call, so objects already on the map follow
// the new one at once.
void WorldNatureObject::SetBlockNatures(std::unordered_set<int> ids) {
    Shared::Instance().blockNatures = std::move(ids);
}

void WorldNatureObject::SetData(std::unique_ptr<WorldNature> serverData) {
    const Data::CWorld2object row = WorldContent::Config().GetWorld2ObjCfg(serverData->tileID);
    // A row whose four fields are all zero counts as no row. The record goes straight back to its
    // pool, and as `objType` stays `Unknow`, a draw command passes this object over.
    if ((row.id | row.cover | row.animal | row.model) == 0) {
        MemoryPoolMgr::Instance().RecoverItem(std::move(serverData));
        return;
    }
    m_svrData = std::move(serverData);
    m_svrData->isCanCover = row.cover == 1;
    m_config = row;
    Index = m_svrData->tileIdx;
    SmallGridPos = WorldTool::IdxToGirdPos(Index);
    Location = WorldTool::GridPosToWorldPos(SmallGridPos);
    SetPrefabBundlePath(static_cast<int>(row.model), static_cast<int>(row.id ^ 0x80000000u));
    // Comes last, because `ChooseHeight` reads the tile's id from `m_svrData` and the resource row
    // that `SetPrefabBundlePath` has just filled in.
    SetOffsetY(ChooseHeight());
}

float WorldNatureObject::ChooseHeight() const {
    Data::WorldConfigKVMgr& settings = WorldContent::Settings();
    const auto within = [&](std::string_view key, std::string_view defaultRange) {
        const Engine::Vector2 range = settings.GetVector2Value(key, defaultRange);
        return Engine::Random::Range(range.x, range.y);
    };
    if (TileID() == settings.GetIntValue("BIRD_PRB_ID", 987)) return settings.GetFloatValue("BIRD_OFFSET_Y", 2);
    if (TileID() == settings.GetIntValue("DRAGON_PRB_ID", 661)) return within("DRAGON_OFFSET_Range", "2;10");
    if (TileID() == settings.GetIntValue("CLOUD_PRB_ID", 632)) return within("CLOUD_OFFSET_Range", "4;6");
    return IsMapResource(resCfg) ? 0 : settings.GetFloatValue("NATURE_OFFSET_Y", 0.001f);
}

void WorldNatureObject::AfterIntoObjectPool() {
    MemoryPoolMgr::Instance().RecoverItem(std::move(m_svrData));
    // Calls `BeforeRecover` while the scene object is still held, so the patrol ends before
    // another object can borrow it.
    RecoverObject();
    m_config = {};
}

void WorldNatureObject::AfterInstanceGObj() {
    if (m_config.animal == 0 || !objBufferItem || !objBufferItem->refTrans) return;
    Data::WorldConfigKVMgr& settings = WorldContent::Settings();
    const auto walkers = settings.GetIntArrValue("ANIMAL_CAN_PATROL_IDS");
    if (std::ranges::find(walkers, static_cast<int32_t>(m_config.id)) == walkers.end()) return;
    // A scene object from the pool may still carry the control of an earlier animal, which is used
    // again rather than doubled.
    animalCtl = objBufferItem->RefAnimalCtl();
    if (!animalCtl) animalCtl = objBufferItem->refTrans->Owner().AddComponent<AnimalControl>();
    animalCtl->RestartPatrol(IsDragon());
}

void WorldNatureObject::BeforeRecover() {
    // The handle is cleared as well, so that later calls here cannot steer a scene object that has
    // passed to another owner.
    if (const auto animal = std::exchange(animalCtl, nullptr)) animal->StopPatrol();
}

// A covered animal stands still out of sight: walking on, its step would bring it back onto the cell that covers it,
// and its next one would set out from where it was hidden. Uncovered, it wanders round its place again.
void WorldNatureObject::BeforeHidden() {
    if (animalCtl) animalCtl->StopPatrol();
}

void WorldNatureObject::AfterShown() {
    if (animalCtl) animalCtl->RestartPatrol(IsDragon());
}

bool WorldNatureObject::IsDragon() const {
    return static_cast<int>(m_config.id) == WorldContent::Settings().GetIntValue("DRAGON_PRB_ID", 661);
}

bool WorldNatureObject::IsMapTile() const {
    // `RecoverObject` leaves `resCfg` as it was, so without this check a pooled object would
    // answer by its last resource.
    if (!m_svrData) return false;
    const auto among = [id = TileID()](int first, int last) { return first <= id && id <= last; };
    return among(718, 731) || among(1014, 1052) || among(1082, 1170) || among(1302, 1303) || IsMapResource(resCfg);
}

bool WorldNatureObject::IsBlock() const {
    return m_svrData && Shared::Instance().blockNatures.contains(TileID());
}

bool WorldNatureObject::IsTequArea() const {
    const auto scene = OuterCityMgr::Instance();
    return scene && m_svrData && scene->IsTequArea(m_svrData->tileIdx);
}

int WorldNatureObject::GetCurIdx() const {
    // An animal walks away from `Index`, so its cell is worked out from where its transform
    // stands; until it has one, `Index` is the answer.
    return m_config.animal != 0 && ObjTrans() ? WorldTool::WorldPosToIdx(ObjTrans()->Position()) : Index;
}

}  // namespace GameFramework
