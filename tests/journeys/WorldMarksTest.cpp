#include <functional>
#include <map>
#include <random>
#include <set>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/camera/CameraController.h"
#include "client/camera/TouchCameraRig.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/data/PlayerData.h"
#include "client/framework/scriptapi/LuaHelperWorld.h"
#include "client/network/protocol/Messages.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldContent.h"
#include "client/world/map/GroundQuads.h"
#include "client/world/map/OuterCityMap.h"
#include "client/world/marks/DrawArea.h"
#include "client/world/marks/DrawLineTool.h"
#include "client/world/marks/EditMap.h"
#include "client/world/objects/WorldEffect.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Image.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Engine;
using namespace Testing;
using WorldTool::Edge;

class WorldMarks : public testing::Test {
protected:
    void SetUp() override {
        m_game.LogIn();
        Run("WorldUnits.quiet = true Driver.Visit('world') home = LuaHelper.GetMyCastleIdx()");
        m_home = Map().CurTileIdx();
    }
    void TearDown() override { EXPECT_EQ(m_game.TakeProblems(), ""); }

    void Run(std::string_view script) { m_game.RunScript(script); }
    static OuterCityMap& Map() { return *OuterCityMgr::Instance()->outerCityMap; }
    void Pan(float east) {
        Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
        camera.SetPosition(camera.Position() + Vector3(east, 0, 0));
        Run("Driver.Frames(2)");
    }
    static Handle<Transform> Marks() { return OuterCityMgr::Instance()->ObjsRootNodeTrans()->Parent()->Find("HTile"); }
    static std::set<int> PlacementCells() {
        std::set<int> cells;
        for (const auto& mark : Marks()->Children()) {
            if (mark->GetComponent<MarkTile>()->GetMode() != EDIT_TYPE::None) {
                cells.insert(WorldTool::WorldPosToIdx(mark->Position()));
            }
        }
        return cells;
    }
    /// The cells of the square of `side` about `centre`.
    static std::set<int> Square(int centre, int side = 3) {
        std::set<int> cells;
        for (const auto& cell : WorldTool::CreateArea(centre, side, false)) cells.insert(cell.idx);
        return cells;
    }
    static void AddSquare(int centre, int64_t alliance) {
        auto cells = WorldTool::CreateArea(centre, 3, true);
        for (auto& cell : cells) cell.belongAlliance = alliance;
        Map().DrawMapArea(centre, 3, alliance, cells, false);
    }
    /// Another read loads the map's bundle again, so that the reads of the marks and effects answer frames later.
    static void LoadTheBundleAgain() {
        using Hzn::Framework::Managers::ResourceLoader;
        ResourceLoader::UnloadBundleOnly("prefabs/model/world/map", true);
        ResourceLoader::ReadSimpleRes<ObjectTemplate>(nullptr, "Prefabs/Model/World/map/mark", [](auto&&...) {});
    }
    static int Glows() {
        int count = 0;
        for (const auto& child : OuterCityMgr::Instance()->ObjsRootNodeTrans()->Children()) {
            count += child->Name().starts_with("castle_glow");
        }
        return count;
    }
    static constexpr int kGlow = 2100001;
    /// The quads as the next frame draws them: the outlines' rebuild that is due is carried out before it.
    static void Settle() { DrawArea::Instance()->Settle(); }
    static Handle<MeshRenderer> QuadOf(int cell) {
        for (const auto& quad : Map().MapRootNode()->Children()) {
            if (WorldTool::IdxToWorldPos(cell) == quad->Position()) return quad->GetComponent<MeshRenderer>();
        }
        return nullptr;
    }
    /// Whether the cell's ground quad shows a border; it must be streamed in.
    static bool Bordered(int cell) {
        Settle();
        for (const auto& quad : Map().MapRootNode()->Children()) {
            if (WorldTool::WorldPosToIdx(quad->Position()) == cell) {
                return quad->GetComponent<MeshRenderer>()->SharedMaterials().size() == 2;
            }
        }
        ADD_FAILURE() << cell << " is not streamed in";
        return false;
    }
    /// The quads in view, counting how often the borders ask for each cell's.
    static DrawArea::Ground CountingGround(std::map<int, int>& asked) {
        std::unordered_map<int, Handle<MeshRenderer>> quads;
        for (const auto& quad : Map().MapRootNode()->Children()) {
            quads[WorldTool::WorldPosToIdx(quad->Position())] = quad->GetComponent<MeshRenderer>();
        }
        return [&asked, quads = std::move(quads)](int cell) -> Handle<MeshRenderer> {
            ++asked[cell];
            const auto quad = quads.find(cell);
            return quad == quads.end() ? nullptr : quad->second;
        };
    }
    /// Full squares of side 3, every cell its alliance's, registered straight with the borders at the places that
    /// `place` gives (grid place and alliance of the n-th); then the frame draws. The centres, in order.
    std::vector<int> AddSquares(int count, const DrawArea::Ground& ground,
                                const std::function<std::pair<Vector2, int64_t>(int)>& place) {
        std::vector<int> centres;
        for (int n = 0; n < count; ++n) {
            const auto [at, alliance] = place(n);
            const int centre = WorldTool::GridPosToIdx(at);
            auto cells = WorldTool::CreateArea(centre, 3, true);
            for (auto& cell : cells) cell.belongAlliance = alliance;
            DrawArea::Instance()->AddCastle(centre, 3, alliance, cells, ground);
            centres.push_back(centre);
        }
        Run("Driver.Frames(1)");
        return centres;
    }
    /// One rebuild of every castle registered, through the removal of a centre that is not known, and its frame.
    void OneRebuild(const DrawArea::Ground& ground) {
        DrawArea::Instance()->RemoveCastle(m_home + 3000, ground);
        Run("Driver.Frames(1)");
    }
    static int BorderedQuads() {
        Settle();
        int count = 0;
        for (const auto& quad : Map().MapRootNode()->Children()) {
            count += quad->GetComponent<MeshRenderer>()->SharedMaterials().size() == 2;
        }
        return count;
    }

    /// What a frame drew: every quad in view, and the sides of the cells asked for.
    struct Quad {
        std::vector<std::shared_ptr<Material>> materials;
        MeshData mesh;
    };
    struct Picture {
        std::map<int, Quad> quads;
        std::map<int, Edge> sides;
        std::vector<std::string> answers;
    };
    static Picture Drawn(const std::set<int>& cells) {
        Picture picture;
        for (const auto& quad : Map().MapRootNode()->Children()) {
            const Handle<MeshRenderer> render = quad->GetComponent<MeshRenderer>();
            const int cell = WorldTool::WorldPosToIdx(quad->Position());
            // Quads parked in the pool stand out of sight.
            if (WorldTool::IdxToWorldPos(cell) != quad->Position()) continue;
            Quad& seen = picture.quads[cell];
            seen.materials = render->SharedMaterials();
            seen.mesh = render->OwnMesh()->Data();
            // A quad without a border keeps the coordinates of the one it last had, which draw nothing.
            if (seen.materials.size() != 2) seen.mesh.uvs = {};
        }
        for (const int cell : cells) picture.sides[cell] = DrawArea::Instance()->SideOf(cell);
        return picture;
    }
    static void ExpectAlike(const Picture& seen, const Picture& expected, const std::string& what) {
        EXPECT_EQ(seen.answers, expected.answers) << what;
        EXPECT_EQ(seen.sides, expected.sides) << what;
        ASSERT_EQ(seen.quads.size(), expected.quads.size()) << what;
        for (const auto& [cell, quad] : expected.quads) {
            const auto found = seen.quads.find(cell);
            ASSERT_NE(found, seen.quads.end()) << what << ", cell " << cell;
            EXPECT_EQ(found->second.materials, quad.materials) << what << ", cell " << cell;
            EXPECT_TRUE(found->second.mesh.positions == quad.mesh.positions &&
                        found->second.mesh.indices == quad.mesh.indices && found->second.mesh.uvs == quad.mesh.uvs)
                << what << ", cell " << cell;
        }
    }

    /// Marks of the test's own beside the map's, which the camera does not move, so that any cell may be given.
    struct OwnMarks {
        OwnMarks() : parent(SceneObject::Create("own marks", OuterCityMgr::Instance()->ObjsRootNodeTrans())) {}
        ~OwnMarks() {
            marks.ChangeEditMode(false, 0, "");
            marks.DestoryEditMap();
            parent->Destroy();
        }
        std::vector<Handle<MarkTile>> All() const {
            std::vector<Handle<MarkTile>> all;
            for (const auto& mark : parent->GetTransform().Find("HTile")->Children()) {
                // Marks destroyed stay until the frame ends.
                if (!mark->Owner().IsDestroyDue()) all.push_back(mark->GetComponent<MarkTile>());
            }
            return all;
        }
        /// The first made.
        Handle<MarkTile> Cursor() const { return All().at(0); }
        std::vector<Handle<MarkTile>> Placement() const {
            std::vector<Handle<MarkTile>> placed;
            for (const auto& mark : All()) {
                if (mark->GetMode() != EDIT_TYPE::None) placed.push_back(mark);
            }
            return placed;
        }

        Handle<SceneObject> parent;
        EditMap marks{parent->GetTransform()};
    };
    /// A cell near home whose square of that side holds no blocked cell and not home itself.
    int FreeCell(int side) const {
        for (int east = 6; east < 200; east += 2) {
            const int cell = m_home + east;
            const auto square = WorldTool::CreateArea(cell, side, false);
            if (std::ranges::none_of(square, [&](const auto& each) {
                    return each.idx == m_home || OuterCityMgr::Instance()->IsBlock(each.idx);
                }))
                return cell;
        }
        ADD_FAILURE() << "no free square near home";
        return m_home;
    }

    Driver::Game m_game{SampleGame(320, 180)};
    int m_home = 0;
};

TEST_F(WorldMarks, APlacementKeepsItsShapeAndRefusesUnusableCells) {
    Run(R"(assert(not pcall(LuaHelper.SetOuterCityEditMode, true, "3;2;x") and not LuaHelper.GetEditMode()))");
    for (const int side : {2, 3}) {
        Run("LuaHelper.GoToIdx(home)");
        Map().SetEditMode(true, std::to_string(side) + ";2;1;2");
        Run("assert(LuaHelper.GetEditMode() and LuaHelper.GetCurTileIdxInEditor() == -1)");
        for (int step = 0; step < 4; ++step) {
            Pan(-1);
            std::set<int> square;
            for (const auto& cell : WorldTool::CreateArea(Map().CurTileIdx(), side, false)) square.insert(cell.idx);
            EXPECT_EQ(PlacementCells(), square) << side << " at step " << step;
        }
        EXPECT_EQ(Map().GetCurCanSummonTileId(), Map().CurTileIdx());
        Run("LuaHelper.SetOuterCityEditMode(false, '') Driver.Frames(1)");
        EXPECT_TRUE(PlacementCells().empty());
    }
}

