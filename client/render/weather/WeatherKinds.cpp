/*
 * Runs the showing of each world weather. A start sets the screen tint through the brightness
 * manager, then shows the overlay's top plane and light shafts; derived kinds run the base start
 * first and then override its choices. Effects and materials come from reads that may answer late,
 * so the callbacks hold shared state or handles, not the weather itself. A stop ends the carried
 * objects and leaves the tint and overlay for the next weather to set. Overlay steps do nothing
 * until the weather system has linked the top plane.
 */
#include "client/render/weather/WeatherKinds.h"

#include <algorithm>

#include "client/camera/CameraController.h"
#include "client/data/world/WorldConfigData.h"
#include "client/data/world/WorldDataMgr.h"
#include "client/framework/data/DataManager.h"
#include "client/render/weather/BrightnessManager.h"
#include "client/render/weather/BrightnessSaturationAndContrast.h"
#include "client/render/weather/ScreenSpaceCloudShadow.h"
#include "client/render/weather/TextureLerpColor.h"
#include "client/render/weather/WeatherSystem.h"
#include "client/render/weather/WorldLand.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ShaderMgr.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework::Werther {

using namespace Engine;
using namespace Hzn::Framework::Managers;

namespace {

constexpr int kCloudMaterialId = 9302;
constexpr int kSandstormMaterialId = 9301;
constexpr int kSandId = 9290;
// Serves both as the grey level of the top plane and as its usual alpha.
constexpr int kGrey = 128;

// The casts keep only the low eight bits, so 256 would become 0; arguments must lie in 0 to 255.
Color Of255(int r, int g, int b, int a) {
    return Color(
        Color32{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)});
}

// The default id answers both for a missing world data manager and, through GetIntValue, for a key
// without a setting.
int ConfiguredId(std::string_view key, int defaultId) {
    const auto world = DataManager::Instance() ? DataManager::Instance()->worldDataMgr : nullptr;
    return world ? world->CfgData()->KVCfgMgr().GetIntValue(key, defaultId) : defaultId;
}

// Without a path manager the path is empty, which both read functions take as nothing to load.
std::string PathOf(std::string_view key, int defaultId) {
    const auto paths = PathConverterManager::Instance();
    return paths ? paths->GetResourceFullPath(ConfiguredId(key, defaultId)) : std::string();
}

void UnderCamera(const Handle<SceneObject>& object, bool resetRotation) {
    const Handle<WeatherSystem> system = WeatherSystem::Instance();
    if (!object || !system) return;
    object->GetTransform().SetParent(system->follow3DCameraTransform, false);
    object->GetTransform().SetLocalPosition({0, 0, 0});
    // Skipped for the sandstorm's sand, which keeps the rotation it was authored with.
    if (resetRotation) object->GetTransform().SetLocalEulerAngles({0, 0, 0});
}

/// Reads an object into `into` and hangs it under the node that follows the camera, in the call or later; what it
/// gives is tied to its bundle. One that arrives for a weather that has ended meanwhile is destroyed at once.
void ReadObject(const std::string& path, const std::shared_ptr<WeatherObject>& into, bool resetRotation) {
    if (path.empty()) return;
    // The callback shares ownership of `into`, so the ended flag can still be read after the
    // weather itself has been dropped.
    ResourceLoader::ReadSimpleResSync<SceneObject>(nullptr, path,
                                                   [into, path, resetRotation](Handle<SceneObject> object, int) {
                                                       if (!object) return;
                                                       if (into->ended || !WeatherSystem::Instance())
                                                           return Engine::DestroyNow(object);
                                                       ResourceLoader::AddLifeRef(object, path);
                                                       into->object = object;
                                                       UnderCamera(object, resetRotation);
                                                   });
}

}  // namespace

void ReadMaterial(const std::string& path, const LifeRef& owner,
                  std::function<void(std::shared_ptr<Material>)> arrival) {
    if (path.empty() || !owner.IsLiving()) return;
    ResourceLoader::ReadSimpleResSync<Material>(owner, path,
                                                [owner, path, arrival](std::shared_ptr<Material> material, int) {
                                                    // Asked again because the owner may have gone
                                                    // between the request and the answer.
                                                    if (!material || !owner.IsLiving()) return;
                                                    ResourceLoader::AddLifeRef(owner, path);
                                                    arrival(material);
                                                });
}

