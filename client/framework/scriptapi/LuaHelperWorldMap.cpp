// The world map's members of LuaHelper: tiles, marks, territories, routes, effects, timelines, fights and badges.
#include <cmath>

#include "client/data/language/LanguageManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/scriptapi/LuaHelperWorld.h"
#include "client/render/weather/WorldLand.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/badge/BadgeShow.h"
#include "client/world/map/OuterCityMap.h"
#include "client/world/marks/DrawArea.h"
#include "client/world/marks/DrawLineTool.h"
#include "client/world/units/MarchFightControl.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework::Tool::LuaHelper {

namespace {

// Null both when no world map is open and when the scene has no map object, so callers make a
// single test. The shared pointer they hold keeps the map alive for as long as they work on it.
std::shared_ptr<OuterCityMap> Map() {
    const auto scene = OuterCityMgr::Instance();
    return scene ? scene->outerCityMap : nullptr;
}

/// Whether a grid position from a script names a cell at all: one that is no number, or lies beyond what a cell
/// number holds, would put the mark on whatever cell its cast gave, so it is refused with a warning.
bool IsGridPosition(std::string_view call, const Engine::Vector2& pos) {
    // With a size of 0 the test covers the position's own cell and nothing round it. GoToGridPos
    // uses the same test, so the marks and the camera accept the same positions.
    if (WorldTool::IsCellSquare(pos, 0)) return true;
    Debug::LogWarningFormat("LuaHelper.{0}: ({1}, {2}) is no grid position; the mark stays as it was", call, pos.x,
                            pos.y);
    return false;
}

/// The registered world-map scene, which the timeline functions act on; a script error without one.
OuterCityMgr& WorldScene() {
    // Asks the scene manager instead of OuterCityMgr::Instance(), because a timeline may be loaded
    // or set up on a scene that is registered but not present. The reference owns nothing: use it
    // within the one statement, as the callers below do, and don't store it.
    const auto scene = SceneManager::Instance()->GetSceneByType<OuterCityMgr>(SceneType::OuterCity);
    if (!scene) throw std::runtime_error("there is no world-map scene");
    return *scene;
}

// Both public line functions end here. The route tool is looked up by itself, not through the map,
// and it also does the flattening of the two world points to the plane it draws in.
uint32_t DrawLine(const Engine::Vector3& start, const Engine::Vector3& end, const Engine::Color& color, float speed,
                  bool isPart, bool isHeadPart) {
    const auto routes = DrawLineTool::Instance();
    if (!routes) return 0;
    return routes->AddLine({0, routes->V3ToV2(start), routes->V3ToV2(end), color, speed, isPart, isHeadPart});
}

}  // namespace

// Pure arithmetic in WorldTool, as are the next two: no scene is looked up, so the answer doesn't
// depend on the map being open.
std::pair<int, int> GetGridPosition(int gridID) {
    const Engine::Vector2Int position(WorldTool::IdxToGirdPos(gridID));
    return {position.x, position.y};
}

Engine::Vector2 WorldPosToGrid(float x, float y, float z) {
    return WorldTool::WorldPosToGridPos({x, y, z});
}

Engine::Vector2 GetBigMapSize() {
    return {WorldTool::GetBigMapWidth(), WorldTool::GetBigMapHeight()};
}

// Without the flag the top layer is meant; GetGroundIDByIdx is the counterpart that passes true.
// All three share the scene test in the overload below.
int GetTileIDByIdx(int idx) {
    return GetTileIDByIdx(idx, false);
}

int GetTileIDByIdx(int idx, bool isGround) {
    const auto scene = OuterCityMgr::Instance();
    return scene ? scene->GetTileIDByIdx(idx, isGround) : 0;
}

int GetGroundIDByIdx(int idx) {
    return GetTileIDByIdx(idx, true);
}

void setWorldMapObjHide(bool isHide) {
    // Only sets a flag on the map that is open now. Without a map the request is dropped, not kept
    // for the next one.
    if (const auto map = Map()) map->isWorldMapObjHide = isHide;
}

void ChangeWeather(int weatherEnum) {
    if (const auto world = OuterCityMgr::Instance()) world->ChangeWeather(weatherEnum);
}

// No scene is looked up, since the filter is set statically on WorldLand; that is why the call
// works outside the map. The number must be a LandType value, as the cast checks nothing.
void SwitchFilter(int filterEnum) {
    Werther::WorldLand::ChangeWorldLand(static_cast<Werther::LandType>(filterEnum));
}

