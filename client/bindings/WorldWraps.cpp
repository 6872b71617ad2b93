/*
 * Binds the outer city scene to Lua: the base manager and the one derived from it, an edge effect
 * record, the WorldTool functions for map coordinates and areas, and the cell data and
 * enumerations that go with them. The derived manager names the base as its parent, so scripts
 * reach the map, the data and the vision manager through it. WorldTool is registered as a library,
 * with no object to hold. OffSetData, Edge and AnimatorName are placed under it, and two of them
 * also serve as parameter types in the other bindings.
 */
#include "client/bindings/Wrap.h"
#include "client/data/world/WorldDataMgr.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldTool.h"
#include "client/world/map/OuterCityMap.h"
#include "client/world/map/WorldVisionMgr.h"
#include "engine/motion/Animator.h"

using namespace Engine;
using namespace GameFramework;

namespace GameFramework_OuterCityMgrBaseWrap {

// The getters for the map, the data and the vision manager return a copy of the pointer the scene
// holds. Their setters take a reference, so a script has to supply an object, and SharedFrom turns
// its address into the shared pointer that is stored. Binding these three members directly would
// lose that demand.
void Register(Binder& lua) {
    // GetSystemManager is bound as a variable in spite of its verb, so scripts address it as a
    // field of the manager.
    lua.Class<OuterCityMgrBase, SceneBase>("OuterCityMgrBase")
        .Function("Update", &OuterCityMgrBase::Update)
        .Function("LateUpdate", &OuterCityMgrBase::LateUpdate)
        .Function("InitController", &OuterCityMgrBase::InitController)
        .Function("OnEnterGame", &OuterCityMgrBase::OnEnterGame)
        .Function("SetMapDataKeySuffix", &OuterCityMgrBase::SetMapDataKeySuffix)
        .Function("GetCurrentMapDataKey", &OuterCityMgrBase::GetCurrentMapDataKey)
        .Function("SetMapConfigSuffix", &OuterCityMgrBase::SetMapConfigSuffix)
        .Function("GetCurrentMapConfig", &OuterCityMgrBase::GetCurrentMapConfig)
        .New(Construct<OuterCityMgrBase>)
        // The scene counts on the last two from entering the game on, and makes and clears its own map, so a script
        // may replace them but not take them away.
        .Variable(
            "outerCityMap", [](OuterCityMgrBase& self) { return self.outerCityMap; },
            [](OuterCityMgrBase& self, OuterCityMap& map) { self.outerCityMap = SharedFrom(&map); })
        .Variable(
            "dataMgr", [](OuterCityMgrBase& self) { return self.dataMgr; },
            [](OuterCityMgrBase& self, Data::WorldDataMgr& data) { self.dataMgr = SharedFrom(&data); })
        .Variable(
            "visionMgr", [](OuterCityMgrBase& self) { return self.visionMgr; },
            [](OuterCityMgrBase& self, WorldVisionMgr& vision) { self.visionMgr = SharedFrom(&vision); })
        .Variable("isDebug", &OuterCityMgrBase::isDebug)
        .Variable("ObjsRootNodeTrans", &OuterCityMgrBase::ObjsRootNodeTrans)
        .Variable("CurCenterTileIdx", &OuterCityMgrBase::CurCenterTileIdx)
        .Variable("GetSystemManager", &OuterCityMgrBase::GetSystemManager);
}

// Wrap constants in one file are constructed in the order they stand, so the base's comes before
// that of the derived manager below.
const Wrap kWrap("GameFramework", "OuterCityMgrBase", &Register);

}  // namespace GameFramework_OuterCityMgrBaseWrap