void OverTheMap(SceneObject& quad) {
    // The larger of the two keeps the layer from falling below the default one when the name isn't
    // known.
    quad.SetLayer(std::max(Layers::FromName("SceneTop"), Layers::kDefault));
    if (const Handle<WeatherSystem> system = WeatherSystem::Instance()) {
        quad.GetTransform().SetParent(system->follow3DCameraTransform, false);
    }
}

const std::string& BaseWeather::CloudMatBundleName() {
    // The first call fixes the path for the rest of the run, so it must come once the
    // configuration and path managers are ready.
    static const std::string path = PathOf("MapWeather_cloud_material", kCloudMaterialId);
    return path;
}

void WeatherObject::End() {
    // Set before the destruction and never cleared, so a late arrival is turned away. A second End
    // does no harm, which matters because the weather system can stop a weather on leaving the
    // city and again at the next change.
    ended = true;
    if (object) DestroyNow(object);
    object = nullptr;
}

void BaseWeather::LoadEffect(std::string_view key, int defaultId, const std::shared_ptr<WeatherObject>& into) {
    ReadObject(PathOf(key, defaultId), into, true);
}

// Only the alpha varies; the colour stays mid grey. The fade starts from the colour shown now, so
// of several calls in one start only the last target counts.
void BaseWeather::FadeTop(int alpha) {
    const Handle<WeatherSystem> system = WeatherSystem::Instance();
    if (system && system->fogPlane1 && system->topBrightnessTexColor) {
        system->topBrightnessTexColor->ChangeColor(Of255(kGrey, kGrey, kGrey, alpha));
    }
}

void BaseWeather::HideShafts() {
    const Handle<WeatherSystem> system = WeatherSystem::Instance();
    if (system && system->fogPlane1) system->SetActiveSunShine(false);
}

void BaseWeather::OnWeatherStart() {
    // Comes before the overlay check, so the tint is set even where there is no top plane.
    m_BrightnessManager.SetBrightness(_TinyCol);
    const Handle<WeatherSystem> system = WeatherSystem::Instance();
    if (!system || !system->fogPlane1) return;
    system->fogPlane1->SetActive(true);
    system->SetActiveSunShine(true);
    FadeTop(kGrey);
}

void BaseWeather::OnWeatherStop() {
    vfxObject->End();
}

void Sunny::OnWeatherStart() {
    BaseWeather::OnWeatherStart();
    UpdateSunshine();
}

void Sunny::UpdateSunshine() {
    const Handle<WeatherSystem> system = WeatherSystem::Instance();
    if (!system || !system->fogPlane1) return;
    system->fogPlane1->SetActive(true);
    // Grass fades to alpha 128, sand and ice to 30. The weather system calls this again when the
    // land type changes under a sunny weather.
    FadeTop(WorldLand::CurrentLandType() == LandType::Grass ? kGrey : 30);
}

void Cloudy::OnWeatherStart() {
    BaseWeather::OnWeatherStart();
    // Must follow the base start, which has just switched the shafts on.
    HideShafts();
    FadeTop(50);
    if (!quad) {
        quad = SceneObject::Create("CloudShadow");
        quad->AddComponent<MeshRenderer>()->SetSharedMesh(Mesh::Quad());
        shadow = quad->AddComponent<ScreenSpaceCloudShadow>();
        OverTheMap(*quad);
        // The quad owns the read, so its bundle lives as long as the quad. The callback takes
        // handles and checks them, since the quad may be gone when the material arrives.
        ReadMaterial(
            CloudMatBundleName(), quad,
            [renderer = quad->GetComponent<MeshRenderer>(), clouds = shadow](std::shared_ptr<Material> material) {
                if (renderer) renderer->SetSharedMaterial(material);
                if (clouds) clouds->SetShader();
            });
    }
    if (!shadow) return;
    shadow->cloudTiling = {1, 1};
    shadow->cloudWindSpeed = {0.5f, 0.1f};
    shadow->shadowColor = {0, 0, 0, 0};
    shadow->shadowIntensity = 0.4f;
    quad->SetActive(true);
    shadow->SetEnabled(true);
}

void Cloudy::OnWeatherStop() {
    BaseWeather::OnWeatherStop();
    if (!quad || !shadow) return;
    shadow->SetEnabled(true);
    // The quad isn't destroyed here: its end is left to the shadow's fade, so the quad can outlast
    // this weather.
    shadow->FadeDestroyCloud();
}

OverCast::OverCast(BrightnessManager& brightness) : BaseWeather(brightness) {
    // Set in the constructor because the base start reads it.
    _TinyCol = Of255(200, 200, 200, 255);
}