void ShowGrid(const Engine::Vector2& pos, int frame) {
    // Tested before the map is looked up, so a bad position is warned about even when no map is
    // open. It must also come before GridPosToIdx, which would turn the position into some cell's
    // number.
    if (!IsGridPosition("ShowGrid", pos)) return;
    if (const auto map = Map()) map->ShowGrid(WorldTool::GridPosToIdx(pos), static_cast<MARK_TILE_TYPE>(frame));
}

// Takes a cell number as it comes, without the position test: that test guards the cast from
// floats, and there is none here.
void ShowHighLightByIdx(int idx) {
    if (const auto map = Map()) map->ShowGrid(idx, MARK_TILE_TYPE::HighLight);
}

void ShowHighLightByGPos(const Engine::Vector2& gridPos) {
    if (!IsGridPosition("ShowHighLightByGPos", gridPos)) return;
    if (const auto map = Map()) map->ShowGrid(WorldTool::GridPosToIdx(gridPos), MARK_TILE_TYPE::HighLight);
}

void ShowMultiGrid(const Engine::Vector2& gridPos, int length) {
    // Only the centre is tested here; the length goes to the map as given.
    if (!IsGridPosition("ShowMultiGrid", gridPos)) return;
    if (const auto map = Map()) map->ShowMultiGrid(gridPos, length);
}

void SetOuterCityEditMode(bool isEdit, const std::optional<std::string>& passData) {
    // The scene takes a plain string, so nil from a script arrives as empty text and can't be told
    // from it.
    if (const auto scene = OuterCityMgr::Instance()) scene->SetEditMode(isEdit, passData.value_or(""));
}

int GetCurTileId() {
    const auto scene = OuterCityMgr::Instance();
    return scene ? scene->GetCurTileId() : 0;
}

int GetCurTileIdxInEditor() {
    const auto scene = OuterCityMgr::Instance();
    return scene ? scene->GetCurTileIdxInEditor() : -1;
}

void CreateAllianceArea(int idx, int length, int64_t AllianceID) {
    if (const auto scene = OuterCityMgr::Instance()) scene->CreateAllianceArea(idx, length, AllianceID);
}

void DrawMapArea(int aimIdx, int length, int64_t allianceID, const std::vector<WorldTool::OffSetData>& list) {
    if (const auto map = Map()) map->DrawMapArea(aimIdx, length, allianceID, list, false);
}

void checkGridListInDraw(const std::optional<std::vector<WorldTool::OffSetData>>& list) {
    const auto map = Map();
    // A nil list is treated like an empty one: nothing is checked.
    if (!map || !list) return;
    for (const WorldTool::OffSetData& cell : *list) map->CheckGridInDraw(cell);
}

void CleanAllSpreadEffect() {
    // The border effects belong to DrawArea, so its own instance decides whether there is anything
    // to clean, not the map's.
    if (const auto borders = DrawArea::Instance()) borders->CleanAllSpreadEffect();
}

// This form has no parameter for the head part and passes true for it; DrawLineBetweenCells lets
// the script choose.
uint32_t DrawLineBetweenPoints(float startX, float startY, float startZ, float endX, float endY, float endZ, float r,
                               float g, float b, float a, float speed, bool isPart) {
    return DrawLine({startX, startY, startZ}, {endX, endY, endZ}, {r, g, b, a}, speed, isPart, true);
}

uint32_t DrawLineBetweenCells(int startIdx, int endIdx, int startSizeX, int startSizeY, int endSizeX, int endSizeY,
                              float r, float g, float b, float a, float speed, bool isPart, bool isHeadPart) {
    // The sizes are each building's extent in cells, needed to find its centre from its cell
    // number. Mind the order of the parameters: both numbers first, then the start's two sizes,
    // then the end's.
    return DrawLine(WorldTool::IdxToCenterPos(startIdx, startSizeX, startSizeY),
                    WorldTool::IdxToCenterPos(endIdx, endSizeX, endSizeY), {r, g, b, a}, speed, isPart, isHeadPart);
}

void DelLine(uint32_t targetLineID) {
    // Expects an id that one of the two draw functions returned.
    if (const auto routes = DrawLineTool::Instance()) routes->DelLine(targetLineID);
}

void ClearLine() {
    if (const auto routes = DrawLineTool::Instance()) routes->Clear();
}

void AddAreaEdgeEffectConfig(Data::WORLD_AREA_EDGE_TYPE side, const OuterCityAreaEdgeEffectConfig& config) {
    if (const auto map = Map()) map->AddAreaEdgeEffectConfig(static_cast<int>(side), config);
}

// The shorter forms all end in the overload below and fill the callbacks they don't take with
// empty ones.
void PlayEffectAutoDestory(int effectId, int grid, float lifeTime, float ahead) {
    PlayEffectAutoDestory(effectId, grid, lifeTime, ahead, {}, {});
}

