#include "client/framework/scriptapi/LuaHelperWorld.h"

#include <cmath>

#include "client/data/world/WorldDataMgr.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/LuaCall.h"
#include "client/platform/device/ScreenOrientationTool.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldContent.h"
#include "client/world/WorldTool.h"
#include "engine/base/Math.h"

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
    if (!WorldTool::IsCellSquare(gPos, 0)) {
        Debug::LogWarningFormat("LuaHelper.GoToGridPos: ({0}, {1}) names no cell; the camera stays", gPos.x, gPos.y);
        return;
    }
    GoToIdx(WorldTool::GridPosToIdx(gPos));
}

void GoToRatio(float widthRatio, float heightRatio) {
    using namespace WorldTool;
    // Ratios beyond 0 to 1, infinities too, stop at the map's edge; only no number names no cell.
    const Engine::Vector3 point(GetBigMapWidth() * widthRatio, 0, -GetBigMapHeight() * heightRatio);
    if (std::isnan(point.x) || std::isnan(point.z)) {
        Debug::LogWarningFormat("LuaHelper.GoToRatio: ({0}, {1}) names no cell; the camera stays", widthRatio,
                                heightRatio);
        return;
    }
    GoToIdx(WorldPosToIdx(point));
}

void GoToTargetTile() {
    if (const auto scene = WorldMapOrAskForIt()) scene->GoToTargetTile();
}

void MoveToIdx(int idx, const Engine::Vector3& cameraOffset) {
    // The camera's ground point picks the cells that stream in, so an offset that is no finite number would too.
    if (!Engine::Math::IsFinite(cameraOffset)) {
        Debug::LogWarningFormat("LuaHelper.MoveToIdx: the offset ({0}, {1}, {2}) is no place; the camera stays",
                                cameraOffset.x, cameraOffset.y, cameraOffset.z);
        return;
    }
    if (const auto scene = WorldMapOrAskForIt()) scene->MoveToTileIdx(idx, cameraOffset);
}

int GetMyCastleIdx() {
    return WorldContent::PlayerCastle();
}

void WorldMarchPressTest(float x, float y, int num, int time, int radius) {
    // Refused before the jump, so that a ring that names no cells leaves the camera where it is too.
    if (!WorldTool::IsCellSquare({x, y}, static_cast<float>(radius))) {
        Debug::LogWarningFormat("LuaHelper.WorldMarchPressTest: a ring of {0} round ({1}, {2}) names no cells", radius,
                                x, y);
        return;
    }
    GoToGridPos({x, y});
    WorldTool::MarchPressTest({x, y}, num, time, radius);
}

}  // namespace GameFramework::Tool::LuaHelper
