/*
 * Adds the world map's functions to the script library LuaHelper, split by subject into several
 * theme objects that are built from top to bottom. Some entries go straight to free functions,
 * while members of the map scene or of its map go through OnMap. OnMap looks the owner up again at
 * each call, so a binding made once at start-up stays valid while scenes come and go. Lambdas
 * cover the calls where scripts give arguments in another shape or order than the C++ function
 * takes them.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/framework/scriptapi/LuaHelperWorld.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldTool.h"
#include "client/world/badge/BadgeShow.h"
#include "client/world/map/OuterCityMap.h"
#include "engine/scene/SceneObject.h"

using namespace Engine;
using namespace GameFramework;
using namespace GameFramework::Tool;

namespace {

// Finds the object that a member is to be called on: the map held by the scene for OuterCityMap,
// and the scene itself for the other case. The result is null when there is no scene, and also
// when the scene has no map yet. It is a shared pointer, so the owner stays alive until the caller
// lets go of it.
template <class Owner>
std::shared_ptr<Owner> Current() {
    const auto scene = OuterCityMgr::Instance();
    // The choice is made at compile time, because the two branches return different types and the
    // one not taken must be discarded for the function to compile.
    if constexpr (std::is_same_v<Owner, OuterCityMap>) {
        return scene ? scene->outerCityMap : nullptr;
    } else {
        return scene;
    }
}

/// A member of the scene or of its map as a free function, which outside the world map gives 0, false or nil.
template <class Owner, class Result, class... Params>
auto OnMap(Result (Owner::*member)(Params...)) {
    // The lambda keeps the member pointer alone and no owner, since themes run at registration,
    // when there need not be a scene. Its parameters repeat those of the member, which gives the
    // binder a plain typed signature to read.
    return [member](Params... params) {
        // The owner is held in a local for the whole call, so it outlives the member function even
        // if that function makes the scene drop its own reference.
        const auto owner = Current<Owner>();
        // Result() is a value-initialised result: 0 for an int, false for a bool, an empty pointer
        // for a shared pointer, and a valid expression for void too. A member that returns a
        // reference would not compile here.
        return owner ? (*owner.*member)(params...) : Result();
    };
}

// The same for const members. A pointer to a const member function is a type of its own, which the
// overload above does not match, so both are needed.
template <class Owner, class Result, class... Params>
auto OnMap(Result (Owner::*member)(Params...) const) {
    return [member](Params... params) {
        const auto owner = Current<Owner>();
        return owner ? (*owner.*member)(params...) : Result();
    };
}

const LuaHelperTheme kCoordinates([](ScopeBinder helper) {
    using namespace WorldTool;
    // Names without a prefix come from WorldTool. GridPosToIdx is overloaded, so its address has
    // to be narrowed to the form with two ints. These entries do not pass through OnMap, so what
    // they give outside the map is up to the functions themselves.
    helper.Function("GridPosToIdx", Overload<int, int>(&GridPosToIdx))
        .Function("GetGridPosition", &LuaHelper::GetGridPosition)
        .Function("IdxToWorldPos", &IdxToWorldPos)
        .Function("WorldPosToGrid", &LuaHelper::WorldPosToGrid)
        .Function("WorldPosDistance", &CalcIdxDistance)
        .Function("GetBigMapSize", &LuaHelper::GetBigMapSize)
        .Function("GetBigMapWidthRatio", &GetBigMapWidthRatio)
        .Function("GetBigMapHeightRatio", &GetBigMapHeightRatio)
        .Function("GetMyCastleIdx", &LuaHelper::GetMyCastleIdx);
});

const LuaHelperTheme kNavigation([](ScopeBinder helper) {
    // The LuaHelper functions are bound as they are, while the scene's members go through OnMap
    // and do nothing without a scene. CancleFocus is spelt this way in the string too, and scripts
    // look it up by that string, so correcting it on one side would break their calls.
    // SpeedUpCommand leads to SetSpeedUpMarchID.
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
    // GetTileIDByIdx is given twice, with and without the bool, because a default argument is not
    // part of a function pointer's type and each form needs its own entry. Instance is bound
    // directly, as it is static and needs no owner. CheckInVision leads to IsInVision.
    helper.Function("GetCurTileId", &LuaHelper::GetCurTileId)
        .Function("GetTileValue", OnMap(&OuterCityMgr::GetTileValue))
        .Function("IsBlock", OnMap(&OuterCityMgr::IsBlock))
        .Function("GetTileIDByIdx", Overload<int>(&LuaHelper::GetTileIDByIdx),
                  Overload<int, bool>(&LuaHelper::GetTileIDByIdx))
        .Function("GetGroundIDByIdx", &LuaHelper::GetGroundIDByIdx)
        .Function("CheckInVision", OnMap(&OuterCityMgr::IsInVision))
        .Function("GetOuterCityMgr", &OuterCityMgr::Instance)
        .Function("GetWorldNodeRoot", OnMap(&OuterCityMgr::ObjsRootNodeTrans))
        .Function("OnCommingServerDataDeleteNatures", OnMap(&OuterCityMgr::OnCommingServerDataDeleteNatures))
        .Function("OnRemoveServerDataAddNatures", OnMap(&OuterCityMgr::OnRemoveServerDataAddNatures))
        .Function("SetGroundSideTileIds", OnMap(&OuterCityMgr::SetGroundSideTileIds))
        .Function("SetBlockNatures", OnMap(&OuterCityMgr::SetBlockNatures))
        .Function("setWorldMapObjHide", &LuaHelper::setWorldMapObjHide)
        .Function("ChangeWeather", &LuaHelper::ChangeWeather)
        .Function("SwitchFilter", &LuaHelper::SwitchFilter);
});

const LuaHelperTheme kMarks([](ScopeBinder helper) {
    // Both kinds of owner occur here: the highlights belong to the scene, while GetEditMode and
    // AddAllianceCastle belong to its map. The latter two therefore also give their empty result
    // when the scene exists but has no map.
    helper.Function("ShowGrid", &LuaHelper::ShowGrid)
        .Function("ShowHighLightByIdx", &LuaHelper::ShowHighLightByIdx)
        // A grid position comes as a vector or as its two numbers.
        .Function("ShowHighLightByGPos", OnMap(&OuterCityMgr::ShowHighLightGrid), &LuaHelper::ShowHighLightByGPos)
        .Function("ShowMultiGrid", &LuaHelper::ShowMultiGrid,
                  [](float x, float y, int length) {
                      // The braces build the grid position from the two numbers, so 3, 4 and a
                      // length of 2 arrive as the position (3, 4) with length 2.
                      LuaHelper::ShowMultiGrid({x, y}, length);
                  })
        .Function("HideAllHighLight", OnMap(&OuterCityMgr::HideHightLightGrids))
        .Function("SetOuterCityEditMode", &LuaHelper::SetOuterCityEditMode)
        .Function("GetEditMode", OnMap(&OuterCityMap::IsEditMode))
        .Function("AddAllianceCastle", OnMap(&OuterCityMap::AddAllianceCastle))
        .Function("GetCurTileIdxInEditor", &LuaHelper::GetCurTileIdxInEditor);
});

const LuaHelperTheme kTerritories([](ScopeBinder helper) {
    // RemoveMpaArea is called on the map and ShowAllianceArea on the scene, where the function is
    // named ShowMapArea. The class in the member pointer decides which of them OnMap looks up.
    helper.Function("CreateAllianceArea", &LuaHelper::CreateAllianceArea)
        .Function("DrawMapArea", &LuaHelper::DrawMapArea)
        .Function("checkGridListInDraw", &LuaHelper::checkGridListInDraw)
        .Function("RemoveMpaArea", OnMap(&OuterCityMap::RemoveMpaArea))
        .Function("ShowAllianceArea", OnMap(&OuterCityMgr::ShowMapArea))
        .Function("CleanAllSpreadEffect", &LuaHelper::CleanAllSpreadEffect);
});

const LuaHelperTheme kRoutes([](ScopeBinder helper) {
    // Scripts give the part flag after the speed, or else first between points and after the sizes between cells.
    helper
        .Function(
            "DrawLine", &LuaHelper::DrawLineBetweenPoints, &LuaHelper::DrawLineBetweenCells,
            [](bool isPart, float startX, float startY, float startZ, float endX, float endY, float endZ, float r,
               float g, float b, float a, float speed) {
                // Moves the flag from the front to the end. This form and the call it makes both
                // carry twelve values, so the number of arguments cannot tell them apart: here the
                // first is a bool, in the direct form it is a coordinate.
                return LuaHelper::DrawLineBetweenPoints(startX, startY, startZ, endX, endY, endZ, r, g, b, a, speed,
                                                        isPart);
            },
            [](int startIdx, int endIdx, int startSizeX, int startSizeY, int endSizeX, int endSizeY, bool isPart,
               float r, float g, float b, float a, float speed, bool isHeadPart) {
                // Moves the part flag from the seventh place to the twelfth, ahead of the head
                // flag. Both orders have thirteen values and first differ at the seventh, which is
                // a bool here and the red component in the direct form.
                return LuaHelper::DrawLineBetweenCells(startIdx, endIdx, startSizeX, startSizeY, endSizeX, endSizeY, r,
                                                       g, b, a, speed, isPart, isHeadPart);
            })
        .Function("DelLine", &LuaHelper::DelLine)
        .Function("ClearLine", &LuaHelper::ClearLine);
});

const LuaHelperTheme kDrawing([](ScopeBinder helper) {
    using Loaded = WorldEffect::LoadedCallback;
    // PlayEffectAutoDestory has a form with four values and one that adds two callbacks, and both
    // are bound under one name. The area edge effects are set up, shown and hidden on the map
    // through OnMap, but their configuration is added through LuaHelper.
    helper.Function("InitAreaEdgeEffect", OnMap(&OuterCityMap::InitAreaEdgeEffect))
        .Function("AddAreaEdgeEffectConfig", &LuaHelper::AddAreaEdgeEffectConfig)
        .Function("ShowAreaEdgeEffect", OnMap(&OuterCityMap::ShowAreaEdgeEffect))
        .Function("HideAreaEdgeEffect", OnMap(&OuterCityMap::HideAreaEdgeEffect))
        .Function("PlayEffectAutoDestory", Overload<int, int, float, float>(&LuaHelper::PlayEffectAutoDestory),
                  Overload<int, int, float, float, Action, Loaded>(&LuaHelper::PlayEffectAutoDestory))
        .Function("PlayEffectAutoDestoryWithEnd", &LuaHelper::PlayEffectAutoDestoryWithEnd)
        .Function("PlayEffectAutoDestoryWithCB", &LuaHelper::PlayEffectAutoDestoryWithCB)
        .Function("WorldMarchPressTest", &LuaHelper::WorldMarchPressTest)
        .Function("CancleMarchPress", &WorldTool::ClearMarch)
        .Function("SetMapShadow", OnMap(&OuterCityMgr::SetMapShadow));
});

const LuaHelperTheme kTimelines([](ScopeBinder helper) {
    // ResetMainCamera is named on OuterCityMgr but bound directly, so the empty result that OnMap
    // gives without a scene does not apply to it.
    helper.Function("LoadOuterCityTimeLine", &LuaHelper::LoadOuterCityTimeLine)
        .Function("PlayOuterCityTimeLine", &LuaHelper::PlayOuterCityTimeLine)
        .Function("DoOuterCityTimeLineByTime", &LuaHelper::DoOuterCityTimeLineByTime)
        .Function("PauseOuterCityTimeLine", &LuaHelper::PauseOuterCityTimeLine)
        .Function("ResetOuterCityTimeLine", &LuaHelper::ResetOuterCityTimeLine)
        .Function("OuterCityTimeLinePosition", &LuaHelper::OuterCityTimeLinePosition)
        .Function("ResetMainCamera", &OuterCityMgr::ResetMainCamera)
        .Function("PutObjIntoNode", &LuaHelper::PutObjIntoNode)
        .Function("SetTimeLineTxt", &LuaHelper::SetTimeLineTxt)
        .Function("SetTimeLineTxtByLanguage", &LuaHelper::SetTimeLineTxtByLanguage);
});

const LuaHelperTheme kFights([](ScopeBinder helper) {
    // A fight is named by its centre, as a vector or as its three coordinates.
    helper
        .Function("FightMarchCount", &LuaHelper::FightMarchCount,
                  [](float x, float y, float z) {
                      // Three coordinates become one vector here, so both forms end in the same
                      // function and name a fight in the same way.
                      return LuaHelper::FightMarchCount({x, y, z});
                  })
        .Function("DelMarchFight", &LuaHelper::DelMarchFight,
                  [](float x, float y, float z) {
                      LuaHelper::DelMarchFight({x, y, z});
                  })
        .Function("DelMarchInFightList", &LuaHelper::DelMarchInFightList,
                  [](float x, float y, float z, int64_t marchID) {
                      // The march id follows the coordinates and is a 64-bit integer, so ids above
                      // 2147483647 fit in this parameter.
                      LuaHelper::DelMarchInFightList({x, y, z}, marchID);
                  });
});

const LuaHelperTheme kBadges([](ScopeBinder helper) {
    helper.Function("GetOrAddBadgeShow", &LuaHelper::GetOrAddBadgeShow)
        .Function("OnBadgeCameraMove", &LuaHelper::OnBadgeCameraMove)
        .Function("AddBadgeDissolveEvent", &LuaHelper::AddBadgeDissolveEvent)
        .Function("StartBadgeDissolve", &LuaHelper::StartBadgeDissolve);
});

}  // namespace
