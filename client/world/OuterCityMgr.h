#pragma once

#include <optional>
#include <unordered_set>

#include "client/framework/events/Action.h"
#include "client/render/shadows/HeldShadows.h"
#include "client/world/OuterCityMgrBase.h"
#include "client/world/WorldTool.h"
#include "engine/base/Math.h"

namespace GameFramework {

/// The world map's scene, and the scripts' way to its map. Without a map, queries give a neutral answer and commands do
/// nothing, except that a jump or a glide builds it first.
class OuterCityMgr : public OuterCityMgrBase {
public:
    /// From just before entering until one frame after leaving; null otherwise.
    static std::shared_ptr<OuterCityMgr> Instance();

    void OnSceneTap(Engine::Handle<Engine::SceneObject> tapped) override;
    void OnEnterSceneComplete() { EnterOver(); }
    /// A world weather type (1303 sunny to 1310 thunder, 0 none), unless it is the one shown.
    void ChangeWeather(int weatherEnum);
    void Update() override;

    // The story timelines of the world map, played by the one timeline player. While the city beneath holds a play of
    // its own, the map's load is refused and the calls below leave that play alone.
    /// The camera is always taken: `isCtrlCamera` plays no part.
    void PlayTimeLine(Action complete, bool isCtrlCamera, bool isCanSkip);
    void LoadTimeLine(const std::string& path, Action complete);
    void DoActionByTime(std::vector<int> timeArr, Engine::Delegate<void(int)> action);
    void PauseTimeLine(bool isPause);
    void ResetTimeLine(bool needEnd);
    void SetTimelinePosition(const Engine::Vector3& position);
    static void ResetMainCamera(const Engine::Vector3& rotation, const Engine::Vector3& position);
    /// Parents the object to a node of the loaded timeline and, with a track name, binds that track to it.
    void PutObjIntoNode(const std::string& nodeUrl, Engine::Handle<Engine::SceneObject> obj,
                        const std::string& trackName);
    /// A timeline text under its "Canvas", in the font of the language; no text (nil from a script) changes nothing.
    void SetCanvasTxt(const std::string& txtName, const std::optional<std::string>& txtStr, int fontLangId);

    void ShowHighLightGrid(int x, int y);
    void HideHightLightGrids();
    void SetEditMode(bool isEdit, const std::string& passData);
    /// -1 outside the edit mode, and where the placement is not allowed.
    int GetCurTileIdxInEditor() const;
    /// Alliance ids are the server's 64 bits, as everywhere on the map.
    void CreateAllianceArea(int idx, int length, int64_t AllianceID);
    void CreateAllianceArea(int idx, int length, int64_t allianceID,
                            const std::vector<WorldTool::OffSetData>& gridList);
    void ShowMapArea(bool isEffect, bool isOpen);

    /// Ground tiles that are drawn as nature objects, on this map and those to come.
    void SetGroundSideTileIds(const std::unordered_set<int>& ids);
    void SetBlockNatures(const std::unordered_set<int>& ids);
    void SetMapTileNatureShowState(int layerIdx, int tileIdx, bool isShow);
    /// Something from the server takes a cell's scenery's place, or gives it back.
    void OnCommingServerDataDeleteNatures(int tileIdx);
    void OnRemoveServerDataAddNatures(int tileIdx);
    /// `shadows` is a `ShadowQuality`. For the map: leaving gives back the shadows in force before the first of a
    /// visit.
    void SetMapShadow(uint32_t shadows, float shadowDis);

    int GetTileIDByIdx(int idx, bool isGround) const;
    int GetTileIDByGridPos(int x, int y) const;
    /// 2 on forbidden ground, 1 in a special area, else 0.
    int GetTileValue(int idx) const;
    bool IsTequArea(int idx) const;
    bool IsBlock(int idx) const;
    bool IsInVision(int Source, int Target) const;
    /// The angle is in degrees, clockwise from west to the direction in which the castle lies.
    Engine::Vector2 GetDistanceAndAngleToMyCastle(int tileID, int castleId) const;

    int GetCurTileId() const;
    void RefreshCoordShow();
    void ResetMapTileIdx();
    void GoToTargetTile();
    void GoToTileIdx(int idx);
    void MoveToTileIdx(int idx, const Engine::Vector3& cameraOffset);
    bool CheckCameraMoveOver() const;
    void FocusOn(Engine::Handle<Engine::SceneObject> target);
    void CancleFocus();
    void SetSpeedUpMarchID(int64_t marchID);
    int64_t GetSpeedUpMarchID() const;
    void RequestViewSvrDataRefresh();

    /// The scripts' own; 0 again after leaving.
    int requestMarchGrid = 0;

protected:
    void OnPreEnterScene() override;
    void OnEnterScene() override;
    void OnLeaveScene() override;
    /// A story under way stands still while the map lies hidden, and plays on when it shows.
    void OnHideScene() override;
    void OnShowScene() override;
    void CreateTerrain() override;

private:
    /// The player holds a play of the scene beneath, which is not the map's to change.
    bool HoldsAnothersStory() const;
    void InitHudNode();
    using LayersRead = Engine::Delegate<void(std::shared_ptr<const Data::TileMapDataBinary>)>;
    /// Calls `done` once every layer has answered, which may be later while another read loads their bundle.
    void LoadLayers(LayersRead done);
    /// Sets the map up with the layers, and completes an entry that waited for them.
    void SetUpTerrain();
    Engine::Routine FinishLeaving();

    std::unordered_set<int> GROUND_SIDE_TILE_IDS;
    Engine::Handle<Engine::SceneObject> m_parentNodeGObj;
    std::string m_tileDataName;
    /// While the layers of the map being made have not all answered.
    bool m_layersPending = false;
    /// The entry completes once they have.
    bool m_enterWhenSetUp = false;
    HeldShadows m_heldShadows;
};

}  // namespace GameFramework
