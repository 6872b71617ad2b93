#include "client/bindings/LuaHelperTheme.h"
#include "client/data/language/LanguageManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/scriptapi/LuaHelperWorld.h"
#include "client/render/weather/WorldLand.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldTool.h"
#include "client/world/badge/BadgeShow.h"
#include "client/world/map/OuterCityMap.h"
#include "client/world/marks/DrawArea.h"
#include "client/world/marks/DrawLineTool.h"
#include "client/world/objects/WorldEffect.h"
#include "client/world/units/MarchFightControl.h"
#include "engine/scene/SceneObject.h"

using namespace Engine;
using namespace GameFramework;
using namespace GameFramework::Tool;

namespace {

template <class Owner>
std::shared_ptr<Owner> Current() {
    const auto scene = OuterCityMgr::Instance();
    if constexpr (std::is_same_v<Owner, OuterCityMap>) {
        return scene ? scene->outerCityMap : nullptr;
    } else {
        return scene;
    }
}

/// A member of the scene or of its map as a free function, which outside the world map gives 0, false or nil.
template <class Owner, class Result, class... Params>
auto OnMap(Result (Owner::*member)(Params...)) {
    return [member](Params... params) {
        const auto owner = Current<Owner>();
        return owner ? (*owner.*member)(params...) : Result();
    };
}

template <class Owner, class Result, class... Params>
auto OnMap(Result (Owner::*member)(Params...) const) {
    return [member](Params... params) {
        const auto owner = Current<Owner>();
        return owner ? (*owner.*member)(params...) : Result();
    };
}

void PlayEffect(int effectId, int grid, float lifeTime, float ahead, Action end, WorldEffect::LoadedCallback loaded) {
    WorldEffect::PlayAutoDestory(effectId, WorldTool::IdxToWorldPos(grid), lifeTime, ahead, std::move(end),
                                 std::move(loaded));
}

const LuaHelperTheme kCoordinates([](ScopeBinder helper) {
    using namespace WorldTool;
    helper.Function("GridPosToIdx", Overload<int, int>(&GridPosToIdx))
        .Function("GetGridPosition",
                  [](int gridID) {
                      const Vector2Int position(IdxToGirdPos(gridID));
                      return std::pair(position.x, position.y);
                  })
        .Function("IdxToWorldPos", &IdxToWorldPos)
        .Function("WorldPosToGrid",
                  [](float x, float y, float z) {
                      return WorldPosToGridPos({x, y, z});
                  })
        .Function("WorldPosDistance", &CalcIdxDistance)
        .Function("GetBigMapSize", [] { return Vector2(GetBigMapWidth(), GetBigMapHeight()); })
        .Function("GetBigMapWidthRatio", &GetBigMapWidthRatio)
        .Function("GetBigMapHeightRatio", &GetBigMapHeightRatio)
        .Function("GetMyCastleIdx", &LuaHelper::GetMyCastleIdx);
});

const LuaHelperTheme kNavigation([](ScopeBinder helper) {
    helper.Function("GoToIdx", &LuaHelper::GoToIdx)
        .Function("GoToGridPos", &LuaHelper::GoToGridPos)
        .Function("GoToRatio", &LuaHelper::GoToRatio)
        .Function("GoToTargetTile", &LuaHelper::GoToTargetTile)
        .Function("MoveToIdx", &LuaHelper::MoveToIdx)
        .Function("ResetMapTileIdx", OnMap(&OuterCityMgr::ResetMapTileIdx))
        .Function("RefreshCoordShow", OnMap(&OuterCityMgr::RefreshCoordShow))
        .Function("FocusOn", OnMap(&OuterCityMgr::FocusOn))
        .Function("CancleFocus", OnMap(&OuterCityMgr::CancleFocus))
        .Function("SpeedUpCommand", OnMap(&OuterCityMgr::SetSpeedUpMarchID))
        .Function("CheckCameraMoveOver", OnMap(&OuterCityMgr::CheckCameraMoveOver));
});

const LuaHelperTheme kTiles([](ScopeBinder helper) {
    const auto tileOf = OnMap(&OuterCityMgr::GetTileIDByIdx);
    helper.Function("GetCurTileId", OnMap(&OuterCityMgr::GetCurTileId))
        .Function("GetTileValue", OnMap(&OuterCityMgr::GetTileValue))
        .Function("IsBlock", OnMap(&OuterCityMgr::IsBlock))
        .Function(
            "GetTileIDByIdx", [=](int idx) { return tileOf(idx, false); }, tileOf)
        .Function("GetGroundIDByIdx", [=](int idx) { return tileOf(idx, true); })
        .Function("CheckInVision", OnMap(&OuterCityMgr::IsInVision))
        .Function("GetOuterCityMgr", &OuterCityMgr::Instance)
        .Function("GetWorldNodeRoot", OnMap(&OuterCityMgr::ObjsRootNodeTrans))
        .Function("OnCommingServerDataDeleteNatures", OnMap(&OuterCityMgr::OnCommingServerDataDeleteNatures))
        .Function("OnRemoveServerDataAddNatures", OnMap(&OuterCityMgr::OnRemoveServerDataAddNatures))
        .Function("SetGroundSideTileIds", OnMap(&OuterCityMgr::SetGroundSideTileIds))
        .Function("SetBlockNatures", OnMap(&OuterCityMgr::SetBlockNatures))
        .Function("setWorldMapObjHide",
                  [](bool isHide) {
                      if (const auto map = Current<OuterCityMap>()) map->isWorldMapObjHide = isHide;
                  })
        .Function("ChangeWeather",
                  [](int weatherEnum) {
                      if (const auto world = OuterCityMgr::Instance()) world->ChangeWeather(weatherEnum);
                  })
        .Function("SwitchFilter", [](int filterEnum) {
            GameFramework::Werther::WorldLand::ChangeWorldLand(
                static_cast<GameFramework::Werther::LandType>(filterEnum));
        });
});

const LuaHelperTheme kMarks([](ScopeBinder helper) {
    const auto show = OnMap(&OuterCityMap::ShowGrid);
    helper
        .Function("ShowGrid",
                  [=](const Vector2& pos, int frame) {
                      show(WorldTool::GridPosToIdx(pos), static_cast<MARK_TILE_TYPE>(frame));
                  })
        .Function("ShowHighLightByIdx", [=](int idx) { show(idx, MARK_TILE_TYPE::HighLight); })
        .Function("ShowHighLightByGPos", OnMap(&OuterCityMgr::ShowHighLightGrid))
        .Function("ShowMultiGrid", OnMap(&OuterCityMap::ShowMultiGrid))
        .Function("HideAllHighLight", OnMap(&OuterCityMgr::HideHightLightGrids))
        .Function("SetOuterCityEditMode",
                  [set = OnMap(&OuterCityMgr::SetEditMode)](bool isEdit, const std::optional<std::string>& passData) {
                      set(isEdit, passData.value_or(""));
                  })
        .Function("GetEditMode", OnMap(&OuterCityMap::IsEditMode))
        .Function("AddAllianceCastle", OnMap(&OuterCityMap::AddAllianceCastle))
        .Function("GetCurTileIdxInEditor", [] {
            const auto scene = Current<OuterCityMgr>();
            return scene ? scene->GetCurTileIdxInEditor() : -1;
        });
});

const LuaHelperTheme kTerritories([](ScopeBinder helper) {
    using Cells = std::vector<WorldTool::OffSetData>;
    helper
        .Function("CreateAllianceArea",
                  [](int idx, int length, int AllianceID) {
                      if (const auto scene = Current<OuterCityMgr>())
                          scene->CreateAllianceArea(idx, length, AllianceID);
                  })
        .Function("DrawMapArea",
                  [](int aimIdx, int length, int64_t allianceID, const Cells& list) {
                      if (const auto map = Current<OuterCityMap>())
                          map->DrawMapArea(aimIdx, length, allianceID, list, false);
                  })
        .Function("checkGridListInDraw",
                  [check = OnMap(&OuterCityMap::CheckGridInDraw)](const std::optional<Cells>& list) {
                      if (list) std::ranges::for_each(*list, check);
                  })
        .Function("RemoveMpaArea", OnMap(&OuterCityMap::RemoveMpaArea))
        .Function("ShowAllianceArea", OnMap(&OuterCityMgr::ShowMapArea))
        .Function("CleanAllSpreadEffect", [] {
            if (const auto borders = DrawArea::Instance()) borders->CleanAllSpreadEffect();
        });
});

uint32_t DrawLine(const Vector3& start, const Vector3& end, const Color& color, float speed, bool isPart,
                  bool isHeadPart) {
    const auto routes = DrawLineTool::Instance();
    if (!routes) return 0;
    return routes->AddLine({0, routes->V3ToV2(start), routes->V3ToV2(end), color, speed, isPart, isHeadPart});
}

uint32_t DrawLineBetweenPoints(float startX, float startY, float startZ, float endX, float endY, float endZ, float r,
                               float g, float b, float a, float speed, bool isPart) {
    return DrawLine({startX, startY, startZ}, {endX, endY, endZ}, {r, g, b, a}, speed, isPart, true);
}

uint32_t DrawLineBetweenCells(int startIdx, int endIdx, int startSizeX, int startSizeY, int endSizeX, int endSizeY,
                              float r, float g, float b, float a, float speed, bool isPart, bool isHeadPart) {
    return DrawLine(WorldTool::IdxToCenterPos(startIdx, startSizeX, startSizeY),
                    WorldTool::IdxToCenterPos(endIdx, endSizeX, endSizeY), {r, g, b, a}, speed, isPart, isHeadPart);
}

const LuaHelperTheme kRoutes([](ScopeBinder helper) {
    helper.Function("DrawLine", &DrawLineBetweenPoints, &DrawLineBetweenCells)
        .Function("DelLine",
                  [](uint32_t targetLineID) {
                      if (const auto routes = DrawLineTool::Instance()) routes->DelLine(targetLineID);
                  })
        .Function("ClearLine", [] {
            if (const auto routes = DrawLineTool::Instance()) routes->Clear();
        });
});

const LuaHelperTheme kDrawing([](ScopeBinder helper) {
    helper.Function("InitAreaEdgeEffect", OnMap(&OuterCityMap::InitAreaEdgeEffect))
        .Function("AddAreaEdgeEffectConfig",
                  [add = OnMap(&OuterCityMap::AddAreaEdgeEffectConfig)](Data::WORLD_AREA_EDGE_TYPE side,
                                                                        const OuterCityAreaEdgeEffectConfig& config) {
                      add(static_cast<int>(side), config);
                  })
        .Function("ShowAreaEdgeEffect", OnMap(&OuterCityMap::ShowAreaEdgeEffect))
        .Function("HideAreaEdgeEffect", OnMap(&OuterCityMap::HideAreaEdgeEffect))
        .Function(
            "PlayEffectAutoDestory",
            [](int id, int grid, float life, float ahead) { PlayEffect(id, grid, life, ahead, {}, {}); }, &PlayEffect)
        .Function("PlayEffectAutoDestoryWithEnd", [](int id, int grid, float life, float ahead,
                                                     Action end) { PlayEffect(id, grid, life, ahead, end, {}); })
        .Function("PlayEffectAutoDestoryWithCB",
                  [](int id, int grid, float life, float ahead, WorldEffect::LoadedCallback loaded) {
                      PlayEffect(id, grid, life, ahead, {}, loaded);
                  })
        .Function("WorldMarchPressTest", &LuaHelper::WorldMarchPressTest)
        .Function("CancleMarchPress", &WorldTool::ClearMarch)
        .Function("SetMapShadow", OnMap(&OuterCityMgr::SetMapShadow));
});

/// The registered world-map scene, which the timeline functions act on; a script error without one.
OuterCityMgr& WorldScene() {
    const auto scene = SceneManager::Instance()->GetSceneByType<OuterCityMgr>(SceneType::OuterCity);
    if (!scene) throw std::runtime_error("there is no world-map scene");
    return *scene;
}

const LuaHelperTheme kTimelines([](ScopeBinder helper) {
    helper
        .Function("LoadOuterCityTimeLine",
                  [](const std::string& path, Action complete) { WorldScene().LoadTimeLine(path, complete); })
        .Function("PlayOuterCityTimeLine",
                  [](Action complete, bool isCtrlCamera, bool isCanSkip) {
                      WorldScene().PlayTimeLine(complete, isCtrlCamera, isCanSkip);
                  })
        .Function("DoOuterCityTimeLineByTime",
                  [](std::vector<int> timeArr, Delegate<void(int)> action) {
                      WorldScene().DoActionByTime(std::move(timeArr), action);
                  })
        .Function("PauseOuterCityTimeLine", [](bool isPause) { WorldScene().PauseTimeLine(isPause); })
        .Function("ResetOuterCityTimeLine", [](bool needEnd) { WorldScene().ResetTimeLine(needEnd); })
        .Function("OuterCityTimeLinePosition", [](const Vector3& vec) { WorldScene().SetTimelinePosition(vec); })
        .Function("ResetMainCamera", &OuterCityMgr::ResetMainCamera)
        .Function("PutObjIntoNode",
                  [](const std::string& nodeUrl, Handle<SceneObject> obj, const std::optional<std::string>& track) {
                      WorldScene().PutObjIntoNode(nodeUrl, obj, track.value_or(""));
                  })
        .Function("SetTimeLineTxt",
                  [](const std::string& txtName, const std::string& txtStr) {
                      const auto language = Data::LanguageManager::ResourcesInstance()->currentLanguage();
                      WorldScene().SetCanvasTxt(txtName, txtStr, static_cast<int>(language));
                  })
        .Function("SetTimeLineTxtByLanguage",
                  [](const std::string& txtName, const std::string& txtStr, Data::LanguageId fontLangId) {
                      WorldScene().SetCanvasTxt(txtName, txtStr, static_cast<int>(fontLangId));
                  });
});

// A fight is named by its centre, a vector.
const LuaHelperTheme kFights([](ScopeBinder helper) {
    helper
        .Function("FightMarchCount",
                  [](const Vector3& pos) { return MarchFightControl::Instance()->FightMarchCount(pos); })
        .Function("DelMarchFight", [](const Vector3& pos) { MarchFightControl::Instance()->DelMarchFight(pos); })
        .Function("DelMarchInFightList", [](const Vector3& pos, int64_t marchID) {
            MarchFightControl::Instance()->DelMarchInFightList(pos, marchID);
        });
});

// Without their target these raise a script error, as the scripts expect.
const LuaHelperTheme kBadges([](ScopeBinder helper) {
    helper
        .Function("GetOrAddBadgeShow",
                  [](Handle<SceneObject> target) {
                      Handle<BadgeShow> show = target->GetComponent<BadgeShow>();
                      if (!show) show = target->AddComponent<BadgeShow>();
                      show->InitBadgeShow();
                      return show;
                  })
        .Function("OnBadgeCameraMove",
                  [](Handle<BadgeShow> show, const Vector3& startPos, const Vector3& endPos, float moveTotalTime,
                     Action moveComplete) { show->MoveCamera(startPos, endPos, moveTotalTime, moveComplete); })
        .Function("AddBadgeDissolveEvent",
                  [](Handle<BadgeShow> show, float dissolve, Action dissolveEvent) {
                      show->AddBadgeDissolveEvent(dissolve, dissolveEvent);
                  })
        .Function("StartBadgeDissolve", [](Handle<BadgeShow> show) { show->StartBadgeDissolve(); });
});

}  // namespace
