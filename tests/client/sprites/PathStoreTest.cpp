#include <algorithm>

#include <gtest/gtest.h>

#include "client/sprites/paths/KitLitePathManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"

namespace {

using namespace Engine;
using namespace GameFramework;

Handle<KitLitePath> MakePath(const std::string& name, PathPoints nodes,
                             KitLitePath::LineType type = KitLitePath::LineType::CatmullRom) {
    const auto path = SceneObject::Create()->AddComponent<KitLitePath>();
    path->m_pathName = name;
    path->m_nodes = std::move(nodes);
    path->m_lineType = type;
    return path;
}

TEST(PathStore, ServesSamplesNodesAndSubPathsOfTheNodesAuthored) {
    Testing::TestClient client;
    const KitLitePathManager paths(
        {MakePath("bend", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}),
         MakePath("line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, KitLitePath::LineType::Linear)});
    const auto bend = paths.GetPath("BEND");
    ASSERT_EQ(bend.size(), 201u);
    EXPECT_EQ(bend[0], Vector3(0, 0, 0));
    EXPECT_NEAR(glm::distance(bend[100], Vector3(10, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(bend[200], Vector3(10, 0, 10)), 0, 1e-4f);
    EXPECT_EQ(paths.GetPath("line").size(), 3u);
    // An open spline bends at each end about a point as far beyond the end node as the node next to it lies on the
    // other side: halfway along the first and the last segment it stands where those points put it.
    EXPECT_NEAR(glm::distance(bend[50], Vector3(5.625f, 0, -0.625f)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(bend[150], Vector3(10.625f, 0, 4.375f)), 0, 1e-4f);
    // A loop, whose last node is its first or within a hundred-thousandth of it, runs on through the joint in the
    // direction it set out in.
    for (const Vector3 end : {Vector3(0), Vector3(4e-6f, 0, 0)}) {
        const KitLitePathManager loop({MakePath("loop", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, end})});
        const auto ring = loop.GetPath("loop");
        ASSERT_EQ(ring.size(), 301u);
        EXPECT_GT(glm::dot(Math::Normalize(ring[1] - ring[0]), Math::Normalize(ring[300] - ring[299])), 0.99f) << end.x;
    }

    const PathPoints one = paths.SubPathByNode("bend", 1, 1, false);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], bend[100]);
    const PathPoints back = paths.SubPathByNode("bend", 0, 2, true);
    ASSERT_EQ(back.size(), 201u);
    EXPECT_EQ(back.front(), bend[200]);
    EXPECT_EQ(back.back(), bend[0]);
    const PathPoints reversed = paths.GetPathReversed("bend");
    EXPECT_TRUE(std::equal(reversed.begin(), reversed.end(), bend.rbegin(), bend.rend()))
        << "the same samples the other way";

    const Testing::LogCapture log;
    // Samples that aren't there: of a line, whose samples are its nodes, past the end, the wrong way round.
    for (const auto& [name, from, to] : {std::tuple{"line", 0, 1}, {"bend", 0, 3}, {"bend", 2, 1}, {"bend", -1, 1}})
        EXPECT_TRUE(paths.SubPathByNode(name, from, to, false).empty()) << name << " " << from << " " << to;
    EXPECT_TRUE(paths.SubPathByNode("nowhere", 0, 1, false).empty());
    constexpr const char* kBeyond = "End Node is out of the Index,please check the path or Animation";
    const int beyond = log.Count(kBeyond);
    EXPECT_TRUE(paths.SubPathByNode("bend", 1, 4, true).empty());
    EXPECT_EQ(log.Count(kBeyond), beyond + 1) << "an end beyond the nodes is logged";
    EXPECT_EQ(paths.GetNode("bend", 3), Vector3(0));
    EXPECT_EQ(log.Count("node Index is out of Array! Are you sure you wrote it correctly?"), 1);
    EXPECT_EQ(paths.GetNode("Nowhere", 0), Vector3(0));
    EXPECT_EQ(log.Count("No path with that name (nowhere) exists! Are you sure you wrote it correctly?"), 1);
    EXPECT_EQ(paths.GetNode("bend", 2), Vector3(10, 0, 10)) << "the node as authored";
}

TEST(PathStore, TheFirstEnabledPathOfANameIsTheOneFoundAndCapitalsAreNeverFound) {
    Testing::TestClient client;
    const auto off = MakePath("lane", {{5, 0, 0}, {6, 0, 0}});
    off->SetEnabled(false);
    const KitLitePathManager paths({off, MakePath("lane", {{1, 0, 0}, {2, 0, 0}}),
                                    MakePath("lane", {{3, 0, 0}, {4, 0, 0}}),
                                    MakePath("Upper", {{0, 0, 0}, {1, 0, 0}})});
    EXPECT_EQ(paths.GetNode("Lane", 0), Vector3(1, 0, 0));
    EXPECT_TRUE(paths.GetPath("Upper").empty());
    EXPECT_TRUE(paths.GetPath("upper").empty());
}

// Every sample of a spline is a step of its own, a hundred to each pair of nodes: the walk keeps its speed all the
// same, however many of them a frame passes over.
TEST(PathStore, AnObjectMovedAlongAPathKeepsItsSpeedAndArrives) {
    Testing::TestClient client;
    const KitLitePathManager paths({MakePath("lane", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}})});
    const auto walker = SceneObject::Create();
    paths.PathMove(walker, "lane", 10);
    EXPECT_EQ(walker->GetTransform().Position(), Vector3(0));
    client.Frames(30);
    EXPECT_NEAR(walker->GetTransform().Position().x, 10, 0.5f);
    client.Frames(31);
    EXPECT_NEAR(glm::distance(walker->GetTransform().Position(), Vector3(20, 0, 0)), 0, 1e-3f);

    // No speed, or none that is a number, moves nothing.
    for (const float speed : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const auto still = SceneObject::Create();
        still->GetTransform().SetPosition({0, 5, 0});
        paths.PathMove(still, "lane", speed);
        client.Frames(2);
        EXPECT_EQ(still->GetTransform().Position(), Vector3(0, 5, 0));
    }
}

// A spline's samples are made as its template is read, a hundred to each pair of nodes, so a template of few bytes
// could ask for gigabytes. A manager makes so many samples at most: a path beyond them serves none, and its nodes
// still.
TEST(PathStore, ATemplateMakesABoundedNumberOfSamples) {
    Testing::TestClient client;
    const Testing::LogCapture log;
    const size_t nodes = KitLitePathManager::kMostSamples / KitLitePathManager::linePointCount + 2;
    PathPoints many(nodes);
    for (size_t node = 0; node < nodes; ++node) many[node] = Vector3(static_cast<float>(node), 0, 0);
    const KitLitePathManager paths(
        {MakePath("short", {{0, 0, 0}, {1, 0, 0}}), MakePath("long", many), MakePath("after", {{0, 0, 0}, {2, 0, 0}})});
    EXPECT_EQ(paths.GetPath("short").size(), 101u);
    EXPECT_TRUE(paths.GetPath("long").empty());
    EXPECT_TRUE(paths.SubPathByNode("long", 0, 1, false).empty());
    EXPECT_EQ(paths.GetNode("long", 7), Vector3(7, 0, 0));
    EXPECT_EQ(paths.GetPath("after").size(), 101u);
    EXPECT_EQ(log.Count("samples are not made"), 1);
}

}  // namespace
