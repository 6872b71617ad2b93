#include <gtest/gtest.h>

#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/SunBlur.h"
#include "client/render/posteffects/SunShaftBuffer.h"
#include "client/resources/manager/ShaderMgr.h"
#include "engine/graphics/CommandList.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/system/Device.h"
#include "tests/support/common/Allocations.h"
#include "tests/support/graphics/DrawingTest.h"

namespace GameFramework {
namespace {

using namespace Engine;

/// The sun straight ahead, in the middle of the picture: a bright patch of sky above it and a dark building below.
class SunShaftsTest : public Testing::DrawingTest {
protected:
    SunShaftsTest() : DrawingTest(128, 128) {
        DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
        camera->SetFarClip(2000);
        AddQuad(Paint(Testing::kWhite), {0, 0.3f, 5}, 0.6f);
        AddQuad(Paint(Testing::kBlack), {0, -0.5f, 0}, 1);
        const auto light = SceneObject::Create("Directional light Real");
        light->GetTransform().SetForward({0, 0, -1});  // so the sun stands straight ahead
        sun = &light->GetTransform();
    }
    ~SunShaftsTest() override { DeviceQuality::Instance().ChangeQuality(QualityEnum::Low); }

    static float Brightness(const Color& color) { return color.r + color.g + color.b; }
    /// How bright the picture is beside the bright patch, where a shaft from it falls.
    float BesideThePatch() { return Brightness(At(0.45f, 0.3f)); }

    /// The camera's sun blur at the middle size, its shafts six texels wide.
    Handle<SunBlur> AddShafts() {
        const auto blur = camera->Owner().AddComponent<SunBlur>();
        blur->resolution = SunBlur::Resolution::Middle;
        blur->sunShaftBlurRadius = 6;
        return blur;
    }

