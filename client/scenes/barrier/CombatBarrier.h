#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/framework/scenes/SceneBase.h"
#include "client/resources/manager/PendingRead.h"
#include "engine/base/Math.h"
#include "engine/scene/Routine.h"

namespace Engine {
class Camera;
class SceneObject;
class Texture;
}  // namespace Engine

namespace GameFramework {

/// One numbered stage point of a stage-select layout.
struct BarrierData {
    Engine::Handle<Engine::SceneObject> m_barrierRole;  ///< Always none.
    Engine::Handle<Engine::SceneObject> m_barrierPoint;
    std::uint8_t m_barrieState = 0;
    int m_barrieID = 0;
};

/// A stage-select layout: a template with a camera and numbered stage points, lit by one lightmap, whose points are
/// picked by tapping. It loads and unloads a step per frame. No scene type names it, so it runs where one is
/// registered for it; the layout's name must be set before entering.
class CombatBarrier : public SceneBase {
public:
    static constexpr std::string_view kLightmapPrefix = "Lightmap/Barrier/Barrier_light_";
    static constexpr std::string_view kLayoutFolder = "Prefabs/Scene/Barrier/";

    void InitController() override;
    void Update() override {}

    /// The layout to show on the next entry, by its name in the layout folder.
    void SetLayoutName(std::string name);
    /// Taps count once loading is complete.
    void OnBarrierTap(Engine::Vector3 screenPosition, bool isDoubleClick, bool isLongTap);
    void BarrierPointClick(Engine::Handle<Engine::SceneObject> object);
    void SetBarrierState() {}
    void DrawBarrierLine() {}

    const std::vector<BarrierData>& Points() const { return m_barrierPoint; }
    Engine::Handle<Engine::SceneObject> Layout() const { return m_barrierRoot; }
    bool TapsActive() const { return m_sceneInit; }

protected:
    void OnEnterScene() override;
    void OnLeaveScene() override;
    /// The layout has been read: it goes under the scene's root, and keeps its bundle loaded. After the last loading
    /// step, its camera and points are taken at once.
    void LayoutLoaded(Engine::Handle<Engine::SceneObject> layout, const std::string& path);
    /// The loading steps, one a frame.
    void LoadLightmap();
    void LoadLayout();
    void FinishLoading();

private:
    /// Ends with the visit: steps left when the scene is left would load and take taps for a scene that is gone.
    static Engine::Routine LoadSteps(std::weak_ptr<CombatBarrier> scene, int visit);
    static Engine::Routine UnloadSteps(std::weak_ptr<CombatBarrier> scene);
    /// The layout's camera and points.
    void TakeLayout();
    void ClearLayout();
    void FinishUnloading();
    void SubscribeTaps(bool subscribe);

    Engine::Handle<Engine::Camera> m_mainCamera;
    bool m_sceneInit = false;
    /// The lightmaps of a visit, and what holds their bundle loaded: none between visits.
    std::shared_ptr<std::vector<std::shared_ptr<Engine::Texture>>> m_barrierLightmap;
    /// The reads of this visit. One that answers after the scene was left, or entered again, belongs to no visit.
    Hzn::Framework::Managers::PendingRead m_lightmapRequest;
    Hzn::Framework::Managers::PendingRead m_layoutRequest;
    Engine::Handle<Engine::SceneObject> m_barrierRoot;
    std::vector<BarrierData> m_barrierPoint;
    std::string loadingPath;
    /// The name given, which survives the rewrite of `loadingPath` so that a second entry finds the layout again.
    std::string m_layoutName;
    /// Counts the leavings, so that the loading steps of a visit know when it is over.
    int m_visit = 0;
};

}  // namespace GameFramework