// A placement too long to be marked has none of its cells asked about, so it is offered nowhere, not at every cell.
TEST_F(WorldMarks, APlacementTooLongToBeMarkedIsNotOffered) {
    Run("LuaHelper.GoToIdx(home)");
    Pan(-4);
    Map().SetEditMode(true, "1;2;1;2");
    ASSERT_EQ(Map().GetCurCanSummonTileId(), Map().CurTileIdx()) << "a free cell";
    Run("LuaHelper.SetOuterCityEditMode(false, '') Driver.Frames(1)");
    Map().SetEditMode(true, std::to_string(EditMap::kLongestPlacement + 1) + ";2;1;2");
    EXPECT_TRUE(PlacementCells().empty());
    EXPECT_EQ(Map().GetCurCanSummonTileId(), -1);
    Run("assert(LuaHelper.GetCurTileIdxInEditor() == -1) LuaHelper.SetOuterCityEditMode(false, '') Driver.Frames(1)");
    EXPECT_NE(m_game.TakeProblems().find("is not marked"), std::string::npos);
    Map().SetEditMode(true, "1;2;1;2");
    EXPECT_EQ(Map().GetCurCanSummonTileId(), Map().CurTileIdx()) << "the next placement is offered";
    Run("LuaHelper.SetOuterCityEditMode(false, '') Driver.Frames(1)");

    // Nor are entries that each fit but together make more marks than the longest square has: nine characters a
    // square of 64 cells a side, a text of a few kilobytes would have made millions.
    const int whole = EditMap::kLongestPlacement * EditMap::kLongestPlacement;
    std::string text = "8;2;1;2";
    for (int entry = 1; entry <= whole / 64; ++entry) text += "|8;2;1;2";
    Map().SetEditMode(true, text);
    Run("Driver.Frames(1)");
    EXPECT_EQ(Marks()->ChildCount(), 1 + whole) << "the cursor, and the marks of the entries that fit";
    EXPECT_EQ(Map().GetCurCanSummonTileId(), -1);
    EXPECT_NE(m_game.TakeProblems().find("is not marked"), std::string::npos);
    Run("LuaHelper.SetOuterCityEditMode(false, '') Driver.Frames(1)");
}

// A square of marks that the scripts showed before they entered the mode, and did not hide, is no part of the
// placement: it went with the placement's marks, which the camera drags onto its cell, and its cells were asked about
// and could refuse the placement.
TEST_F(WorldMarks, ASquareShownBeforeTheModeIsEnteredIsNoPartOfThePlacement) {
    const Vector2 far = WorldTool::IdxToGirdPos(m_home + 12);
    Run(fmt::format("LuaHelper.ShowMultiGrid({}, {}, 3) Driver.Frames(1)", far.x, far.y));
    ASSERT_EQ(PlacementCells(), Square(m_home + 12));
    Map().SetEditMode(true, "3;2;1;2");
    Run("Driver.Frames(1)");
    EXPECT_EQ(PlacementCells(), Square(Map().CurTileIdx()));
    Pan(-1);
    EXPECT_EQ(PlacementCells(), Square(Map().CurTileIdx()));
    Run("LuaHelper.SetOuterCityEditMode(false, '') Driver.Frames(1)");
    EXPECT_TRUE(PlacementCells().empty());
}

