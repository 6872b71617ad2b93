/*
 * Sends a walker round marker objects by stepping the scene, and judges it by NextIndex alone. The
 * walker gets its points before the first step, as pointers to the markers' transforms, so the
 * markers have to stay in the scene while it walks. Each scene is reset before the next one is
 * built.
 */
#include <set>

#include <gtest/gtest.h>

#include "client/world/units/AnimalControl.h"
#include "engine/base/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {
namespace {

using namespace Engine;

TEST(WayPointTest, AWalkerGoesRoundItsPointsWhateverTheFrameRateAndTimeScale) {
    // The third and fourth cases both advance 0.1 s of game time a frame, 0.3 units at speed 3.
    // The last advances a whole side of the square at once.
    const struct {
        double frame;
        float scale;
    } cases[] = {{1.0 / 100, 1}, {1.0 / 30, 1}, {1.0 / 10, 1}, {1.0 / 30, 3}, {1.0 / 3, 1}};
    for (const auto& each : cases) {
        const Handle<SceneObject> walker = SceneObject::Create("Walker");
        const Handle<WayPoint> way = walker->AddComponent<WayPoint>();
        for (const Vector3 corner : {Vector3(1, 0, 0), Vector3(1, 0, 1), Vector3(0, 0, 1), Vector3(0, 0, 0)}) {
            const Handle<SceneObject> marker = SceneObject::Create("Marker");
            marker->GetTransform().SetPosition(corner);
            way->WayPoints.push_back(&marker->GetTransform());
        }
        Time::SetScale(each.scale);
        // Twelve seconds of game time: nine rounds of four units at the default speed of 3.
        int reached = 0;
        for (double walked = 0; walked < 12; walked += each.frame * each.scale) {
            const int before = way->NextIndex();
            Scene::Step(each.frame);
            reached += way->NextIndex() != before;
        }
        // The sides are one unit long, so 36 units make 36 corners; up to six may be missed.
        EXPECT_GE(reached, 30) << each.frame << " s frames at a time scale of " << each.scale;
        Scene::Reset();
    }
}

// A walker given more points than four goes round the first four only.
TEST(WayPointTest, AWalkerGoesRoundItsFirstFourPointsOnly) {
    const Handle<SceneObject> walker = SceneObject::Create("Walker");
    const Handle<WayPoint> way = walker->AddComponent<WayPoint>();
    for (int point = 0; point < 6; ++point) {
        const Handle<SceneObject> marker = SceneObject::Create("Marker");
        // Points 4 and 5 fall at z = 2, off the round of the first four.
        marker->GetTransform().SetPosition({static_cast<float>(point % 2), 0, static_cast<float>(point / 2)});
        way->WayPoints.push_back(&marker->GetTransform());
    }
    std::set<int> visited;
    for (int frame = 0; frame < 300; ++frame) {
        Scene::Step(1.0 / 30);
        visited.insert(way->NextIndex());
    }
    EXPECT_EQ(visited, (std::set<int>{0, 1, 2, 3}));
    Scene::Reset();
}

}  // namespace
}  // namespace GameFramework
