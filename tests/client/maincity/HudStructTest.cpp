#include <gtest/gtest.h>

#include "client/maincity/HudStruct.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/widgets/Graph.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {
namespace {

using namespace Engine;

/// An element of a type on an anchor of a scale; a scale of 0.02 gives a base scale of 1.
HudStruct Element(HUD_ICON_TYPE type, float anchorScale = 0.02f) {
    const Handle<SceneObject> anchor = SceneObject::Create("anchor");
    anchor->GetTransform().SetLocalScale(Vector3(anchorScale));
    return HudStruct(anchor->GetTransform(), type, std::make_shared<Gui::Graph>());
}

// Plates shrink with distance down to half their size, upgrade marks are half as large again, and health bars grow
// from twice to four times their size.
TEST(HudStruct, ScalesWithTheCameraDistanceWithinItsTypesBounds) {
    struct Case {
        HUD_ICON_TYPE type;
        float anchorScale, distance, scale;
    };
    using enum HUD_ICON_TYPE;
    const Case cases[] = {
        {NAME, 0.04f, 1, 2},            // near: at most the base scale
        {NAME, 0.04f, 49, 2},           // 7 / 49^0.5 = 1
        {NAME, 0.04f, 98, 1.41421f},    // 7 / 98^0.5
        {NAME, 0.04f, 400, 1},          // at least half the base scale
        {BUBBLE, 0.02f, 98, 0.70711f},  //
        {UPGRADES, 0.02f, 98, 1.06066f},
        {UPGRADES, 0.02f, 400, 0.75f},
        {BLOOD, 0.5f, 10, 2},          // 100^0.3 / 5 is below 2; the anchor's scale plays no part
        {BLOOD, 0.5f, 100, 3.16979f},  // 10000^0.3 / 5
        {BLOOD, 0.5f, 1000, 4},
    };
    for (const Case& each : cases) {
        const HudStruct element = Element(each.type, each.anchorScale);
        const Vector3 scale = element.GetScale(Vector3(0, 0, each.distance), Vector3(0));
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(each.type) << " at " << each.distance);
        EXPECT_NEAR(scale.x, each.scale, 1e-4f);
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_EQ(scale.x, scale.z);
    }
    Scene::Reset();
}

TEST(HudStruct, OnlyNamesAndUpgradeMarksHideWhenTheCameraIsFarOut) {
    using enum HUD_ICON_TYPE;
    for (const HUD_ICON_TYPE type : {NAME, UPGRADES, BUBBLE, LOCK, BLOOD}) {
        const HudStruct element = Element(type);
        const bool hides = type == NAME || type == UPGRADES;
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_TRUE(element.HudShowed(0.94f));
        EXPECT_EQ(element.HudShowed(0.95f), !hides);
        EXPECT_EQ(element.HudShowed(1), !hides);
    }
    EXPECT_EQ(HudStruct::AnalysisSonTranName(HUD_ICON_TYPE::NAME), "name");
    EXPECT_EQ(HudStruct::AnalysisSonTranName(HUD_ICON_TYPE::UPGRADES), "upgrade");
    EXPECT_EQ(HudStruct::AnalysisSonTranName(HUD_ICON_TYPE::BUBBLE), "bubble");
    EXPECT_EQ(HudStruct::AnalysisSonTranName(HUD_ICON_TYPE::LOCK), "lock");
    EXPECT_EQ(HudStruct::AnalysisSonTranName(HUD_ICON_TYPE::BLOOD), "blood");
    EXPECT_EQ(HudStruct::AnalysisSonTranName(static_cast<HUD_ICON_TYPE>(9)), "name");
    Scene::Reset();
}

// An element whose point lies just off the screen still shows, so that it does not blink at the edge.
TEST(HudStruct, APointWithinATenthOfTheScreenBeyondItsEdgesIsVisible) {
    const Handle<SceneObject> eye = SceneObject::Create("eye");
    CameraInfo camera;
    camera.sceneCam = eye->AddComponent<Camera>();
    const auto at = [&](float x, float y) { return camera.sceneCam->ViewportToWorldPoint({x, y, 10}); };
    for (const auto& [x, y] : {std::pair{0.5f, 0.5f}, {-0.09f, 0.5f}, {1.09f, 0.5f}, {0.5f, -0.09f}, {0.5f, 1.09f}})
        EXPECT_TRUE(camera.IsVisible(at(x, y))) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{-0.11f, 0.5f}, {1.11f, 0.5f}, {0.5f, -0.11f}, {0.5f, 1.11f}})
        EXPECT_FALSE(camera.IsVisible(at(x, y))) << x << ", " << y;
    Scene::Reset();
}

}  // namespace
}  // namespace GameFramework
