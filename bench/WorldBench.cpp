#include <limits>
#include <memory>
#include <unordered_set>

#include <fmt/format.h>

#include "bench/Comparison.h"
#include "bench/Fill.h"
#include "client/camera/CameraController.h"
#include "client/camera/TouchCameraRig.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldTool.h"
#include "client/world/map/OuterCityMap.h"
#include "client/world/marks/DrawArea.h"
#include "client/world/pools/WorldGObjPool.h"
#include "client/world/units/MarchControl.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/journey/Journey.h"
#include "tools/driver/Game.h"

// The world map of the sample, played by the whole client against its stand-in services.
namespace {

using namespace Engine;
using namespace GameFramework;

constexpr int kMostDraws = 100;
constexpr int kTerritories = 20;
constexpr int kScenery = 300;
constexpr int kSoldiersPerMarch = 9;
constexpr float kPanPerFrame = 0.05f;
constexpr int kPanFrames = 40;

/// Logged in and on a quiet world map, with nothing of the server's: what stands there is the benchmark's.
std::unique_ptr<Driver::Game> EnterWorld(int width, int height, const std::string& suffix = {}) {
    auto game = std::make_unique<Driver::Game>(Testing::SampleGame(width, height));
    game->LogIn();
    if (!suffix.empty()) {
        game->RunScript(
            "GameEvent.On(Event.SCENE_PRE_ENTER, function(type) if type == 2 then "
            "LuaHelper.LuaSceneInitData({'mapDataKeySuffix', '" +
            suffix + "'}) end end)");
    }
    game->RunScript(
        "WorldUnits.quiet = true Driver.Visit('world') Driver.Until(LuaHelper.CheckCameraMoveOver, 'the zoom')");
    return game;
}

int Home() {
    return OuterCityMgr::Instance()->CurCenterTileIdx();
}

/// Marches of nine soldiers round the camera, each walking east.
std::vector<Handle<MarchControl>> AddMarches(int count) {
    std::vector<Handle<MarchControl>> marches;
    const Handle<Transform> root = OuterCityMgr::Instance()->ObjsRootNodeTrans();
    const Vector3 home = WorldTool::IdxToWorldPos(Home());
    for (int n = 0; n < count; ++n) {
        const auto object = SceneObject::Create("march", root);
        object->GetTransform().SetPosition(home + Vector3(n % 10 * 1.5f - 7, 0, n / 10 % 10 * -1.5f + 4));
        const auto march = object->AddComponent<MarchControl>();
        march->ReInit(n + 1, "_bench", 0.3f, 0.5f, 0.9f, 1, 0, 0, 1, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f);
        march->InitSoliders("5201|5202", "5201|5202");
        for (int slot = 1; slot <= kSoldiersPerMarch; ++slot) march->ShowSolider(slot, slot % 2 ? 5201 : 5202, 1);
        march->CreateSoliders();
        march->StartMarch(object->GetTransform().Position() + Vector3(100, 0, 0), 600, 0, nullptr, nullptr);
        marches.push_back(march);
    }
    return marches;
}

void MoveMarches(const std::vector<Handle<MarchControl>>& marches) {
    for (const auto& march : marches) {
        Transform& object = march->GetTransform();
        object.SetPosition(object.Position() + Vector3(0.01f, 0, 0));
    }
}

void AddTerritories() {
    const int home = Home();
    for (int n = 0; n < kTerritories; ++n) {
        const int centre = home + (n % 5 - 2) * 4 + (n / 5 - 2) * 4 * WorldTool::numberTilesX;
        auto cells = WorldTool::CreateArea(centre, 3, true);
        for (auto& cell : cells) cell.belongAlliance = 1 + n % 3;
        OuterCityMgr::Instance()->outerCityMap->DrawMapArea(centre, 3, 1 + n % 3, cells, false);
    }
}

int SceneryShown() {
    int shown = 0;
    for (const auto& object : WorldGObjPool::Instance()->GetBuffer("WorldNatureObject").rootTrans->Children()) {
        shown += object->Position().z < 1000;
    }
    return shown;
}

/// Whether the camera sees a point from where it stands and from the far end of the benchmark's pan.
bool SeenThroughThePan(const Vector3& point) {
    const Handle<Camera> camera = Camera::Main();
    Transform& rig = CameraController::Instance().TouchCamera->GetTransform();
    const Vector3 start = rig.Position();
    bool seen = true;
    for (const Vector3 at : {start, start + Vector3(kPanPerFrame * kPanFrames, 0, 0)}) {
        rig.SetPosition(at);
        const Vector3 onView = camera->WorldToViewportPoint(point);
        seen = seen && onView.z > 0 && onView.x >= 0 && onView.x <= 1 && onView.y >= 0 && onView.y <= 1;
    }
    rig.SetPosition(start);
    return seen;
}

struct OpenCell {
    bool seen;
    float distance;
    Vector3 at;
};

/// The cells of the window where the map could have grown trees but did not: those of the castle's meadow (the
/// ground of its cell) that hold none of the map's own scenery, the castle's square of three left clear. Those that
/// the camera sees through the whole pan come first, then the rest by their distance from the castle.
std::vector<OpenCell> OpenMeadow() {
    const OuterCityMap& map = *OuterCityMgr::Instance()->outerCityMap;
    const int home = Home();
    std::unordered_set<int> taken;
    for (const auto& object : WorldGObjPool::Instance()->GetBuffer("WorldNatureObject").rootTrans->Children()) {
        if (object->Position().z < 1000) taken.insert(WorldTool::WorldPosToIdx(object->Position()));
    }
    for (const auto& cell : WorldTool::CreateArea(home, 3, false)) taken.insert(cell.idx);
    const int meadow = map.GetTileIDByIdx(home, true);
    std::vector<OpenCell> open;
    for (const auto& quad : map.MapRootNode()->Children()) {
        // Quads parked in the pool stand out of sight.
        const int cell = WorldTool::WorldPosToIdx(quad->Position());
        const Vector3 at = WorldTool::IdxToWorldPos(cell);
        if (at != quad->Position() || taken.contains(cell) || map.IsBlock(cell)) continue;
        if (map.GetTileIDByIdx(cell, true) != meadow) continue;
        open.push_back({SeenThroughThePan(at), glm::distance(at, WorldTool::IdxToWorldPos(home)), at});
    }
    std::ranges::sort(open, [](const OpenCell& a, const OpenCell& b) {
        return a.seen != b.seen ? a.seen : a.distance != b.distance ? a.distance < b.distance : a.at.x < b.at.x;
    });
    return open;
}

struct Added {
    int pieces = 0;
    /// Of those, the pieces that the camera sees through the whole pan.
    int seen = 0;
};

/// Tops the map's own scenery in the window up to `kScenery` with more of the same trees and rocks, one to a cell of
/// open meadow, as the map lays out its own: a wood round the castle, thickest where the camera looks.
Added AddScenery() {
    const char* kinds[] = {"Grassland/oaks", "Grassland/pines", "Grassland/rocks", "Grassland/autumn_oaks"};
    const Handle<Transform> root = OuterCityMgr::Instance()->ObjsRootNodeTrans();
    const std::vector<OpenCell> cells = OpenMeadow();
    Added added;
    for (int n = SceneryShown(); n < kScenery && added.pieces < std::ssize(cells); ++n, ++added.pieces) {
        const std::string path = std::string("Prefabs/Model/World/") + kinds[n % 4];
        const OpenCell& cell = cells[added.pieces];
        added.seen += cell.seen;
        Hzn::Framework::Managers::ResourceLoader::ReadSimpleResSync<SceneObject>(
            root, path, [root, at = cell.at](Handle<SceneObject> tree, int) {
                if (!tree) return;
                tree->GetTransform().SetParent(root);
                tree->GetTransform().SetPosition(at);
            });
    }
    return added;
}

/// Panning at Middle quality over the land, with territories and fifty marches.
void WorldFrame(benchmark::State& state) {
    const auto game = EnterWorld(1280, 720);
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    AddTerritories();
    const Added added = AddScenery();
    const auto marches = AddMarches(50);
    Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
    int frame = 0;
    long drawn = std::numeric_limits<long>::max();
    int programs = 0;
    Bench::TimeFrames(state, [&] {
        const float way = (frame++ / kPanFrames) % 2 ? -kPanPerFrame : kPanPerFrame;
        camera.SetPosition(camera.Position() + Vector3(way, 0, 0));
        MoveMarches(marches);
        game->GetPilot().Frames(1);
        drawn = std::min(drawn, Graphics::LastFrame().instances);
        // The first frame, untimed, draws for the first time what the benchmark added to the map.
        if (frame > 1) programs += Graphics::LastFrame().programs;
    });
    Bench::SavePicture(game->GetPilot(), "world.png");
    state.counters["draws"] = Graphics::LastFrame().draws;
    state.counters["handovers"] = Graphics::LastFrame().handOvers;
    state.counters["scenery"] = SceneryShown() + added.pieces;
    state.counters["seen"] = added.seen;
    // The frames that draw no layer of the shadow map draw only what the camera sees.
    state.counters["instances"] = static_cast<double>(drawn);
    // Shader variants compiled within the timed frames, each a hitch of some milliseconds.
    state.counters["programs"] = programs;
    if (Graphics::LastFrame().draws > kMostDraws) state.SkipWithError("too many draws");
}

/// A frame's logic, with the cameras off so that drawing takes no part.
template <int kMarches>
void MarchFrames(benchmark::State& state) {
    const auto game = EnterWorld(320, 180);
    const auto marches = AddMarches(kMarches);
    for (const auto& camera : Camera::All()) camera->SetEnabled(false);
    for (auto _ : state) {
        MoveMarches(marches);
        game->GetPilot().Frames(1);
    }
}

/// Panning three columns east and back, each step a refresh of the window, on a map of either size.
template <bool kSmall>
void WindowRefresh(benchmark::State& state) {
    const auto game = EnterWorld(320, 180, kSmall ? "_small" : "");
    const int side = WorldTool::numberTilesX;
    if (kSmall && side != 100) state.SkipWithError("the small map did not load");
    game->RunScript(fmt::format("LuaHelper.GoToIdx({}) Driver.Until(LuaHelper.CheckCameraMoveOver, 'the jump')",
                                WorldTool::GridPosToIdx(side / 2, side / 2)));
    // The map's own steps, without the rest of the frame, which is the same on either map.
    const auto scene = OuterCityMgr::Instance();
    Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
    float way = 3;
    for (auto _ : state) {
        camera.SetPosition(camera.Position() + Vector3(way, 0, 0));
        scene->Update();
        scene->LateUpdate();
        way = -way;
    }
    state.counters["cells"] = side;
}

const Bench::Comparison kWorldFrame("world.frame", 3, WorldFrame, Bench::Fill);
const Bench::Comparison kSize("world.size", 1.2, WindowRefresh<false>, WindowRefresh<true>);
const Bench::Comparison kMarches("world.marches", 12, MarchFrames<500>, MarchFrames<50>);

}  // namespace

