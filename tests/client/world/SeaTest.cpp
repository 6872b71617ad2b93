#include <gtest/gtest.h>

#include "client/world/map/OutCityWater.h"
#include "engine/graphics/Material.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {
namespace {

using namespace Engine;

// The sea travels with the camera: north of the ice line it is ice, south of the water line open water, both between
// the two when the lines overlap, and the strip between them stays on its line of latitude wherever the sea goes.
TEST(SeaTest, TheSeaTurnsToIceInTheNorthAndToWaterInTheSouthAndTheStripKeepsItsLine) {
    const Handle<SceneObject> sea = SceneObject::Create("sea");
    const auto water = sea->AddComponent<OutCityWater>();
    water->ice = SceneObject::Create("ice", sea->GetTransform());
    water->water = SceneObject::Create("water", sea->GetTransform());
    water->blendIce = SceneObject::Create("strip");
    water->blendIce->GetTransform().SetPosition({0, 7, 0});
    water->material = Material::Create("Engine/Unlit");
    water->icePos = -400;
    water->waterPos = -200;
    const struct {
        Vector3 at;
        bool ice, open;
    } cases[] = {{{10, 0, -100}, true, false},
                 {{-30, 0, -300}, true, true},
                 {{50, 0, -500}, false, true},
                 {{0, 0, -400}, false, true},
                 {{0, 0, -200}, true, false}};
    for (const auto& each : cases) {
        sea->GetTransform().SetPosition(each.at);
        Scene::Step(0.1);
        EXPECT_EQ(water->ice->ActiveSelf(), each.ice) << each.at.z;
        EXPECT_EQ(water->water->ActiveSelf(), each.open) << each.at.z;
        EXPECT_EQ(water->blendIce->GetTransform().Position(), Vector3(each.at.x, 7, -300)) << each.at.z;
    }
    EXPECT_EQ(water->material->GetFloat("_IceBlendPosMin"), -400);
    EXPECT_EQ(water->material->GetFloat("_IceBlendPosMax"), -200);
    Scene::Reset();
}

}  // namespace
}  // namespace GameFramework
