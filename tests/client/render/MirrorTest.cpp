#include <gtest/gtest.h>

#include "client/platform/quality/DeviceQuality.h"
#include "client/render/scenery/BakeMirror.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/internal/Gpu.h"
#include "engine/scene/Scene.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/graphics/DrawingTest.h"

namespace GameFramework {
namespace {

using namespace Engine;
using namespace Testing;

/// A camera above still water, looking down at its middle, with a red card standing on the water behind that
/// middle and a green one sunk in front of it.
class Mirror : public DrawingTest {
protected:
    Mirror() {
        DeviceQuality::Instance().SetCurrentQuality(QualityEnum::High);
        camera->SetOrthographic(false);
        camera->GetTransform().SetPosition({0, 3, -6});
        camera->GetTransform().LookAt({0, 0, 0});
        m_shader = Shader::Create(R"(
#pragma shader "Test/MirrorWater"
#pragma property _MirrorTex texture black
#pragma pass
#include "engine/Common.glsl"
#ifdef VERTEX
void main() { gl_Position = ObjectToClip(a_Position); }
#else
uniform sampler2D _MirrorTex;
void main() { o_Color = vec4(texture(_MirrorTex, ViewportUv()).rgb, 1.0); }
#endif
)");
        water = Add(Mesh::Cube(), Material::Create(m_shader), {0, -0.005f, 0}, {8, 0.01f, 8});
        AddQuad(Paint(kRed), {0, 0.5f, 1});
        AddQuad(Paint(kGreen), {0, -0.5f, -1});
        sky->SetQueue(2499);
        mirror = water->Owner().AddComponent<BakeMirror>();
        mirror->skyMat = sky;
        mirror->m_TextureSize = 64;
        mirror->rtCameraColor = kBlue;
        mirror->SetSceneCamera(camera);
    }
    ~Mirror() override {
        Scene::Reset();
        DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None);
    }

    std::shared_ptr<Shader> m_shader;
    std::shared_ptr<Material> sky = Paint(kWhite);
    Handle<MeshRenderer> water;
    Handle<BakeMirror> mirror;
};

TEST_F(Mirror, ShowsWhatIsAboveTheWaterTheRightWayRound) {
    camera->SetClearMode(ClearMode::Color);
    Frame();
    SavePicture("mirror");
    EXPECT_TRUE(Looks(At(0, 0), kRed)) << "the card's face, and not the sunk card";
    EXPECT_TRUE(Looks(At(0, -0.9f), kBlue)) << "the reflection's clear colour elsewhere";
    EXPECT_EQ(water->SharedMaterial()->GetTexture("_MirrorTex"), mirror->ReflectionTexture());
    EXPECT_EQ(mirror->ReflectionTexture()->Width(), 64);
    EXPECT_EQ(sky->Queue(), 2499);
    EXPECT_FALSE(BakeMirror::InsideRendering());
    EXPECT_EQ(camera->GetClearMode(), ClearMode::Sky) << "the scene camera clears to its sky";
    EXPECT_EQ(mirror->ReflectionCamera()->CullingMask(), ~(1u << BakeMirror::kHiddenLayer));
    mirror->SetSeaColor();
    EXPECT_EQ(water->SharedMaterial()->GetColor("_MMirrorColor"), kBlue);
}

// The prepared reflection shows at the middle levels, with the true mirror at High, and comes back after an off.
TEST_F(Mirror, ThePreparedReflectionShowsAtTheMiddleLevels) {
    const auto model = SceneObject::Create("reflection model");
    const auto reflection = model->AddComponent<WaterReflectionModel>();
    EXPECT_TRUE(model->ActiveSelf()) << "at High";
    for (const auto& [quality, shown] : {std::pair{QualityEnum::Low, false},
                                         {QualityEnum::Middle, true},
                                         {QualityEnum::Perfect, false},
                                         {QualityEnum::None, true},
                                         {QualityEnum::High, true}}) {
        reflection->ChangeQuality(quality);
        EXPECT_EQ(model->ActiveSelf(), shown) << static_cast<int>(quality);
    }
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
    EXPECT_FALSE(model->ActiveSelf());
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    EXPECT_TRUE(model->ActiveSelf()) << "it hears the quality while hidden too";
}

// While one mirror renders its reflection, another's hook does nothing: each reflection is drawn once, for the scene
// camera, and never inside the other. A pond raised above the water shows in the water's reflection.
TEST_F(Mirror, AMirrorSeenInAnothersReflectionRendersNothingThere) {
    const auto pond = Add(Mesh::Cube(), Material::Create(m_shader), {0, 0.5f, 2}, {2, 0.01f, 1});
    const auto second = pond->Owner().AddComponent<BakeMirror>();
    second->m_TextureSize = 64;
    second->SetSceneCamera(camera);
    Frame();
    EXPECT_EQ(Graphics::LastFrame().cameras, 3) << "the scene camera's and one reflection each";
}

TEST_F(Mirror, BelowHighItUnbindsAndSwitchesItsCameraOff) {
    Frame();
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    EXPECT_TRUE(water->SharedMaterial()->GetTexture("_MirrorTex")) << "until the next render";
    sky->SetQueue(1900);
    Frame();
    EXPECT_FALSE(water->SharedMaterial()->GetTexture("_MirrorTex"));
    EXPECT_EQ(sky->Queue(), 2499);
    EXPECT_FALSE(mirror->ReflectionCamera()->Enabled()) << "it only ever renders from the hook";
    EXPECT_TRUE(Looks(At(0, 0), kBlack));
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Perfect);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kRed));
}