// The scripts are asked of each cell as its mark is made, and may leave the mode then: no mark of the placement stays,
// and they hear that the mode was left, not that it was entered.
TEST_F(WorldMarks, LeavingTheModeWhileItsMarksAreMadeLeavesNoneOfThem) {
    Run(R"(heard = {}
           GameEvent.On(51, function() heard[#heard + 1] = 51 end)
           GameEvent.On(52, function() heard[#heard + 1] = 52 end)
           canUse = HostLuaHelper.GetCurrentGridCanUse
           HostLuaHelper.GetCurrentGridCanUse = function(...)
               if not leaving then
                   leaving = true
                   LuaHelper.SetOuterCityEditMode(false, '')
               end
               return canUse(...)
           end)");
    Map().SetEditMode(true, "3;2;1;2");
    Run("Driver.Frames(2) HostLuaHelper.GetCurrentGridCanUse = canUse");
    EXPECT_FALSE(Map().IsEditMode());
    EXPECT_TRUE(PlacementCells().empty());
    Run("assert(#heard == 1 and heard[1] == 51, table.concat(heard, ' '))");
    Map().SetEditMode(true, "3;2;1;2");
    EXPECT_EQ(PlacementCells().size(), 9u) << "the next placement is whole";
    Run("LuaHelper.SetOuterCityEditMode(false, '') Driver.Frames(1)");
}

// A check of a cell that fails as the placement follows a drag has its error logged and the cell counts as unusable,
// until the placement moves on: the placement is never offered on a cell other than the one that the camera shows.
TEST_F(WorldMarks, APlacementWhoseCheckAScriptFailsIsNotOfferedWhereTheCameraIsNot) {
    Run(R"(LuaHelper.GoToIdx(home - 8)
           Driver.Frames(40)
           canUse = HostLuaHelper.GetCurrentGridCanUse
           HostLuaHelper.GetCurrentGridCanUse = function(...)
               if failing then failing = nil error('the handler fails') end
               return canUse(...)
           end)");
    Map().SetEditMode(true, "3;2;1;2");
    ASSERT_EQ(Map().GetCurCanSummonTileId(), Map().CurTileIdx()) << "a free place";
    Run("failing = true");
    Pan(-2);
    EXPECT_NE(m_game.TakeProblems().find("the handler fails"), std::string::npos);
    const int offered = Map().GetCurCanSummonTileId();
    EXPECT_TRUE(offered == -1 || offered == Map().CurTileIdx()) << offered << " offered at " << Map().CurTileIdx();
    Pan(-2);
    EXPECT_EQ(Map().GetCurCanSummonTileId(), Map().CurTileIdx()) << "offered again once it moves on";
    Run("HostLuaHelper.GetCurrentGridCanUse = canUse LuaHelper.SetOuterCityEditMode(false, '') Driver.Frames(1)");
}

// The placement stands on the camera's cell however the camera came there: a jump or a glide moves it as a drag does.
TEST_F(WorldMarks, APlacementFollowsTheCameraWhenItJumpsOrGlides) {
    Map().SetEditMode(true, "3;2;1;2");
    ASSERT_EQ(PlacementCells(), Square(m_home));
    const int jumped = m_home + 4 * WorldTool::numberTilesX + 6, glided = jumped + 5;
    Run("LuaHelper.GoToIdx(" + std::to_string(jumped) + ") Driver.Frames(3)");
    ASSERT_EQ(Map().CurTileIdx(), jumped);
    EXPECT_EQ(PlacementCells(), Square(jumped));
    Run("GameEvent.On(17, function() glided = true end) LuaHelper.MoveToIdx(" + std::to_string(glided) +
        ", Vector3.New(0, 0, 0)) Driver.Until(function() return glided end, 'the glide') Driver.Frames(3)");
    ASSERT_EQ(Map().CurTileIdx(), glided);
    EXPECT_EQ(PlacementCells(), Square(glided));
    Run("LuaHelper.SetOuterCityEditMode(false, '') Driver.Frames(1)");
}

// A script that hears of the cell that a drag has come to may jump elsewhere at once: the placement goes with it.
TEST_F(WorldMarks, APlacementGoesWithAJumpMadeByAScriptThatHearsOfADrag) {
    Map().SetEditMode(true, "3;2;1;2");
    const int far = m_home + 20 * WorldTool::numberTilesX + 40;
    Run("GameEvent.On(24, function() if onward then onward = nil LuaHelper.GoToIdx(" + std::to_string(far) +
        ") end end) onward = true");
    Pan(3);
    ASSERT_EQ(Map().CurTileIdx(), far);
    EXPECT_EQ(PlacementCells(), Square(far));
    // A glide to where the drag has come is over at once, and the placement stands there too.
    Run("GameEvent.On(24, function(cell) if stay then stay = nil LuaHelper.MoveToIdx(cell, Vector3.New(0, 0, 0)) end "
        "end) stay = true");
    Pan(3);
    ASSERT_NE(Map().CurTileIdx(), far);
    EXPECT_EQ(PlacementCells(), Square(Map().CurTileIdx()));
    Run("LuaHelper.SetOuterCityEditMode(false, '') Driver.Frames(1)");
}

TEST_F(WorldMarks, ScriptsPutTheCursorAndASquareOfMarksOnAGridPositionOrItsTwoNumbers) {
    const int cell = m_home + 2 * WorldTool::numberTilesX + 3;
    const Vector2 at = WorldTool::IdxToGirdPos(cell);
    const auto cursorCell = [] {
        for (const auto& mark : Marks()->Children()) {
            const auto tile = mark->GetComponent<MarkTile>();
            if (tile->GetMode() == EDIT_TYPE::None && tile->Look() == MARK_TILE_TYPE::HighLight) {
                return WorldTool::WorldPosToIdx(mark->Position());
            }
        }
        return -1;
    };
    std::set<int> square;
    for (const auto& placed : WorldTool::CreateArea(cell, 3, false)) square.insert(placed.idx);

    const std::string x = std::to_string(at.x), y = std::to_string(at.y);
    Run("LuaHelper.ShowHighLightByGPos(Vector2.New(" + x + ", " + y + ")) Driver.Frames(1)");
    EXPECT_EQ(cursorCell(), cell);
    // A position that is no number, or beyond what a cell number holds, names no cell: the cursor stays.
    for (const std::string bad : {"0/0", "1/0", "-1/0", "3e9", "-3e9"}) {
        for (const std::string& call : {"ShowHighLightByGPos(Vector2.New(" + bad + ", " + y + "))",
                                        "ShowHighLightByGPos(Vector2.New(" + x + ", " + bad + "))",
                                        "ShowGrid(Vector2.New(" + bad + ", " + y + "), 1)"}) {
            Run("LuaHelper." + call + " Driver.Frames(1)");
            EXPECT_EQ(cursorCell(), cell) << call;
        }
    }
    // Nor does one whose index is beyond what a cell number holds, which would come round onto a cell of the map.
    const std::string overflowing = "Vector2.New(" + std::to_string(1256 + cell) + ", 5965232)";
    for (const std::string& call : {"ShowHighLightByGPos(" + overflowing + ")", "ShowGrid(" + overflowing + ", 1)"}) {
        Run("LuaHelper." + call + " Driver.Frames(1)");
        EXPECT_EQ(cursorCell(), cell) << call;
    }
    Run("LuaHelper.HideAllHighLight() LuaHelper.ShowMultiGrid(" + x + ", " + y + ", 3) Driver.Frames(1)");
    EXPECT_EQ(PlacementCells(), square);
    Run("LuaHelper.HideAllHighLight() Driver.Frames(1)");
    EXPECT_TRUE(PlacementCells().empty());
    // A mark is an object of its own for each cell: a square of a side beyond the longest is not marked, nor would
    // a thousand have been, a million objects.
    Run("LuaHelper.ShowMultiGrid(" + x + ", " + y + ", " + std::to_string(EditMap::kLongestPlacement + 1) +
        ") Driver.Frames(1)");
    EXPECT_TRUE(PlacementCells().empty());
    EXPECT_NE(m_game.TakeProblems().find("is not marked"), std::string::npos);
    Run("LuaHelper.ShowMultiGrid(" + x + ", " + y + ", 3) Driver.Frames(1)");
    EXPECT_EQ(PlacementCells(), square);
}

TEST_F(WorldMarks, MarksAndEffectsWhoseTemplatesAnswerLateComeWhenTheyDoUnlessLetGoOfFirst) {
    const int glowsBefore = Glows();
    LoadTheBundleAgain();
    Map().SetEditMode(true, "3;2;1;2");
    Map().AddAllianceCastle(m_home + 40, 5, 99);
    Map().AddAllianceCastle(m_home - 40, 5, 99);
    Map().RemoveMpaArea(m_home - 40);
    WorldEffect::PlaySington(kGlow, Vector3(1, 0, 1));
    WorldEffect::PlaySington(kGlow, Vector3(2, 0, 2));
    WorldEffect::RequestDestorySington(kGlow, Vector3(2, 0, 2));
    ASSERT_EQ(Marks()->ChildCount(), 1) << "the cursor alone, until the template comes";
    Run("Driver.Frames(30)");
    std::set<int> square;
    for (const auto& cell : WorldTool::CreateArea(Map().CurTileIdx(), 3, false)) square.insert(cell.idx);
    EXPECT_EQ(PlacementCells(), square);
    EXPECT_EQ(Marks()->ChildCount(), 1 + 9 + 1) << "the castle taken away before its mark came has none";
    EXPECT_EQ(Glows(), glowsBefore + 1) << "the effect let go of before it came is not shown";

    // A placement that ends before its marks come keeps none.
    Map().SetEditMode(false, "");
    LoadTheBundleAgain();
    Map().SetEditMode(true, "2;2;1;2");
    Map().SetEditMode(false, "");
    Run("Driver.Frames(30)");
    EXPECT_TRUE(PlacementCells().empty());
    EXPECT_EQ(Marks()->ChildCount(), 1);
    WorldEffect::RequestDestorySington(kGlow, Vector3(1, 0, 1));
}

/// The objects root of the map, which each entry makes and leaving destroys.
struct EnteredMap : OuterCityMgr {
    static Handle<SceneObject>& ObjectsRoot() { return OuterCityMgr::Instance().get()->*&EnteredMap::objsRootNodeGObj; }
};

TEST_F(WorldMarks, ASharedEffectAskedForOnTheMapLeftAndAgainOnTheMapEnteredIsShownOnceAndCounted) {
    const int glowsBefore = Glows();
    const Vector3 at(3, 0, 3);
    Handle<SceneObject>& root = EnteredMap::ObjectsRoot();
    const Handle<SceneObject> entered = root;
    // The map left while the effect is on its way: the objects root it was asked under goes.
    root = SceneObject::Create("LeftObjectsRoot", entered->GetTransform().Parent());
    LoadTheBundleAgain();
    WorldEffect::PlaySington(kGlow, at);
    WorldEffect::Clear();
    root->Destroy();
    root = entered;
    // The map entered again, and the effect asked for at the same place before the first answer has come.
    WorldEffect::PlaySington(kGlow, at);
    WorldEffect::PlaySington(kGlow, at);
    Run("Driver.Frames(30)");
    EXPECT_EQ(Glows(), glowsBefore + 1) << "the first visit's answer, which has no effect, leaves this one's alone";
    WorldEffect::RequestDestorySington(kGlow, at);
    EXPECT_EQ(Glows(), glowsBefore + 1) << "asked for twice";
    WorldEffect::RequestDestorySington(kGlow, at);
    Run("Driver.Frames(1)");
    EXPECT_EQ(Glows(), glowsBefore);
}

TEST_F(WorldMarks, ACastleEffectThatComesLateStandsWhereItWasLastAskedForAndHidesWithTheOthers) {
    const Handle<DrawArea> borders = DrawArea::Instance();
    const auto effects = [&] {
        std::vector<Handle<Transform>> placed;
        for (const auto& child : borders->GetTransform().Children()) {
            if (child->Name().starts_with("castle_glow")) placed.push_back(child);
        }
        return placed;
    };
    Run("HostLuaHelper.GetAllianceCastlePosition = function() return castleAt end castleAt = Vector3.New(1, 0, 1)");
    LoadTheBundleAgain();
    borders->CreatNewEffect(m_home, 3);
    borders->RemoveEffect(m_home);
    Run("castleAt = Vector3.New(5, 0, 7)");
    borders->CreatNewEffect(m_home, 3);
    borders->ShowMapEffect(false);
    Run("Driver.Frames(30)");
    const auto placed = effects();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(Vector2(placed[0]->Position().x, placed[0]->Position().z), Vector2(5, 7))
        << "where the scripts last said";
    EXPECT_FALSE(placed[0]->Owner().ActiveSelf()) << "effects were hidden while it was on its way";
    borders->ShowMapEffect(true);
    EXPECT_TRUE(placed[0]->Owner().ActiveSelf());
    borders->RemoveEffect(m_home);
    Run("Driver.Frames(1)");
    EXPECT_TRUE(effects().empty());
}

TEST_F(WorldMarks, BordersDrawnBeforeTheirMaterialCameShowItWhenItComes) {
    const auto waiting = [] {
        Settle();
        int count = 0;
        for (const auto& quad : Map().MapRootNode()->Children()) {
            const auto materials = quad->GetComponent<MeshRenderer>()->SharedMaterials();
            count += materials.size() == 2 && !materials[1];
        }
        return count;
    };
    // Borders made while another read loads the bundle that holds their material.
    LoadTheBundleAgain();
    const Handle<SceneObject> late = SceneObject::Create("LateBorders", OuterCityMgr::Instance()->ObjsRootNodeTrans());
    late->AddComponent<DrawArea>();
    AddSquare(m_home + 4, 99);
    AddSquare(m_home - 4, WorldContent::PlayerAlliance());
    ASSERT_EQ(waiting(), 16) << "the material is to come later";
    Run("Driver.Frames(30)");
    EXPECT_EQ(waiting(), 0);
    Map().RemoveMpaArea(m_home + 4);
    Map().RemoveMpaArea(m_home - 4);
    late->Destroy();
}

// A second border renderer takes over while a rebuild of the first is due: the first draws it before the frame. The
// material then comes in a frame whose scripts had made a rebuild due as the player left the alliance: what was due is
// drawn as it was then, and the material's coming draws every border in the colour of the alliance of the moment, as
// with a rebuild at each registration.
TEST_F(WorldMarks, ARebuildDueAsTheRendererChangesOrItsMaterialComesIsDrawnAsItWasThen) {
    const Handle<DrawArea> first = DrawArea::Instance();
    const auto player = DataManager::Instance()->m_playerData;
    const int64_t own = player->AllianceId();
    ASSERT_NE(own, 0);
    AddSquare(m_home + 10, 99);
    LoadTheBundleAgain();
    const Handle<SceneObject> late = SceneObject::Create("LateBorders", OuterCityMgr::Instance()->ObjsRootNodeTrans());
    late->AddComponent<DrawArea>();
    int firstsDrawn = 0;
    for (const auto& cell : WorldTool::CreateArea(m_home + 10, 3, true)) firstsDrawn += Bordered(cell.idx);
    EXPECT_EQ(firstsDrawn, 8) << "the renderer taken over from drew what was due";

    AddSquare(m_home + 4, own);
    AddSquare(m_home - 4, 99);
    const auto borderOf = [](int cell) -> std::shared_ptr<Material> {
        const auto materials = QuadOf(cell)->SharedMaterials();
        return materials.size() == 2 ? materials[1] : nullptr;
    };
    const int ownRim = WorldTool::CreateArea(m_home + 4, 3, true).front().idx;
    const int otherRim = WorldTool::CreateArea(m_home - 4, 3, true).front().idx;
    for (int frame = 0; frame < 60 && !borderOf(ownRim); ++frame) {
        player->SetAllianceId(own);
        Map().RemoveMpaArea(m_home + 3000);
        player->SetAllianceId(7);
        Run("Driver.Frames(1)");
    }
    ASSERT_TRUE(borderOf(otherRim)) << "the material came";
    EXPECT_EQ(borderOf(ownRim), borderOf(otherRim)) << "in the colour of the alliance the player has now";

    player->SetAllianceId(own);
    for (const int centre : {m_home + 4, m_home - 4}) Map().RemoveMpaArea(centre);
    late->Destroy();
    first->RemoveCastle(m_home + 10, [](int cell) { return QuadOf(cell); });
    EXPECT_EQ(BorderedQuads(), 0);
}

// The edit mode hides other alliances' borders and the castles' effects; a border material that comes after it was
// entered leaves them hidden until the mode is left.
TEST_F(WorldMarks, BordersWhoseMaterialComesInTheEditModeStayHiddenUntilItIsLeft) {
    const auto hidden = [] {
        Settle();
        int count = 0;
        for (const auto& quad : Map().MapRootNode()->Children()) {
            const auto materials = quad->GetComponent<MeshRenderer>()->SharedMaterials();
            count += materials.size() == 2 && materials[1] && materials[1]->IsKeywordEnabled("HIDE_EDGE");
        }
        return count;
    };
    LoadTheBundleAgain();
    const Handle<SceneObject> late = SceneObject::Create("LateBorders", OuterCityMgr::Instance()->ObjsRootNodeTrans());
    const Handle<DrawArea> borders = late->AddComponent<DrawArea>();
    AddSquare(m_home + 4, 99);
    AddSquare(m_home - 4, WorldContent::PlayerAlliance());
    const auto glow = [&]() -> Handle<Transform> {
        for (const auto& child : borders->GetTransform().Children()) {
            if (child->Name().starts_with("castle_glow")) return child;
        }
        return nullptr;
    };
    Map().SetEditMode(true, "3;2;1;2");
    Run("Driver.Frames(30)");
    EXPECT_EQ(hidden(), 8) << "the material came in the edit mode";
    ASSERT_TRUE(glow());
    EXPECT_FALSE(glow()->Owner().ActiveSelf());
    Map().SetEditMode(false, "");
    EXPECT_EQ(hidden(), 0);
    EXPECT_TRUE(glow()->Owner().ActiveSelf());
    Map().RemoveMpaArea(m_home + 4);
    Map().RemoveMpaArea(m_home - 4);
    late->Destroy();
}

// A player who joins an alliance on the map finds its castles marked as their own in the edit mode, and those of the
// alliance left as another's: the marks tell the alliances apart as the cursor's colour does, by the player's alliance
// at the time, not by the one that the player had as the map opened.
TEST_F(WorldMarks, TheCastlesOfAnAllianceJoinedOnTheMapAreMarkedAsThePlayersOwn) {
    const auto player = DataManager::Instance()->m_playerData;
    const int64_t before = player->AllianceId(), joined = before + 7;
    player->SetAllianceId(joined);
    Map().SetEditMode(true, "3;2;1;2");
    Map().AddAllianceCastle(m_home + 8, 5, joined);
    Map().AddAllianceCastle(m_home - 8, 5, before);
    std::map<int64_t, MARK_TILE_TYPE> looks;
    for (const auto& mark : Marks()->Children()) {
        const auto tile = mark->GetComponent<MarkTile>();
        if (tile->GetScale() == 5) looks[tile->GetGridData().allianceID] = tile->Look();
    }
    EXPECT_EQ(looks[joined], MARK_TILE_TYPE::Union_Building_Same);
    EXPECT_EQ(looks[before], MARK_TILE_TYPE::Union_Building_Dif);
    Map().SetEditMode(false, "");
    player->SetAllianceId(before);
}

TEST_F(WorldMarks, OnlyAnotherAlliancesRangeTurnsTheCursorRed) {
    const auto cursor = Marks()->Child(0)->GetComponent<MarkTile>();
    Run("LuaHelper.SetOuterCityEditMode(true, '1;2;1;2|5;0;6;2')"
        "LuaHelper.AddAllianceCastle(home, 5, LuaHelper.DataMgr().m_playerData.AllianceId)"
        "LuaHelper.AddAllianceCastle(home, 5, 99)");
    Pan(1);
    EXPECT_EQ(cursor->Look(), MARK_TILE_TYPE::WhiteFrame);
    Run("LuaHelper.CreateAllianceArea(home + 4, 5, 99)");
    Pan(1);
    EXPECT_EQ(cursor->Look(), MARK_TILE_TYPE::RedFrame);
    Run("LuaHelper.SetOuterCityEditMode(false, '')");
    EXPECT_EQ(cursor->Look(), MARK_TILE_TYPE::HighLight);
    EXPECT_EQ(cursor->GetScale(), 1);
}

// Each look is the diamond inscribed in its cell of the atlas, three cells across and two down, counted row by row
// from the top left, each corner 0.0015 inside its cell.
TEST_F(WorldMarks, EachLookIsTheDiamondInItsCellOfTheAtlas) {
    OwnMarks own;
    const float third = 1.0f / 3, in = 0.0015f;
    const std::pair<MARK_TILE_TYPE, MarkTile::Coordinates> cases[] = {
        {MARK_TILE_TYPE::HighLight, {{{third / 2, 1 - in}, {third - in, 0.75f}, {third / 2, 0.5f + in}, {in, 0.75f}}}},
        {MARK_TILE_TYPE::None,
         {{{2.5f * third, 1 - in}, {1 - in, 0.75f}, {2.5f * third, 0.5f + in}, {2 * third + in, 0.75f}}}},
        {MARK_TILE_TYPE::Union_Building_Same,
         {{{third / 2, 0.5f - in}, {third - in, 0.25f}, {third / 2, in}, {in, 0.25f}}}},
        {MARK_TILE_TYPE::WhiteFrame,
         {{{2.5f * third, 0.5f - in}, {1 - in, 0.25f}, {2.5f * third, in}, {2 * third + in, 0.25f}}}}};
    for (const auto& [look, corners] : cases) {
        const MarkTile::Coordinates made = own.marks.RefreshUV(static_cast<int>(look));
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_LT(glm::distance(made[corner], corners[corner]), 1e-5f)
                << "look " << static_cast<int>(look) << ", corner " << corner;
        }
    }
}

// A placement entered on a cell of the map's rim is moved a cell inwards, on each side, and at a corner on both.
TEST_F(WorldMarks, APlacementEnteredOnTheMapsRimMovesInwards) {
    const int last = WorldTool::numberTilesX - 1;
    const std::pair<Vector2, Vector2> cases[] = {{{0, 100}, {1, 100}},
                                                 {{100, 0}, {100, 1}},
                                                 {{last, 100}, {last - 1, 100}},
                                                 {{100, last}, {100, last - 1}},
                                                 {{0, 0}, {1, 1}},
                                                 {{last, last}, {last - 1, last - 1}},
                                                 {{1, 100}, {1, 100}}};
    OwnMarks own;
    for (const auto& [from, to] : cases) {
        own.marks.ChangeEditMode(true, WorldTool::GridPosToIdx(from), "1;2;1;2");
        const auto placed = own.Placement();
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(WorldTool::IdxToGirdPos(WorldTool::WorldPosToIdx(placed[0]->GetPos())), to)
            << from.x << ", " << from.y;
        own.marks.ChangeEditMode(false, 0, "");
    }
}

// A placement at the map's west side, moved a cell inwards, still reaches beyond it: it is not offered, and its mark
// beyond the side stands there, not on a cell at the other side of the map.
TEST_F(WorldMarks, APlacementReachingBeyondTheMapsSideIsNotOffered) {
    OwnMarks own;
    const int row = 100;
    own.marks.ChangeEditMode(true, WorldTool::GridPosToIdx(3, row), "3;2;1;2");
    ASSERT_EQ(own.marks.GetCurIdx(), WorldTool::GridPosToIdx(3, row)) << "a free square two cells in";
    own.marks.ChangeEditMode(false, 0, "");
    own.marks.ChangeEditMode(true, WorldTool::GridPosToIdx(0, row), "3;2;1;2");
    EXPECT_EQ(own.marks.GetCurIdx(), -1);
    ASSERT_EQ(own.Placement().size(), 9u);
    for (const auto& mark : own.Placement()) EXPECT_LT(mark->GetPos().x, 4) << mark->GetPos().z;
    // Moved on, the square fits, and its marks all stand on it.
    own.marks.Move(WorldTool::GridPosToIdx(3, row));
    EXPECT_EQ(own.marks.GetCurIdx(), WorldTool::GridPosToIdx(3, row));
    std::set<int> placed;
    for (const auto& mark : own.Placement()) placed.insert(WorldTool::WorldPosToIdx(mark->GetPos()));
    EXPECT_EQ(placed, Square(WorldTool::GridPosToIdx(3, row)));
    own.marks.ChangeEditMode(false, 0, "");

    // So at the top, where the indices of the row above are negative and decode to cells far off.
    const int column = 100;
    own.marks.ChangeEditMode(true, WorldTool::GridPosToIdx(column, 0), "4;2;1;2");
    EXPECT_EQ(own.marks.GetCurIdx(), -1);
    ASSERT_EQ(own.Placement().size(), 16u);
    for (const auto& mark : own.Placement()) {
        EXPECT_NEAR(mark->GetPos().x, column, 3);
        EXPECT_GT(mark->GetPos().z, -8);
    }
    own.marks.ChangeEditMode(false, 0, "");
}

// The entries of a grid text are laid out from the largest side down: a placement of side 3 and a cursor grown to side
// 2, which, its side being even, stands one unit further along z. Of two cursor entries the smaller is laid out last.
TEST_F(WorldMarks, AGridTextIsLaidOutFromItsLargestSideDown) {
    OwnMarks own;
    const int cell = FreeCell(3);
    own.marks.ChangeEditMode(true, cell, "3;2;1;2|2;0;6;2");
    const auto placed = own.Placement();
    ASSERT_EQ(placed.size(), 9u);
    for (const auto& mark : placed) EXPECT_EQ(mark->Look(), MARK_TILE_TYPE::HighLight);
    EXPECT_EQ(own.marks.GetCurIdx(), cell);
    const Handle<MarkTile> cursor = own.Cursor();
    EXPECT_EQ(cursor->GetScale(), 2);
    EXPECT_EQ(cursor->Look(), MARK_TILE_TYPE::WhiteFrame);
    EXPECT_LT(glm::distance(cursor->GetPos(), WorldTool::IdxToWorldPos(cell) + Vector3(0, 0.01f, 1)), 1e-5f);
    EXPECT_LT(glm::distance(placed[0]->GetPos().y, 0.02f), 1e-5f) << "placement marks lie higher than the cursor";
    own.marks.ChangeEditMode(false, 0, "");

    own.marks.ChangeEditMode(true, cell, "1;0;6;2|2;0;1;2");
    EXPECT_EQ(cursor->GetScale(), 1);
    EXPECT_EQ(cursor->Look(), MARK_TILE_TYPE::WhiteFrame);
}

// A cell that the scripts' check answers nothing about may be used; one that it answers false about may not.
TEST_F(WorldMarks, ACellThatTheScriptsCheckAnswersNothingAboutMayBeUsed) {
    OwnMarks own;
    const int cell = FreeCell(3);
    Run("canUse = HostLuaHelper.GetCurrentGridCanUse");
    const std::pair<const char*, bool> cases[] = {
        {"function() end", true}, {"function() return false end", false}, {"function() return true end", true}};
    for (const auto& [check, usable] : cases) {
        Run(std::string("HostLuaHelper.GetCurrentGridCanUse = ") + check);
        own.marks.ChangeEditMode(true, cell, "3;2;1;2");
        EXPECT_EQ(own.marks.GetCurIdx(), usable ? cell : -1) << check;
        for (const auto& mark : own.Placement())
            EXPECT_EQ(mark->Look(), usable ? MARK_TILE_TYPE::HighLight : MARK_TILE_TYPE::RedFrame) << check;
        own.marks.ChangeEditMode(false, 0, "");
    }
    Run("HostLuaHelper.GetCurrentGridCanUse = canUse");
}

// In the edit mode the cursor's own calls change nothing: the cursor stays where the placement put it, hidden, and the
// placement stays whole.
TEST_F(WorldMarks, TheCursorsCallsChangeNothingInTheEditMode) {
    OwnMarks own;
    const int cell = FreeCell(3);
    const auto calls = std::initializer_list<std::pair<const char*, std::function<void()>>>{
        {"ShowGrid", [&] { own.marks.ShowGrid(cell + 40, MARK_TILE_TYPE::WhiteFrame); }},
        {"SetHTileType", [&] { own.marks.SetHTileType(MARK_TILE_TYPE::WhiteFrame); }},
        {"HideGrid", [&] { own.marks.HideGrid(); }},
        {"ShowMultiGrid", [&] { own.marks.ShowMultiGrid(cell + 40, "2;2;1;1"); }}};
    for (const auto& [name, call] : calls) {
        own.marks.ChangeEditMode(true, cell, "3;2;1;2");
        const Handle<MarkTile> cursor = own.Cursor();
        const Vector3 at = cursor->GetPos();
        call();
        EXPECT_EQ(cursor->GetPos(), at) << name;
        EXPECT_EQ(cursor->Look(), MARK_TILE_TYPE::None) << name;
        EXPECT_EQ(own.Placement().size(), 9u) << name;
        own.marks.ChangeEditMode(false, 0, "");
    }
}

// Another alliance's range turns the cursor red where the two squares, each of half its side, cross: a range of side 5
// four cells east crosses a cursor of side 5, one ten cells east does not. The player's own alliance's never does.
TEST_F(WorldMarks, ARangeTurnsTheCursorRedWhereTheHalvesOfTheSquaresCross) {
    OwnMarks own;
    const int cell = FreeCell(3);
    const int64_t ownAlliance = DataManager::Instance()->m_playerData->AllianceId();
    const struct {
        int east;
        int64_t alliance;
        MARK_TILE_TYPE look;
    } cases[] = {{10, 99, MARK_TILE_TYPE::WhiteFrame},
                 {2, ownAlliance, MARK_TILE_TYPE::WhiteFrame},
                 {4, 99, MARK_TILE_TYPE::RedFrame}};
    own.marks.ChangeEditMode(true, cell, "1;2;1;2|5;0;6;2");
    for (const auto& each : cases) {
        own.marks.AddAllianceCastle(cell + each.east, 5, each.alliance);
        EXPECT_EQ(own.Cursor()->Look(), each.look) << each.east << " east, alliance " << each.alliance;
    }
}

// A placement moved to a column of the other parity keeps its shape, whose cells lie half a row lower there: a square
// of even side is then the mirror of its first shape, and one row further.
TEST_F(WorldMarks, APlacementMovedToAnyCellKeepsItsSquare) {
    OwnMarks own;
    const int cell = FreeCell(3);
    for (const int side : {2, 3, 4}) {
        for (const int start : {cell, cell + 1}) {
            own.marks.ChangeEditMode(true, start, fmt::format("{};2;1;2", side));
            for (const int to : {start + 1, start + 2, start + 3 + WorldTool::numberTilesX, start - 1}) {
                own.marks.Move(to);
                std::set<int> placed;
                for (const auto& mark : own.Placement()) placed.insert(WorldTool::WorldPosToIdx(mark->GetPos()));
                EXPECT_EQ(placed, Square(to, side)) << "side " << side << " from " << start << " to " << to;
            }
            own.marks.ChangeEditMode(false, 0, "");
        }
    }
}

// A handler of the mode's entry or leaving that fails has its error logged, not thrown at the script that entered or
// left the mode, and the mode stands entered: a castle that the handler added before failing turns the cursor red.
TEST_F(WorldMarks, AnEditModeWhoseEntryOrLeavingAScriptFailsToHearIsEnteredAndLeftAndTheCallerHearsNoError) {
    const auto cursor = Marks()->Child(0)->GetComponent<MarkTile>();
    Run(R"(GameEvent.On(52, function()
               LuaHelper.AddAllianceCastle(home, 5, 99)
               error('the handler fails')
           end)
           assert(pcall(LuaHelper.SetOuterCityEditMode, true, '1;2;1;2|5;0;6;2'), 'the error reached the caller')
           assert(LuaHelper.GetEditMode()))");
    EXPECT_NE(m_game.TakeProblems().find("the handler fails"), std::string::npos);
    EXPECT_EQ(cursor->Look(), MARK_TILE_TYPE::RedFrame);
    Run(R"(GameEvent.On(51, function() error('the handler fails again') end)
           assert(pcall(LuaHelper.SetOuterCityEditMode, false, ''), 'the error reached the caller')
           assert(not LuaHelper.GetEditMode()))");
    EXPECT_NE(m_game.TakeProblems().find("the handler fails again"), std::string::npos);
    EXPECT_EQ(cursor->Look(), MARK_TILE_TYPE::HighLight);
}

// Alliance ids are the server's 64 bits. One past 32 bits, given to the form that builds the rim itself, lost its high
// bits: the player's own castle had no glow, and in the edit mode stood as another alliance's.
TEST_F(WorldMarks, ACastleKeepsAllOfItsAlliancesIdWhicheverFormDrawsIt) {
    const auto player = DataManager::Instance()->m_playerData;
    const int64_t own = player->AllianceId();
    player->SetAllianceId((int64_t{1} << 32) + 7);
    const int glows = Glows();
    Run("LuaHelper.CreateAllianceArea(home + 4, 3, 2 ^ 32 + 7)"
        "LuaHelper.CreateAllianceArea(home - 4, 3, 7)"
        "GameFramework.OuterCityMgr.Instance:CreateAllianceArea(home + 10, 3, 2 ^ 32 + 7,"
        "    GameFramework.WorldTool.CreateArea(home + 10, 3, true))"
        "Driver.Frames(30)");
    EXPECT_EQ(Glows(), glows + 2) << "each of the player's own castles glows, and only they";

    for (const int centre : {m_home + 4, m_home - 4, m_home + 10}) Map().RemoveMpaArea(centre);
    player->SetAllianceId(own);
}

// The map's first cell has the index 0, and a castle there heads the squares it overlaps as any castle does: the later
// one is in its outline only, and once it goes the first is drawn again whole. Both pairs of centres overlap alike;
// the cells are those round home, where the quads stream.
TEST_F(WorldMarks, ACastleOnTheFirstCellHoldsTheSquaresItOverlapsAsAnyOther) {
    const int east = WorldTool::GridPosToIdx(WorldTool::IdxToGirdPos(m_home) + Vector2(2, 0));
    const auto cellsOf = [](int centre) {
        auto cells = WorldTool::CreateArea(centre, 5, false);
        for (auto& cell : cells) cell.belongAlliance = 7;
        return cells;
    };
    for (const int first : {m_home, 0}) {
        Map().DrawMapArea(first, 5, 7, cellsOf(m_home), false);
        Map().DrawMapArea(first + 1, 5, 7, cellsOf(east), false);
        std::vector<int> cutOff;
        for (const auto& cell : WorldTool::CreateArea(m_home, 5, true)) {
            if (!Bordered(cell.idx)) cutOff.push_back(cell.idx);
        }
        ASSERT_FALSE(cutOff.empty()) << "the later square covers some of the first's rim";
        Map().RemoveMpaArea(first + 1);
        for (const int cell : cutOff) EXPECT_TRUE(Bordered(cell)) << "first castle on " << first << ", cell " << cell;
        Map().RemoveMpaArea(first);
        EXPECT_EQ(BorderedQuads(), 0) << first;
    }
}

TEST_F(WorldMarks, ALargeTerritorySwallowsAnyNumberOfSmallOnes) {
    const auto add = [](int centre, int side) {
        Map().DrawMapArea(centre, side, 7, WorldTool::CreateArea(centre, side, false), false);
    };
    add(m_home, 61);
    for (int east = -13; east <= 13; east += 2) add(m_home + east, 7);
    EXPECT_EQ(BorderedQuads(), 0);
    EXPECT_EQ(DrawArea::Instance()->SideOf(m_home + 60), Edge::rightTop);
    Map().RemoveMpaArea(m_home);
    EXPECT_GT(BorderedQuads(), 0);
    EXPECT_EQ(DrawArea::Instance()->SideOf(m_home + 60), Edge::center);
}

TEST_F(WorldMarks, RoutesAreSplitClippedAndDeleted) {
    const auto routes = DrawLineTool::Instance();
    const Vector2 at = routes->V3ToV2(WorldTool::IdxToWorldPos(m_home));
    const uint32_t part = routes->AddLine({0, at - Vector2(15, 0), at + Vector2(15, 0), Color(1, 1, 1, 1), 1, true});
    routes->AddLine({0, at - Vector2(100, 0), at, Color(1, 1, 1, 1)});
    routes->AddLine({0, at, at, Color(1, 1, 1, 1)});
    Run("Driver.Frames(1)");
    const MeshData& mesh = routes->LinesMesh().Data();
    ASSERT_EQ(mesh.positions.size(), 16u);
    EXPECT_FLOAT_EQ(mesh.positions[0].x, at.x + 5);
    EXPECT_FLOAT_EQ(mesh.positions[6].x, at.x - 5);
    EXPECT_EQ(mesh.colors[0].a + mesh.colors[6].a, 0);
    EXPECT_NEAR(mesh.uvs[0][8].y, 80 / 0.2f, 0.01f);
    EXPECT_EQ(mesh.positions[15].x, at.x);

    routes->DelLine(part);
    Run("Driver.Frames(1)");
    EXPECT_EQ(mesh.positions.size(), 8u);
}

// A scene laid over the map hides it with all that it draws, its routes too: a camera of that scene that looks at the
// map's layer and window, as the battle's, sees none of them.
TEST_F(WorldMarks, RoutesAreNotDrawnWhileASceneLaidOverTheMapHidesIt) {
    const auto routes = DrawLineTool::Instance();
    const Vector2 at = routes->V3ToV2(WorldTool::IdxToWorldPos(m_home));
    routes->AddLine({0, at - Vector2(3, 0), at + Vector2(3, 0), Color(1, 1, 1, 1)});
    Run("Driver.Frames(2)");
    const auto watcher = SceneObject::Create("route watcher")->AddComponent<Camera>();
    watcher->SetCullingMask(Layers::Bit(Layers::FromName("OpenCountry")));
    watcher->SetClearMode(ClearMode::Color);
    watcher->SetBackgroundColor(Color(0, 0, 0, 1));
    watcher->SetTargetTexture(RenderTexture::Create({64, 64, 16}));
    watcher->GetTransform().SetPosition({at.x, 4, at.y});
    watcher->GetTransform().SetEulerAngles({90, 0, 0});
    const auto litPixels = [&] {
        Run("Driver.Frames(2)");
        const Image picture = watcher->TargetTexture()->ReadPixels();
        int lit = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) lit += picture.At(x, y)[0] + picture.At(x, y)[1] > 0;
        }
        return lit;
    };
    ASSERT_GT(litPixels(), 0) << "the route is drawn for a camera that looks at it while the map shows";
    Run(R"(LuaHelper.SwitchScene(4, 1)
           Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 4 end, "the battle"))");
    EXPECT_EQ(litPixels(), 0);
    Run(R"(LuaHelper.UnloadCurScene()
           Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 2 end, "the map again"))");
    EXPECT_GT(litPixels(), 0) << "and again once the map shows";
    watcher->Owner().Destroy();
}