namespace {

/// A crowded region round the camera, as the server sends it on the map's entry: 20 by 20 castles two columns and two
/// rows apart, whose squares of side 3 overlap their neighbours', ten alliances each holding two rows of them.
constexpr int kRegionCastles = 400;

struct Castle {
    int centre;
    int64_t alliance;
    std::vector<WorldTool::OffSetData> cells;
};

std::vector<Castle> Region() {
    const Vector2 home = WorldTool::IdxToGirdPos(Home());
    std::vector<Castle> castles;
    for (int n = 0; n < kRegionCastles; ++n) {
        const int column = n % 20, row = n / 20;
        const Vector2 at = home + Vector2(column * 2 - 20, row * 2 - 20);
        const int centre = WorldTool::GridPosToIdx(at);
        const int64_t alliance = 1 + row / 2 % 10;
        auto cells = WorldTool::CreateArea(centre, 3, true);
        for (auto& cell : cells) cell.belongAlliance = alliance;
        castles.push_back({centre, alliance, std::move(cells)});
    }
    return castles;
}

/// Every castle registered in one frame, and the outlines' rebuild that the frame then carries out.
void RegionArrives(benchmark::State& state) {
    const auto game = EnterWorld(320, 180);
    const auto castles = Region();
    OuterCityMap& map = *OuterCityMgr::Instance()->outerCityMap;
    const auto borders = DrawArea::Instance();
    for (auto _ : state) {
        for (const Castle& castle : castles) map.DrawMapArea(castle.centre, 3, castle.alliance, castle.cells, false);
        borders->Settle();
        state.PauseTiming();
        for (const Castle& castle : castles) map.RemoveMpaArea(castle.centre);
        state.ResumeTiming();
    }
}

/// What any rebuild does at the least: each rim cell of the region in view given its border once.
void RegionLaid(benchmark::State& state) {
    const auto game = EnterWorld(320, 180);
    const auto castles = Region();
    const OuterCityMap& map = *OuterCityMgr::Instance()->outerCityMap;
    const auto borders = DrawArea::Instance();
    std::unordered_map<int, Handle<MeshRenderer>> ground;
    for (const auto& quad : map.MapRootNode()->Children()) {
        // Quads parked in the pool stand out of sight.
        const int cell = WorldTool::WorldPosToIdx(quad->Position());
        if (WorldTool::IdxToWorldPos(cell) == quad->Position()) ground[cell] = quad->GetComponent<MeshRenderer>();
    }
    int laid = 0;
    for (auto _ : state) {
        for (const Castle& castle : castles) {
            for (const auto& cell : castle.cells) {
                if (const auto quad = ground.find(cell.idx); quad != ground.end()) {
                    borders->DrawGrid(cell, quad->second);
                    ++laid;
                }
            }
        }
        state.PauseTiming();
        for (const Castle& castle : castles) {
            for (const auto& cell : castle.cells) borders->RemoveGrid(cell.idx);
        }
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(laid) / static_cast<double>(state.iterations());
}

const Bench::Comparison kRegion("world.territories", 100, RegionArrives, RegionLaid);

}  // namespace
