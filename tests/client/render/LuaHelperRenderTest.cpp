/*
 * Calls the LuaHelper functions that scripts use on renderers, colliders, skeletons and the snow
 * plane, and checks the scene objects they leave behind. One fixture only enters the game; the
 * other first publishes a bundle with the plane's template, so that a request for the plane has
 * something to load. Results that need a load or a removal are looked at after the client has run
 * frames. The quality level lives in a singleton that outlasts a test, so whatever changes it sets
 * it back to None.
 */
#include <gtest/gtest.h>

#include "client/camera/CameraController.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/scriptapi/LuaHelperRender.h"
#include "client/platform/quality/DeviceQuality.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkinnedRenderer.h"
#include "engine/motion/Skeleton2D.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Value.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/resources/ServedResources.h"
#include "tests/support/resources/TestContent.h"

namespace GameFramework {
namespace {

using namespace Engine;
namespace LuaHelper = Tool::LuaHelper;

class LuaHelperRenderTest : public testing::Test {
protected:
    LuaHelperRenderTest() { client.EnterGame(); }

    // The renderer sits on the child, never on the returned parent, so a helper given the parent
    // has to search below it. Each call creates its own material, so a value written through one
    // object can't show on another.
    static Handle<SceneObject> WithRenderer(bool skinned) {
        const auto object = SceneObject::Create("object");
        const auto child = SceneObject::Create("child", object->GetTransform());
        Handle<Renderer> renderer;
        if (skinned) {
            renderer = child->AddComponent<SkinnedRenderer>();
        } else {
            renderer = child->AddComponent<MeshRenderer>();
        }
        renderer->SetSharedMaterial(Material::Create("Engine/Unlit"));
        return object;
    }

    Testing::TestClient client;
};

TEST_F(LuaHelperRenderTest, ShaderValuesReachOnlyAFirstMeshRenderer) {
    const auto mesh = WithRenderer(false);
    // Four numbers are stored as a vector, while the single number further down is stored as an
    // int.
    LuaHelper::SetRenderShaderValue(mesh, "_Tint", 1, 2, 3, 4);
    const auto renderer = mesh->GetComponentInChildren<MeshRenderer>();
    EXPECT_EQ(renderer->SharedMaterial()->GetVector("_Tint"), Vector4(1, 2, 3, 4));
    LuaHelper::SetRenderShaderValue(mesh, "_Count", 7);
    EXPECT_EQ(renderer->SharedMaterial()->GetInt("_Count"), 7);

    const auto skinned = WithRenderer(true);
    // Fetched before the call, so the check looks at the material that the renderer had from the
    // start.
    const auto shared = skinned->GetComponentInChildren<SkinnedRenderer>()->SharedMaterial();
    LuaHelper::SetRenderShaderValue(skinned, "_Tint", 1, 2, 3, 4);
    EXPECT_FALSE(shared->HasProperty("_Tint")) << "a skinned renderer first changes nothing";
    // Passes by returning: a null object must be tolerated.
    LuaHelper::SetRenderShaderValue(nullptr, "_Tint", 1, 2, 3, 4);
}

TEST_F(LuaHelperRenderTest, TilingOffsetOfAnOwnOrNamedSkinnedRenderer) {
    const auto skinned = WithRenderer(true);
    // The first two numbers become the texture scale and the last two its offset, here (2, 3) and
    // (0.5, 0.25).
    LuaHelper::SetSkinnedMeshRendererMaterialTilingOffset(skinned, "child", 2, 3, 0.5f, 0.25f);
    const auto material = skinned->GetComponentInChildren<SkinnedRenderer>()->SharedMaterial();
    EXPECT_EQ(material->TextureScale("_MainTex"), Vector2(2, 3));
    EXPECT_EQ(material->TextureOffset("_MainTex"), Vector2(0.5f, 0.25f));
    // Neither call finds a renderer: no child is called "missing", and the form without a name
    // looks at the parent, which has none. A nine in the scale below would show that one of them
    // wrote after all.
    LuaHelper::SetSkinnedMeshRendererMaterialTilingOffset(skinned, "missing", 9, 9, 9, 9);
    LuaHelper::SetSkinnedMeshRendererMaterialTilingOffset(skinned, 9, 9, 9, 9);  // none of its own
    EXPECT_EQ(material->TextureScale("_MainTex"), Vector2(2, 3));
}

TEST_F(LuaHelperRenderTest, BoxCollidersAndSkeletonFades) {
    const auto object = SceneObject::Create("box");
    LuaHelper::SetBoxCollider({1, 2, 3}, object);
    // The second call resizes the box that the first one added, so one collider of size (4, 5, 6)
    // remains.
    LuaHelper::SetBoxCollider({4, 5, 6}, object);
    EXPECT_EQ(object->GetComponents<BoxCollider>().size(), 1u);
    EXPECT_EQ(object->GetComponent<BoxCollider>()->Size(), Vector3(4, 5, 6));

    const auto dialogue = SceneObject::Create("dialogue");
    const auto skeleton = SceneObject::Create("figure", dialogue->GetTransform())->AddComponent<SkeletonAnimation>();
    skeleton->SetColor({0.2f, 0.4f, 0.6f, 1});
    // Only the alpha is replaced, 1 by 0.25; red, green and blue keep what SetColor gave them.
    LuaHelper::DialogueSkeletonFadeIn(dialogue, 0.25f);
    EXPECT_EQ(skeleton->GetColor(), Color(0.2f, 0.4f, 0.6f, 0.25f));
}

// Scripts that wait for one skeleton's end each hear of it, also when the callback of one of them fails. Before, those
// after it were never called.
TEST_F(LuaHelperRenderTest, EveryScriptWaitingForASkeletonsEndHearsOfItWhenOneFails) {
    const auto skeleton = std::make_shared<Skeleton2D>();
    skeleton->bones = {{.path = "arm"}};
    skeleton->animations = {std::make_shared<AnimationClip>(AnimationClipData{0.5f, false, {}, {}})};
    skeleton->animations.front()->SetName("talk");
    const auto dialogue = SceneObject::Create("dialogue");
    const auto figure = SceneObject::Create("figure", dialogue->GetTransform())->AddComponent<SkeletonAnimation>();
    figure->SetSkeleton(skeleton);
    int heard = 0;
    // The failing callback is added first, so an exception that ended the round would keep the
    // counting one from being called.
    LuaHelper::AddSkeletonCompeleteCallBack(dialogue, [] { throw std::runtime_error("the first fails"); });
    LuaHelper::AddSkeletonCompeleteCallBack(dialogue, [&] { ++heard; });
    figure->Play("talk");
    // Enough frames for the clip to end; the count of 1 also shows that the end is reported once
    // and not again in later frames.
    client.Frames(30);
    EXPECT_EQ(heard, 1);
}

TEST_F(LuaHelperRenderTest, TheSnowPlaneIsForLowAndMiddleOnly) {
    const Handle<Camera> main = CameraController::Instance().mainCamera();
    ASSERT_TRUE(main);
    // Placed by hand under the name that the helper looks for, so this test needs no bundle.
    SceneObject::Create("SnowCameraPlane", main->GetTransform());
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::High);
    LuaHelper::SetSnowCameraPlane(true);
    client.Frames(1);
    EXPECT_FALSE(main->GetTransform().Find("SnowCameraPlane")) << "at High, asking for it removes it";
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None);
}

