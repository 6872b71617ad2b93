#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "client/framework/events/Action.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/maincity/BuildingGlow.h"
#include "client/maincity/OuterBuildings.h"
#include "engine/scene/Routine.h"

namespace Engine {
class TextAsset;
}

namespace GameFramework {

class CityLightingFactory;
class CityObjectFactory;
class CitySceneFactory;
namespace Data {
struct Maincity_Settings;
}

/// The controller of the player's city (docs/city.md). Its factories build the fixed scenery from the settings record;
/// the scripts bring the buildings, which it keeps in step with the quality, batches and highlights.
class MainCityMgr : public SceneBase {
public:
    MainCityMgr();
    ~MainCityMgr() override;

    /// Null until the scene manager has made it.
    static std::shared_ptr<MainCityMgr> Instance();
    static bool IsCurrentScene();
    /// The record that the city was built from; null until it has been read.
    const std::shared_ptr<Data::Maincity_Settings>& SceneSettings() const { return sceneSetings; }
    /// Runs `action` once the record's first read has answered (found, missing or damaged): at once, unless it is still
    /// out. It may answer frames after the city entered, when the scripts have already placed what they place on entry.
    void AfterSettings(Action action);

    void InitController() override;
    void PreLoadingEnd() override;
    void Update() override;
    void OnSceneTap(Engine::Handle<Engine::SceneObject> tapped) override;

    /// The next visit starts from the default pose.
    void ClearCameraTrans() { position = eulerAngles = Engine::Vector3(0); }
    /// The effect ends with the visit; outside one, at once.
    void AddEffectToCityChild(Engine::Transform& effect);
    void SetHudPosition(const Engine::Vector3& at);
    /// Lays the HUDs out again, if they are showing.
    void UpdateSceneObjectOneTime();

    // The city's cut-scenes, played by the one timeline player.
    void LoadTimeLine(const std::string& path, Action complete = {});
    void PlayTimeLine(Action complete, bool isCtrlCamera, bool isCanSkip);
    void PlayTimeLine(Action complete, bool isCtrlCamera, bool isCanSkip, double aheadEndTime, Action aheadComplete);
    /// Leaves a story that the map beneath holds alone, as the plays do.
    void SkipTimeline();
    /// Ends the play at once, and takes the camera's blending away with it.
    void EndTimeLine();

    // Quality: MainCityMgrQuality.cpp.
    void ChangeQuality(QualityEnum quality);
    /// The city's uber effect, asked for at High and Perfect; the switch shows it only at Perfect.
    static void SetMainCityPostEffects(QualityEnum quality);
    /// The main camera's colour grading is on when asked and the quality is High or Perfect.
    static void EnableAfterEffectControl(bool enable);
    /// Applies the current quality half a second from now.
    void ResetQuality();
    /// Fits an object's materials to the device, and notes those that have textures for the higher qualities.
    void GetNormalMat(Engine::SceneObject& object);
    /// Its children are variants named after their quality levels. They are switched at the next change, not now.
    void AddInnerBuildToCityChild(Engine::Transform& building);

    // Outer buildings and highlights: MainCityMgrBuildings.cpp; the batches are an `OuterBuildings`, the glow of a
    // picked building a `BuildingGlow`.
    /// Buildings of one resource are drawn as one batch. The objects stay the scripts' to destroy.
    void AddOuterBuildToCityChild(Engine::Transform& building, int resId, int positionId);
    void RemoveOuterBuild(int resId, int positionId);
    void RefreshInstanceDatas();
    const std::vector<DrawMeshInstancingData>& OuterBuildingBatches() const { return m_outerBuildings.Batches(); }
    /// Shows the child "baseRimLight" for a while.
    void HightLightBase(Engine::SceneObject& object, float duration);
    /// Fades a building's glow in or out.
    void HightLightBuild(Engine::SceneObject& object, bool on, float duration);