TEST_F(WorldMarks, ScriptsMayGiveARoutesPartFlagBeforeItsEndsOrItsColour) {
    // First between points, then between cells, in both orders of the arguments.
    Run(R"(local at = LuaHelper.IdxToWorldPos(home)
           routes = {
               LuaHelper.DrawLine(true, at.x - 15, 0, at.z, at.x + 15, 0, at.z, 1, 1, 1, 1, 2),
               LuaHelper.DrawLine(at.x, 0, at.z, at.x + 1, 0, at.z, 1, 1, 1, 1, 2, false),
               LuaHelper.DrawLine(home, home + 2, 1, 1, 1, 1, false, 1, 0.5, 0.5, 1, 3, true),
               LuaHelper.DrawLine(home, home + 4, 1, 1, 1, 1, 1, 0.5, 0.5, 1, 3, false, true),
           }
           for _, id in ipairs(routes) do assert(id > 0) end
           Driver.Frames(1))");
    const MeshData& mesh = DrawLineTool::Instance()->LinesMesh().Data();
    ASSERT_EQ(mesh.positions.size(), 20u) << "a split line of two pieces and three whole ones";
    EXPECT_EQ(mesh.colors[0].a + mesh.colors[6].a, 0) << "the split one fades towards its middle";
    EXPECT_EQ(mesh.tangents[0].x, 2);
    EXPECT_EQ(mesh.colors[12].g, 0.5f);
    EXPECT_EQ(mesh.tangents[12].x, 3);
    Run("for _, id in ipairs(routes) do LuaHelper.DelLine(id) end Driver.Frames(1)");
}