namespace GameFramework_OuterCityMgrWrap {

// Update, InitController and OnEnterGame are bound again although the base already has them:
// naming them through OuterCityMgr finds the derived class's own declarations where it has any.
// LateUpdate and the functions for the map key and config are not repeated, and scripts reach
// those through the parent.
void Register(Binder& lua) {
    // CreateAllianceArea has two C++ versions, so Overload spells out the parameters of each:
    // three numbers, or the same three and a list of OffSetData. ResetMainCamera is called on the
    // class and not on an object, so its lambda accepts the manager the script used and ignores
    // it. RequestMarchGrid reaches a member whose C++ name starts with a small letter.
    lua.Class<OuterCityMgr, OuterCityMgrBase>("OuterCityMgr")
        .Function("SetGroundSideTileIds", &OuterCityMgr::SetGroundSideTileIds)
        .Function("SetBlockNatures", &OuterCityMgr::SetBlockNatures)
        .Function("LoadingEnd", &OuterCityMgr::LoadingEnd)
        .Function("Update", &OuterCityMgr::Update)
        .Function("SetMapShadow", &OuterCityMgr::SetMapShadow)
        .Function("InitController", &OuterCityMgr::InitController)
        .Function("OnEnterGame", &OuterCityMgr::OnEnterGame)
        .Function("SetData", [](OuterCityMgr&) {})  // Scripts may call it; the scene has nothing to be told.
        .Function("OnEnterSceneComplete", &OuterCityMgr::OnEnterSceneComplete)
        .Function("ChangeWeather", &OuterCityMgr::ChangeWeather)
        .Function("RefreshCoordShow", &OuterCityMgr::RefreshCoordShow)
        .Function("GetTileIDByIdx", &OuterCityMgr::GetTileIDByIdx)
        .Function("GetTileIDByGridPos", &OuterCityMgr::GetTileIDByGridPos)
        .Function("ResetMapTileIdx", &OuterCityMgr::ResetMapTileIdx)
        .Function("SetMapTileNatureShowState", &OuterCityMgr::SetMapTileNatureShowState)
        .Function("OnRemoveServerDataAddNatures", &OuterCityMgr::OnRemoveServerDataAddNatures)
        .Function("OnCommingServerDataDeleteNatures", &OuterCityMgr::OnCommingServerDataDeleteNatures)
        .Function("GoToTargetTile", &OuterCityMgr::GoToTargetTile)
        .Function("GetCurTileId", &OuterCityMgr::GetCurTileId)
        .Function("GoToTileIdx", &OuterCityMgr::GoToTileIdx)
        .Function("MoveToTileIdx", &OuterCityMgr::MoveToTileIdx)
        .Function("FocusOn", &OuterCityMgr::FocusOn)
        .Function("CancleFocus", &OuterCityMgr::CancleFocus)
        .Function("SetSpeedUpMarchID", &OuterCityMgr::SetSpeedUpMarchID)
        .Function("GetSpeedUpMarchID", &OuterCityMgr::GetSpeedUpMarchID)
        .Function("GetTileValue", &OuterCityMgr::GetTileValue)
        .Function("IsTequArea", &OuterCityMgr::IsTequArea)
        .Function("IsBlock", &OuterCityMgr::IsBlock)
        .Function("HideHightLightGrids", &OuterCityMgr::HideHightLightGrids)
        .Function("ShowHighLightGrid", &OuterCityMgr::ShowHighLightGrid)
        .Function("SetEditMode", &OuterCityMgr::SetEditMode)
        .Function("GetCurTileIdxInEditor", &OuterCityMgr::GetCurTileIdxInEditor)
        .Function("ShowMapArea", &OuterCityMgr::ShowMapArea)
        .Function(
            "CreateAllianceArea", Overload<int, int, int64_t>(&OuterCityMgr::CreateAllianceArea),
            Overload<int, int, int64_t, const std::vector<WorldTool::OffSetData>&>(&OuterCityMgr::CreateAllianceArea))
        .Function("OnSceneTap", &OuterCityMgr::OnSceneTap)
        .Function("RequestViewSvrDataRefresh", &OuterCityMgr::RequestViewSvrDataRefresh)
        .Function("CheckCameraMoveOver", &OuterCityMgr::CheckCameraMoveOver)
        .Function("GetDistanceAndAngleToMyCastle", &OuterCityMgr::GetDistanceAndAngleToMyCastle)
        .Function("IsInVision", &OuterCityMgr::IsInVision)
        .Function("PlayTimeLine", &OuterCityMgr::PlayTimeLine)
        .Function("LoadTimeLine", &OuterCityMgr::LoadTimeLine)
        .Function("DoActionByTime", &OuterCityMgr::DoActionByTime)
        .Function("PauseTimeLine", &OuterCityMgr::PauseTimeLine)
        .Function("ResetTimeLine", &OuterCityMgr::ResetTimeLine)
        .Function("SetTimelinePosition", &OuterCityMgr::SetTimelinePosition)
        .Function("ResetMainCamera", [](OuterCityMgr&, const Vector3& rotation,
                                        const Vector3& position) { OuterCityMgr::ResetMainCamera(rotation, position); })
        .Function("PutObjIntoNode", &OuterCityMgr::PutObjIntoNode)
        .Function("SetCanvasTxt", &OuterCityMgr::SetCanvasTxt)
        .New(Construct<OuterCityMgr>)
        .Variable("Instance", &OuterCityMgr::Instance)
        .Variable("RequestMarchGrid", &OuterCityMgr::requestMarchGrid);
}

const Wrap kWrap("GameFramework", "OuterCityMgr", &Register);

}  // namespace GameFramework_OuterCityMgrWrap