// With nothing to render, the hook is called with the culling: a hand-over at the water would only cut the driver's
// work in two, and it waits for each part to be drawn to its last tile before it starts on the next.
TEST_F(Mirror, BelowHighTheWaterHandsNothingOverOfItsOwn) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    Frame();
    Frame();
    const int withMirror = Graphics::LastFrame().handOvers;
    mirror->SetEnabled(false);
    Frame();
    EXPECT_EQ(withMirror, Graphics::LastFrame().handOvers);
    EXPECT_TRUE(Looks(At(0, 0), kBlack));
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    mirror->SetEnabled(true);
    Frame();
    EXPECT_GT(Graphics::LastFrame().handOvers, withMirror) << "before the reflection";
    EXPECT_TRUE(Looks(At(0, 0), kRed));
}

// The card in the sun's shadow: shadowed as the scene camera sees it, lit in the reflection, which draws no map.
TEST_F(Mirror, TheReflectionIsDrawnWithoutTheSunsShadows) {
    Lighting& lighting = Lighting::Current();
    lighting = {.ambient = kWhite * 0.2f, .shadows = ShadowQuality::All, .shadowDistance = 50};
    SceneObject::Create("Sun")->AddComponent<Light>()->SetShadows(LightShadows::Hard);
    AddQuad(Paint(kRed, "Engine/Lit"), {0, 0.5f, 1});
    Add(Mesh::Cube(), Paint(kWhite), {0, 0.5f, -0.5f}, Vector3(1.5f))->SetCastShadows(ShadowCasting::ShadowsOnly);
    Frame();
    SavePicture("mirror-shadows");
    EXPECT_TRUE(Looks(At(0, 0.25f), kRed * 0.2f)) << "the card itself";
    EXPECT_TRUE(Looks(At(0, 0), kRed)) << "its reflection";
    EXPECT_EQ(lighting.shadows, ShadowQuality::All) << "the scene's own setting is back";
}

/// Notes how many draws the frame had made when each camera but one began.
struct DrawsAtTheStart : Behaviour {
    explicit DrawsAtTheStart(Handle<Camera> left) : leftOut(left) {
        Camera::PreCull().Add(this, [this](Camera& camera) {
            if (&camera != leftOut.Get()) draws.push_back(Gpu::Statistics().draws);
        });
    }
    Handle<Camera> leftOut;
    std::vector<int> draws;
};

