#include "client/render/weather/WeatherSystem.h"

#include <typeinfo>
#include <utility>

#include "client/audio/AudioManager.h"
#include "client/camera/CameraController.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/weather/BrightnessManager.h"
#include "client/render/weather/TextureLerpColor.h"
#include "client/render/weather/WeatherKinds.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/display/StageCamera.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework::Werther {

using namespace Engine;

static const ComponentClass<WeatherSystem> kRegistered;

namespace {

constexpr std::string_view kGroup = "World_Weather";

/// The sound state of each kind from WT_SUNNY on; an overcast sky sounds cloudy and a sandstorm hot.
constexpr std::string_view kStates[] = {"Sunny", "Cloudy", "Cloudy", "Rain", "Snow", "SnowStorm", "Hot", "Storm"};

bool IsKind(WeatherType type) {
    return type >= WeatherType::WT_SUNNY && type <= WeatherType::WT_THUNDER;
}

/// The weather's ambience starts again in `state`, or in the state it had when that is empty.
void RestartWeatherSound(std::string_view state) {
    Melvane::AudioManager::PlaySound("Outer_Weather_Stop");
    if (!state.empty()) Melvane::AudioManager::SetState(kGroup, state);
    Melvane::AudioManager::PlaySound("Outer_Weather_Play");
}

Handle<Transform> StageChild() {
    const Handle<Camera> stage = Gui::StageCamera::Main();
    return stage && stage->GetTransform().ChildCount() > 0 ? stage->GetTransform().Child(0) : nullptr;
}

}  // namespace

Handle<WeatherSystem> WeatherSystem::Instance() {
    return instance;
}

Handle<WeatherSystem> WeatherSystem::CreateForGame(Handle<Transform> sceneRoot) {
    if (const Handle<WeatherSystem> old = instance) {
        if (old->curWeather) old->curWeather->OnWeatherStop();
        old->curWeather = nullptr;
        Engine::DestroyNow(Handle<SceneObject>(old->Owner()));
    }
    instance = nullptr;
    const Handle<SceneObject> node = SceneObject::Create("Weather", sceneRoot);
    const auto system = node->AddComponent<WeatherSystem>();
    const Handle<SceneObject> ui = SceneObject::Create("followingUIcamera", node->GetTransform());
    ui->SetLayer(Layers::kUi);
    system->followuiCameraTransform = ui->GetTransform();
    system->follow3DCameraTransform = SceneObject::Create("following3Dcamera", node->GetTransform())->GetTransform();
    system->Init();
    return system;
}

void WeatherSystem::Init() {
    if (!instance) instance = GetComponent<WeatherSystem>();
    if (const Handle<Camera> stage = Gui::StageCamera::Main(); stage && followuiCameraTransform) {
        followuiCameraTransform->SetPosition(stage->GetTransform().Position());
    }
    LinkFogAndSunshine();
    m_BrightnessManager = std::make_unique<BrightnessManager>();
    curWeatherType = WeatherType::WT_NULL;
    curWeather = std::make_unique<Sunny>(*m_BrightnessManager);
    m_curWeatherShown = false;
    if (!m_listening) {
        DeviceQuality::Instance().RegisterAction({this, &WeatherSystem::ChangeQuality});
        WorldLand::WorldLandTypeChange().Add(this, &WeatherSystem::OnWorldLandTypeChange);
        m_listening = true;
    }
}

void WeatherSystem::LinkFogAndSunshine() {
    if (fogPlane1) return;
    const Handle<Transform> overlay = StageChild();
    if (!overlay) return;
    lightshafts = overlay->Find("Lightshafts");
    if (const Handle<Transform> top = overlay->Find("Lightplane/top")) {
        fogPlane1 = top->Owner();
        topBrightnessTexColor = top->Owner().GetComponent<TextureLerpColor>();
    }
    if (const Handle<Transform> down = overlay->Find("Lightplane/down")) {
        fogPlane2 = down->Owner();
        downBrightnessTexColor = down->Owner().GetComponent<TextureLerpColor>();
    }
}