namespace GameFramework_OuterCityAreaEdgeEffectConfigWrap {

void Register(Binder& lua) {
    // A plain record of three fields, bound with no functions and, unlike the managers above, with
    // no parent.
    lua.ValueType<OuterCityAreaEdgeEffectConfig>("OuterCityAreaEdgeEffectConfig")
        .Variable("resID", &OuterCityAreaEdgeEffectConfig::resID)
        .Variable("position", &OuterCityAreaEdgeEffectConfig::position)
        .Variable("rotation", &OuterCityAreaEdgeEffectConfig::rotation);
}

const Wrap kWrap("GameFramework", "OuterCityAreaEdgeEffectConfig", &Register);

}  // namespace GameFramework_OuterCityAreaEdgeEffectConfigWrap

namespace GameFramework_WorldToolWrap {

// The using directive lets the bare names below resolve to WorldTool, and its place inside the
// function keeps them from spreading to the rest of the file.
void Register(Binder& lua) {
    using namespace WorldTool;
    // Several Lua names cover more than one C++ function, told apart by argument types.
    // GridPosToIdx takes a vector or two integers. CreateArea and CheckAreaCross accept each place
    // as a vector or as a single integer. IfValidThenPlay ends in text, an AnimatorName or a
    // number. The two tile counts are bound by address, so scripts see the current values and not
    // ones taken at registration.
    lua.Library("WorldTool")
        .Function("GetTwoIdxDistance", &GetTwoIdxDistance)
        .Function("GetBigMapHeight", &GetBigMapHeight)
        .Function("GetBigMapWidth", &GetBigMapWidth)
        .Function("GetBigMapWidthRatio", &GetBigMapWidthRatio)
        .Function("GetBigMapHeightRatio", &GetBigMapHeightRatio)
        // A map position comes as a vector, as the other addresses do, or as its two numbers.
        .Function("MapPosToWorldPos", &MapPosToWorldPos,
                  [](float x, float y) {
                      // The braces build the vector, so a call with 3 and 4 gives the same result
                      // as one with the vector (3, 4).
                      return MapPosToWorldPos({x, y});
                  })
        .Function("WorldPosToMapPos", &WorldPosToMapPos)
        .Function("IdxToWorldPos", &IdxToWorldPos)
        .Function("WorldPosToIdx", &WorldPosToIdx)
        .Function("GridPosToWorldPos", &GridPosToWorldPos)
        .Function("WorldPosToGridPos", &WorldPosToGridPos)
        .Function("GridPosToIdx", Overload<const Vector2&>(&GridPosToIdx), Overload<int, int>(&GridPosToIdx))
        .Function("IdxToGirdPos", &IdxToGirdPos)
        .Function("CalcIdxDistance", &CalcIdxDistance)
        .Function("MapPosToGridPos", &MapPosToGridPos)
        .Function("GridPosToMapPos", &GridPosToMapPos)
        .Function("IdxToCenterPos", &IdxToCenterPos)
        .Function("IsSideGrid", &IsSideGrid)
        .Function("IfValidThenPlay", Overload<Handle<Animator>, int, std::string_view>(&IfValidThenPlay),
                  Overload<Handle<Animator>, int, AnimatorName>(&IfValidThenPlay),
                  Overload<Handle<Animator>, int, int>(&IfValidThenPlay))
        .Function("MarchPressTest", &MarchPressTest)
        .Function("ClearMarch", &ClearMarch)
        .Function("CheckAreaCross", Overload<const Vector3&, int, const Vector3&, int, bool>(&CheckAreaCross),
                  Overload<int, int, int, int, bool>(&CheckAreaCross))
        .Function("CreateArea", Overload<const Vector2&, int, bool>(&CreateArea), Overload<int, int, bool>(&CreateArea))
        .Variable("numberTilesX", &numberTilesX)
        .Variable("numberTilesY", &numberTilesY);
}

const Wrap kWrap("GameFramework", "WorldTool", &Register);

}  // namespace GameFramework_WorldToolWrap