void OverCast::OnWeatherStart() {
    BaseWeather::OnWeatherStart();
    FadeTop(50);
}

FxWeather::FxWeather(BrightnessManager& brightness, std::string_view key, int defaultId, Color tint, int topAlpha)
    : BaseWeather(brightness), m_key(key), m_defaultId(defaultId), m_topAlpha(topAlpha) {
    _TinyCol = tint;
}

void FxWeather::OnWeatherStart() {
    BaseWeather::OnWeatherStart();
    // The same tint again, which only restarts the fade.
    m_BrightnessManager.SetBrightness(_TinyCol);
    HideShafts();
    FadeTop(m_topAlpha);
    // LoadEffect may fill the object after this call returns, so VfxObject() can be empty for a
    // while after the start.
    if (!vfxObject->object) LoadEffect(m_key, m_defaultId, vfxObject);
}

Rain::Rain(BrightnessManager& brightness) : FxWeather(brightness, "WEATHER_RAIN_EFFECT_ID", 9296, Color::White(), 0) {
    brightness.SetBrightness(Color::White());
}

// The tint's alpha is 50 of 255, about 0.2, and the top plane fades to alpha 0.
Snow::Snow(BrightnessManager& brightness)
    : FxWeather(brightness, kEffectKey, kDefaultEffect, Of255(231, 231, 231, 50), 0) {}

Storm::Storm(BrightnessManager& brightness)
    : FxWeather(brightness, "WEATHER_STORM_EFFECT_ID", 9297, Of255(189, 192, 199, 50), 0) {}

Blizaard::Blizaard(BrightnessManager& brightness)
    : FxWeather(brightness, "WEATHER_SNOWSTORM_EFFECT_ID", 9299, Of255(220, 220, 220, 40), 40) {}

void Blizaard::OnWeatherStart() {
    FxWeather::OnWeatherStart();
    // The only weather that hides the top plane; its fade target is still set.
    if (const Handle<WeatherSystem> system = WeatherSystem::Instance(); system && system->fogPlane1) {
        // Has to come after the inherited start, which activates the plane. The next weather's
        // base start shows it again.
        system->fogPlane1->SetActive(false);
    }
}

// The key, id and top alpha handed to FxWeather go unused, because this kind's start calls
// BaseWeather's directly and loads its own content.
SandStorm::SandStorm(BrightnessManager& brightness)
    : FxWeather(brightness, "", 0, Color::White(), kGrey),
      briSatConShader(Hzn::Framework::Managers::ShaderMgr::Find("Hidden/ImageGlass")) {}

// Unlike the other effect weathers it doesn't hide the light shafts, so they stay on from the base
// start.
void SandStorm::OnWeatherStart() {
    BaseWeather::OnWeatherStart();
    FadeTop(kGrey);
    const Handle<Camera> camera = CameraController::Instance().mainCamera();
    if (!Bri && camera) {
        Bri = camera->Owner().AddComponent<BrightnessSaturationAndContrast>();
        Bri->briSatConShader = briSatConShader;
        const Handle<WeatherSystem> system = WeatherSystem::Instance();
        // The camera doesn't lie under the weather system's node, so a storm begun while the map
        // is hidden must start with the effect off. OnMapShown switches it afterwards.
        Bri->SetEnabled(system && system->IsActiveAndEnabled());
        // The effect ends with the storm, and the main camera doesn't: the effect holds the bundle.
        ReadMaterial(PathOf("MapWeather_sandstorm_material", kSandstormMaterialId), Bri,
                     [effect = Bri](std::shared_ptr<Material> material) {
                         if (effect) effect->briSatConMaterial = material;
                     });
    }
    // Kept in `sands` rather than `vfxObject`, so the base stop doesn't reach it and this class
    // has to end it itself.
    if (!sands->object) ReadObject(PathOf("MapWeather_sand_prefab", kSandId), sands, false);
}

void SandStorm::OnMapShown(bool shown) {
    if (Bri) Bri->SetEnabled(shown);
}

void SandStorm::OnWeatherStop() {
    BaseWeather::OnWeatherStop();
    if (Bri) {
        Bri->SetEnabled(false);
        DestroyNow(Bri);
    }
    // Cleared so that a later OnMapShown or a second stop finds nothing to touch.
    Bri = nullptr;
    sands->End();
}

}  // namespace GameFramework::Werther
