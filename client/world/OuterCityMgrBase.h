#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "client/framework/scenes/SceneBase.h"
#include "engine/base/Math.h"
#include "engine/scene/Routine.h"

namespace Hzn::Framework::Managers {
class ResourceItem;
}

namespace GameFramework {

namespace Data {
struct TileMapDataBinary;
class WorldDataMgr;
}  // namespace Data
class OuterCityMap;
class SpriteParticleSystemManager;
class WorldVisionMgr;

/// What a scene with a world map owns while it is entered. Hiding it keeps everything, and the map stands still where
/// it was: the camera belongs to the scene laid over it until the map shows again from where the camera stood.
class OuterCityMgrBase : public SceneBase {
public:
    /// Names scene objects after what they show, and reports tiles without a row.
    static inline bool isDebug = false;

    OuterCityMgrBase() { needLoading = true; }

    void OnEnterGame() override;
    void Update() override;
    void LateUpdate() override;

    /// Suffixes of the settings' keys choose between several maps. Each entry sets them anew.
    void SetMapDataKeySuffix(std::string suffix) { m_MapDataKeySuffix = std::move(suffix); }
    void SetMapConfigSuffix(std::string suffix) { m_MapConfigSuffix = std::move(suffix); }
    std::string GetCurrentMapDataKey(std::string_view key) const { return std::string(key) + m_MapDataKeySuffix; }
    std::string GetCurrentMapConfig(std::string_view key) const { return std::string(key) + m_MapConfigSuffix; }

    /// The parent of everything that stands on the map.
    Engine::Handle<Engine::Transform> ObjsRootNodeTrans() const;
    int CurCenterTileIdx() const;
    /// Draws the soldiers of the units; it lives on the objects root, so it is empty outside the world map.
    Engine::Handle<SpriteParticleSystemManager> GetSystemManager() const { return systemManager; }

    /// Null outside the world map. What the scripts' calls reach: they may write another map here (one kept from an
    /// earlier visit), while the scene sets up, steps and clears the map that it made.
    std::shared_ptr<OuterCityMap> outerCityMap;
    /// Set on entering the game; a script may replace them.
    std::shared_ptr<Data::WorldDataMgr> dataMgr;
    std::shared_ptr<WorldVisionMgr> visionMgr;

protected:
    void OnPreEnterScene() override;
    void OnInitData(const std::vector<std::string>& data) override;
    /// These two leave the handshake to the subclass.
    void OnEnterScene() override;
    void OnLeaveScene() override;
    void OnShowScene() override;
    virtual void CreateTerrain() {}
    /// Only while the map is the scene shown and asked for: the camera then is the map's.
    bool FollowsTheCamera() const;

    /// The map made on this visit, and `outerCityMap` until a script writes another there.
    std::shared_ptr<OuterCityMap> m_map;
    Engine::Handle<Engine::SceneObject> objsRootNodeGObj;
    Engine::Handle<SpriteParticleSystemManager> systemManager;
    std::shared_ptr<const Data::TileMapDataBinary> tileMapBinary;

private:
    void LoadCameraPreset();
    void PrepareObjectsRoot();
    void HoldWorldBundles();

    std::string m_MapDataKeySuffix;
    std::string m_MapConfigSuffix;
    /// The world's bundles that the scene holds, as the resource manager had them then.
    std::array<std::weak_ptr<Hzn::Framework::Managers::ResourceItem>, 5> m_heldBundles;
    struct CameraPose {
        Engine::Vector3 position;
        Engine::Quaternion rotation;
        /// The player's touches on the map.
        bool touch = false;
    };
    /// The main camera's, when the map last followed it in this visit.
    std::optional<CameraPose> m_cameraPose;
};

}  // namespace GameFramework