namespace GameFramework_WorldTool_OffSetDataWrap {

void Register(Binder& lua) {
    using WorldTool::OffSetData;
    // The longer form of CreateAllianceArea takes a list of these. Script names repeat the
    // members' spelling, `isConer` included, so changing one here breaks the scripts that use it.
    lua.ValueType<OffSetData>("OffSetData")
        .Function("GetSide", &OffSetData::GetSide)
        .Variable("idx", &OffSetData::idx)
        .Variable("off", &OffSetData::off)
        .Variable("isEdge", &OffSetData::isEdge)
        .Variable("side", &OffSetData::side)
        .Variable("isConer", &OffSetData::isConer)
        .Variable("pos", &OffSetData::pos)
        .Variable("belongAlliance", &OffSetData::belongAlliance);
}

// The dotted path places the type inside the library bound above, so scripts write
// `GameFramework.WorldTool.OffSetData`.
const Wrap kWrap("GameFramework.WorldTool", "OffSetData", &Register);

}  // namespace GameFramework_WorldTool_OffSetDataWrap

// The side of a square's cell, which scripts read from its `side` and compare with these.
namespace GameFramework_WorldTool_EdgeWrap {

void Register(Binder& lua) {
    using enum WorldTool::Edge;
    // Each string is paired with its enumerator by hand, so a side added to the C++ enumeration
    // stays unknown to scripts until it has an entry here. The using line above allows the
    // enumerators to be written without their scope, and its effect ends with this function.
    lua.Enumeration<WorldTool::Edge>("Edge", {{"center", center},
                                              {"left", left},
                                              {"right", right},
                                              {"top", top},
                                              {"bottom", bottom},
                                              {"leftBottom", leftBottom},
                                              {"rightBottom", rightBottom},
                                              {"leftTop", leftTop},
                                              {"rightTop", rightTop}});
}

const Wrap kWrap("GameFramework.WorldTool", "Edge", &Register);

}  // namespace GameFramework_WorldTool_EdgeWrap

namespace GameFramework_WorldTool_AnimatorNameWrap {

void Register(Binder& lua) {
    using enum WorldTool::AnimatorName;
    // These are the values for the AnimatorName form of IfValidThenPlay; text and plain numbers
    // have forms of their own.
    lua.Enumeration<WorldTool::AnimatorName>(
        "AnimatorName",
        {{"Idle", Idle}, {"Attack", Attack}, {"Walk", Walk}, {"Defense", Defense}, {"Hit", Hit}, {"Dead", Dead}});
}

const Wrap kWrap("GameFramework.WorldTool", "AnimatorName", &Register);

}  // namespace GameFramework_WorldTool_AnimatorNameWrap
