#include "client/framework/scriptapi/LuaHelperWorld.h"

#include "client/data/world/WorldDataMgr.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/LuaCall.h"
#include "client/platform/device/ScreenOrientationTool.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldTool.h"

namespace GameFramework::Tool::LuaHelper {

namespace {

std::shared_ptr<OuterCityMgr> WorldMapOrAskForIt() {
    std::shared_ptr<OuterCityMgr> scene = OuterCityMgr::Instance();
    if (!scene) Util::RaiseLuaEvent(LuaEventConst::SCENE_CHANGE_TO_OUTER_CITY);
    return scene;
}

}  // namespace

void GoToIdx(int idx) {
    if (const auto& world = DataManager::Instance()->worldDataMgr) world->targetToGoTileIdx = idx;
    // The recorded way, by which the GUI is laid out: the screen's own runs a frame ahead of it after a turn.
    if (!ScreenOrientationTool::IsLandscape(ScreenOrientationTool::CurrentOrientation())) {
        ScreenOrientationTool::ScreenOrientationChange(Engine::ScreenOrientation::LandscapeLeft, {});
    }
    if (const auto scene = WorldMapOrAskForIt()) scene->GoToTileIdx(idx);
}

void GoToGridPos(const Engine::Vector2& gPos) {
    GoToIdx(WorldTool::GridPosToIdx(gPos));
}

void GoToRatio(float widthRatio, float heightRatio) {
    using namespace WorldTool;
    GoToIdx(WorldPosToIdx({GetBigMapWidth() * widthRatio, 0, -GetBigMapHeight() * heightRatio}));
}

void GoToTargetTile() {
    if (const auto scene = WorldMapOrAskForIt()) scene->GoToTargetTile();
}

void MoveToIdx(int idx, const Engine::Vector3& cameraOffset) {
    if (const auto scene = WorldMapOrAskForIt()) scene->MoveToTileIdx(idx, cameraOffset);
}

int GetMyCastleIdx() {
    const auto& player = DataManager::Instance()->m_playerData;
    return player ? player->playerCastleGrid : 0;
}

void WorldMarchPressTest(float x, float y, int num, int time, int radius) {
    GoToGridPos({x, y});
    WorldTool::MarchPressTest({x, y}, num, time, radius);
}

}  // namespace GameFramework::Tool::LuaHelper