    Handle<Transform> sun;
};

TEST_F(SunShaftsTest, ShaftsRadiateFromTheSunAndTheBuildingCutsThem) {
    Frame();
    const float plainBeside = BesideThePatch();
    const auto blur = AddShafts();
    blur->radialBlurIterations = 2;
    blur->threshhold = 0.5f;
    Frame();
    Frame();
    SavePicture("sun-shafts");
    ASSERT_TRUE(blur->Enabled());
    EXPECT_TRUE(blur->enbaleRenderImg);
    EXPECT_GT(BesideThePatch(), plainBeside + 0.15f) << "a shaft beside the bright patch";
    EXPECT_LT(Brightness(At(0, -0.8f)), 0.1f) << "the building cuts them";

    sun->SetForward({0, 0, 1});  // the sun behind the camera
    Frame();
    Frame();
    EXPECT_FALSE(blur->enbaleRenderImg);
    EXPECT_NEAR(BesideThePatch(), plainBeside, 0.05f);

    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    EXPECT_FALSE(blur->Enabled()) << "below High";
}

TEST_F(SunShaftsTest, CountsFromContentNeitherAllocateNorLoopWithoutBound) {
    const auto blur = camera->Owner().AddComponent<SunBlur>();
    blur->resolution = SunBlur::Resolution::Middle;
    blur->threshhold = 0.5f;
    blur->radialBlurIterations = kMostSunShaftIterations;
    Frame();
    Frame();
    const int draws = Draws();
    const Color shaft = At(0.45f, 0.3f);

    blur->radialBlurIterations = 1000;
    blur->blurIterations = 1 << 22;
    const size_t before = Testing::HeapInUse();
    Frame();
    EXPECT_LT(Testing::HeapInUse(), before + (8 << 20)) << "one working texture is used, whatever the slots";
    EXPECT_EQ(Draws(), draws) << "as many blurs as the most";
    EXPECT_EQ(At(0.45f, 0.3f), shaft);
}

// At its lowest resolution the shafts work at an eighth of the picture, and each further blur at a smaller part of the
// last: here a picture 128 pixels wide gives 16, then 16, 16 / 2 and 8 / 3.
TEST_F(SunShaftsTest, EachRadialBlurWorksAtASmallerPartOfTheLast) {
    const auto blur = camera->Owner().AddComponent<SunBlur>();
    blur->radialBlurIterations = 3;
    Frame();
    Frame();
    EXPECT_TRUE(PoolHolds({{16, 16}, {16, 16}, {8, 8}, {8, 8}, {2, 2}, {2, 2}}));
    EXPECT_FALSE(PoolHolds({{32, 32}}));
}

// Only what is brighter than the threshold shines, by what it has above the colour threshold.
TEST_F(SunShaftsTest, WhatLiesAboveTheThresholdShinesByWhatItHasAboveTheColourThreshold) {
    Frame();
    const float plainBeside = BesideThePatch();
    const auto blur = AddShafts();
    for (const auto& [threshold, shines] : {std::pair{0.95f, true}, {1.05f, false}}) {
        blur->threshhold = threshold;
        Frame();
        Frame();
        EXPECT_EQ(BesideThePatch() > plainBeside + 0.15f, shines) << threshold;
    }
}

TEST_F(SunShaftsTest, ShaftsWhoseShaderTheDeviceCantRunStayOffWhenTheQualityComesBack) {
    Frame();
    const Color plainPatch = At(0, 0.3f), plainBuilding = At(0, -0.8f);
    const auto blur = camera->Owner().AddComponent<SunBlur>();
    blur->shader = Testing::Unsupported();
    ASSERT_FALSE(blur->shader->IsSupported());
    Frame();
    EXPECT_FALSE(blur->Enabled());
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    Frame();
    Frame();
    EXPECT_FALSE(blur->Enabled());
    EXPECT_EQ(At(0, 0.3f), plainPatch) << "the picture is copied as it is";
    EXPECT_EQ(At(0, -0.8f), plainBuilding);
}

// The sun's surface adds whatever the buffer holds to the picture: a buffer whose shader the driver refuses would give
// it the scene itself, or a pooled texture's leftovers, and the sky round the sun would double.
TEST_F(SunShaftsTest, ACityBufferWhoseShaderTheDeviceCantRunStaysOffAndTheSunAddsNothing) {
    Frame();
    const Color plainBeside = At(0.35f, 0.3f), plainPatch = At(0, 0.3f);
    const auto sunMaterial = Paint(Testing::kWhite, "Mobile/Castle/SunShaft");
    const auto sun = AddQuad(sunMaterial, {}, 2);
    const auto shafts = sun->Owner().AddComponent<SunShaftBuffer>();
    shafts->shader = Testing::Unsupported();
    shafts->sunShaftMat = sunMaterial;
    shafts->sunColor = Testing::kWhite;
    shafts->SetCamera(camera);
    Frame();
    Frame();
    EXPECT_FALSE(shafts->Initialized());
    EXPECT_TRUE(camera->CommandLists(CameraStage::BeforeTransparent).empty());
    EXPECT_EQ(At(0.35f, 0.3f), plainBeside);
    EXPECT_EQ(At(0, 0.3f), plainPatch);
}

TEST_F(SunShaftsTest, TheCityBufferFollowsTheQuality) {
    const auto object = SceneObject::Create("sun");
    const auto shafts = object->AddComponent<SunShaftBuffer>();
    shafts->SetCamera(camera);
    ASSERT_TRUE(shafts->Initialized());
    EXPECT_EQ(shafts->BufferWidth(), 128 >> 2);
    ASSERT_EQ(camera->CommandLists(CameraStage::BeforeTransparent).size(), 1u);
    EXPECT_GT(shafts->Commands()->Size(), 0u);

    DeviceQuality::Instance().ChangeQuality(QualityEnum::Perfect);
    EXPECT_EQ(shafts->BufferWidth(), 128 >> 1);
    EXPECT_EQ(shafts->resolution, SunShaftBuffer::SunShaftsResolution::Normal);

    shafts->radialBlurIterations = 9;
    Frame();
    EXPECT_EQ(shafts->radialBlurIterations, 4);
    shafts->radialBlurIterations = 0;
    Frame();
    EXPECT_EQ(shafts->radialBlurIterations, 1);

    shafts->SetEnabled(false);
    EXPECT_TRUE(camera->CommandLists(CameraStage::BeforeTransparent).empty());
    EXPECT_FALSE(shafts->Initialized());
}

// The city's buffer blurs at half its own size, and hands the sun's material its settings.
TEST_F(SunShaftsTest, TheCityBufferBlursAtHalfItsSizeAndSetsTheSunsMaterial) {
    const auto sunMaterial = Paint(Testing::kWhite, "Mobile/Castle/SunShaft");
    const auto sun = AddQuad(sunMaterial, {}, 2);
    const auto shafts = sun->Owner().AddComponent<SunShaftBuffer>();
    shafts->sunShaftMat = sunMaterial;
    shafts->alphaCenter = {0.1f, 0.2f};
    shafts->alphaRadius = 0.3f;
    shafts->alphaStr = 0.4f;
    shafts->colorCenter = {0.5f, 0.6f};
    shafts->colorRadius = 0.7f;
    shafts->colorStr = 0.8f;
    shafts->SetCamera(camera);
    Frame();
    Frame();
    EXPECT_TRUE(PoolHolds({{32, 32}, {16, 16}, {16, 16}}));
    EXPECT_EQ(sunMaterial->GetVector("_AlphaCenter"), Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(sunMaterial->GetVector("_LensCenter"), Vector4(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_EQ(sunMaterial->GetColor("_Color"), shafts->sunColor);
}

// The quality chooses Low or Normal; a resolution set on the component after that counts from the next recording.
TEST_F(SunShaftsTest, TheCityBufferIsAsLargeAsItsResolutionSays) {
    const auto sun = AddQuad(Paint(Testing::kWhite, "Mobile/Castle/SunShaft"), {}, 2);
    const auto shafts = sun->Owner().AddComponent<SunShaftBuffer>();
    shafts->SetCamera(camera);
    ASSERT_TRUE(shafts->Initialized());
    using Resolution = SunShaftBuffer::SunShaftsResolution;
    for (const auto& [resolution, width] :
         {std::pair{Resolution::High, 128}, {Resolution::Normal, 64}, {Resolution::Low, 32}}) {
        shafts->resolution = resolution;
        Frame();
        EXPECT_EQ(shafts->BufferWidth(), width) << static_cast<int>(resolution);
        EXPECT_EQ(shafts->BufferHeight(), width) << static_cast<int>(resolution);
    }
}

// The buffer draws the camera's picture into textures and blurs it there, which such a device can't.
TEST_F(SunShaftsTest, TheCityBufferStaysOffWhereTheDeviceRunsNoImageEffects) {
    Device::Overrides().supportsImageEffects = false;
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Perfect);
    const auto object = SceneObject::Create("sun");
    const auto shafts = object->AddComponent<SunShaftBuffer>();
    shafts->SetCamera(camera);
    Frame();
    EXPECT_FALSE(shafts->Initialized());
    EXPECT_TRUE(camera->CommandLists(CameraStage::BeforeTransparent).empty());
    object->SetActive(false);
    object->SetActive(true);
    shafts->SetEnabled(true);
    Frame();
    EXPECT_TRUE(camera->CommandLists(CameraStage::BeforeTransparent).empty()) << "shown again, it stays off";
    Device::Overrides().supportsImageEffects.reset();
}

TEST_F(SunShaftsTest, ASunThatStartsDuringADialogsCaptureShinesOnceTheCaptureEnds) {
    Frame();
    const float plainBeside = Brightness(At(0.35f, 0.3f));
    // The city's sun: a screen-wide quad that adds the blurred shafts to the picture.
    const auto sunMaterial = Paint(Testing::kWhite, "Mobile/Castle/SunShaft");
    const auto sun = AddQuad(sunMaterial, {}, 2);
    const auto capture = RenderTexture::Create({.width = 128, .height = 128, .depthBits = 24});
    camera->SetTargetTexture(capture);
    const auto shafts = sun->Owner().AddComponent<SunShaftBuffer>();
    shafts->sunShaftMat = sunMaterial;
    shafts->sunColor = Testing::kWhite;
    shafts->SetCamera(camera);
    ASSERT_TRUE(shafts->Initialized());
    Frame();

    // The dialog closes: the camera draws to the screen again and the capture is gone.
    camera->SetTargetTexture(nullptr);
    capture->Destroy();
    Frame();
    Frame();
    EXPECT_GT(Brightness(At(0.35f, 0.3f)), plainBeside + 0.5f) << "the shafts read the picture the camera draws now";
}

TEST_F(SunShaftsTest, TheCitysSunBehindTheCameraCastsNoShafts) {
    Frame();
    const float plainBeside = Brightness(At(0.35f, 0.3f)), plainPatch = Brightness(At(0, 0.3f));
    const auto sunMaterial = Paint(Testing::kWhite, "Mobile/Castle/SunShaft");
    const auto screen = AddQuad(sunMaterial, {}, 2);
    const auto shafts = screen->Owner().AddComponent<SunShaftBuffer>();
    shafts->sunShaftMat = sunMaterial;
    shafts->sunColor = Testing::kWhite;
    shafts->sunTransform = sun;
    shafts->SetCamera(camera);
    ASSERT_TRUE(shafts->Initialized());
    Frame();
    Frame();
    ASSERT_GT(Brightness(At(0.35f, 0.3f)), plainBeside + 0.5f) << "ahead, the sun shines";

    // Seen through the camera's back, the sun would stand in the middle of the picture, where the shafts first were.
    sun->SetForward({0, 0, 1});
    Frame();
    Frame();
    SavePicture("sun-behind");
    EXPECT_NEAR(Brightness(At(0.35f, 0.3f)), plainBeside, 0.05f);
    EXPECT_NEAR(Brightness(At(0, 0.3f)), plainPatch, 0.05f);
}

TEST_F(SunShaftsTest, AHiddenSunGivenTheCameraAndThenDestroyedLeavesNothingBehind) {
    // The city hands the camera to a sun object that is hidden below Perfect, and may drop it before it is ever shown.
    const auto object = SceneObject::Create("sun");
    object->SetActive(false);
    const auto shafts = object->AddComponent<SunShaftBuffer>();
    shafts->SetCamera(camera);
    EXPECT_TRUE(camera->CommandLists(CameraStage::BeforeTransparent).empty()) << "nothing blurs for a hidden sun";
    object->SetActive(true);
    ASSERT_TRUE(shafts->Initialized()) << "shown, it works with the camera it was given";
    EXPECT_EQ(camera->CommandLists(CameraStage::BeforeTransparent).size(), 1u);
    object->SetActive(false);
    shafts->SetCamera(camera);
    object->DestroyNow();
    EXPECT_TRUE(camera->CommandLists(CameraStage::BeforeTransparent).empty());
}

}  // namespace
}  // namespace GameFramework