TEST_F(WorldMarks, AlliesShareAnOutlineThatSurvivesStreaming) {
    const int neighbour = WorldTool::WorldPosToIdx(WorldTool::IdxToWorldPos(m_home) + Vector3(3, 0, 3));
    const int northCorner = WorldTool::WorldPosToIdx(WorldTool::IdxToWorldPos(m_home) + Vector3(0, 0, 2));
    AddSquare(m_home, 7);
    AddSquare(neighbour, 8);
    EXPECT_EQ(BorderedQuads(), 16);
    Map().RemoveMpaArea(neighbour);
    AddSquare(neighbour, 7);
    EXPECT_EQ(BorderedQuads(), 14);
    EXPECT_EQ(DrawArea::Instance()->SideOf(northCorner), Edge::left);

    Run("LuaHelper.GoToIdx(home + 100) LuaHelper.GoToIdx(home)");
    EXPECT_EQ(BorderedQuads(), 0);
    Run("LuaHelper.checkGridListInDraw(nil)"
        "LuaHelper.checkGridListInDraw(GameFramework.WorldTool.CreateArea(home, 3, true))");
    EXPECT_EQ(BorderedQuads(), 7);
}

// A quad that streams in while a rebuild is due waits for the scripts to ask for its border, as it does when the
// rebuild was carried out at the registration.
TEST_F(WorldMarks, AQuadThatStreamsInWhileARebuildIsDueWaitsForTheScriptsToAskForItsBorder) {
    const int far = m_home + 100;
    const int rim = WorldTool::CreateArea(far, 3, true).front().idx;
    AddSquare(far, 99);
    Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
    camera.SetPosition(camera.Position() + WorldTool::IdxToWorldPos(far) - WorldTool::IdxToWorldPos(m_home));
    Run("Driver.Frames(1)");
    EXPECT_FALSE(Bordered(rim));
    Run("LuaHelper.checkGridListInDraw(GameFramework.WorldTool.CreateArea(home + 100, 3, true))");
    EXPECT_TRUE(Bordered(rim));
    Map().RemoveMpaArea(far);
}

