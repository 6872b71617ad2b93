/*
 * Loads the objects that a city's settings record lists, hangs them under a few fixed nodes, and
 * switches them by quality, weather and visibility. Loads go through Read, which ties them to the
 * current visit, and arrivals write their entity into the record, from which LeaveScene later
 * destroys it. The moving nodes come before the path store, and that before the square data, whose
 * arrival starts the sprites and then reports the city ready. Since arrivals come in their own
 * time, methods check for objects that are not there yet.
 */
#include "client/maincity/CityObjectFactory.h"

#include <filesystem>

#include "client/camera/CameraController.h"
#include "client/data/records/CityRecords.h"
#include "client/data/world/WorldConfigData.h"
#include "client/data/world/WorldDataMgr.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/events/LuaEventConst.h"
#include "client/maincity/CityLightingFactory.h"
#include "client/maincity/CitySceneFactory.h"
#include "client/maincity/MainCityMgr.h"
#include "client/maincity/instancing/MainCityDynamicRender.h"
#include "client/render/posteffects/SunShaftBuffer.h"
#include "client/render/scenery/BakeMirror.h"
#include "client/render/weather/FogParameterControl.h"
#include "client/render/weather/RainForCity.h"
#include "client/render/weather/WeatherKinds.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/sprites/appoint/CBDelegationAnimManager.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "client/sprites/groups/SpriteQueueConfig.h"
#include "client/sprites/groups/SquareConfig.h"
#include "client/sprites/paths/KitLitePathManager.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "engine/base/Text.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/StaticBatching.h"
#include "engine/motion/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Device.h"

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