// The snow plane's template, in a bundle of its own that the index doesn't list, so named after its path.
class SnowPlaneTest : public testing::Test {
protected:
    // The order matters: the content is published before the client boots, and served before Init.
    // Low comes last and is a level at which the plane may be shown.
    SnowPlaneTest() {
        const std::string path = "assets/resourcesassets/maincity4/modelprefab/base_scene/snowcameraplane.prefab";
        AssetWriter stored;
        Value(Value::Record{{"name", std::string("SnowCameraPlane")}}).Write(stored);
        content.Bundle(path, BundleWriter().Add(path, ObjectTemplate::kKind, stored), {path}).Publish("1.0");
        client.Boot();
        served.emplace(content.Release());
        client.Init();
        DeviceQuality::Instance().SetCurrentQuality(QualityEnum::Low);
    }
    ~SnowPlaneTest() override { DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None); }

    // Counts the children rather than calling Find, which can't tell one plane from two. The
    // camera isn't checked here, so a test asserts that it exists before the first call.
    static int Planes() {
        const Handle<Camera> main = CameraController::Instance().mainCamera();
        int count = 0;
        for (const Handle<Transform>& child : main->GetTransform().Children())
            count += child->Name() == "SnowCameraPlane";
        return count;
    }

    Testing::TestContent content;
    Testing::TestClient client;
    // Optional because it is filled between Boot and Init, not with the other members. Declared
    // last, it is destroyed first, while the client and the content still exist.
    std::optional<Testing::ServedResources> served;
};

// Asking again for the plane, before or after it has come, changes nothing; one taken away before it came stays away.
TEST_F(SnowPlaneTest, TheSnowPlaneAskedForTwiceIsPlacedOnce) {
    ASSERT_TRUE(CameraController::Instance().mainCamera());
    LuaHelper::SetSnowCameraPlane(true);
    LuaHelper::SetSnowCameraPlane(true);
    client.FramesAfterLoads(3);
    EXPECT_EQ(Planes(), 1);
    LuaHelper::SetSnowCameraPlane(true);
    client.FramesAfterLoads(3);
    EXPECT_EQ(Planes(), 1);

    LuaHelper::SetSnowCameraPlane(false);
    client.Frames(1);
    EXPECT_EQ(Planes(), 0);
    LuaHelper::SetSnowCameraPlane(true);
    // No frame runs between the two calls, so the plane is still on its way when it is taken back.
    LuaHelper::SetSnowCameraPlane(false);
    client.FramesAfterLoads(3);
    EXPECT_EQ(Planes(), 0) << "taken away before it came";
}

// The main camera outlives the game whose scripts put the plane on it: the next game starts without it, and one still
// being read when the game ended stays away.
TEST_F(SnowPlaneTest, AGameThatEndsTakesItsSnowPlaneAlong) {
    ASSERT_TRUE(CameraController::Instance().mainCamera());
    LuaHelper::SetSnowCameraPlane(true);
    client.FramesAfterLoads(3);
    ASSERT_EQ(Planes(), 1);
    EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
    client.Frames(1);
    EXPECT_EQ(Planes(), 0);
    LuaHelper::SetSnowCameraPlane(true);
    EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
    client.FramesAfterLoads(3);
    EXPECT_EQ(Planes(), 0) << "asked for by the game that ended";
}

}  // namespace
}  // namespace GameFramework