// The same where no quad streams out before it, as when the first window streams in or the ground's template comes
// late: the quad laid carries out the rebuild that fell due before it, not the frame after it.
TEST_F(WorldMarks, AQuadLaidWhileARebuildIsDueWhereNoneWentBeforeItWaitsForItsBorder) {
    GroundQuads ground;
    const DrawArea::Ground quads = [&ground](int cell) -> Handle<MeshRenderer> {
        BufferItem* quad = ground.Find(cell);
        return quad ? quad->RefMeshRender() : nullptr;
    };
    const int far = m_home + 100;
    auto cells = WorldTool::CreateArea(far, 3, true);
    for (auto& cell : cells) cell.belongAlliance = 99;
    const int rim = cells.front().idx;
    DrawArea::Instance()->AddCastle(far, 3, 99, cells, quads);
    ground.Add(rim, 810, WorldTool::IdxToWorldPos(rim));
    ASSERT_TRUE(ground.Find(rim));
    Settle();
    EXPECT_EQ(ground.Find(rim)->RefMeshRender()->SharedMaterials().size(), 1u) << "a border before the scripts asked";
    DrawArea::Instance()->RemoveCastle(far, quads);
    Settle();
    ground.Clear();
}

// A script's cells may say anything of where they lie: a rim cell placed beyond any grid finds no partner.
TEST_F(WorldMarks, ATerritoryWhoseCellsLieBeyondTheGridIsDrawnWithoutPartners) {
    Run(R"(local cells = GameFramework.WorldTool.CreateArea(home, 3, true)
           for _, cell in ipairs(cells) do
               cell.belongAlliance = 7
               cell.pos = Vector2.New(cell.pos.x - 4e9, cell.pos.y - 4e9)
           end
           LuaHelper.DrawMapArea(home, 3, 7, cells)
           Driver.Frames(1))");
    EXPECT_EQ(BorderedQuads(), 8);
}

// A square at the map's west side reaches beyond it, where an index would name a cell of the neighbouring row at the
// east side: its border stands on the map's own cells only, and finds no partner at the other side, where the outline
// of an ally's square there stays whole.
TEST_F(WorldMarks, ATerritoryAtTheMapsSideIsDrawnOnItsOwnSideOnly) {
    const auto square = [](const Vector2& centre) {
        auto cells = WorldTool::CreateArea(WorldTool::GridPosToIdx(centre), 5, true);
        for (auto& cell : cells) cell.belongAlliance = 7;
        return cells;
    };
    // Of the cells on the map, or of those beyond its side where their indices would lie, as the arithmetic has it.
    const auto sides = [](const std::vector<WorldTool::OffSetData>& cells, bool beyond) {
        std::map<std::pair<int, int>, Edge> seen;
        for (const auto& cell : cells) {
            const int x = static_cast<int>(cell.pos.x), y = static_cast<int>(cell.pos.y);
            if ((x < 0) == beyond) seen[{x, y}] = DrawArea::Instance()->SideOf(x + y * WorldTool::numberTilesX);
        }
        return seen;
    };
    const auto west = square({1, 300});
    Map().DrawMapArea(WorldTool::GridPosToIdx(1, 300), 5, 7, west, false);
    for (const auto& [at, side] : sides(west, true)) {
        EXPECT_EQ(side, Edge::center) << "beyond the side, at " << at.first << ", " << at.second;
    }
    const auto alone = sides(west, false);
    for (int row = 297; row <= 303; ++row) {
        const int centre = WorldTool::GridPosToIdx(717 + row % 2, row);
        const auto east = square(WorldTool::IdxToGirdPos(centre));
        Map().DrawMapArea(centre, 5, 7, east, false);
        EXPECT_EQ(sides(west, false), alone) << "an ally at the east side, row " << row;
        Map().RemoveMpaArea(centre);
    }
    Map().RemoveMpaArea(WorldTool::GridPosToIdx(1, 300));
    Settle();
}

// Squares to the north-east and south-east of the home one meet both lines of its eastern corner, which then keeps
// neither, whichever of the three is drawn first.
TEST_F(WorldMarks, ACornerThatMeetsTwoAlliesKeepsNoLine) {
    const auto cellAt = [this](float x, float z) {
        return WorldTool::WorldPosToIdx(WorldTool::IdxToWorldPos(m_home) + Vector3(x, 0, z));
    };
    const int north = cellAt(3, 3), south = cellAt(3, -3), corner = cellAt(2, 0);
    for (const std::vector<int>& order : {std::vector{m_home, north, south}, std::vector{north, south, m_home}}) {
        for (const int centre : order) AddSquare(centre, 7);
        EXPECT_EQ(DrawArea::Instance()->SideOf(corner), Edge::center) << "first " << order[0];
        EXPECT_EQ(DrawArea::Instance()->SideOf(cellAt(3, 1)), Edge::right);
        EXPECT_EQ(DrawArea::Instance()->SideOf(cellAt(3, -1)), Edge::top);
        EXPECT_EQ(BorderedQuads(), 19);
        for (const int centre : order) Map().RemoveMpaArea(centre);
        EXPECT_EQ(BorderedQuads(), 0);
    }
}

// Where the rims of two allied squares that overlap meet on one cell, the cell keeps the edge that both of its sides
// have: of two corners the half they share, of a corner and a straight side that side if it is one of the corner's
// halves; two straight sides, or two corners with no half in common, leave no line. Another alliance's rim on that
// cell is not merged, and the later square's stands.
TEST_F(WorldMarks, RimsOfAlliedSquaresThatMeetOnACellKeepTheEdgeTheyShare) {
    const int west = m_home, east = WorldTool::GridPosToIdx(WorldTool::IdxToGirdPos(m_home) + Vector2(2, 0));
    const int shared = WorldTool::GridPosToIdx(WorldTool::IdxToGirdPos(m_home) + Vector2(0, 8));
    const DrawArea::Ground none = [](int) { return Handle<MeshRenderer>(); };
    const auto rim = [shared](Edge side, int64_t alliance = 7) {
        WorldTool::OffSetData cell;
        cell.idx = shared;
        cell.pos = WorldTool::IdxToGirdPos(shared);
        cell.isEdge = true;
        cell.side = side;
        cell.belongAlliance = alliance;
        return std::vector{cell};
    };
    using enum Edge;
    const std::tuple<Edge, Edge, Edge> cases[] = {{left, top, center},
                                                  {left, right, center},
                                                  {top, bottom, center},
                                                  {leftBottom, rightBottom, bottom},
                                                  {leftTop, rightTop, top},
                                                  {leftBottom, leftTop, left},
                                                  {rightBottom, rightTop, right},
                                                  {leftBottom, rightTop, center},
                                                  {rightBottom, leftTop, center},
                                                  {leftBottom, left, left},
                                                  {leftBottom, bottom, bottom},
                                                  {leftTop, bottom, center},
                                                  {rightTop, top, top},
                                                  {rightTop, right, right},
                                                  {rightBottom, left, center},
                                                  {left, left, left}};
    for (const auto& [first, second, kept] : cases) {
        for (const bool swapped : {false, true}) {
            DrawArea::Instance()->AddCastle(west, 5, 7, rim(swapped ? second : first), none);
            DrawArea::Instance()->AddCastle(east, 5, 7, rim(swapped ? first : second), none);
            EXPECT_EQ(DrawArea::Instance()->SideOf(shared), kept)
                << static_cast<int>(first) << " and " << static_cast<int>(second) << (swapped ? ", swapped" : "");
            DrawArea::Instance()->RemoveCastle(west, none);
            DrawArea::Instance()->RemoveCastle(east, none);
            EXPECT_EQ(DrawArea::Instance()->SideOf(shared), center);
        }
    }
    // Another alliance's rim is not merged with this one's: the later square's cell stands as it is.
    for (const bool swapped : {false, true}) {
        DrawArea::Instance()->AddCastle(west, 5, 7, rim(swapped ? top : left), none);
        DrawArea::Instance()->AddCastle(east, 5, 8, rim(swapped ? left : top, 8), none);
        EXPECT_EQ(DrawArea::Instance()->SideOf(shared), swapped ? left : top) << "another alliance's";
        DrawArea::Instance()->RemoveCastle(west, none);
        DrawArea::Instance()->RemoveCastle(east, none);
    }
}

// A region's castles come one after another, each rebuilding every outline. Each quad then shows what drawing its cell
// afresh would show: a rebuild that finds a cell drawn as it should be leaves it so.
TEST_F(WorldMarks, ARegionArrivingCastleByCastleLeavesEveryQuadAsDrawingItAfreshWould) {
    const Vector2 home = WorldTool::IdxToGirdPos(m_home);
    std::vector<int> centres;
    for (int n = 0; n < 60; ++n) {
        const int centre = WorldTool::GridPosToIdx(home + Vector2(n % 8 * 3 - 12, n / 8 * 2 - 8));
        const int64_t alliance = 1 + n * 7 % 3;
        auto cells = WorldTool::CreateArea(centre, 3 + n % 2, true);
        for (auto& cell : cells) cell.belongAlliance = alliance;
        Map().DrawMapArea(centre, 3 + n % 2, alliance, cells, false);
        centres.push_back(centre);
    }
    const auto borders = DrawArea::Instance();
    Settle();
    int compared = 0;
    for (const auto& quad : Map().MapRootNode()->Children()) {
        const Handle<MeshRenderer> render = quad->GetComponent<MeshRenderer>();
        if (render->SharedMaterials().size() != 2) continue;
        const int cell = WorldTool::WorldPosToIdx(quad->Position());
        const MeshData before = render->OwnMesh()->Data();
        const auto materials = render->SharedMaterials();
        const std::optional<DrawArea::DrawAreaData> drawn = borders->RemoveGrid(cell);
        ASSERT_TRUE(drawn) << cell;
        EXPECT_EQ(drawn->side, borders->SideOf(cell)) << cell;
        borders->DrawGrid(*drawn);
        const MeshData& after = render->OwnMesh()->Data();
        EXPECT_EQ(after.uvs, before.uvs) << cell;
        EXPECT_EQ(after.positions, before.positions) << cell;
        EXPECT_EQ(after.indices, before.indices) << cell;
        EXPECT_EQ(render->SharedMaterials(), materials) << cell;
        ++compared;
    }
    EXPECT_GT(compared, 40);
    for (const int centre : centres) Map().RemoveMpaArea(centre);
    EXPECT_EQ(BorderedQuads(), 0);
}

