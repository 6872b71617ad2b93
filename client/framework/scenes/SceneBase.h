#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/framework/events/Action.h"
#include "client/framework/scenes/SceneType.h"
#include "engine/base/Object.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
class Texture;
class Transform;
}  // namespace Engine

namespace GameFramework {

namespace Data {
struct scene_lighting;
}

/// The controller of one kind of scene, which builds its content under `rootObj`. The `SceneManager` makes each once
/// and holds it by `std::shared_ptr` for the life of the client.
///
/// Entering and leaving have two halves, and are complete when both are done. The host's half is the controller's own
/// work, which may take many frames and ends with `EnterOver` or `LeaveOver`. The scripts report theirs through the
/// event bus; while there is no Lua state, or once the game is ending, it counts as done.
///
/// Spread over SceneBase.cpp and SceneBaseLighting.cpp (lighting).
class SceneBase : public Engine::Object {
public:
    using LeaveCallback = Engine::Delegate<void(std::shared_ptr<SceneBase>)>;

    /// Enters afresh, or shows the scene again when it was hidden.
    void EnterScene(Action onComplete, LoadSceneMode mode);
    void LeaveScene(LeaveCallback onComplete, bool hide);
    /// Stops waiting for the scripts when their state has closed, or once the game is ending. The `SceneManager` calls
    /// it every frame.
    void ExcuseAbsentScripts();

    bool leavedScene() const { return luaLeave && hostLeave; }
    bool BSceneShowed() const { return bSceneShowed; }
    void SetBSceneShowed(bool shown) { bSceneShowed = shown; }

    /// A scene that switches in fast gets no loading window and no memory clean-up.
    virtual bool isFastSwitchIn() const { return false; }
    virtual bool isFastSwitchOut() const { return false; }
    /// `kDefaultLoadingDetail` stands for the scene's own kind of loading screen.
    virtual void SetLoadingDetailType(int detail);
    virtual std::string GetLoadingUrl() { return {}; }
    virtual std::string GetLoadingTitle() { return {}; }

    /// Once, at registration.
    virtual void InitController() {}
    /// At every entry into the game, whether or not the scene is loaded.
    virtual void OnEnterGame() {}
    /// Just before the loading window starts to close, and when it has gone.
    virtual void PreLoadingEnd() {}
    virtual void LoadingEnd();
    /// Every frame while the scene is loaded, hidden or not.
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnSceneTap(Engine::Handle<Engine::SceneObject> /*tapped*/) {}

    /// Keeps a lighting record and, when there is one, applies it.
    void SetLightingData(std::shared_ptr<const Data::scene_lighting> record);
    /// Sets the engine's lightmaps, ambient light and fog from the record.
    virtual void StructureLightingInfo();
    /// Takes all those away, and the sky; unless a scene entered since has lit itself, whose lighting stays.
    void ClearLightingInfo();

    /// End the host's half.
    void EnterOver();
    void LeaveOver();

    Engine::Handle<Engine::SceneObject> rootObj;
    Engine::Handle<Engine::Transform> rootTrn;
    SceneType sceneType = SceneType::Login;
    int sceneDetailLoadingType = -1;  ///< A `SceneDetailLoadingType`.
    bool needLoading = false;         ///< For the controllers and the scripts; the switch doesn't read it.
    bool isLoading = false;           ///< From the accepted switch until entering is complete.
    bool sceneHided = false;          ///< The latest leave was a hide.
    bool sceneDelayHided = false;     ///< Keeps the root active after leaving.

protected:
    virtual void OnPreEnterScene() {}
    /// What the scripts pass with `LuaSceneInitData` while they hear `SCENE_PRE_ENTER`.
    virtual void OnInitData(const std::vector<std::string>& /*data*/) {}
    /// The host's halves. Those of the base end at once.
    virtual void OnEnterScene() { EnterOver(); }
    virtual void OnShowScene();
    virtual void OnLeaveScene() { LeaveOver(); }
    virtual void OnHideScene() { LeaveOver(); }
    virtual void SetObjectsLightmap() {}
    /// For a scene that lights itself without a record: the lighting in force from now on is its own, which an old
    /// scene's leaving after it leaves in place. Applying a record does this too.
    void TakeLighting();
    /// No scene has lit itself since this one did.
    bool LightingIsOwn() const;

    using Lightmaps = std::vector<std::shared_ptr<Engine::Texture>>;

    std::shared_ptr<const Data::scene_lighting> lighting;
    /// Keeps the bundles of its textures loaded.
    std::shared_ptr<Lightmaps> lightMap;
    bool bSceneShowed = false;
    bool luaEnter = false;
    bool hostEnter = false;
    bool luaLeave = false;
    bool hostLeave = false;

private:
    void AskForInitData();
    /// The scripts' half of `step`, an entry or a leave, while it is still under way: for scripts that failed to hear
    /// of it, or are absent.
    void ExcuseScripts(std::uint32_t step);
    void OnLuaEnterComplete();
    void OnLuaLeaveComplete();
    void CheckEntered();
    void CheckLeft();
    void LoadLightmaps();

    Action m_enterSceneCallBack;
    LeaveCallback m_leaveSceneCallBack;
    bool m_leaving = false;
    /// Counts the entries and leaves begun.
    std::uint32_t m_steps = 0;
};

}  // namespace GameFramework