namespace GameFramework {
namespace {

using CityReads::Timing;

constexpr const char* kStandByModel = "MainCity4/ModelPrefab/noinstancemodel";
constexpr const char* kSquareData = "Prefabs/Character/2DAnimation/SquareData";
/// The name of the snow effect's template.
constexpr std::string_view kLowQualitySnow = "sfx_world_snow";

/// The building position id that a moving node's child is named after.
std::optional<int> PositionIdOf(std::string_view name) {
    return Engine::Text::ParseExact<int>(name);
}

// Goes by the file name without its extension: a path ending in "base" or "base.prefab" counts,
// one ending in "base_01" does not.
bool IsEffectBase(const Data::scene_item& item) {
    return std::filesystem::path(item.objName_Path).stem() == "base";
}

void CombineInnerBuildings(Transform& base) {
    for (const Handle<Transform>& child : base.Children()) {
        child->Owner().SetActive(true);
        if (child->Name() == "innerbuilded" || child->Name() == "innerbuilding")
            StaticBatching::Combine(child->Owner());
    }
}

// An additive item has one template and a list of places for each level. Any other has one list,
// the low one, shared by the three levels, and a template for each, told by the child's name.
InstancingObjectInfo DescribeInstances(const Data::scene_instance_item& item, Transform& templates) {
    InstancingObjectInfo info;
    info.instancingInfo_L = CreateInstanceInfos(item.instance_l);
    if (item.additiveMode) {
        // All three levels share the first child. Without children the templates stay unset.
        if (templates.ChildCount() > 0) info.prefab_H = info.prefab_M = info.prefab_L = templates.Child(0)->Owner();
        info.instancingInfo_H = CreateInstanceInfos(item.instance_h);
        info.instancingInfo_M = CreateInstanceInfos(item.instance_m);
        return info;
    }
    info.instancingInfo_H = info.instancingInfo_M = info.instancingInfo_L;
    for (const Handle<Transform>& child : templates.Children()) {
        const std::string& levels = child->Name();
        if (levels != "H" && levels != "HM" && levels != "HML" && levels != "L") {
            Debug::LogError(levels + " 非法！");
            continue;
        }
        // The name spells the levels that a child serves: "HML" passes all three tests, "HM" the
        // first two, "H" the first and "L" the last. If two children claim a level, the later one
        // gets it.
        if (levels.starts_with('H')) info.prefab_H = child->Owner();
        if (levels.starts_with("HM")) info.prefab_M = child->Owner();
        if (levels.ends_with('L')) info.prefab_L = child->Owner();
    }
    return info;
}

// Additive templates pile up: at Middle both "low" and "middle" are on, and High adds "high". The
// others replace one another: "L" is on at Low and "HM" above it, while "HML" stays on throughout.
// A child named "effect" keeps its state there. The comparisons need the quality values to rise
// from Low to High.
void SwitchTemplate(SceneObject& child, bool additive, QualityEnum quality) {
    const std::string& name = child.Name();
    if (additive) {
        child.SetActive(name == "low" || (name == "middle" && quality >= QualityEnum::Middle) ||
                        (name == "high" && quality >= QualityEnum::High));
    } else if (name != "effect") {
        child.SetActive(name == "HML" || name == (quality == QualityEnum::Low ? "L" : "HM"));
    }
}

template <class Item>
void DestroyEntities(std::vector<Item>& items) {
    // The handle is emptied as its object goes, so the record, which stays, is left without
    // entities and can be filled again.
    for (Item& item : items) Destroy(std::exchange(item.entity, {}));
}

}  // namespace

CityObjectFactory::CityObjectFactory(MainCityMgr& city, Transform& root)
    : m_city(city),
      m_settings(std::make_shared<Data::Maincity_Settings>()),
      rootNode(root),
      baseNode(SceneObject::Create("baseNode", root)),
      instanceNode(SceneObject::Create("instanceNode", root)),
      spriteSystemManager(SceneObject::Create("SpriteSystem", root)),
      shadowNode(SceneObject::Create("shadowNode", root)) {
    // Templates are parented here as sources for the instanced drawing. Under an inactive node
    // they don't show themselves, whatever their own state.
    instanceNode->SetActive(false);
}

bool CityObjectFactory::SupportsInstancing() {
    return Device::SupportsInstancing();
}

// The one way in for this class's loads, so that each belongs to the visit that LeaveScene ends.
void CityObjectFactory::Read(Object bundleOwner, const std::string& path, Timing timing,
                             std::function<void(Object)> arrival) {
    // The arrival may point into the record, which it therefore keeps.
    CityReads::Read(
        bundleOwner, path, timing,
        {&m_visit, [arrival = std::move(arrival), record = m_settings](Object object) { arrival(object); }});
}

// Makes the record the holder of the object, which is how LeaveScene finds it. The recorded
// transform is applied after the parenting, so that it has the last word on the pose; an item
// without one keeps what the parenting left. The lightmap is looked up by the object's name, so a
// rename has to wait until after this.
void CityObjectFactory::Place(Data::scene_item& item, SceneObject& object, SceneObject& parent) {
    item.entity = object;
    object.GetTransform().SetParent(parent.GetTransform());
    if (item.itemTransInfo) item.itemTransInfo->SetTransInfo(object.GetTransform());
    if (item.bUseSceneLightmap) m_city.lightingFactory->SetObjectLightmap(object.GetTransform());
    m_city.GetNormalMat(object);
}

void CityObjectFactory::AddBaseObjectNode() {
    for (Data::scene_item& item : m_settings->entityObjs) {
        // Without instancing effectBaseEntity therefore stays empty, which ChangeQuality allows
        // for.
        if (IsEffectBase(item) && !SupportsInstancing()) continue;
        // The arrivals here and below hold references into the record's lists, so these must not
        // grow or shrink while a load is under way.
        Read(m_city.cityLifeRefObject, item.objName_Path, Timing::Sync, [this, &item](Object object) {
            if (!object) return;
            Place(item, *object, *baseNode);
            if (object->Name() == "city_build_base") CombineInnerBuildings(object->GetTransform());
            if (!IsEffectBase(item)) return;
            effectBaseEntity = object;
            // Sets the state for the quality in force now; ChangeQuality looks after later
            // changes.
            object->SetActive(DeviceQuality::Instance().GetCurrentQuality() != QualityEnum::Low);
        });
    }
    AddInstanceItems();
}

void CityObjectFactory::AddInstanceItems() {
    if (!SupportsInstancing()) return AddInstanceReplaceItem();
    const size_t count = m_settings->sceneInstanceObjects.size();
    // Shared by the arrivals, which may come in any order: each fills the slot of its own index,
    // and the one that brings the count to zero hands the whole list over.
    const auto pending = std::make_shared<size_t>(count);
    const auto infos = std::make_shared<std::vector<InstancingObjectInfo>>(count);
    for (size_t index = 0; index < count; ++index) {
        Data::scene_instance_item& item = m_settings->sceneInstanceObjects[index];
        Read(m_city.cityLifeRefObject, item.objName_Path, Timing::Async,
             [this, &item, index, pending, infos](Object object) {
                 if (object) {
                     item.entity = object;
                     object->GetTransform().SetParent(instanceNode->GetTransform());
                     (*infos)[index] = DescribeInstances(item, object->GetTransform());
                     m_city.GetNormalMat(*object);
                 }
                 // A failed load counts down too and leaves its slot at the defaults. Otherwise
                 // one missing template would keep the renderer from being set up at all.
                 if (--*pending == 0) MainCityDynamicRender::Instance().Init(std::move(*infos));
             });
    }
}

void CityObjectFactory::AddInstanceReplaceItem() {
    // Read without an owner, so the object itself is made the holder of its resources once it is
    // there.
    Read(nullptr, kStandByModel, Timing::Sync, [this](Object object) {
        if (!object) return;
        instanceReplaceItem = object;
        object->GetTransform().SetParent(baseNode->GetTransform());
        m_city.GetNormalMat(*object);
        ResourceLoader::AddLifeRef(object, kStandByModel);
    });
}

void CityObjectFactory::AddMoveSPriteNode(Action onReady) {
    // Kept until the square data has arrived, at the end of the chain that starts here, and then
    // called without a check, so the caller has to pass a real handler.
    m_initHandler = std::move(onReady);
    // Counted down by arrivals, so without any the path store would never load, nor the scripts hear of the city.
    if (m_settings->moveObjs.empty()) return LoadPathManager();
    const auto pending = std::make_shared<size_t>(m_settings->moveObjs.size());
    for (Data::scene_item& item : m_settings->moveObjs) {
        Read(nullptr, item.objName_Path, Timing::Async, [this, &item, pending](Object object) {
            if (object) {
                // With several moving nodes the last to arrive is the one whose children get
                // walkers.
                moveNode = object;
                Place(item, *object, *baseNode);
                // Or its meshes would be unloaded from under it.
                ResourceLoader::AddLifeRef(object, item.objName_Path);
            }
            // Failures count as well, so the city becomes ready even if no moving node could be
            // loaded.
            if (--*pending == 0) LoadPathManager();
        });
    }
}

void CityObjectFactory::LoadPathManager() {
    // Comes first because the path manager is built on its transform and the square data is hung
    // beneath it.
    CityDataManager = SceneObject::Create("CityDataManager", rootNode);
    kitLitePathManager = std::make_shared<KitLitePathManager>(CityDataManager->GetTransform(), 0);
    PathAnimSequence::InitPathManager(kitLitePathManager);
    Read(nullptr, kSquareData, Timing::Async, [this](Object object) {
        // Without it the city has no squares nor walkers, but is ready all the same: its quality is applied, and the
        // scripts, which may wait for this to set the city up, hear of it.
        if (object) {
            ResourceLoader::AddLifeRef(object, kSquareData);
            // Has to be set before InitializeSpriteSystem, which reads it without a check.
            SquareData = object;
            object->SetName("SquareData");
            object->GetTransform().SetParent(CityDataManager->GetTransform());
            InitializeSpriteSystem();
        }
        // Taken out of the member before the call, so it runs once and may itself store a new
        // handler. It runs ahead of the event, so the scripts hear of the city only after its work
        // is done.
        std::exchange(m_initHandler, {})();
        Util::RaiseLuaEvent(LuaEventConst::MAIN_CITY_SCENE_INIT);
    });
}

// The squares are set up first and don't depend on the moving node. Walkers need both that node
// and instancing; without instancing the boats are hidden as well, and the delegation animations
// are left without a creator.
void CityObjectFactory::InitializeSpriteSystem() {
    spriteManager = spriteSystemManager->AddComponent<SpriteParticleSystemManager>();
    spriteManager->InitManager(std::make_shared<MainCitySpriteHelper>());
    const auto squares = spriteManager->CreateSpriteCreator("CitySquare", "QuareSoliders");
    if (const auto config = SquareData->GetComponent<SquareConfig>())
        config->Init(spriteManager, squares, m_settings->squareConfig);
    m_city.sceneFactory->ShowSoliders(spriteManager, squares);
    if (!moveNode) return;

    if (!SupportsInstancing()) {
        for (const Handle<Transform>& child : moveNode->GetTransform().Children()) {
            if (child->Name().starts_with("boat_move_")) child->Owner().SetActive(false);
        }
        return;
    }
    const auto walkers = spriteManager->CreateSpriteCreator("CityRole", "MoveSoliders");
    CBDelegationAnimManager::Instance().Init(spriteManager, walkers);
    for (const Handle<Transform>& child : moveNode->GetTransform().Children()) {
        // A child named "12" holds the walkers of building position 12: they are prepared but not
        // shown. A child whose name is no number shows its queue at once.
        if (const std::optional<int> positionId = PositionIdOf(child->Name())) {
            // A building's walkers wait for the scripts to show them.
            auto queues = child->GetComponentsInChildren<SpriteQueueConfig>();
            // If two children carry the same id the first one counts, and the queues of the second
            // are not even prepared.
            if (!queues.empty() && !buildSpriteDic.contains(*positionId)) {
                for (const auto& queue : queues) queue->InitSpriteAnimation(spriteManager, walkers);
                buildSpriteDic.emplace(*positionId, std::move(queues));
            }
        } else if (const auto queue = child->GetComponent<SpriteQueueConfig>()) {
            queue->InitSpriteAnimation(spriteManager, walkers);
            queue->ShowSprite();
        }
        InitTrailRenderer(*child);
    }
}

// Numbers that come before the square data are dropped, not kept for its arrival.
void CityObjectFactory::UpdateSquare(std::vector<int> capacities, std::vector<int> levels) {
    if (!SquareData) return;
    if (const auto config = SquareData->GetComponent<SquareConfig>())
        config->UpdateSquare(std::move(capacities), std::move(levels));
}

void CityObjectFactory::SetBuildingSoldierVisible(bool visible, int positionId) {
    const auto found = buildSpriteDic.find(positionId);
    if (found == buildSpriteDic.end()) return;
    // Copied: showing runs the queues' handlers, which may change the list.
    for (const Handle<SpriteQueueConfig>& queue : std::vector(found->second)) {
        // The handlers may also have destroyed a queue that is still in the copy.
        if (!queue) continue;
        visible ? queue->ShowSprite() : queue->HideSprite();
    }
}

void CityObjectFactory::SetCitySoliderShow(bool visible) {
    if (spriteManager) spriteManager->SetParticleRootVisible(visible);
}

// A trail draws the positions it has passed, so without clearing it could streak from where the
// mover was before it was placed.
void CityObjectFactory::InitTrailRenderer(Transform& mover) {
    if (const Handle<TrailRenderer> trail = mover.GetComponentInChildren<TrailRenderer>()) trail->Clear();
}

void CityObjectFactory::AddShadowObjs() {
    for (Data::scene_item& item : m_settings->shadowObjs) {
        Read(nullptr, item.objName_Path, Timing::Async, [this, &item](Object object) {
            if (!object) return;
            Place(item, *object, *shadowNode);
            ResourceLoader::AddLifeRef(object, item.objName_Path);
        });
    }
}

void CityObjectFactory::AddSunLight() {
    if (!m_settings->sunlightObj) return;
    Data::scene_item& item = *m_settings->sunlightObj;
    Read(m_city.cityLifeRefObject, item.objName_Path, Timing::Async, [this, &item](Object object) {
        if (!object) return;
        // Set before EnableSunLight, which reaches the object through the record.
        item.entity = object;
        const Handle<Camera> camera = CameraController::Instance().mainCamera();
        if (camera) object->GetTransform().SetParent(camera->GetTransform());
        if (item.itemTransInfo) item.itemTransInfo->SetTransInfo(object->GetTransform());
        // It may come after the city has applied its quality, and is shown only at Perfect.
        EnableSunLight(DeviceQuality::Instance().GetCurrentQuality() == QualityEnum::Perfect);
        // The search includes inactive objects, because the line above switches the sun off at any
        // quality but Perfect.
        if (const auto shafts = object->GetComponentInChildren<SunShaftBuffer>(true)) shafts->SetCamera(camera);
    });
}

// At Middle, for example, the shadow objects and the effect base are on and the sun is off; at
// High the shadow objects go off too. None leaves the shadow node as it was.
void CityObjectFactory::ChangeQuality(QualityEnum quality) {
    if (quality != QualityEnum::None) shadowNode->SetActive(quality <= QualityEnum::Middle);
    if (effectBaseEntity) effectBaseEntity->SetActive(quality != QualityEnum::Low);
    EnableSunLight(quality == QualityEnum::Perfect);
    if (!SupportsInstancing()) return;
    for (const Data::scene_instance_item& item : m_settings->sceneInstanceObjects) {
        // Empty while the template is still loading, or when it could not be loaded.
        if (!item.entity) continue;
        for (const Handle<Transform>& child : item.entity->GetTransform().Children()) {
            SwitchTemplate(child->Owner(), item.additiveMode, quality);
        }
    }
}

// The wish is kept apart from the hiding, so that either can change without losing the other. If
// the quality drops from Perfect to High while the city is hidden, the wish becomes false, and the
// sun stays off when the city shows again.
void CityObjectFactory::EnableSunLight(bool show) {
    m_sunAsked = show;
    if (m_settings->sunlightObj && m_settings->sunlightObj->entity)
        m_settings->sunlightObj->entity->SetActive(show && !m_hidden);
}

void CityObjectFactory::SetHidden(bool hidden) {
    m_hidden = hidden;
    EnableSunLight(m_sunAsked);
}

// At most one snowfall is on its way or falling. Taking it down also disowns a load still under
// way, which can't be called back but is thrown away when it arrives.
void CityObjectFactory::SetLowQualitySnow(bool add) {
    const Handle<Camera> camera = CameraController::Instance().mainCamera();
    if (!camera) return;
    if (!add) {
        ++m_snow->takenDown;
        m_snow->coming = false;
        m_snow->falling = nullptr;
        // The camera outlives the city.
        for (const Handle<Transform>& child : camera->GetTransform().Children()) {
            // Found by name, so the snow object has to keep its template's name for as long as it
            // hangs on the camera.
            if (child->Name() == kLowQualitySnow) child->Owner().Destroy();
        }
        return;
    }
    // Asked for again each time the city shows or the quality changes: a second would fall through the first.
    if (m_snow->coming || m_snow->falling) return;
    const auto world = DataManager::Instance()->worldDataMgr;
    using Werther::Snow;
    // The default effect serves when there is no world data yet, and is also the fallback handed
    // to the settings lookup.
    const int id = !world ? Snow::kDefaultEffect
                          : world->CfgData()->KVCfgMgr().GetIntValue(Snow::kEffectKey, Snow::kDefaultEffect);
    const std::string path = PathConverterManager::Instance()->GetResourceFullPath(id);
    m_snow->coming = true;
    // The snowfall holds its bundle, and a snowfall taken down gives it back: snow asked for again and again (by the
    // weather, by the level) would otherwise add a hold on the visit each time.
    Read(nullptr, path, Timing::Async, [camera, path, snowfall = m_snow, asked = m_snow->takenDown](Object snow) {
        // A count tells one request from another where a flag could not. Say snow is asked for at
        // count 3, taken down, which makes it 4, and asked for again: the first arrival still
        // carries 3 and is destroyed, while the second carries 4 and stays.
        if (snowfall->takenDown != asked) return Destroy(snow);
        // Cleared even when the load failed, so that a later request can try again.
        snowfall->coming = false;
        if (!snow || !camera) return Destroy(snow);
        ResourceLoader::AddLifeRef(snow, path);
        snowfall->falling = snow;
        snow->GetTransform().SetParent(camera->GetTransform());
        // Relative to the camera, and therefore set after the parenting.
        snow->GetTransform().SetLocalPosition({0, 7.25f, 0});
        snow->GetTransform().SetLocalEulerAngles(Vector3(0));
    });
}

// Searched for until found, inactive objects included, then remembered. The control comes with the
// base objects, so before they arrive the result is empty, and callers check for that.
Handle<FogParameterControl> CityObjectFactory::WeatherControler() {
    if (!m_weather && baseNode) m_weather = baseNode->GetComponentInChildren<FogParameterControl>(true);
    return m_weather;
}

// Below High the control is not stepped on. The simple snowfall goes at any quality.
void CityObjectFactory::ChangeWeather() {
    const Handle<FogParameterControl> weather = WeatherControler();
    if (!weather) return;
    const QualityEnum quality = DeviceQuality::Instance().GetCurrentQuality();
    if (IsHighOrPerfect(quality)) weather->ChangeWeather();
    SetLowQualitySnow(false);
}

// Below High the control is given no weather but still the time of day, and snow is replaced by
// the simple snowfall. So Snow at Perfect goes to the control alone, Snow at Middle starts the
// snowfall, and Rain at Low shows neither.
void CityObjectFactory::ChangeWeatherByType(WeatherType type, float dayNight) {
    const Handle<FogParameterControl> weather = WeatherControler();
    if (!weather) return;
    const QualityEnum quality = DeviceQuality::Instance().GetCurrentQuality();
    const bool high = IsHighOrPerfect(quality);
    // Taking the time of day marks the weather as the scripts'; one that it refuses leaves the city as it was.
    if (!weather->changeWeatherByType(high ? type : WeatherType::Nothing, dayNight)) return;
    // Clear weather after snow takes the snowfall away below High, as it does at High.
    SetLowQualitySnow(!high && type == WeatherType::Snow);
}

void CityObjectFactory::FreezeWeatherEffectMove(const Vector3& rainPos, const Vector3& rainRot, const Vector3& snowPos,
                                                const Vector3& snowRot) {
    const Handle<FogParameterControl> weather = WeatherControler();
    if (!weather) return;
    const Handle<RainForCity> effect = weather->EffectOnCameraController();
    if (!effect) return;
    // The pose is picked by the weather in force; in any other kind the effect is not frozen.
    if (weather->wType == WeatherType::Rain) effect->Freeze(rainPos, rainRot);
    if (weather->wType == WeatherType::Snow) effect->Freeze(snowPos, snowRot);
}

void CityObjectFactory::FreeWeatherEffectMove() {
    const Handle<FogParameterControl> weather = WeatherControler();
    if (!weather) return;
    if (const Handle<RainForCity> effect = weather->EffectOnCameraController()) effect->Free();
}

void CityObjectFactory::SetBakeMirrorCamera(Handle<Camera> camera) {
    if (!baseNode) return;
    // Only the active mirrors are given a camera; all of them lose theirs, so that none keeps one that went stale.
    for (const Handle<BakeMirror>& mirror : baseNode->GetComponentsInChildren<BakeMirror>(!camera)) {
        if (!camera || mirror->IsActiveAndEnabled()) mirror->SetSceneCamera(camera);
    }
}

// Undoes a visit but leaves the nodes that the constructor made, so that the next visit can fill
// them again. The visit ends before anything is destroyed, as the loads were started under it.
void CityObjectFactory::LeaveScene() {
    m_visit.End();
    // Otherwise the next visit's sun would stay off until someone showed the city.
    m_hidden = false;
    SetLowQualitySnow(false);
    // The mirrors are found beneath the base node, so this has to come before the entities there
    // are destroyed.
    SetBakeMirrorCamera(nullptr);
    DestroyEntities(m_settings->entityObjs);
    DestroyEntities(m_settings->shadowObjs);
    if (m_settings->sunlightObj) Destroy(std::exchange(m_settings->sunlightObj->entity, {}));
    DestroyEntities(m_settings->sceneInstanceObjects);
    // The reverse of the setup: the sprites go before the path store that was made ahead of them.
    UnInitializeSpriteSystem();
    UnLoadPathManager();
    MemoryPoolMgr::Instance().Clear();
    hudStructList.clear();
    Destroy(std::exchange(instanceReplaceItem, {}));
}

void CityObjectFactory::UnInitializeSpriteSystem() {
    moveNode = nullptr;
    DestroyEntities(m_settings->moveObjs);
    if (spriteManager) {
        spriteManager->Dispose();
        // Only the component goes. Its object stays, and the next visit adds a new one to it.
        Destroy(std::exchange(spriteManager, {}));
    }
    // Its handles point to queues beneath the moving nodes that were just destroyed.
    buildSpriteDic.clear();
    CBDelegationAnimManager::Instance().Clear();
}

void CityObjectFactory::UnLoadPathManager() {
    // Empty if the visit ended before the path store was made; the exchange also keeps a second
    // call from disposing of it twice.
    if (const auto paths = std::exchange(kitLitePathManager, {})) paths->Dispose();
    Destroy(std::exchange(CityDataManager, {}));
    // Only the handle is cleared here: the object hangs beneath CityDataManager and goes with it.
    SquareData = nullptr;
}

}  // namespace GameFramework
