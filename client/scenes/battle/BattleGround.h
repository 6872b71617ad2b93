#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/framework/scenes/SceneBase.h"
#include "engine/graphics/Lighting.h"

namespace Engine {
class Camera;
}

namespace GameFramework {

class BattleSceneImport;

/// The battle scene: assembled at run time from a battle ground's description, which the scripts name. Entering
/// freezes the camera controls; the scene counts as entered once the layout is built and the scripts are told. The
/// importer it owns keeps what it built until the scene is left.
class BattleGround : public SceneBase {
public:
    static constexpr std::string_view kBattleCameraPath = "[Camera]/MainCamera_1";
    static constexpr std::string_view kShotCameraPath = "[Camera]/Camera_CloseUpShot";

    void InitController() override {}

    /// Only between entering the battle and leaving it (hidden beneath another scene counts); at any other time it
    /// throws and builds nothing.
    void ImportBattleScene(const std::string& sceneName);
    /// Listens, once, for the loading window's end to tell the scripts, until the battle is left; like the import,
    /// only while the battle is entered.
    void RegisterEvent();
    void OnLoadingUIComplete();
    void OnEnterComplete() { EnterOver(); }
    /// Created on first use.
    const std::shared_ptr<BattleSceneImport>& SceneImport();

    /// Cached, and looked up again once the cached one has gone.
    Engine::Handle<Engine::Camera> BattleCamera();
    Engine::Handle<Engine::Camera> ShotCamera();

protected:
    void OnEnterScene() override;
    void OnHideScene() override;
    void OnShowScene() override;
    void OnLeaveScene() override;

private:
    /// Throws outside the battle.
    void RequireEntered(std::string_view what) const;
    void __DelayComplete(const std::string& sceneName);

    std::shared_ptr<BattleSceneImport> m_SceneImport;
    Engine::Handle<Engine::Camera> m_BattleCamera;
    Engine::Handle<Engine::Camera> m_ShotCamera;
    /// The light that the layout set, kept while another scene lies over the battle: it came from the description,
    /// which showing the battle again does not read anew. A ground built meanwhile, or a lightmap that comes late,
    /// lights this and not the scene above.
    std::optional<Engine::Lighting> m_hiddenLight;
    /// From hiding beneath another scene to being shown again.
    bool m_hidden = false;
    /// From entering to leaving, when a ground built is the battle's own.
    bool m_inBattle = false;
};

}  // namespace GameFramework