// A castle sent again with other cells keeps its outline until the next rebuild, which takes the border off the cells
// it no longer lists; its removal takes them off too.
TEST_F(WorldMarks, ACastleSentAgainWithFewerCellsLeavesNoBorderOnThoseItDropped) {
    const int far = m_home + 200;
    for (const bool rebuildFirst : {true, false}) {
        AddSquare(m_home, 7);
        Map().DrawMapArea(m_home, 3, 7, WorldTool::CreateArea(m_home, 1, true), false);
        EXPECT_EQ(BorderedQuads(), 8) << "nothing is drawn again at once";
        if (rebuildFirst) {
            AddSquare(far, 7);
            EXPECT_EQ(BorderedQuads(), 1);
            EXPECT_EQ(DrawArea::Instance()->SideOf(m_home + 1), Edge::center);
            Map().RemoveMpaArea(far);
        }
        Map().RemoveMpaArea(m_home);
        EXPECT_EQ(BorderedQuads(), 0) << rebuildFirst;
    }
}

// Squares of two alliances that overlap and list all their cells: where the later one's inside covers the earlier
// one's rim, the later one's cells stand, so that rim loses the border that the earlier square drew while alone, and
// does not come back when its cell streams in again.
TEST_F(WorldMarks, ARimThatAnotherAlliancesSquareCoversLosesTheBorderItHadAlone) {
    const int east = WorldTool::GridPosToIdx(WorldTool::IdxToGirdPos(m_home) + Vector2(2, 0));
    std::set<int> covered;
    for (const WorldTool::OffSetData& cell : WorldTool::CreateArea(east, 5, false)) {
        if (!cell.isEdge) covered.insert(cell.idx);
    }
    std::vector<int> rim;
    for (const WorldTool::OffSetData& cell : WorldTool::CreateArea(m_home, 5, true)) {
        if (covered.contains(cell.idx)) rim.push_back(cell.idx);
    }
    ASSERT_FALSE(rim.empty());
    const auto add = [](int centre, int64_t alliance) {
        auto cells = WorldTool::CreateArea(centre, 5, false);
        for (auto& cell : cells) cell.belongAlliance = alliance;
        Map().DrawMapArea(centre, 5, alliance, cells, false);
    };
    add(m_home, 1);
    for (const int cell : rim) ASSERT_TRUE(Bordered(cell)) << cell;
    add(east, 2);
    for (const int cell : rim) {
        EXPECT_FALSE(Bordered(cell)) << cell;
        EXPECT_EQ(DrawArea::Instance()->SideOf(cell), Edge::center) << cell;
    }
    Map().RemoveMpaArea(east);
    Map().RemoveMpaArea(m_home);
    EXPECT_EQ(BorderedQuads(), 0);
}

// A server's bursts: castles twice, out of order, far outside the window, removed before they came or in the middle of
// their region, with their rims or their whole squares. Once all are gone no cell keeps a border.
TEST_F(WorldMarks, BurstsOfTerritoriesLeaveNoBorderOnceTheirCastlesAreGone) {
    std::mt19937 random(8113);
    const Vector2 home = WorldTool::IdxToGirdPos(m_home);
    std::set<int> centres;
    for (int burst = 0; burst < 6; ++burst) {
        for (int n = 0; n < 40; ++n) {
            const bool far = random() % 8 == 0;
            const Vector2 at = home +
                               Vector2(static_cast<float>(random() % 24) - 12, static_cast<float>(random() % 16) - 8) +
                               Vector2(far ? 200 : 0, 0);
            const int centre = WorldTool::GridPosToIdx(at), side = 2 + static_cast<int>(random() % 4);
            if (random() % 5 == 0) {
                Map().RemoveMpaArea(centre);
                centres.erase(centre);
                continue;
            }
            const int64_t alliance = 1 + random() % 3;
            auto cells = WorldTool::CreateArea(centre, side, random() % 3 != 0);
            for (auto& cell : cells) cell.belongAlliance = alliance;
            Map().DrawMapArea(centre, side, alliance, cells, false);
            centres.insert(centre);
        }
        Run("Driver.Frames(1)");
    }
    EXPECT_GT(BorderedQuads(), 0);
    for (const int centre : centres) Map().RemoveMpaArea(centre);
    EXPECT_EQ(BorderedQuads(), 0);
}

// A server sends a crowded region at once: the castles' outlines are rebuilt once, before the frame draws, so that the
// burst looks up the ground of the rim cells as often as one rebuild does, not once for every castle that came later.
TEST_F(WorldMarks, ABurstOfCastlesIsRebuiltOnceBeforeTheFrameDraws) {
    std::map<int, int> asked;
    const DrawArea::Ground ground = CountingGround(asked);
    const Vector2 home = WorldTool::IdxToGirdPos(m_home);
    // Lone squares and overlapping rows, of two alliances.
    const std::vector<int> centres = AddSquares(40, ground, [&home](int n) {
        return std::pair(home + (n < 20 ? Vector2(n % 5 * 5 - 10, n / 5 * 4 - 8) : Vector2(n % 10 * 2 - 9, 9 + n / 30)),
                         int64_t{1 + n % 2});
    });
    const std::map<int, int> burst = std::exchange(asked, {});
    OneRebuild(ground);
    ASSERT_GT(asked.size(), 100u);
    EXPECT_EQ(burst, asked);
    EXPECT_GT(BorderedQuads(), 100);
    for (const int centre : centres) Map().RemoveMpaArea(centre);
    EXPECT_EQ(BorderedQuads(), 0);
}

// A server takes a crowded region away at once: castles that the rebuild groups with others are removed before it is
// carried out, so that the burst looks up the ground as often as one rebuild of those that stay does.
TEST_F(WorldMarks, ABurstOfRemovalsIsRebuiltOnceBeforeTheFrameDraws) {
    std::map<int, int> asked;
    const DrawArea::Ground ground = CountingGround(asked);
    const Vector2 home = WorldTool::IdxToGirdPos(m_home);
    // Rows of overlapping squares, of two alliances.
    const std::vector<int> centres = AddSquares(24, ground, [&home](int n) {
        return std::pair(home + Vector2(n % 12 - 6, n / 12 * 6 - 3), int64_t{1 + n / 12});
    });
    ASSERT_GT(BorderedQuads(), 20);
    // Every other one goes, a registration comes in the middle, and the frame draws.
    asked.clear();
    for (size_t n = 1; n < centres.size(); n += 2) {
        DrawArea::Instance()->RemoveCastle(centres[n], ground);
        if (n == 11) DrawArea::Instance()->RemoveCastle(m_home + 3000, ground);
    }
    Run("Driver.Frames(1)");
    const std::map<int, int> burst = std::exchange(asked, {});
    OneRebuild(ground);
    ASSERT_GT(asked.size(), 20u);
    EXPECT_EQ(burst, asked) << burst.size() << " cells asked for, against " << asked.size();
    for (size_t n = 0; n < centres.size(); n += 2) DrawArea::Instance()->RemoveCastle(centres[n], ground);
    EXPECT_EQ(BorderedQuads(), 0);
}