void WeatherSystem::ChangeWeather(WeatherType type, bool allowRepeat) {
    if (type == curWeatherType && !allowRepeat) return;
    curWeatherType = type;
    if (DeviceQuality::Instance().GetCurrentQuality() == QualityEnum::Low) {
        RestartWeatherSound("None");
        // The sunny weather made at the start has never shown, so there is nothing to leave as it is: without it, a
        // rise of quality builds the weather asked for now, as it does after a switch to Low.
        if (!m_curWeatherShown) curWeather = nullptr;
        return;
    }
    LinkFogAndSunshine();
    if (curWeather) curWeather->OnWeatherStop();
    curWeather = CreateWeather(curWeatherType);
    curWeather->OnWeatherStart();
    m_curWeatherShown = true;
    PlayWeatherSound(type);
}

std::unique_ptr<BaseWeather> WeatherSystem::CreateWeather(WeatherType type) {
    BrightnessManager& brightness = *m_BrightnessManager;
    switch (type) {
        case WeatherType::WT_CLOUDY:
            return std::make_unique<Cloudy>(brightness);
        case WeatherType::WT_OVERCAST:
            return std::make_unique<OverCast>(brightness);
        case WeatherType::WT_RAIN:
            return std::make_unique<Rain>(brightness);
        case WeatherType::WT_SNOW:
            return std::make_unique<Snow>(brightness);
        case WeatherType::WT_BLIZAARD:
            return std::make_unique<Blizaard>(brightness);
        case WeatherType::WT_SANDSTORM:
            return std::make_unique<SandStorm>(brightness);
        case WeatherType::WT_THUNDER:
            return std::make_unique<Storm>(brightness);
        default:
            return std::make_unique<Sunny>(brightness);
    }
}

void WeatherSystem::PlayWeatherSound(WeatherType type) {
    if (type == WeatherType::WT_NULL) return;
    // A kind the table doesn't know, from a script or a server, restarts the ambience in the state it had.
    if (!IsKind(type)) return RestartWeatherSound({});
    RestartWeatherSound(kStates[static_cast<size_t>(static_cast<int>(type) - static_cast<int>(WeatherType::WT_SUNNY))]);
}

void WeatherSystem::ChangeQuality(QualityEnum quality) {
    // A fall to Low only stops the weather, wherever the map is, so that a weather chosen there is remembered and built
    // once the level rises; kept until the map showed, the weather before the fall would show in its place.
    if (quality == QualityEnum::Low) {
        if (curWeather) curWeather->OnWeatherStop();
        curWeather = nullptr;
        return;
    }
    // Heard while the map lies hidden or is left, a rise would start the weather, its sound and a sandstorm's screen,
    // over the scene shown; the weather takes the level in force once the map shows.
    if (!IsActiveAndEnabled()) return void(m_qualityMissed = true);
    if (!curWeather) ChangeWeather(curWeatherType, true);
}

void WeatherSystem::OnWorldLandTypeChange(LandType) {
    // Only the plain sunny weather follows the land; its kinds do not.
    if (curWeather && typeid(*curWeather) == typeid(Sunny)) static_cast<Sunny&>(*curWeather).UpdateSunshine();
}

void WeatherSystem::LeaveOutCity() {
    curWeatherType = WeatherType::WT_NULL;
    if (curWeather) curWeather->OnWeatherStop();
}

void WeatherSystem::SetActiveSunShine(bool isActive) {
    if (lightshafts) lightshafts->Owner().SetActive(isActive);
}

void WeatherSystem::FollowCamera() {
    if (!cameraTransform) {
        if (const Handle<Camera> camera = CameraController::Instance().mainCamera()) {
            cameraTransform = camera->GetTransform();
        }
    }
    if (!cameraTransform || !follow3DCameraTransform) return;
    Vector3 position = cameraTransform->Position();
    position.y += kAboveCamera;
    follow3DCameraTransform->SetPosition(position);
}

void WeatherSystem::OnEnable() {
    if (std::exchange(m_qualityMissed, false)) ChangeQuality(DeviceQuality::Instance().GetCurrentQuality());
    if (curWeather) curWeather->OnMapShown(true);
}

void WeatherSystem::OnDisable() {
    if (curWeather) curWeather->OnMapShown(false);
}

void WeatherSystem::OnDestroy() {
    if (m_BrightnessManager) m_BrightnessManager->DestroyBrightnessManager();
    if (m_listening) DeviceQuality::Instance().UnRegisterAction({this, &WeatherSystem::ChangeQuality});
    m_listening = false;
    if (instance == GetComponent<WeatherSystem>()) instance = nullptr;
}

}  // namespace GameFramework::Werther
