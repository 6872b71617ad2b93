#include "client/world/OuterCityMgrBase.h"

#include "client/camera/CameraController.h"
#include "client/camera/CameraListenerPosition.h"
#include "client/camera/TouchCameraRig.h"
#include "client/data/world/WorldDataMgr.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/render/posteffects/EffectSwitch.h"
#include "client/render/weather/WeatherSystem.h"
#include "client/resources/manager/ResourceItem.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "client/world/WorldContent.h"
#include "client/world/map/OuterCityMap.h"
#include "client/world/map/WorldVisionMgr.h"
#include "client/world/marks/DrawArea.h"
#include "client/world/marks/DrawLineTool.h"
#include "client/world/objects/CommandHub.h"
#include "client/world/objects/WorldEffect.h"
#include "client/world/objects/WorldNatureObject.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "client/world/units/MarchFightControl.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"

namespace GameFramework {

using namespace Engine;
using namespace Hzn::Framework::Managers;

void OuterCityMgrBase::OnEnterGame() {
    dataMgr = DataManager::Instance()->worldDataMgr;
    if (dataMgr) dataMgr->CfgData()->InitConfig();
    visionMgr = std::make_shared<WorldVisionMgr>();
    Werther::WeatherSystem::CreateForGame(rootTrn);
}

void OuterCityMgrBase::OnPreEnterScene() {
    OnInitData({});
}

void OuterCityMgrBase::OnInitData(const std::vector<std::string>& data) {
    m_MapDataKeySuffix.clear();
    m_MapConfigSuffix.clear();
    for (size_t key = 0; key + 1 < data.size(); key += 2) {
        if (data[key] == "mapDataKeySuffix") m_MapDataKeySuffix = data[key + 1];
        if (data[key] == "mapConfigSuffix") m_MapConfigSuffix = data[key + 1];
    }
}

void OuterCityMgrBase::OnEnterScene() {
    m_cameraPose.reset();
    MemoryPoolMgr::Instance().Fill();
    if (dataMgr) dataMgr->visionMgr = visionMgr;
    LoadCameraPreset();
    PrepareObjectsRoot();
    if (ResourceMgr::IS_AB_MODE) HoldWorldBundles();
    if (const auto effects = EffectSwitch::Instance()) effects->SetMainCityPostEffects(false);
}

void OuterCityMgrBase::HoldWorldBundles() {
    const auto resources = ResourceMgr::Instance();
    if (!resources) return;
    // The scene holds them, which outlives its objects' root: a second visit finds them loaded. Each hold lasts as long
    // as the scene, so one that it has already is not taken again: every visit would add lasting references.
    const std::shared_ptr<OuterCityMgrBase> scene = SharedFrom(this);
    constexpr std::array kLands{"map", "snowland", "grassland", "desertland", "common"};
    static_assert(kLands.size() == std::tuple_size_v<decltype(m_heldBundles)>);
    for (size_t land = 0; land < kLands.size(); ++land) {
        const std::string bundle = std::string("prefabs/model/world/") + kLands[land];
        const auto item = resources->GetResItemByBundleName(nullptr, bundle);
        if (item && item->IsLoaded() && m_heldBundles[land].lock() == item) continue;
        ResourceLoader::PreReadBundle(
            scene, bundle, [](auto&&...) {}, true, true);
        m_heldBundles[land] = item;
    }
}

void OuterCityMgrBase::OnShowScene() {
    // The scenes laid over the map moved the camera as their own.
    const auto rig = CameraController::Instance().TouchCamera;
    if (m_cameraPose && rig) {
        rig->GetTransform().SetPosition(m_cameraPose->position);
        rig->GetTransform().SetRotation(m_cameraPose->rotation);
    }
    SceneBase::OnShowScene();
    LoadCameraPreset();
    // The preset leaves a player past the guide without touches, which the scripts gave once the map was made: the
    // player has back those of the map, unless a move or a story under way takes them again.
    if (m_cameraPose && m_cameraPose->touch) CameraController::Instance().SetTouchEnabled(true);
}

void OuterCityMgrBase::LoadCameraPreset() {
    const auto margins = WorldContent::Settings().GetIntArrValue(GetCurrentMapDataKey("Boundary_distance"));
    Vector4 offset(0);
    if (margins.size() >= 4) {
        offset = {margins[2], margins[1], margins[3], margins[0]};
    } else if (!margins.empty()) {
        Log::Error("\"Boundary_distance\" needs four margins");
    }
    CameraController::Instance().EnterOpenCountry(offset.x, offset.y, offset.z, offset.w);
}

void OuterCityMgrBase::PrepareObjectsRoot() {
    if (objsRootNodeGObj) return;
    objsRootNodeGObj = SceneObject::Create("ObjectsRoot", rootTrn);
    objsRootNodeGObj->AddComponent<WorldGObjPool>();
    const Handle<DrawLineTool> routes = objsRootNodeGObj->AddComponent<DrawLineTool>();
    // The controller's camera, which a dialog's frozen background stops: the engine then has no main camera.
    Handle<Camera> camera = CameraController::Instance().mainCamera();
    if (!camera) camera = Camera::Main();
    if (camera) routes->SetFollowTarget(camera->GetTransform(), 40, 30, 0, 5);
    objsRootNodeGObj->AddComponent<DrawArea>();
    if (!systemManager) {
        systemManager = objsRootNodeGObj->AddComponent<SpriteParticleSystemManager>();
        systemManager->InitManager(std::make_shared<OuterCitySpriteHelper>());
    }
}

void OuterCityMgrBase::OnLeaveScene() {
    WorldEffect::Clear();
    CommandHub::Instance().ClearCommand();
    if (const auto pool = WorldGObjPool::Instance()) pool->Clear();
    if (const auto root = std::exchange(objsRootNodeGObj, nullptr)) root->Destroy();
    if (const auto map = std::exchange(m_map, nullptr)) map->ClearMap();
    outerCityMap = nullptr;
    // After the map, since a jump that is cut short opens the listener.
    if (const auto centre = CameraController::Instance().CenterAudio) {
        if (const auto listener = centre->GetComponent<CameraListenerPosition>()) listener->SetIsOpen(false);
    }
    MarchFightControl::Instance()->Clear();
    if (const auto sprites = std::exchange(systemManager, nullptr)) sprites->Dispose();
    WorldNatureObject::pool().ClearPool();
    MemoryPoolMgr::Instance().Clear();
}

bool OuterCityMgrBase::FollowsTheCamera() const {
    const Handle<SceneManager> scenes = SceneManager::Instance();
    return bSceneShowed && scenes && scenes->curScene.get() == this;
}

void OuterCityMgrBase::Update() {
    // Followed under another scene, the map would stream, and tell the scripts of, the cells under that scene's camera,
    // and show again elsewhere. A copy, since a script that hears of a step may leave the map.
    if (const auto map = m_map; map && FollowsTheCamera()) {
        map->Update();
        if (const auto rig = CameraController::Instance().TouchCamera) {
            m_cameraPose = CameraPose{rig->GetTransform().Position(), rig->GetTransform().Rotation(),
                                      CameraController::Instance().TouchEnabled()};
        }
    }
    CommandHub::Instance().OnWorldUpdate();
}

void OuterCityMgrBase::LateUpdate() {
    if (const auto map = m_map; map && FollowsTheCamera()) map->LateUpdate();
}

Handle<Transform> OuterCityMgrBase::ObjsRootNodeTrans() const {
    return objsRootNodeGObj ? Handle<Transform>(objsRootNodeGObj->GetTransform()) : nullptr;
}

int OuterCityMgrBase::CurCenterTileIdx() const {
    return outerCityMap ? outerCityMap->CurTileIdx() : 0;
}

}  // namespace GameFramework