// Bursts of registrations, castles sent again, removed, removed and sent again, alliance changes, the map's jumps
// and every question whose answer depends on the rebuilds before it, played once with a rebuild after each step and
// once as the client plays them: every answer, every quad and every side are the same. The cells of a castle may be
// its rim, its whole square, none, one, or a script's that lie beyond the grid, and castles may stand far away or at
// centres that name no cell.
TEST_F(WorldMarks, BurstsDrawAndAnswerWhatARebuildAtEachStepWould) {
    Run(R"(asked = {}
           local lookUp = HostLuaHelper.GetAllianceCastlePosition
           HostLuaHelper.GetAllianceCastlePosition = function(cell)
               asked[#asked + 1] = cell
               return lookUp(cell)
           end)");
    const auto player = DataManager::Instance()->m_playerData;
    const int64_t ownAlliance = player->AllianceId();
    const Vector2 home = WorldTool::IdxToGirdPos(m_home);
    const int beyond = WorldTool::numberTilesX * WorldTool::numberTilesY + 5;

    const auto play = [&](bool rebuildAtEachStep) {
        std::mt19937 random(8113);
        const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        std::map<int, std::vector<WorldTool::OffSetData>> known;
        std::set<int> listed;
        std::vector<Picture> pictures;
        const auto cellsOf = [&](int centre, int64_t alliance) {
            const int side = 1 + below(5);
            std::vector<WorldTool::OffSetData> cells;
            switch (below(7)) {
                case 0:
                    cells = WorldTool::CreateArea(centre, side, false);
                    break;
                case 1:
                    break;
                case 2:
                    cells = WorldTool::CreateArea(centre, 1, true);
                    break;
                case 3:
                    cells = WorldTool::CreateArea(m_home, side, true);
                    for (auto& cell : cells) cell.pos -= Vector2(4e9f, 4e9f);
                    break;
                default:
                    cells = WorldTool::CreateArea(centre, side, true);
            }
            // As the map builds them for a castle whose cells the scripts did not give.
            const bool unclaimed = below(6) == 0;
            for (auto& cell : cells) {
                cell.belongAlliance = unclaimed ? 0 : alliance;
                listed.insert(cell.idx);
            }
            return std::pair(side, cells);
        };
        int last = 0;
        const auto add = [&](int centre) {
            const int64_t alliance = std::array<int64_t, 4>{1, 2, 3, ownAlliance}[below(4)];
            auto [side, cells] = cellsOf(centre, alliance);
            known[centre] = cells;
            last = centre;
            Map().DrawMapArea(centre, side, alliance, std::move(cells), false);
        };
        const auto someKnown = [&] { return std::next(known.begin(), below(static_cast<int>(known.size()))); };
        // Often the one that came last, which the burst may not have drawn yet.
        const auto someCells = [&]() -> const std::vector<WorldTool::OffSetData>& {
            return below(2) == 0 && known.contains(last) ? known[last] : someKnown()->second;
        };
        std::vector<std::string> answers;
        for (int burst = 0; burst < 20; ++burst) {
            for (int step = 0; step < 12; ++step) {
                const int roll = below(100);
                if (roll < 30 || known.empty()) {
                    int centre = WorldTool::GridPosToIdx(home + Vector2(below(24) - 12, below(16) - 8));
                    if (below(10) == 0) centre += 200;
                    if (below(30) == 0) centre = below(2) == 0 ? -3 : beyond;
                    add(centre);
                } else if (roll < 42) {
                    // A square that touches one of them, whose facing lines go.
                    const auto castle = someKnown();
                    const Vector3 off(below(2) == 0 ? 3 : -3, 0, below(2) == 0 ? 3 : -3);
                    const int centre = WorldTool::WorldPosToIdx(WorldTool::IdxToWorldPos(castle->first) + off);
                    const int64_t alliance = castle->second.empty() ? 1 : castle->second.front().belongAlliance;
                    auto cells = WorldTool::CreateArea(centre, 3, true);
                    for (auto& cell : cells) {
                        cell.belongAlliance = alliance;
                        listed.insert(cell.idx);
                    }
                    known[centre] = cells;
                    last = centre;
                    Map().DrawMapArea(centre, 3, alliance, std::move(cells), false);
                } else if (roll < 50) {
                    const auto castle = someKnown();
                    auto [side, cells] = cellsOf(castle->first, 1 + below(3));
                    castle->second = cells;
                    Map().DrawMapArea(castle->first, side, 1 + below(3), std::move(cells), false);
                } else if (roll < 62) {
                    // Often a burst of them, grouped or lone, each of which a rebuild at each step follows.
                    for (int removed = below(3) == 0 ? 2 + below(5) : 1; removed > 0 && !known.empty(); --removed) {
                        const int centre = below(2) == 0 && known.contains(last) ? last : someKnown()->first;
                        Map().RemoveMpaArea(centre);
                        known.erase(centre);
                        if (rebuildAtEachStep) Settle();
                    }
                } else if (roll < 64) {
                    Map().RemoveMpaArea(m_home + 3000);
                } else if (roll < 69) {
                    const int centre = someKnown()->first;
                    Map().RemoveMpaArea(centre);
                    add(centre);
                } else if (roll < 75) {
                    player->SetAllianceId(std::array<int64_t, 4>{0, 1, 2, ownAlliance}[below(4)]);
                } else if (roll < 83) {
                    const auto& cells = someCells();
                    const int cell = cells.empty() ? m_home : cells[below(static_cast<int>(cells.size()))].idx;
                    answers.push_back(
                        fmt::format("side of {} {}", cell, static_cast<int>(DrawArea::Instance()->SideOf(cell))));
                } else if (roll < 88) {
                    for (const auto& cell : someCells()) Map().CheckGridInDraw(cell);
                } else if (roll < 93) {
                    const auto& cells = someCells();
                    if (cells.empty()) continue;
                    const WorldTool::OffSetData& listedCell = cells[below(static_cast<int>(cells.size()))];
                    const int cell = listedCell.idx;
                    if (below(3) == 0) {
                        // Drawn as its record says, over what the rebuilds drew.
                        if (const Handle<MeshRenderer> quad = QuadOf(cell))
                            DrawArea::Instance()->DrawGrid(listedCell, quad);
                        continue;
                    }
                    const std::optional<DrawArea::DrawAreaData> drawn = DrawArea::Instance()->RemoveGrid(cell);
                    answers.push_back(
                        drawn ? fmt::format("took {} {} {}", cell, static_cast<int>(drawn->side), drawn->allianceID)
                              : fmt::format("took {} nothing", cell));
                    if (drawn && below(2) == 0) DrawArea::Instance()->DrawGrid(*drawn);
                } else {
                    Tool::LuaHelper::GoToIdx(m_home + below(7) - 3);
                }
                if (rebuildAtEachStep) Settle();
            }
            Run("Driver.Frames(1)");
            Picture picture = Drawn(listed);
            picture.answers = std::exchange(answers, {});
            pictures.push_back(std::move(picture));
        }
        for (const auto& [centre, cells] : known) Map().RemoveMpaArea(centre);
        player->SetAllianceId(ownAlliance);
        Tool::LuaHelper::GoToIdx(m_home);
        Run("Driver.Frames(2)");
        EXPECT_EQ(BorderedQuads(), 0);
        return pictures;
    };

    const std::vector<Picture> eachStep = play(true);
    Run("first = table.concat(asked, ' ') asked = {}");
    const std::vector<Picture> asPlayed = play(false);
    Run("assert(table.concat(asked, ' ') == first, 'the castles were looked up alike')");
    ASSERT_EQ(asPlayed.size(), eachStep.size());
    int bordered = 0;
    for (size_t burst = 0; burst < eachStep.size(); ++burst) {
        ExpectAlike(asPlayed[burst], eachStep[burst], fmt::format("burst {}", burst));
        for (const auto& [cell, quad] : eachStep[burst].quads) bordered += quad.materials.size() == 2;
    }
    EXPECT_GT(bordered, 200) << "the bursts draw borders";
}

// Within one frame: a castle removed after the castles that came with it, beside an ally it touches or over one it
// overlaps; a castle removed and sent again; two alliances' squares that overlap, in both orders; a rim drawn by hand
// over the outlines. Each frame draws what a rebuild after each registration draws.
TEST_F(WorldMarks, AFrameOfRegistrationsAndRemovalsDrawsWhatARebuildAtEachWould) {
    const auto at = [this](float x, float z) {
        return WorldTool::WorldPosToIdx(WorldTool::IdxToWorldPos(m_home) + Vector3(x, 0, z));
    };
    enum Kind { Send, Remove, DrawItsRim };
    struct Step {
        Kind kind;
        int centre;
        int64_t alliance = 0;
        bool whole = false;
        /// The centre of the square whose cells it lists, when that is not its own.
        int cellsOf = 0;
    };
    const int beside = at(3, 3), over = at(1, 1), further = at(2, 2), far = at(14, 0);
    const std::vector<std::pair<std::string, std::vector<Step>>> cases = {
        {"beside an ally, removed", {{Send, m_home, 7}, {Send, beside, 7}, {Remove, beside}}},
        {"the first of two allies, removed", {{Send, m_home, 7}, {Send, beside, 7}, {Remove, m_home}}},
        {"over an ally, removed", {{Send, m_home, 7}, {Send, over, 7}, {Remove, over}}},
        {"removed and sent again", {{Send, m_home, 7}, {Send, beside, 7}, {Remove, beside}, {Send, beside, 7}}},
        {"removed and sent again by another alliance",
         {{Send, m_home, 7}, {Send, beside, 7}, {Remove, m_home}, {Send, m_home, 8}}},
        {"two alliances overlapping", {{Send, m_home, 7, true}, {Send, over, 8, true}}},
        {"two alliances overlapping, the other first", {{Send, over, 8, true}, {Send, m_home, 7, true}}},
        {"two alliances overlapping, the first removed",
         {{Send, m_home, 7, true}, {Send, over, 8, true}, {Remove, m_home}}},
        {"a rim drawn over by hand", {{Send, m_home, 7}, {Send, beside, 7}, {DrawItsRim, beside, 7}}},
        {"a row of allies overlapping, removed one after another",
         {{Send, m_home, 7}, {Send, over, 7}, {Send, further, 7}, {Remove, over}, {Remove, m_home}, {Remove, further}}},
        {"an ally beside a group, left alone by a removal and then removed",
         {{Send, m_home, 7}, {Send, over, 7}, {Send, beside, 7}, {Remove, over}, {Remove, beside}}},
        {"two alliances overlapping, both removed",
         {{Send, m_home, 7, true}, {Send, over, 8, true}, {Remove, over}, {Remove, m_home}}},
        {"a group removed, then one of it sent again",
         {{Send, m_home, 7},
          {Send, over, 7},
          {Remove, m_home},
          {Remove, over},
          {Send, m_home, 7},
          {Remove, m_home + 3000}}},
        // Its square crosses none: taking it off leaves the line that it took from the ally as it is.
        {"a lone castle whose cells lie beside an ally, removed",
         {{Send, m_home, 7}, {Send, far, 7, false, beside}, {Remove, far}}},
    };
    for (const auto& [what, steps] : cases) {
        std::vector<Picture> pictures;
        for (const bool rebuildAtEachStep : {true, false}) {
            std::set<int> listed;
            // A castle already drawn in the frame before.
            AddSquare(at(-6, 0), 7);
            Run("Driver.Frames(1)");
            for (const Step& step : steps) {
                auto cells = WorldTool::CreateArea(step.cellsOf != 0 ? step.cellsOf : step.centre, 3, !step.whole);
                for (auto& cell : cells) {
                    cell.belongAlliance = step.alliance;
                    listed.insert(cell.idx);
                }
                if (step.kind == Remove) {
                    Map().RemoveMpaArea(step.centre);
                } else if (step.kind == Send) {
                    Map().DrawMapArea(step.centre, 3, step.alliance, cells, false);
                } else {
                    for (const auto& cell : cells) DrawArea::Instance()->DrawGrid(cell, QuadOf(cell.idx));
                }
                if (rebuildAtEachStep) Settle();
            }
            Run("Driver.Frames(1)");
            pictures.push_back(Drawn(listed));
            for (const int centre : {m_home, beside, over, further, far, at(-6, 0)}) Map().RemoveMpaArea(centre);
            ASSERT_EQ(BorderedQuads(), 0) << what;
        }
        ExpectAlike(pictures[1], pictures[0], what);
    }
}

// The player's record is filled from the server's answers (at login and at every reconnect), and telling it of a new
// alliance moves the castles' effects. A script that fails to give a castle's place, or to clear its own lines, has
// its error logged: the record is filled whole, and the other castles of the alliance get their effects.
TEST_F(WorldMarks, AnAllianceChangeAScriptFailsToHearLeavesTheRecordWholeAndTheOtherCastlesEffects) {
    AddSquare(m_home + 20, 7);
    AddSquare(m_home + 40, 7);
    const int glowsBefore = Glows();
    Run(R"(local lookUp, clear = HostLuaHelper.GetAllianceCastlePosition, HostLuaHelper.ClearCastleEdgeLine
           failing = { lookUp = true, clear = true }
           HostLuaHelper.GetAllianceCastlePosition = function(cell)
               if failing.lookUp then failing.lookUp = nil error('the handler fails') end
               return lookUp(cell)
           end
           HostLuaHelper.ClearCastleEdgeLine = function()
               if failing.clear then failing.clear = nil error('the handler fails') end
               return clear()
           end)");
    const auto player = DataManager::Instance()->m_playerData;
    Messages::PlayerInfo info;
    info.nickname = player->Name;
    info.playerId = player->PlayerID();
    info.allianceId = 7;
    info.castleGrid = player->playerCastleGrid;
    info.power = 4321;
    info.titleId = 3;
    EXPECT_NO_THROW(DataManager::Instance()->SetPlayerInfo(info));
    EXPECT_NE(m_game.TakeProblems().find("the handler fails"), std::string::npos);
    EXPECT_EQ(player->AllianceId(), 7);
    EXPECT_EQ(player->FightPoint, 4321);
    EXPECT_EQ(player->Title, 3);
    Run("Driver.Frames(2)");
    EXPECT_EQ(Glows(), glowsBefore + 1) << "the castle whose place was given has its effect";
}

}  // namespace
}  // namespace GameFramework
