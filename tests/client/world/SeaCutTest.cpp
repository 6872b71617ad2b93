#include <cmath>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/world/WorldTool.h"
#include "client/world/map/SeaCut.h"
#include "client/world/map/SolidGround.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {
namespace {

using namespace Engine;

int CellAt(int gx, int gy) {
    return WorldTool::GridPosToIdx(gx, gy);
}

// A diamond of the grid is the square of side 2 round (2i, 2j) in (x + z, x - z): a box is covered only while every
// cell that it touches, along an edge included, is solid.
TEST(SeaCutTest, SolidGroundCoversOnlyBoxesWhoseEveryCellIsSolid) {
    SolidGround ground;
    const int cell = CellAt(10, 20), east = CellAt(11, 20);
    ground.Set(cell, true);
    const Vector2 middle = SolidGround::Turned(WorldTool::IdxToWorldPos(cell));
    const Vector2 besideEast = SolidGround::Turned(WorldTool::IdxToWorldPos(east));
    EXPECT_TRUE(ground.CoversBox(middle.x - 0.9f, middle.x + 0.9f, middle.y - 0.9f, middle.y + 0.9f));
    // Up to its edges, which it shares with its neighbours.
    EXPECT_FALSE(ground.CoversBox(middle.x - 1, middle.x + 1, middle.y - 0.5f, middle.y + 0.5f));
    EXPECT_FALSE(ground.CoversBox(middle.x - 0.5f, middle.x + 1.2f, middle.y, middle.y));
    EXPECT_FALSE(ground.CoversBox(besideEast.x, besideEast.x, besideEast.y, besideEast.y));

    ground.Set(east, true);
    const Vector2 low = glm::min(middle, besideEast), high = glm::max(middle, besideEast);
    const bool neighbours = std::abs(middle.x - besideEast.x) + std::abs(middle.y - besideEast.y) == 2;
    ASSERT_TRUE(neighbours) << "the next column's cell, half a row down, shares an edge";
    EXPECT_TRUE(ground.CoversBox(low.x - 0.5f, high.x + 0.5f, low.y - 0.5f, high.y + 0.5f));

    ground.Set(cell, false);
    EXPECT_FALSE(ground.CoversBox(middle.x - 0.5f, middle.x + 0.5f, middle.y - 0.5f, middle.y + 0.5f));
    EXPECT_TRUE(ground.CoversBox(besideEast.x - 0.5f, besideEast.x + 0.5f, besideEast.y - 0.5f, besideEast.y + 0.5f));
    ground.Clear();
    EXPECT_FALSE(ground.CoversBox(besideEast.x, besideEast.x, besideEast.y, besideEast.y));
    const float nothing = std::nanf("");
    ground.Set(east, true);
    EXPECT_FALSE(ground.CoversBox(nothing, nothing, besideEast.y, besideEast.y));
    EXPECT_FALSE(ground.CoversBox(-INFINITY, INFINITY, besideEast.y, besideEast.y));
}

// Near a map's west edge the window wraps round to the east end of the row above: the two groups of cells lie as far
// apart as the map is wide, which the solid cells answer for without a grid as large as the map.
TEST(SeaCutTest, AWindowThatWrapsPastAWideMapsEdgeIsAnsweredCellByCell) {
    const int columns = WorldTool::numberTilesX;
    WorldTool::numberTilesX = 2 * 1000000;
    SolidGround ground;
    for (int gy = 10; gy < 14; ++gy) {
        for (const int gx : {0, 1, 2, 3, 4, 5, WorldTool::numberTilesX - 4, WorldTool::numberTilesX - 3,
                             WorldTool::numberTilesX - 2}) {
            ground.Set(CellAt(gx, gy), true);
        }
    }
    const auto covers = [&](int gx, int gy, float reach) {
        const Vector2 at = SolidGround::Turned(WorldTool::IdxToWorldPos(CellAt(gx, gy)));
        return ground.CoversBox(at.x - reach, at.x + reach, at.y - reach, at.y + reach);
    };
    EXPECT_TRUE(covers(1, 11, 0.9f));
    EXPECT_TRUE(covers(2, 11, 1.5f)) << "and its eight neighbours";
    EXPECT_TRUE(covers(WorldTool::numberTilesX - 3, 12, 0.5f));
    EXPECT_FALSE(covers(WorldTool::numberTilesX - 1, 12, 0.5f));
    EXPECT_FALSE(covers(6, 12, 0.5f));
    EXPECT_FALSE(covers(2, 13, 1.5f)) << "past the last row";
    EXPECT_FALSE(covers(1000000, 12, 500)) << "more cells than are solid";
    ground.Set(CellAt(WorldTool::numberTilesX - 3, 12), false);
    EXPECT_FALSE(covers(WorldTool::numberTilesX - 3, 12, 0.5f));
    WorldTool::numberTilesX = columns;
}

// A template's quad hides its cell only where it lies flat over the whole diamond: the sample's, turned a quarter, or
// raised, or a square round the diamond; not one smaller, turned an eighth, aslant, face down, concave, or drawn
// otherwise.
TEST(SeaCutTest, OnlyAFlatQuadOverTheWholeDiamondHidesItsCell) {
    const std::vector<Vector3> diamond = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    const std::vector<uint32_t> sample = {0, 2, 1, 0, 3, 2};
    const auto moved = [&](const Matrix4& by) {
        std::vector<Vector3> corners;
        for (const Vector3& corner : diamond) corners.push_back(Vector3(by * Vector4(corner, 1)));
        return corners;
    };
    const std::vector<Vector3> up(4, Vector3(0, 1, 0)), down(4, Vector3(0, -1, 0));
    const Matrix4 unmoved(1);
    const struct {
        const char* name;
        std::vector<Vector3> corners;
        std::vector<uint32_t> indices;
        std::optional<float> height;
        std::vector<Vector3> normals = {};
    } cases[] = {
        {"the sample's", diamond, sample, 0.0f},
        {"the other diagonal", diamond, {0, 3, 1, 1, 3, 2}, 0.0f},
        {"raised", moved(glm::translate(unmoved, Vector3(0, 0.25f, 0))), sample, 0.25f},
        {"turned a quarter", moved(glm::rotate(unmoved, glm::radians(90.0f), Vector3(0, 1, 0))), sample, 0.0f},
        {"larger", moved(glm::scale(unmoved, Vector3(1.5f, 1, 1.5f))), sample, 0.0f},
        {"a square round it", {{-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {-1, 0, -1}}, sample, 0.0f},
        {"smaller", moved(glm::scale(unmoved, Vector3(0.9f, 1, 0.9f))), sample, std::nullopt},
        {"a cell of another size", moved(glm::scale(unmoved, Vector3(0.5f, 1, 1))), sample, std::nullopt},
        {"turned an eighth", moved(glm::rotate(unmoved, glm::radians(45.0f), Vector3(0, 1, 0))), sample, std::nullopt},
        {"aslant", moved(glm::rotate(unmoved, glm::radians(10.0f), Vector3(1, 0, 0))), sample, std::nullopt},
        {"standing up", moved(glm::rotate(unmoved, glm::radians(90.0f), Vector3(1, 0, 0))), sample, std::nullopt},
        {"concave", {{0, 0, 1}, {1, 0, 0}, {0, 0, 0.5f}, {-1, 0, 0}}, {0, 1, 2, 0, 2, 3}, std::nullopt},
        {"two triangles on one side", diamond, {0, 1, 2, 0, 1, 3}, std::nullopt},
        {"one triangle twice", diamond, {0, 1, 2, 0, 1, 2}, std::nullopt},
        {"one triangle", diamond, {0, 1, 2}, std::nullopt},
        {"an index past the corners", diamond, {0, 2, 1, 0, 4, 2}, std::nullopt},
        {"three corners", {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}}, {0, 1, 2, 0, 1, 2}, std::nullopt},
        {"no number", {{0, std::nanf(""), 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}}, sample, std::nullopt},
        {"face down", moved(glm::rotate(unmoved, glm::radians(180.0f), Vector3(1, 0, 0))), sample, std::nullopt, down},
        {"no normals", diamond, sample, std::nullopt, {{}, {}, {}, {}}},
    };
    for (const auto& each : cases) {
        const std::optional<float> height =
            SolidGround::FlatHeightOf(each.corners, each.normals.empty() ? up : each.normals, each.indices);
        EXPECT_EQ(height.has_value(), each.height.has_value()) << each.name;
        if (height && each.height) {
            EXPECT_NEAR(*height, *each.height, 1e-5f) << each.name;
        }
    }
}

// The solid cells hide what is under them only while the root of their quads lies as the world does: a root moved,
// turned or scaled (by the scripts, which can reach it) takes its quads with it, and a cell placed meanwhile lies
// elsewhere once it comes back.
TEST(SeaCutTest, ARootMovedTurnedOrScaledLeavesTheSeaWhole) {
    const Handle<SceneObject> root = SceneObject::Create("MapTiles");
    SolidGround ground;
    ground.SetRoot(root->GetTransform());
    const int cell = CellAt(10, 20), other = CellAt(12, 20);
    ground.Set(cell, true);
    EXPECT_FALSE(ground.Plane()) << "no template's quads";
    ground.SetQuadHeight(0.25f);
    ASSERT_TRUE(ground.Plane());
    EXPECT_EQ(*ground.Plane(), 0.25f);

    const struct {
        const char* name;
        Vector3 position, angles, scale;
    } cases[] = {
        {"raised", {0, 0.5f, 0}, {}, {1, 1, 1}},
        {"moved east", {3, 0, 0}, {}, {1, 1, 1}},
        {"turned", {}, {0, 30, 0}, {1, 1, 1}},
        {"scaled", {}, {}, {2, 1, 2}},
    };
    Transform& moving = root->GetTransform();
    for (const auto& each : cases) {
        moving.SetLocalPosition(each.position);
        moving.SetLocalEulerAngles(each.angles);
        moving.SetLocalScale(each.scale);
        EXPECT_FALSE(ground.Plane()) << each.name;
        ground.Set(other, true);
        EXPECT_FALSE(ground.IsSolid(other)) << each.name;
        moving.SetLocalPosition({});
        moving.SetLocalEulerAngles({});
        moving.SetLocalScale({1, 1, 1});
        EXPECT_TRUE(ground.Plane()) << each.name;
        EXPECT_FALSE(ground.IsSolid(other)) << each.name;
        EXPECT_TRUE(ground.IsSolid(cell)) << each.name;
    }
    root->SetActive(false);
    EXPECT_FALSE(ground.Plane()) << "hidden";
    root->DestroyNow();
}

struct View {
    int width, height;
    Vector3 eye, target;
};

/// Where the ray through a pixel's centre meets the ground's plane at `plane`, or none.
std::optional<Vector3> GroundUnder(const Matrix4& clipToWorld, const View& view, int px, int py, float plane) {
    const float x = 2 * (static_cast<float>(px) + 0.5f) / static_cast<float>(view.width) - 1;
    const float y = 2 * (static_cast<float>(py) + 0.5f) / static_cast<float>(view.height) - 1;
    const Vector4 near = clipToWorld * Vector4(x, y, -1, 1), far = clipToWorld * Vector4(x, y, 1, 1);
    const Vector3 from = Vector3(near) / near.w, to = Vector3(far) / far.w;
    if (!(from.y > plane && to.y < plane)) return std::nullopt;
    return from + (to - from) * ((from.y - plane) / (from.y - to.y));
}

/// The cell whose diamond holds a point of the ground.
std::pair<int, int> TurnedCell(const Vector3& point) {
    const Vector2 turned = SolidGround::Turned(point);
    return {static_cast<int>(std::lround(turned.x / 2)), static_cast<int>(std::lround(turned.y / 2))};
}

// The cut leaves out only pixels that solid ground covers: every pixel whose ray meets a cell that is not solid, or
// meets no ground at all, lies inside it. Over the map's edge, beside a lake, towards the horizon, on a wide screen and
// a tall one, on a map of another width, and with quads that lie above or below the cells' centres.
TEST(SeaCutTest, TheCutHoldsEveryPixelWhereTheGroundLetsTheSeaShow) {
    const struct {
        const char* name;
        View view;
        int lakeColumn;  ///< -1: none
        float plane = 0;
        int columns = 720;
    } cases[] = {
        {"a lake to the east", {1280, 720, {360, 20, -700}, {366, 0, -722}}, 372},
        {"a tall screen", {720, 1280, {360, 20, -700}, {366, 0, -722}}, 372},
        {"all solid", {1280, 720, {360, 20, -700}, {360, 0, -722}}, -1},
        {"the map's west edge", {1280, 720, {4, 20, -700}, {4, 0, -722}}, -1},
        {"the horizon", {1280, 720, {360, 6, -700}, {360, 5.9f, -740}}, -1},
        {"raised quads", {1280, 720, {360, 20, -700}, {366, 0, -722}}, 372, 3.0f},
        {"sunk quads", {1280, 720, {360, 20, -700}, {366, 0, -722}}, 372, -2.5f},
        {"a narrow map", {1280, 720, {60, 20, -700}, {66, 0, -722}}, 72, 0, 100},
        {"a narrow map's east edge", {1280, 720, {98, 20, -700}, {98, 0, -722}}, -1, 0, 100},
    };
    const int columns = WorldTool::numberTilesX;
    for (const auto& each : cases) {
        WorldTool::numberTilesX = each.columns;
        SolidGround ground;
        std::set<std::pair<int, int>> solid;
        for (int gx = 0; gx < std::min(400, each.columns); ++gx) {
            for (int gy = 330; gy < 390; ++gy) {
                if (each.lakeColumn >= 0 && std::abs(gx - each.lakeColumn) < 3 && std::abs(gy - 360) < 3) continue;
                const int cell = CellAt(gx, gy);
                ground.Set(cell, true);
                solid.insert(TurnedCell(WorldTool::IdxToWorldPos(cell)));
            }
        }
        const View& view = each.view;
        const Matrix4 worldToClip =
            glm::perspective(glm::radians(35.0f), static_cast<float>(view.width) / static_cast<float>(view.height),
                             0.3f, 200.0f) *
            glm::lookAt(view.eye, view.target, Vector3(0, 1, 0));
        const std::optional<Rect> cut = SeaCut::Showing(worldToClip, view.width, view.height, ground, each.plane);
        const Matrix4 clipToWorld = glm::inverse(worldToClip);
        int shown = 0, outside = 0;
        for (int py = 0; py < view.height; py += 3) {
            for (int px = 0; px < view.width; px += 3) {
                const std::optional<Vector3> under = GroundUnder(clipToWorld, view, px, py, each.plane);
                if (under && solid.contains(TurnedCell(*under))) continue;
                ++shown;
                if (!cut) continue;
                const float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(view.width);
                const float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(view.height);
                outside += !(cut->x <= x && x < cut->x + cut->width && cut->y <= y && y < cut->y + cut->height);
            }
        }
        EXPECT_EQ(outside, 0) << each.name;
        if (std::string_view(each.name) == "all solid") {
            EXPECT_EQ(shown, 0);
            ASSERT_TRUE(cut) << each.name;
            EXPECT_EQ(cut->width * cut->height, 0) << each.name;
        } else if (std::string_view(each.name) == "the horizon") {
            EXPECT_GT(shown, 0);
        } else {
            // The ground hides most of the picture, and the cut leaves that out.
            EXPECT_GT(shown, 0) << each.name;
            ASSERT_TRUE(cut) << each.name;
            EXPECT_LT(cut->width * cut->height, 0.7f) << each.name;
        }
    }
    WorldTool::numberTilesX = columns;
}

// Nothing solid, or a picture of no size: the sea is drawn whole.
TEST(SeaCutTest, WithoutSolidGroundTheSeaIsDrawnWhole) {
    SolidGround ground;
    const Matrix4 worldToClip = glm::perspective(glm::radians(35.0f), 16.0f / 9, 0.3f, 200.0f) *
                                glm::lookAt(Vector3(360, 20, -700), Vector3(360, 0, -722), Vector3(0, 1, 0));
    EXPECT_FALSE(SeaCut::Showing(worldToClip, 1280, 720, ground, 0));
    ground.Set(CellAt(360, 360), true);
    EXPECT_FALSE(SeaCut::Showing(worldToClip, 0, 720, ground, 0));
    EXPECT_FALSE(SeaCut::Showing(worldToClip, 1280, 720, ground, 0));
}

}  // namespace
}  // namespace GameFramework
