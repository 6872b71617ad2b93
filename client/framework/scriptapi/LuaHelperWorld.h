#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/data/language/LanguageId.h"
#include "client/data/records/WorldMapRecords.h"
#include "client/framework/events/Action.h"
#include "client/world/WorldTool.h"
#include "client/world/objects/WorldEffect.h"
#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace GameFramework {
class BadgeShow;
class OuterCityAreaEdgeEffectConfig;
class OuterCityMgr;
}  // namespace GameFramework

namespace Engine {
class SceneObject;
}

namespace GameFramework::Tool::LuaHelper {

/// Jumps to a cell. From outside the world map it asks the scripts to go there, and the map opens on the cell.
void GoToIdx(int idx);
void GoToGridPos(const Engine::Vector2& gPos);
/// The ratios run from 0 to 1, across and down the map.
void GoToRatio(float widthRatio, float heightRatio);
/// From outside the world map these two only ask the scripts to go there.
void GoToTargetTile();
void MoveToIdx(int idx, const Engine::Vector3& cameraOffset);

int GetMyCastleIdx();
/// Jumps to a grid position and has made-up marches converge on it.
void WorldMarchPressTest(float x, float y, int num, int time, int radius);

// The world map's members. Outside the map a query gives 0, false or nil, and a command does nothing, unless it says
// otherwise. Defined in LuaHelperWorldMap.cpp.

/// Across and down, from a cell's number.
std::pair<int, int> GetGridPosition(int gridID);
Engine::Vector2 WorldPosToGrid(float x, float y, float z);
Engine::Vector2 GetBigMapSize();

/// The cell that the camera looks at; 0 outside the world map (the edit cursor's own answer there is -1).
int GetCurTileId();
/// The tile of a cell's top layer, or of its ground.
int GetTileIDByIdx(int idx);
int GetTileIDByIdx(int idx, bool isGround);
int GetGroundIDByIdx(int idx);
void setWorldMapObjHide(bool isHide);
void ChangeWeather(int weatherEnum);
/// A land filter; this one also acts outside the map, on the next one shown.
void SwitchFilter(int filterEnum);

/// `frame` is a mark type: 1 highlight, 2 red frame, 6 white frame.
void ShowGrid(const Engine::Vector2& pos, int frame);
void ShowHighLightByIdx(int idx);
void ShowHighLightByGPos(const Engine::Vector2& gridPos);
/// A square of placement marks round a grid position, `length` cells on a side.
void ShowMultiGrid(const Engine::Vector2& gridPos, int length);
void SetOuterCityEditMode(bool isEdit, const std::optional<std::string>& passData);
/// -1 outside the map.
int GetCurTileIdxInEditor();

void CreateAllianceArea(int idx, int length, int64_t AllianceID);
void DrawMapArea(int aimIdx, int length, int64_t allianceID, const std::vector<WorldTool::OffSetData>& list);
void checkGridListInDraw(const std::optional<std::vector<WorldTool::OffSetData>>& list);
void CleanAllSpreadEffect();

/// A route line's id, 0 when no line can be drawn. Between two points, and between the centres of two buildings.
uint32_t DrawLineBetweenPoints(float startX, float startY, float startZ, float endX, float endY, float endZ, float r,
                               float g, float b, float a, float speed, bool isPart);
uint32_t DrawLineBetweenCells(int startIdx, int endIdx, int startSizeX, int startSizeY, int endSizeX, int endSizeY,
                              float r, float g, float b, float a, float speed, bool isPart, bool isHeadPart);
void DelLine(uint32_t targetLineID);
void ClearLine();

void AddAreaEdgeEffectConfig(Data::WORLD_AREA_EDGE_TYPE side, const OuterCityAreaEdgeEffectConfig& config);
/// An effect that plays on a cell and goes when its life ends; these act outside the map too.
void PlayEffectAutoDestory(int effectId, int grid, float lifeTime, float ahead);
void PlayEffectAutoDestory(int effectId, int grid, float lifeTime, float ahead, Action end,
                           WorldEffect::LoadedCallback loaded);
void PlayEffectAutoDestoryWithEnd(int effectId, int grid, float lifeTime, float ahead, Action end);
void PlayEffectAutoDestoryWithCB(int effectId, int grid, float lifeTime, float ahead,
                                 WorldEffect::LoadedCallback loaded);

// The world map's story timelines act on its registered scene, present or not, and are a script error without one.
void LoadOuterCityTimeLine(const std::string& path, Action complete);
void PlayOuterCityTimeLine(Action complete, bool isCtrlCamera, bool isCanSkip);
void DoOuterCityTimeLineByTime(std::vector<int> timeArr, Engine::Delegate<void(int)> action);
void PauseOuterCityTimeLine(bool isPause);
void ResetOuterCityTimeLine(bool needEnd);
void OuterCityTimeLinePosition(const Engine::Vector3& vec);
void PutObjIntoNode(const std::string& nodeUrl, Engine::Handle<Engine::SceneObject> obj,
                    const std::optional<std::string>& track);
/// In the font of the language shown, or of the one named; nil changes nothing.
void SetTimeLineTxt(const std::string& txtName, const std::optional<std::string>& txtStr);
void SetTimeLineTxtByLanguage(const std::string& txtName, const std::optional<std::string>& txtStr,
                              Data::LanguageId fontLangId);

// A fight is named by its centre.
int FightMarchCount(const Engine::Vector3& pos);
void DelMarchFight(const Engine::Vector3& pos);
void DelMarchInFightList(const Engine::Vector3& pos, int64_t marchID);

// Without their target these are a script error, as the scripts expect.
/// The target's badge show, added if it has none, and made ready.
Engine::Handle<BadgeShow> GetOrAddBadgeShow(Engine::Handle<Engine::SceneObject> target);
void OnBadgeCameraMove(Engine::Handle<BadgeShow> show, const Engine::Vector3& startPos, const Engine::Vector3& endPos,
                       float moveTotalTime, Action moveComplete);
void AddBadgeDissolveEvent(Engine::Handle<BadgeShow> show, float dissolve, Action dissolveEvent);
void StartBadgeDissolve(Engine::Handle<BadgeShow> show);

}  // namespace GameFramework::Tool::LuaHelper
