#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/framework/events/Action.h"
#include "client/maincity/CityReads.h"
#include "client/maincity/HudStruct.h"
#include "client/platform/quality/DeviceQuality.h"
#include "engine/base/Lifetime.h"

namespace GameFramework {

class FogParameterControl;
class MainCityMgr;
enum class WeatherType : std::int32_t;
class KitLitePathManager;
class SpriteParticleSystemManager;
class SpriteQueueConfig;
namespace Data {
struct Maincity_Settings;
struct scene_item;
}  // namespace Data

/// Builds the fixed objects of the city from its settings, switches them with the quality, and keeps the HUDs on their
/// buildings. It lives as long as its controller; what it builds lasts for one visit, and what arrives later is
/// dropped.
///
/// Spread over CityObjectFactory.cpp and CityObjectFactoryHud.cpp (the HUD).
class CityObjectFactory {
public:
    using Widget = std::shared_ptr<Engine::Gui::Widget>;

    CityObjectFactory(MainCityMgr& city, Engine::Transform& root);

    static bool SupportsInstancing();

    /// The items of the record hold what is made of them.
    void SetSetingDatas(std::shared_ptr<Data::Maincity_Settings> settings) { m_settings = std::move(settings); }
    /// The base objects, and then the instanced scenery.
    void AddBaseObjectNode();
    /// The moving objects, and then the sprite system; `onReady` runs when that is.
    void AddMoveSPriteNode(Action onReady);
    void AddShadowObjs();
    void AddSunLight();
    void LeaveScene();

    void ChangeQuality(QualityEnum quality);
    /// What the level or the scripts ask of the sun, which holds from when it arrives.
    void EnableSunLight(bool show);
    /// The sun hangs on the main camera, which goes on drawing the scene laid over the hidden city: it stays dark
    /// there, and shines again as last asked when the city shows. Leaving ends the hiding.
    void SetHidden(bool hidden);
    /// Puts a cheap snowfall in front of the camera, or takes it away.
    void SetLowQualitySnow(bool add);
    /// The city's weather controller, found once under the base node; none outside the city.
    Engine::Handle<FogParameterControl> WeatherControler();
    /// At High and Perfect the controller chooses the weather; the cheap snowfall goes in any case.
    void ChangeWeather();
    /// A script's weather and time of day. Below High the weather stays clear, and snow is the cheap snowfall.
    void ChangeWeatherByType(WeatherType type, float dayNight);
    /// Pins the camera's rain or snow, whichever falls, at a local pose until `FreeWeatherEffectMove`.
    void FreezeWeatherEffectMove(const Engine::Vector3& rainPos, const Engine::Vector3& rainRot,
                                 const Engine::Vector3& snowPos, const Engine::Vector3& snowRot);
    void FreeWeatherEffectMove();
    /// Gives every water mirror under the base node the camera whose view it reflects; none clears it.
    void SetBakeMirrorCamera(Engine::Handle<Engine::Camera> camera);

    /// The parade ground's squares, as the scripts report them: a capacity and a level for each square.
    void UpdateSquare(std::vector<int> capacities, std::vector<int> levels);
    /// The walkers of one building; a position without any does nothing.
    void SetBuildingSoldierVisible(bool visible, int positionId);
    /// Every soldier sprite of the city.
    void SetCitySoliderShow(bool visible);
    /// Null until the square data arrives, and after leaving.
    Engine::Handle<SpriteParticleSystemManager> SpriteManager() const { return spriteManager; }

    /// An element is laid out at once, and then whenever the camera has moved.
    void AddMainCityHud(Engine::Transform& anchor, const Widget& element, int type);
    /// `type` counts only for an element that is not registered yet.
    void UpdateMainCityHud(Engine::Transform& anchor, const Widget& element, int type);
    void RemoveMainCityHud(const Widget& element);
    void UpdateHud();

private:
    using Object = Engine::Handle<Engine::SceneObject>;

    /// For this visit: see `CityReads::Read`. `bundleOwner` may be empty.
    void Read(Object bundleOwner, const std::string& path, CityReads::Timing timing,
              std::function<void(Object)> arrival);
    void Place(Data::scene_item& item, Engine::SceneObject& object, Engine::SceneObject& parent);
    void AddInstanceItems();
    void AddInstanceReplaceItem();
    void LoadPathManager();
    void UnLoadPathManager();
    void InitializeSpriteSystem();
    void UnInitializeSpriteSystem();
    static void InitTrailRenderer(Engine::Transform& mover);
    HudStruct* FindHud(const Widget& element);
    bool RefreshCameraInfo();

    MainCityMgr& m_city;
    std::shared_ptr<Data::Maincity_Settings> m_settings;
    Engine::Lifetime m_visit;

    Engine::Handle<Engine::Transform> rootNode;
    Object baseNode;
    Engine::Handle<FogParameterControl> m_weather;
    /// The cheap snowfall, of which one falls at most.
    struct Snowfall {
        /// Counts the times it was taken down: a read asked for before the last of them brings nothing.
        int takenDown = 0;
        /// A read is on its way that will bring it.
        bool coming = false;
        Engine::Handle<Engine::SceneObject> falling;
    };
    std::shared_ptr<Snowfall> m_snow = std::make_shared<Snowfall>();
    bool m_sunAsked = false;
    bool m_hidden = false;
    /// Inactive: the templates of the instanced scenery are never drawn as objects.
    Object instanceNode;
    Object spriteSystemManager;
    Object shadowNode;

    Object effectBaseEntity;
    /// Stands in for the instanced scenery on a device that cannot draw it.
    Object instanceReplaceItem;
    /// The moving object that arrived last.
    Object moveNode;
    Object CityDataManager;
    Object SquareData;
    Action m_initHandler;
    Engine::Handle<SpriteParticleSystemManager> spriteManager;
    std::shared_ptr<KitLitePathManager> kitLitePathManager;
    /// By building position id: the walkers that the scripts show and hide.
    std::map<int, std::vector<Engine::Handle<SpriteQueueConfig>>> buildSpriteDic;

    std::vector<HudStruct> hudStructList;
    CameraInfo cameraInfo;
};

}  // namespace GameFramework