    std::unique_ptr<CitySceneFactory> sceneFactory;
    std::unique_ptr<CityLightingFactory> lightingFactory;
    std::unique_ptr<CityObjectFactory> objectFactory;
    Engine::Handle<Engine::SceneObject> cityBuildRoot;
    Engine::Handle<Engine::SceneObject> cityBuildHUDRoot;
    Engine::Handle<Engine::SceneObject> cityRoot;
    /// Exists for one visit, and keeps the bundles of that visit loaded.
    Engine::Handle<Engine::SceneObject> cityLifeRefObject;

private:
    using MaterialPointer = std::shared_ptr<Engine::Material>;

    void OnEnterScene() override;
    void OnShowScene() override;
    void OnHideScene() override;
    void OnLeaveScene() override;
    void SetObjectsLightmap() override;

    void CreateCityLifeRefObject(bool exists);
    void ReadSettings();
    void TakeSettings(const std::shared_ptr<Engine::TextAsset>& file);
    void ApplyLighting();
    Engine::Routine DelayEnterScene();
    Engine::Routine DelayShowScene();
    static bool GetPlayFirstTimeLine();
    void SetCameraPosNear(bool near);
    void KeepCameraPose();
    void ZoomEnded();
    /// At once, or when the play under way ends.
    void ZoomEndsAfterPlay();

    void SetNormalMatQuality(QualityEnum quality);
    void SetQualityTextures(const MaterialPointer& material, QualityEnum quality);
    /// Adds to `mNormalMats` the copies that renderers made of them since for themselves alone.
    void CollectOwnCopies();
    void SetHMLBuildQuality(QualityEnum quality);
    /// Shows the children of an inner building that are the variants for `quality`.
    static void SetVariants(const Engine::Transform& building, QualityEnum quality);

    static inline std::weak_ptr<MainCityMgr> m_instance;

    /// Read once, at the first visit.
    std::shared_ptr<Data::Maincity_Settings> sceneSetings;
    /// Its read has not answered yet. The city's objects are built from it, and wait.
    bool m_settingsPending = false;
    /// What waits for it, in the order asked for; dropped with the visit.
    std::vector<Action> m_afterSettings;
    bool m_firstTimeLogin = true;
    /// The scripts' answer at this entry's loading end: its first timeline plays.
    bool m_playsFirstTimeline = false;
    /// This entry's zoom's end is on its way: its first timeline plays, or is read, or another play holds the camera.
    bool m_zoomEndComing = false;
    /// A play under way at this entry's loading end has the camera: the zoom's end waits for it to end.
    bool m_zoomEndsAfterPlay = false;
    /// The zoom's end of this entry has given the player the camera: the pose on leaving is then the player's.
    bool m_playerHasCamera = false;
    /// Hidden, the city has lent the main camera to the scene above, whose poses are not the city's.
    bool m_cameraLent = false;
    /// The camera's pose on leaving or hiding, where the next zoom's end puts it back; zero for none.
    Engine::Vector3 position{0};
    Engine::Vector3 eulerAngles{0};
    /// Entering or showing, while that is under way.
    Engine::RoutineHandle m_steps;

    /// The quality last applied to this visit's objects; none before the first. A change while another scene lies over
    /// the city is not applied, so showing the city again applies it.
    std::optional<QualityEnum> m_appliedQuality;
    std::vector<MaterialPointer> mNormalMats;
    /// How often their textures were taken away for a quality below High.
    int m_qualityTexturesDropped = 0;
    /// The paths of the textures whose bundles this visit holds already: a level read again holds nothing more.
    std::unordered_set<std::string> m_qualityTexturesHeld;
    std::vector<Engine::Handle<Engine::Transform>> mHMLBuildList;

    OuterBuildings m_outerBuildings;

    BuildingGlow m_glow;
    /// The timer that puts out each base's rim light.
    std::unordered_map<Engine::Handle<Engine::Transform>, int> m_rimLightEnds;
};

}  // namespace GameFramework