// The cell becomes a world position here, once, so the effect is given a point and not a cell to
// look up. The callbacks are taken by value and moved on.
void PlayEffectAutoDestory(int effectId, int grid, float lifeTime, float ahead, Action end,
                           WorldEffect::LoadedCallback loaded) {
    WorldEffect::PlayAutoDestory(effectId, WorldTool::IdxToWorldPos(grid), lifeTime, ahead, std::move(end),
                                 std::move(loaded));
}

void PlayEffectAutoDestoryWithEnd(int effectId, int grid, float lifeTime, float ahead, Action end) {
    PlayEffectAutoDestory(effectId, grid, lifeTime, ahead, std::move(end), {});
}

void PlayEffectAutoDestoryWithCB(int effectId, int grid, float lifeTime, float ahead,
                                 WorldEffect::LoadedCallback loaded) {
    PlayEffectAutoDestory(effectId, grid, lifeTime, ahead, {}, std::move(loaded));
}

void LoadOuterCityTimeLine(const std::string& path, Action complete) {
    WorldScene().LoadTimeLine(path, std::move(complete));
}

void PlayOuterCityTimeLine(Action complete, bool isCtrlCamera, bool isCanSkip) {
    WorldScene().PlayTimeLine(std::move(complete), isCtrlCamera, isCanSkip);
}

void DoOuterCityTimeLineByTime(std::vector<int> timeArr, Engine::Delegate<void(int)> action) {
    WorldScene().DoActionByTime(std::move(timeArr), std::move(action));
}

void PauseOuterCityTimeLine(bool isPause) {
    WorldScene().PauseTimeLine(isPause);
}

void ResetOuterCityTimeLine(bool needEnd) {
    WorldScene().ResetTimeLine(needEnd);
}

void OuterCityTimeLinePosition(const Engine::Vector3& vec) {
    WorldScene().SetTimelinePosition(vec);
}

void PutObjIntoNode(const std::string& nodeUrl, Engine::Handle<Engine::SceneObject> obj,
                    const std::optional<std::string>& track) {
    // A nil track goes on as an empty name.
    WorldScene().PutObjIntoNode(nodeUrl, obj, track.value_or(""));
}

void SetTimeLineTxt(const std::string& txtName, const std::optional<std::string>& txtStr) {
    // The language is read at the moment of the call and handed over as a number. The text goes on
    // still optional, so nil reaches the scene as nil, unlike the track name above.
    const auto language = Data::LanguageManager::ResourcesInstance()->currentLanguage();
    WorldScene().SetCanvasTxt(txtName, txtStr, static_cast<int>(language));
}

void SetTimeLineTxtByLanguage(const std::string& txtName, const std::optional<std::string>& txtStr,
                              Data::LanguageId fontLangId) {
    WorldScene().SetCanvasTxt(txtName, txtStr, static_cast<int>(fontLangId));
}

// The three fight functions go straight to the fight control, without a test for the scene or for
// the instance, so they need that instance to exist.
int FightMarchCount(const Engine::Vector3& pos) {
    return MarchFightControl::Instance()->FightMarchCount(pos);
}

void DelMarchFight(const Engine::Vector3& pos) {
    MarchFightControl::Instance()->DelMarchFight(pos);
}

void DelMarchInFightList(const Engine::Vector3& pos, int64_t marchID) {
    MarchFightControl::Instance()->DelMarchInFightList(pos, marchID);
}

Engine::Handle<BadgeShow> GetOrAddBadgeShow(Engine::Handle<Engine::SceneObject> target) {
    // A target that already has the component keeps it, but InitBadgeShow runs on every call, not
    // just on the first.
    const Engine::Handle<BadgeShow> show = target->GetOrAddComponent<BadgeShow>();
    show->InitBadgeShow();
    return show;
}

// Takes the handle that GetOrAddBadgeShow returned, which has been initialised by then; the same
// goes for the two functions below.
void OnBadgeCameraMove(Engine::Handle<BadgeShow> show, const Engine::Vector3& startPos, const Engine::Vector3& endPos,
                       float moveTotalTime, Action moveComplete) {
    show->MoveCamera(startPos, endPos, moveTotalTime, std::move(moveComplete));
}

void AddBadgeDissolveEvent(Engine::Handle<BadgeShow> show, float dissolve, Action dissolveEvent) {
    show->AddBadgeDissolveEvent(dissolve, std::move(dissolveEvent));
}

void StartBadgeDissolve(Engine::Handle<BadgeShow> show) {
    show->StartBadgeDissolve();
}

}  // namespace GameFramework::Tool::LuaHelper
