#include "client/maincity/MainCityMgr.h"

#include <utility>

#include <fmt/format.h>

#include "client/camera/CameraController.h"
#include "client/camera/CameraListenerPosition.h"
#include "client/camera/TouchCameraRig.h"
#include "client/data/records/CityRecords.h"
#include "client/data/records/Formatter.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/events/LuaEventConst.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/maincity/CityLightingFactory.h"
#include "client/maincity/CityObjectFactory.h"
#include "client/maincity/CitySceneFactory.h"
#include "client/maincity/MainCityTimelineMgr.h"
#include "client/maincity/instancing/MainCityBuildingInstanceHelper.h"
#include "client/maincity/instancing/MainCityDynamicRender.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/platform/sdk/SDKLuaHelper.h"
#include "client/render/posteffects/EffectSwitch.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/ui/shell/UIManager.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "engine/assets/TextAsset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Screen.h"

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

namespace GameFramework {
namespace {

constexpr const char* kSettingsPath = "Config/Config_Pack/mainSceneSettings";
constexpr int kFirstTimelineResource = 400302;

struct Pose {
    Vector3 position;
    Vector3 angles;
};

const Pose kFarPose{{-112, 52, 65.5f}, {16, 90, 0}};
const Pose kNearPose{{-87, 44, 65.5f}, {13, 90, 0}};
/// Where the HUD anchors wait, out of sight, until the first visit has loaded.
const Vector3 kHudParking{1000};

void TakeMainCamera() {
    CameraController& cameras = CameraController::Instance();
    cameras.SetOpenOverLayLerp(true);
    cameras.SetMainCamera(true);
    cameras.EnterMainCity();
}

void ReleaseMainCamera() {
    UIManager::SetHUDLayerScale(true);
    CameraController::Instance().SetOpenOverLayLerp(false);
    CameraController::Instance().OnHideMainCity();
}

void ReportListenerDistance(bool open) {
    const Handle<Transform> listener = CameraController::Instance().CenterAudio;
    const auto reporter = listener ? listener->GetComponent<CameraListenerPosition>() : nullptr;
    if (reporter) reporter->SetIsOpen(open);
}

void OfferCommunityPage() {
    if (!Agent::SDKAgent::Instance().IsSouthKoreaChannel()) return;
    // Asked as the loading window goes, which must go whatever the scripts answer: a question that fails is no answer.
    bool open = false;
    Engine::Log::Guard([&open] {
        const auto answer = Util::CallMethod("LocalManager.IsOpenCafeHome");
        open = answer.size() == 1 && answer[0].IsBool() && answer[0].ToBool();
    });
    if (open) Agent::SDKLuaHelper::OpenCafeHome();
}

}  // namespace

MainCityMgr::MainCityMgr() = default;
MainCityMgr::~MainCityMgr() = default;

std::shared_ptr<MainCityMgr> MainCityMgr::Instance() {
    return m_instance.lock();
}

bool MainCityMgr::IsCurrentScene() {
    const Handle<SceneManager> scenes = SceneManager::Instance();
    return scenes && scenes->curScene && scenes->curScene == Instance();
}

void MainCityMgr::InitController() {
    m_instance = SharedFrom(this);
    cityBuildRoot = SceneObject::Create("CityBuildRoot", rootTrn);
    cityBuildHUDRoot = SceneObject::Create("CityBuildHUDRoot", rootTrn);
    cityRoot = SceneObject::Create("CityRoot", rootTrn);
    if (const int layer = Layers::FromName("MainCity"); Layers::IsValid(layer)) {
        cityBuildRoot->SetLayer(layer);
        cityBuildHUDRoot->SetLayer(layer);
    }
    SetHudPosition(kHudParking);

    sceneFactory = std::make_unique<CitySceneFactory>(cityRoot->GetTransform());
    lightingFactory = std::make_unique<CityLightingFactory>();
    objectFactory = std::make_unique<CityObjectFactory>(*this, cityRoot->GetTransform());
    DeviceQuality::Instance().RegisterAction({this, &MainCityMgr::ChangeQuality});
}

void MainCityMgr::LoadTimeLine(const std::string& path, Action complete) {
    MainCityTimelineMgr::Instance().LoadTimeLine(path, std::move(complete));
}

void MainCityMgr::PlayTimeLine(Action complete, bool isCtrlCamera, bool isCanSkip) {
    PlayTimeLine(std::move(complete), isCtrlCamera, isCanSkip, 0, {});
}

void MainCityMgr::PlayTimeLine(Action complete, bool isCtrlCamera, bool isCanSkip, double aheadEndTime,
                               Action aheadComplete) {
    // A story that the map beneath has loaded is the map's.
    if (MainCityTimelineMgr::Instance().IsHeldByAnother(*this)) return;
    MainCityTimelineMgr::Instance().PlayTimeLine(std::move(complete), isCtrlCamera, isCanSkip, aheadEndTime,
                                                 std::move(aheadComplete));
}

void MainCityMgr::SkipTimeline() {
    // A story that the map beneath holds is the map's, to play to its end when the map shows.
    if (MainCityTimelineMgr::Instance().IsHeldByAnother(*this)) return;
    MainCityTimelineMgr::Instance().SkipTimeline();
}

void MainCityMgr::EndTimeLine() {
    MainCityTimelineMgr::Instance().EndTimeLine(true);
}

void MainCityMgr::CreateCityLifeRefObject(bool exists) {
    if (exists == static_cast<bool>(cityLifeRefObject)) return;
    if (exists) {
        cityLifeRefObject = SceneObject::Create("cityLifeRefObject", cityRoot->GetTransform());
    } else {
        cityLifeRefObject->GetTransform().SetParent(nullptr);
        Destroy(std::exchange(cityLifeRefObject, {}));
    }
}

void MainCityMgr::OnEnterScene() {
    m_playerHasCamera = m_cameraLent = m_zoomEndComing = m_zoomEndsAfterPlay = false;
    UIManager::SetHUDLayerScale(false);
    MemoryPoolMgr::Instance().Fill();
    CreateCityLifeRefObject(true);
    if (sceneSetings) {
        ApplyLighting();
    } else {
        ReadSettings();
    }
    m_steps = SceneManager::Instance()->StartRoutine(DelayEnterScene());
}

void MainCityMgr::ReadSettings() {
    m_settingsPending = true;
    const auto arrive = [this](const std::shared_ptr<TextAsset>& file) {
        m_settingsPending = false;
        TakeSettings(file);
        // Each is a request of its own: one whose script fails is reported, and the others still run.
        for (const Action& action : std::exchange(m_afterSettings, {})) Engine::Log::Guard(action);
    };
    // Called back once, also when a version without the file refuses the read, so that what is missing is said. That
    // may be frames later, when another read is loading the bundle: the entry waits for it.
    ResourceLoader::ReadSimpleResSyncOnce<TextAsset>(nullptr, kSettingsPath, {this, arrive});
}

void MainCityMgr::TakeSettings(const std::shared_ptr<TextAsset>& file) {
    if (!file) return CityReads::LogMissing(kSettingsPath);
    // A record that doesn't decode leaves a city without its scenery, as a missing one does, and is read again on the
    // next visit.
    try {
        sceneSetings =
            std::make_shared<Data::Maincity_Settings>(Data::Deserialize<Data::Maincity_Settings>(file->Data()));
    } catch (const Data::RecordError& error) {
        return Debug::LogError(fmt::format("unreadable {}: {}", kSettingsPath, error.what()));
    }
    objectFactory->SetSetingDatas(sceneSetings);
    sceneFactory->SetSetingDatas(sceneSetings);
    lightingFactory->SetSetingDatas(sceneSetings->buildLightmapData);
    ApplyLighting();
}

void MainCityMgr::AfterSettings(Action action) {
    if (!m_settingsPending) return action();
    m_afterSettings.push_back(std::move(action));
}

void MainCityMgr::ApplyLighting() {
    const auto& record = sceneSetings->cityLighting;
    SetLightingData({sceneSetings, record ? &*record : nullptr});
}

Routine MainCityMgr::DelayEnterScene() {
    EnableAfterEffectControl(true);
    TakeMainCamera();
    do {
        co_await NextFrame();
    } while (m_settingsPending);

    objectFactory->AddBaseObjectNode();
    objectFactory->AddMoveSPriteNode({this, &MainCityMgr::ResetQuality});
    objectFactory->AddShadowObjs();
    objectFactory->AddSunLight();
    co_await NextFrame();

    objectFactory->SetBakeMirrorCamera(CameraController::Instance().mainCamera());
    SetObjectsLightmap();
    EnterOver();
    Util::RaiseLuaEvent(LuaEventConst::MAIN_CITY_SCENE_ENTERED);
}

void MainCityMgr::OnShowScene() {
    m_cameraLent = false;
    m_steps = SceneManager::Instance()->StartRoutine(DelayShowScene());
}

Routine MainCityMgr::DelayShowScene() {
    UIManager::SetHUDLayerScale(false);
    EnableAfterEffectControl(true);
    TakeMainCamera();
    // A play that hiding held plays on, from the camera that the city takes back.
    MainCityTimelineMgr::Instance().Hold(*this, false);
    co_await NextFrame();

    // The rest of the showing must follow whatever the scripts' handler does: without it the city stays loading.
    Util::TellScripts(LuaEventConst::MAIN_CITY_SCENE_INIT);
    co_await NextFrame();

    objectFactory->SetCitySoliderShow(true);
    objectFactory->SetHidden(false);
    const QualityEnum quality = DeviceQuality::Instance().GetCurrentQuality();
    if (quality != m_appliedQuality) {
        ChangeQuality(quality);
    } else {
        SetMainCityPostEffects(quality);
    }
    objectFactory->SetBakeMirrorCamera(CameraController::Instance().mainCamera());
    SceneBase::OnShowScene();
}

void MainCityMgr::SetObjectsLightmap() {
    lightingFactory->ResetLightmap();
}

void MainCityMgr::PreLoadingEnd() {
    RefreshInstanceDatas();
    SetHudPosition(Vector3(0));
    if (const auto rig = CameraController::Instance().TouchCamera) rig->SetZoomProgress(1);
    // Asked once an entry: the pose at the zoom's end follows this answer, whatever the scripts would say by then.
    m_playsFirstTimeline = GetPlayFirstTimeLine();
    if (!m_playsFirstTimeline) return ZoomEnded();
    MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    // The one player holds the story of the map beneath, which refuses the first timeline and is not the city's to
    // play: the player gets the camera at once.
    if (timelines.IsHeldByAnother(*this)) return ZoomEnded();
    // The loading ends again each time the city shows. A play under way is then the first timeline of this entry, whose
    // end is the zoom's, or one of the scripts', which has the camera and which the first timeline cannot follow: the
    // zoom ends with it.
    if (timelines.IsPlayIng()) {
        if (!std::exchange(m_zoomEndComing, true)) ZoomEndsAfterPlay();
        return;
    }
    m_zoomEndComing = true;

    SetCameraPosNear(false);
    const Action zoomEnded(this, &MainCityMgr::ZoomEnded);
    // However the timeline fails, the player must get the camera.
    const auto play = [zoomEnded] {
        MainCityTimelineMgr& player = MainCityTimelineMgr::Instance();
        player.PlayTimeLine(zoomEnded, true, false);
        // Come while a scene lies over the city, it plays when the city shows, and the zoom's end follows it then.
        if (!player.IsPlayIng() && !player.IsPlayWaiting()) zoomEnded();
    };
    if (timelines.IsLoaded()) return play();
    // Refused when a timeline of the scripts' came first, whose play may have the camera by then.
    timelines.LoadTimeLine(PathConverterManager::Instance()->GetResourceFullPath(kFirstTimelineResource), play,
                           {this, &MainCityMgr::ZoomEndsAfterPlay});
}

void MainCityMgr::ZoomEndsAfterPlay() {
    if (!MainCityTimelineMgr::Instance().IsPlayIng()) return ZoomEnded();
    m_zoomEndsAfterPlay = true;
}

bool MainCityMgr::GetPlayFirstTimeLine() {
    // A question that fails is answered no, so that the entry goes on and gives the player the camera.
    bool play = false;
    Engine::Log::Guard([&play] {
        const auto answer = Util::CallMethod("GuideManager.GetPlayFirstTimeLine", std::string());
        play = !answer.empty() && answer[0].ToBool();
    });
    return play;
}

void MainCityMgr::SetCameraPosNear(bool near) {
    const auto rig = CameraController::Instance().TouchCamera;
    if (!rig) return;
    Pose pose = near ? kNearPose : kFarPose;
    if (near && !m_playsFirstTimeline && position != Vector3(0) && eulerAngles != Vector3(0))
        pose = {position, eulerAngles};
    rig->GetTransform().SetPosition(pose.position);
    rig->GetTransform().SetEulerAngles(pose.angles);
}

void MainCityMgr::KeepCameraPose() {
    const auto rig = CameraController::Instance().TouchCamera;
    // Before the zoom's end the camera is the entry's and its first timeline's, not the player's: the next visit looks
    // from where the player last did. Hidden, it is the scene's above, and the pose kept as the city hid stands.
    if (!rig || !m_playerHasCamera || m_cameraLent) return;
    const MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
    // A play of the city's that has the camera puts it back where it took it, when it is cut short.
    const auto taken = timelines.IsHeldByAnother(*this) ? std::nullopt : timelines.CameraTakenFrom();
    position = taken ? taken->position : rig->GetTransform().Position();
    eulerAngles = taken ? taken->angles : rig->GetTransform().EulerAngles();
}

void MainCityMgr::ZoomEnded() {
    m_playerHasCamera = true;
    m_zoomEndComing = false;
    SetCameraPosNear(true);
    CameraController& cameras = CameraController::Instance();
    cameras.SetTouchCameraEnabled(true);
    cameras.SetTouchEnabled(true);
    if (cameras.TouchCamera) cameras.TouchCamera->ResetPeakZoom();
    UpdateSceneObjectOneTime();
    ReportListenerDistance(true);
    // Told as the loading window goes, which must go whatever the scripts' handler does.
    Util::TellScripts(LuaEventConst::MAIN_CITY_CAMERA_ZOOM_END);
    if (std::exchange(m_firstTimeLogin, false)) OfferCommunityPage();
}

void MainCityMgr::OnHideScene() {
    m_steps.Stop();
    // A play under way stands still until the city shows: stepped on beneath the scene above, it would end there.
    MainCityTimelineMgr::Instance().Hold(*this, true);
    // Shown again, the city looks where the player left it, as after leaving it.
    KeepCameraPose();
    m_cameraLent = true;
    // The grading is the city's, as its bloom is: the scene above is not drawn through them.
    EnableAfterEffectControl(false);
    ReleaseMainCamera();
    if (const auto effects = EffectSwitch::Instance()) effects->SetMainCityPostEffects(false);
    objectFactory->SetBakeMirrorCamera(nullptr);
    objectFactory->SetCitySoliderShow(false);
    objectFactory->SetHidden(true);
    // The cheap snowfall hangs on the main camera, which goes on drawing the scene laid over the city; it goes as the
    // city's own weather does, and the scripts ask for the weather again when the city shows.
    objectFactory->SetLowQualitySnow(false);
    LeaveOver();
}

void MainCityMgr::OnLeaveScene() {
    m_steps.Stop();
    m_zoomEndComing = m_zoomEndsAfterPlay = false;
    m_glow.Clear();
    // Their timers still put the rims out; the next visit's taps start their own.
    m_rimLightEnds.clear();
    EnableAfterEffectControl(false);
    // The main camera goes on drawing in the scenes that follow, which the city's bloom is not for.
    if (const auto effects = EffectSwitch::Instance()) effects->SetMainCityPostEffects(false);
    ReleaseMainCamera();
    // A play under way gives back what it took, and calls nothing back.
    // A play that the map beneath holds is the map's, to play on when it shows.
    if (!MainCityTimelineMgr::Instance().IsHeldByAnother(*this)) MainCityTimelineMgr::Instance().Abandon();
    m_afterSettings.clear();
    CreateCityLifeRefObject(false);
    mHMLBuildList.clear();
    mNormalMats.clear();
    m_qualityTexturesHeld.clear();
    m_appliedQuality.reset();

    KeepCameraPose();
    if (const auto rig = CameraController::Instance().TouchCamera) rig->SetHasPeak(false);
    ReportListenerDistance(false);

    MainCityDynamicRender::Instance().Clear();
    MainCityBuildingInstanceHelper::Instance().Clear();
    lightingFactory->LeaveScene();
    m_outerBuildings.Clear();
    objectFactory->LeaveScene();
    // Last, because the next scene may enter from within the completion.
    sceneFactory->LeaveScene({this, &MainCityMgr::LeaveOver});
}

void MainCityMgr::Update() {
    // The scene manager steps every loaded scene, a hidden one too; the city's step is the current scene's. Hidden
    // under the world map, it would advance the one timeline player a second time each frame.
    if (!IsCurrentScene()) return;
    // A screen that turns or changes size shows the town otherwise. The HUDs follow it at once, also while the camera
    // is held still (by a dialog, a timeline, a move into a building) and no move of it lays them out.
    // Hidden meanwhile, they are laid out for the new screen when they show again.
    if (const std::pair screen{Screen::Width(), Screen::Height()}; screen != m_hudScreen && HudsShowing()) {
        m_hudScreen = screen;
        objectFactory->UpdateHud();
    }
    const CameraController& cameras = CameraController::Instance();
    // Hidden, the city leaves the listener to the scene above: the map puts it where its camera looks.
    if (bSceneShowed && cameras.TouchCamera && cameras.CenterAudio) {
        cameras.CenterAudio->SetPosition(
            cameras.TouchCamera->GetHitPoint(cameras.TouchCamera->GetTransform().Position()));
    }
    if (bSceneShowed && CityObjectFactory::SupportsInstancing()) {
        MainCityDynamicRender::Instance().Update();
        MainCityBuildingInstanceHelper::Instance().Update();
        m_outerBuildings.Draw();
    }
    MainCityTimelineMgr::Instance().Update();
    if (std::exchange(m_zoomEndsAfterPlay, false)) ZoomEndsAfterPlay();
}

void MainCityMgr::OnSceneTap(Handle<SceneObject> tapped) {
    const Handle<Transform> parent = tapped ? tapped->GetTransform().Parent() : nullptr;
    if (parent) Util::RaiseLuaEvent(LuaEventConst::CITY_SCENE_CLICK, parent->Name(), tapped->Name());
}

void MainCityMgr::AddEffectToCityChild(Transform& effect) {
    if (!cityLifeRefObject) return effect.Owner().Destroy();
    effect.SetParent(cityLifeRefObject->GetTransform());
}

void MainCityMgr::SetHudPosition(const Vector3& at) {
    cityBuildHUDRoot->GetTransform().SetPosition(at);
}

bool MainCityMgr::HudsShowing() const {
    return objectFactory && cityBuildHUDRoot->ActiveSelf() && UIManager::GetHUDVisible();
}

void MainCityMgr::UpdateSceneObjectOneTime() {
    if (HudsShowing()) objectFactory->UpdateHud();
}

}  // namespace GameFramework
