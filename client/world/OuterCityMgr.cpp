#include "client/world/OuterCityMgr.h"

#include "client/camera/CameraController.h"
#include "client/camera/TouchCameraRig.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/maincity/MainCityTimelineMgr.h"
#include "client/render/weather/WeatherSystem.h"
#include "client/world/WorldContent.h"
#include "client/world/WorldTool.h"
#include "client/world/map/OuterCityMap.h"
#include "client/world/map/WorldVisionMgr.h"
#include "client/world/objects/WorldNatureObject.h"
#include "engine/base/Log.h"
#include "engine/graphics/Lighting.h"
#include "engine/gui/Panel.h"
#include "engine/motion/Tween.h"

namespace GameFramework {

using namespace Engine;
using WorldContent::Settings;

namespace {

std::weak_ptr<OuterCityMgr> instance;

/// A side of the map, in cells. The table is downloaded, and everything divides by these.
int MapSide(std::string_view key, int defaultSide) {
    constexpr int kLongest = 1 << Data::TileMapLayer::kRowBits;
    const int side = Settings().GetIntValue(WorldContent::MapKey(key), defaultSide);
    if (side > 0 && side <= kLongest) return side;
    Log::Error("\"{}\" cannot be {}", key, side);
    return defaultSide;
}

}  // namespace

std::shared_ptr<OuterCityMgr> OuterCityMgr::Instance() {
    return instance.lock();
}

void OuterCityMgr::OnPreEnterScene() {
    OuterCityMgrBase::OnPreEnterScene();
    instance = SharedFrom(this);
}

void OuterCityMgr::OnEnterScene() {
    WorldTool::numberTilesX = 2 * MapSide("TILEMAP_XML_WIDTH", 360);
    WorldTool::numberTilesY = MapSide("TILEMAP_XML_HEIGHT", 1440);
    m_tileDataName = WorldContent::PathOf(GetCurrentMapDataKey("Tile_Data_ID"), 5008);
    OuterCityMgrBase::OnEnterScene();
    InitHudNode();
    CreateTerrain();
    if (m_layersPending) {
        m_enterWhenSetUp = true;
    } else {
        EnterOver();
    }
}

void OuterCityMgr::InitHudNode() {
    if (m_parentNodeGObj) m_parentNodeGObj->Destroy();
    m_parentNodeGObj = SceneObject::Create("WorldHUD", rootTrn);
    m_parentNodeGObj->AddComponent<Gui::Panel>();
    // Told from the middle of the entry, which must go on whatever the scripts' handler does, or the player would stay
    // on the loading screen.
    Util::TellScripts(LuaEventConst::HUD_MANAGER_INIT, m_parentNodeGObj);
}

void OuterCityMgr::CreateTerrain() {
    if (m_map || !objsRootNodeGObj) return;
    const auto map = m_map = outerCityMap = std::make_shared<OuterCityMap>(dataMgr, visionMgr);
    map->SetGroundSideTileIds(GROUND_SIDE_TILE_IDS);
    // Also from the middle of the entry.
    Util::TellScripts(LuaEventConst::OUTER_CITY_CAMREA_READY);
    if (map != m_map) return;
    visionMgr->outerCityMap = map;
    if (tileMapBinary) return SetUpTerrain();
    m_layersPending = true;
    LoadLayers({this, [this, map](std::shared_ptr<const Data::TileMapDataBinary> layers) {
                    // For a map that has gone since, the next one reads them again.
                    if (map != m_map) return;
                    tileMapBinary = std::move(layers);
                    SetUpTerrain();
                }});
}

void OuterCityMgr::SetUpTerrain() {
    m_layersPending = false;
    objsRootNodeGObj->GetTransform().SetPosition(Vector3(0));
    m_map->InitMap(tileMapBinary, rootTrn);
    if (std::exchange(m_enterWhenSetUp, false)) EnterOver();
}

void OuterCityMgr::LoadLayers(LayersRead done) {
    const auto data = std::make_shared<Data::TileMapDataBinary>();
    data->width = WorldTool::numberTilesX / 2;
    data->height = WorldTool::numberTilesY;
    data->layer.resize(NatureSlots::kLayers);

    const int count = Settings().GetIntValue("TILEMAP_LAYER_NUM", NatureSlots::kLayers);
    if (count < NatureSlots::kLayers) Log::Error("The world map has only {} of its layers", count);
    const int reads = std::max(0, std::min(count, NatureSlots::kLayers));
    // One more than the reads, for this call: layers that all answer within it finish once, at its end.
    const auto unanswered = std::make_shared<int>(reads + 1);
    const auto answered = [data, unanswered, done] {
        if (--*unanswered == 0) done(data);
    };
    for (int index = 0; index < reads; ++index) {
        const std::string path = m_tileDataName + std::to_string(index + 1);
        WorldContent::ReadRecord<Data::TileMapLayer>(
            path, {this, [data, index, path, answered](std::optional<Data::TileMapLayer> layer) {
                       if (layer && std::ssize(layer->tiles) < data->width) {
                           Log::Error("\"{}\" is narrower than the world map", path);
                       }
                       if (layer) data->layer[index] = std::move(*layer);
                       answered();
                   }});
    }
    answered();
}

void OuterCityMgr::Update() {
    MainCityTimelineMgr& timeline = MainCityTimelineMgr::Instance();
    // Hidden, the map leaves the listener and the story to the scene above: a story stepped here would end there, and
    // give the camera, the touches and the HUD back to it.
    if (timeline.IsPlayIng() && FollowsTheCamera()) {
        const CameraController& cameras = CameraController::Instance();
        if (cameras.TouchCamera && cameras.CenterAudio) {
            // Where the camera looks at the ground, as the map's step puts it. The rig's hit point is that of a camera
            // looking east, as the city's does: for the map's, which looks north, it lies beside the camera.
            const Pannix::TouchCameraRig& rig = *cameras.TouchCamera;
            const Vector3 ground = rig.GetWorldPosByCameraPos(rig.GetTransform().Position());
            if (Math::IsFinite(ground)) cameras.CenterAudio->SetPosition({ground.x, 0, ground.z});
        }
        // Its timed actions and its end call the scripts back, whose failure must not cost the map its step.
        Log::Guard([&timeline] { timeline.Update(); });
    }
    OuterCityMgrBase::Update();
}

void OuterCityMgr::PlayTimeLine(Action complete, bool, bool isCanSkip) {
    if (HoldsAnothersStory()) return;
    MainCityTimelineMgr::Instance().PlayTimeLine(std::move(complete), true, isCanSkip);
}

void OuterCityMgr::LoadTimeLine(const std::string& path, Action complete) {
    MainCityTimelineMgr::Instance().LoadTimeLine(path, std::move(complete));
}

bool OuterCityMgr::HoldsAnothersStory() const {
    return MainCityTimelineMgr::Instance().IsHeldByAnother(*this);
}

void OuterCityMgr::DoActionByTime(std::vector<int> timeArr, Delegate<void(int)> action) {
    // Set on the city's play, the map's times would be called back in the city.
    if (HoldsAnothersStory()) return;
    MainCityTimelineMgr::Instance().DoActionByTime(std::move(timeArr), std::move(action));
}

void OuterCityMgr::PauseTimeLine(bool isPause) {
    if (HoldsAnothersStory()) return;
    MainCityTimelineMgr::Instance().PauseTimeLine(isPause);
}

void OuterCityMgr::ResetTimeLine(bool needEnd) {
    // Ended here, the city's play would call its scripts back on the map, and the city show no rest of it.
    if (HoldsAnothersStory()) return;
    MainCityTimelineMgr& timeline = MainCityTimelineMgr::Instance();
    timeline.Reset();
    timeline.EndTimeLine(needEnd);
}

void OuterCityMgr::SetTimelinePosition(const Vector3& position) {
    if (HoldsAnothersStory()) return;
    MainCityTimelineMgr::Instance().SetTimelinePosition(position);
}

void OuterCityMgr::ResetMainCamera(const Vector3& rotation, const Vector3& position) {
    MainCityTimelineMgr::ResetMainCamera(rotation, position);
}

void OuterCityMgr::PutObjIntoNode(const std::string& nodeUrl, Handle<SceneObject> obj, const std::string& trackName) {
    if (HoldsAnothersStory()) return;
    MainCityTimelineMgr& timeline = MainCityTimelineMgr::Instance();
    const Handle<Transform> node = timeline.GetTimeLineObject(nodeUrl);
    if (!node || !obj) return;
    // The engine would refuse the parent, and what holds the node be moved and bound in its place.
    if (node->IsChildOf(obj->GetTransform())) {
        return Debug::LogWarningFormat("PutObjIntoNode: \"{0}\" holds \"{1}\", and stays", obj->Name(), nodeUrl);
    }
    Transform& placed = obj->GetTransform();
    placed.SetParent(node, false);
    placed.SetLocalPose({}, Quaternion(1, 0, 0, 0), {1, 1, 1});
    if (!trackName.empty()) timeline.SetTrackBinding(trackName, obj);
}

void OuterCityMgr::SetCanvasTxt(const std::string& txtName, const std::optional<std::string>& txtStr, int fontLangId) {
    if (HoldsAnothersStory()) return;
    MainCityTimelineMgr::Instance().SetCanvasTxt(txtName, txtStr, fontLangId);
}

void OuterCityMgr::ChangeWeather(int weatherEnum) {
    if (const auto weather = Werther::WeatherSystem::Instance()) {
        weather->ChangeWeather(static_cast<Werther::WeatherType>(weatherEnum), false);
    }
}

void OuterCityMgr::OnLeaveScene() {
    // The leaving must go on whatever the scripts' handler does, or the next scene would never come.
    Util::TellScripts(LuaEventConst::LEAVE_OUTER_SCENE_START);
    if (const auto weather = Werther::WeatherSystem::Instance()) weather->LeaveOutCity();
    requestMarchGrid = 0;
    Tweens::StopAll(rootObj, true);
    if (m_parentNodeGObj) m_parentNodeGObj->Destroy();
    // A story that is loaded, or on its way, and not playing goes too: kept, it would block the next scene's loads,
    // and the city would play it as its own. The times it calls back at would be heard in the next scene's timelines.
    // One that is paused gives back the HUD layer and the camera it took, and calls nothing back.
    // A play that the city beneath holds is the city's, to play on when it shows.
    MainCityTimelineMgr& timeline = MainCityTimelineMgr::Instance();
    if (!HoldsAnothersStory()) {
        if (timeline.IsPlayIng()) {
            // Its end calls the scripts back, whose failure must not keep the next scene from coming either.
            Log::Guard([&timeline] { timeline.EndTimeLine(true); });
        } else {
            timeline.Abandon();
        }
        timeline.DoActionByTime({}, {});
    }
    m_layersPending = m_enterWhenSetUp = false;
    OuterCityMgrBase::OnLeaveScene();
    SceneManager::Instance()->StartRoutine(FinishLeaving());
}

void OuterCityMgr::OnHideScene() {
    MainCityTimelineMgr::Instance().Hold(*this, true);
    // Gone on beneath, a glide would move the camera of the scene above, and tell the scripts of cells there.
    if (m_map) m_map->HoldMove(true);
    OuterCityMgrBase::OnHideScene();
}

void OuterCityMgr::OnShowScene() {
    OuterCityMgrBase::OnShowScene();
    // After the map's camera is back, which the story's or the move's then takes.
    if (m_map) m_map->HoldMove(false);
    MainCityTimelineMgr::Instance().Hold(*this, false);
}

Routine OuterCityMgr::FinishLeaving() {
    co_await NextFrame{};
    // First, since the end of the handshake may begin the next entry.
    instance.reset();
    tileMapBinary = nullptr;
    // Set for the map, they would cut the next place's shadows short. Only now, after a show laid over the map, which
    // leaves with it, has given back the map's own.
    m_heldShadows.Release(HeldShadows::Restore::All);
    LeaveOver();
}

void OuterCityMgr::OnSceneTap(Handle<SceneObject> tapped) {
    if (tapped && tapped->GetTransform().Parent()) Util::RaiseLuaEvent(LuaEventConst::ON_WORLD_SCENE_TAP, tapped);
}

void OuterCityMgr::SetGroundSideTileIds(const std::unordered_set<int>& ids) {
    GROUND_SIDE_TILE_IDS = ids;
    if (outerCityMap) outerCityMap->SetGroundSideTileIds(ids);
}

void OuterCityMgr::SetBlockNatures(const std::unordered_set<int>& ids) {
    WorldNatureObject::SetBlockNatures(ids);
}

void OuterCityMgr::SetMapTileNatureShowState(int layerIdx, int tileIdx, bool isShow) {
    if (outerCityMap) outerCityMap->SetMapTileNatureShowState(layerIdx, tileIdx, isShow);
}

void OuterCityMgr::OnCommingServerDataDeleteNatures(int tileIdx) {
    SetMapTileNatureShowState(OuterCityMap::kCoverableLayer, tileIdx, false);
}

void OuterCityMgr::OnRemoveServerDataAddNatures(int tileIdx) {
    SetMapTileNatureShowState(OuterCityMap::kCoverableLayer, tileIdx, true);
}

void OuterCityMgr::SetMapShadow(uint32_t shadows, float shadowDis) {
    constexpr int kHighResolution = 2048;
    m_heldShadows.Hold();
    Lighting& lighting = Lighting::Current();
    lighting.shadows = static_cast<ShadowQuality>(std::min(shadows, static_cast<uint32_t>(ShadowQuality::All)));
    lighting.shadowResolution = kHighResolution;
    lighting.shadowDistance = shadowDis;
}

int OuterCityMgr::GetTileIDByIdx(int idx, bool isGround) const {
    return outerCityMap ? outerCityMap->GetTileIDByIdx(idx, isGround) : 0;
}

int OuterCityMgr::GetTileIDByGridPos(int x, int y) const {
    return outerCityMap ? outerCityMap->GetTileIDByGridPos(x, y, false) : 0;
}

int OuterCityMgr::GetTileValue(int idx) const {
    if (!outerCityMap) return 0;
    const auto isListed = [tile = GetTileIDByIdx(idx, false)](std::string_view key) {
        return std::ranges::count(Settings().GetIntArrValue(key), tile) > 0;
    };
    if (isListed("guard_jindi_res_num")) return 2;
    return isListed("guard_tequ_res_num") ? 1 : 0;
}

bool OuterCityMgr::IsTequArea(int idx) const {
    return outerCityMap && outerCityMap->IsTequArea(idx);
}

bool OuterCityMgr::IsBlock(int idx) const {
    return outerCityMap && outerCityMap->IsBlock(idx);
}

bool OuterCityMgr::IsInVision(int Source, int Target) const {
    return visionMgr && visionMgr->IsInVision(Source, Target);
}

Vector2 OuterCityMgr::GetDistanceAndAngleToMyCastle(int tileID, int castleId) const {
    const Vector3 way = WorldTool::IdxToWorldPos(castleId) - WorldTool::IdxToWorldPos(tileID);
    if (way == Vector3(0)) return {0, 0};
    return {glm::length(way), -glm::degrees(std::atan2(0 - way.z, -way.x))};
}

int OuterCityMgr::GetCurTileId() const {
    return outerCityMap ? outerCityMap->CurTileIdx() : -1;
}

// The commands below reach the scripts, which may leave the map, so each holds the map while it runs.

void OuterCityMgr::RefreshCoordShow() {
    if (const auto map = outerCityMap) map->SetCurTileIdx(map->CurTileIdx());
}

void OuterCityMgr::ShowHighLightGrid(int x, int y) {
    if (const auto map = outerCityMap) map->ShowGrid(WorldTool::GridPosToIdx(x, y), MARK_TILE_TYPE::HighLight);
}

void OuterCityMgr::HideHightLightGrids() {
    if (const auto map = outerCityMap) map->HideGrid();
}

void OuterCityMgr::SetEditMode(bool isEdit, const std::string& passData) {
    if (const auto map = outerCityMap) map->SetEditMode(isEdit, passData);
}

int OuterCityMgr::GetCurTileIdxInEditor() const {
    return outerCityMap ? outerCityMap->GetCurCanSummonTileId() : -1;
}

void OuterCityMgr::CreateAllianceArea(int idx, int length, int64_t AllianceID) {
    if (const auto map = outerCityMap) map->DrawMapArea(idx, length, AllianceID);
}

void OuterCityMgr::CreateAllianceArea(int idx, int length, int64_t allianceID,
                                      const std::vector<WorldTool::OffSetData>& gridList) {
    if (const auto map = outerCityMap) map->DrawMapArea(idx, length, allianceID, gridList, false);
}

void OuterCityMgr::ShowMapArea(bool isEffect, bool isOpen) {
    if (const auto map = outerCityMap) map->ShowMapArea(isEffect, isOpen);
}

void OuterCityMgr::ResetMapTileIdx() {
    if (const auto map = outerCityMap) map->SetCurTileIdx(0);
}

void OuterCityMgr::GoToTargetTile() {
    if (const auto map = outerCityMap) map->GoToTargetTile();
}

void OuterCityMgr::GoToTileIdx(int idx) {
    CreateTerrain();
    if (const auto map = outerCityMap) map->GoToTile(idx);
}

void OuterCityMgr::MoveToTileIdx(int idx, const Vector3& cameraOffset) {
    CreateTerrain();
    if (const auto map = outerCityMap) map->MoveToTile(idx, cameraOffset);
}

void OuterCityMgr::RequestViewSvrDataRefresh() {
    if (const auto map = outerCityMap) map->RequestViewSvrDataRefresh(false);
}

bool OuterCityMgr::CheckCameraMoveOver() const {
    return outerCityMap && !outerCityMap->IsFirstMove();
}

void OuterCityMgr::FocusOn(Handle<SceneObject> target) {
    if (outerCityMap) outerCityMap->FocusOn(target);
}

void OuterCityMgr::CancleFocus() {
    if (outerCityMap) outerCityMap->CancleFocus();
}

void OuterCityMgr::SetSpeedUpMarchID(int64_t marchID) {
    if (outerCityMap) outerCityMap->SetSpeedCommandID(marchID);
}

int64_t OuterCityMgr::GetSpeedUpMarchID() const {
    return outerCityMap ? outerCityMap->GetSpeedCommandID() : 0;
}

}  // namespace GameFramework