// The scene camera sends its shadow map, then the reflection, then all of its own picture, so that the driver has
// drawn the map and the reflection by the time the picture reads them; the picture is the same.
TEST_F(Mirror, TheReflectionComesAfterTheShadowMapAndBeforeAllOfThePicture) {
    Lighting::Current() = {.ambient = kWhite * 0.2f, .shadows = ShadowQuality::All, .shadowDistance = 50};
    SceneObject::Create("Sun")->AddComponent<Light>()->SetShadows(LightShadows::Hard);
    AddQuad(Paint(kRed, "Engine/Lit"), {0, 0.5f, 1});
    // A cube of its own: the built-in one keeps the light's copy of its positions from any earlier test.
    Add(Mesh::Cube()->Clone(), Paint(kWhite), {0, 0.5f, -0.5f}, Vector3(1.5f))
        ->SetCastShadows(ShadowCasting::ShadowsOnly);
    water->SharedMaterial()->SetQueue(2450);
    const auto starts = water->Owner().AddComponent<DrawsAtTheStart>(camera);
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(starts->draws, (std::vector{1, 1, 0}))
        << "the caster's map, drawn again from the copy of its positions in the second frame and then kept; no card";
    EXPECT_TRUE(Looks(At(0, 0.25f), kRed * 0.2f));
    EXPECT_TRUE(Looks(At(0, 0), kRed)) << "the reflection";
}

// The reflection's view stands as still as the camera it follows, so it sends only what shows there: a cube behind
// the card as the reflection sees it, and above the card as the scene camera does, is sent by the scene camera alone.
TEST_F(Mirror, WhatTheCardHidesInTheReflectionIsNotSent) {
    for (int frame = 0; frame < 3; ++frame) Frame();
    const long without = Graphics::LastFrame().triangles;
    Add(Mesh::Cube(), Paint(kWhite), {0, 1, 2}, Vector3(0.3f));
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(Graphics::LastFrame().triangles - without, 12);
    EXPECT_TRUE(Looks(At(0, 0), kRed)) << "the card's face";
}

/// A renderer whose geometry cannot be had, as one whose bones have gone: drawing it throws.
struct FailingRenderer : MeshRenderer {
    Geometry GeometryFor(const Camera&) override { throw std::runtime_error("the geometry has gone"); }
};

// Something that the reflection alone sees fails to draw: the next reflection, and every picture after it, are drawn as
// before, and nothing is drawn the wrong way round.
TEST_F(Mirror, AReflectionThatFailsLeavesTheNextOneAndTheCullingAsTheyWere) {
    constexpr int kReflectedOnly = 5;
    const Handle<SceneObject> failing = SceneObject::Create("failing");
    failing->SetLayer(kReflectedOnly);
    failing->GetTransform().SetPosition({0, 0.5f, 2});
    const auto renderer = failing->AddComponent<FailingRenderer>();
    renderer->SetSharedMesh(Mesh::Quad());
    renderer->SetSharedMaterial(Paint(kWhite));
    camera->SetCullingMask(~(1u << kReflectedOnly));
    const LogCapture log;
    Frame();
    EXPECT_TRUE(log.Contains("the geometry has gone")) << "the reflection did fail";
    EXPECT_FALSE(BakeMirror::InsideRendering());
    EXPECT_FALSE(Graphics::InvertCulling());
    EXPECT_EQ(sky->Queue(), 2499);

    renderer->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kRed)) << "the card's face";
}

TEST_F(Mirror, ALevelCameraBindsTheTextureButRendersNothingNew) {
    camera->GetTransform().SetEulerAngles({0, 0, 0});
    Frame();
    EXPECT_EQ(water->SharedMaterial()->GetTexture("_MirrorTex"), mirror->ReflectionTexture());
    EXPECT_EQ(Graphics::LastFrame().cameras, 1);
}

// The reflection is drawn only where the water shows, and lands where the whole one would.
TEST_F(Mirror, AStripOfWaterReflectsOnlyWhereItShows) {
    water->GetTransform().SetLocalScale({8, 0.01f, 0.6f});
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kRed)) << "the card's face, where the whole reflection has it";
    const Rect part = mirror->ReflectionCamera()->Viewport();
    EXPECT_LT(part.height, 0.5f);
    EXPECT_GT(part.YMax(), 0.5f);
    EXPECT_LT(part.y, 0.5f);

    const Matrix4 projection = camera->ProjectionMatrix();
    const Matrix4 narrowed = BakeMirror::Narrowed(projection, part);
    const Vector4 point = camera->ViewMatrix() * Vector4(0.3f, 0, 0.1f, 1);
    const Vector4 whole = projection * point, inPart = narrowed * point;
    const Vector2 there = Vector2(whole) / whole.w * 0.5f + 0.5f, here = Vector2(inPart) / inPart.w * 0.5f + 0.5f;
    EXPECT_NEAR(part.x + here.x * part.width, there.x, 1e-5f);
    EXPECT_NEAR(part.y + here.y * part.height, there.y, 1e-5f);
}

TEST_F(Mirror, WaterThatReachesBehindTheEyeTakesTheWholeView) {
    const Bounds behind{{0, 0, -6}, {8, 0.01f, 8}};
    const Rect part = BakeMirror::WaterOnScreen(*camera, behind, 64);
    EXPECT_EQ(part.width, 1);
    EXPECT_EQ(part.height, 1);
    const Rect ahead = BakeMirror::WaterOnScreen(*camera, {{0, 0, 0}, {0.5f, 0.01f, 0.5f}}, 64);
    EXPECT_EQ(ahead.x * 64, std::floor(ahead.x * 64)) << "in whole texels";
    EXPECT_LT(ahead.width, 1);
}

// Switching the water off and on many times, with a new size and a new scene camera between, keeps one reflection
// camera and one texture: the size is taken up at the next show only, and a new scene camera reuses the camera.
TEST_F(Mirror, SwitchedOffAndOnItLeavesNothingBehind) {
    Frame();
    const size_t cameras = Camera::All().size();
    const std::weak_ptr<RenderTexture> first = mirror->ReflectionTexture();
    mirror->m_TextureSize = 32;
    Frame();
    EXPECT_EQ(mirror->ReflectionTexture()->Width(), 64) << "a new size waits for the next show";
    for (int round = 0; round < 20; ++round) {
        sky->SetQueue(1900);
        mirror->SetEnabled(false);
        EXPECT_EQ(sky->Queue(), 2499);
        EXPECT_FALSE(mirror->ReflectionTexture());
        EXPECT_FALSE(water->SharedMaterial()->GetTexture("_MirrorTex"));
        Frame();
        mirror->SetEnabled(true);
        Frame();
    }
    EXPECT_TRUE(first.expired()) << "the first texture was let go";
    EXPECT_EQ(mirror->ReflectionTexture()->Width(), 32);
    EXPECT_EQ(Camera::All().size(), cameras);
    const Handle<Camera> used = mirror->ReflectionCamera();
    const auto other = SceneObject::Create("Other")->AddComponent<Camera>();
    other->GetTransform().SetPosition({0, 3, -6});
    other->GetTransform().LookAt({0, 0, 0});
    other->SetDepth(-1);  // drawn first, under the test's own camera
    mirror->SetSceneCamera(other);
    Frame();
    EXPECT_EQ(mirror->ReflectionCamera(), used) << "the reflection camera serves the new scene camera";
    EXPECT_EQ(Camera::All().size(), cameras + 1);
    EXPECT_TRUE(Looks(At(0, 0), kRed));
}

TEST_F(Mirror, PlaneAndReflection) {
    mirror->m_WaterHeight = 0.5f;
    const Vector4 plane = mirror->MirrorPlane();
    EXPECT_NEAR(plane.y, 1, 1e-5f);
    EXPECT_NEAR(plane.w, -0.5f + 0.005f, 1e-5f) << "the plane lies 0.5 above the object";
    const Matrix4 reflection = BakeMirror::ReflectionMatrix({0, 1, 0, -0.5f});
    const Vector4 point = reflection * Vector4(2, 1.5f, 3, 1);
    EXPECT_NEAR(point.y, -0.5f, 1e-5f);
    EXPECT_NEAR(point.x, 2, 1e-5f);
}

}  // namespace
}  // namespace GameFramework
