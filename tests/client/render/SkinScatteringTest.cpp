#include <array>

#include <gtest/gtest.h>

#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/SeparableSSS.h"
#include "client/render/posteffects/SkinSSSTaPostEffect.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshData.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/SkinnedRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Device.h"
#include "engine/system/Image.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/graphics/DrawingTest.h"

namespace GameFramework {
namespace {

using namespace Engine;

TEST(SeparableSSSTest, TheKernelStartsAtItsCentreAndKeepsItsStrength) {
    std::vector<Vector4> kernel;
    SeparableSSS::CalculateKernel(kernel, 25, {1, 0, 0}, {1, 1, 1});
    ASSERT_EQ(kernel.size(), 25u);
    EXPECT_EQ(kernel[0].w, 0) << "the middle sample comes first";
    EXPECT_FLOAT_EQ(kernel[1].w, -3) << "R is 3 above 20 samples";
    EXPECT_FLOAT_EQ(kernel[24].w, 3);
    EXPECT_NEAR(kernel[2].w, -(2.75f * 2.75f) / 3, 1e-5f) << "offsets grow with their square";
    EXPECT_FLOAT_EQ(kernel[0].y, 1) << "no strength in green: all on the centre";
    EXPECT_FLOAT_EQ(kernel[5].z, 0);
    float red = 0;
    for (const Vector4& sample : kernel) red += sample.x;
    EXPECT_NEAR(red, 1, 1e-5f) << "a full-strength channel is spread, not lost";
    EXPECT_LT(kernel[0].x, 1);
}

// Up to 20 samples the kernel reaches 2 either side of its centre, beyond that 3.
TEST(SeparableSSSTest, TheKernelsReachGrowsPastTwentySamples) {
    for (const auto& [samples, reach] : {std::pair{3, 2.0f}, {20, 2.0f}, {21, 3.0f}, {25, 3.0f}}) {
        std::vector<Vector4> kernel;
        SeparableSSS::CalculateKernel(kernel, samples, {1, 1, 1}, {1, 1, 1});
        ASSERT_EQ(kernel.size(), static_cast<size_t>(samples));
        EXPECT_FLOAT_EQ(kernel[1].w, -reach) << samples;
        EXPECT_FLOAT_EQ(kernel.back().w, reach) << samples;
    }
}

// The weights of the five-Gaussian skin profile, worked out by hand in double from the formulas for 25 samples at full
// strength: red falls off over 1, green over 0.2, and blue, which has no falloff, stays all on the centre.
TEST(SeparableSSSTest, TheKernelFollowsTheSkinProfile) {
    std::vector<Vector4> kernel;
    SeparableSSS::CalculateKernel(kernel, 25, {1, 1, 1}, {1, 0.2f, 0});
    ASSERT_EQ(kernel.size(), 25u);
    const struct {
        int sample;
        float red, green;
    } expected[] = {{0, 0.02209399f, 0.1028892f},
                    {1, 0.002028736f, 1.196004e-09f},
                    {6, 0.02677006f, 0.000990388f},
                    {12, 0.0440441f, 0.1899611f},
                    {18, 0.03734159f, 0.003822641f}};
    for (const auto& [sample, red, green] : expected) {
        EXPECT_NEAR(kernel[sample].x, red, red * 1e-4f) << sample;
        EXPECT_NEAR(kernel[sample].y, green, green * 1e-4f) << sample;
    }
    EXPECT_NEAR(kernel[0].z, 1, 1e-6f);
    EXPECT_LT(kernel[12].z, 1e-9f) << "the nearest neighbour of a channel without falloff takes nothing";
}

/// A striped face and a striped neighbour side by side, lit from the front.
class SkinScatteringTest : public Testing::DrawingTest {
protected:
    SkinScatteringTest() : DrawingTest(128, 128) {
        DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
        Image stripes{16, 16, Bytes(16 * 16 * 4)};
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const uint8_t value = (x / 2) % 2 ? 255 : 40;
                for (int c = 0; c < 3; ++c) stripes.pixels[(y * 16 + x) * 4 + c] = value;
                stripes.pixels[(y * 16 + x) * 4 + 3] = 255;
            }
        }
        const auto texture = ImageTexture::FromImage(stripes);
        texture->SetFilter(TextureFilter::Point);
        const auto skin = Material::Create("Character/Skin");
        skin->SetMainTexture(texture);
        face = AddQuad(skin, {-0.5f, 0, 0}, 0.9f);
        const auto plain = Material::Create("Character/Skin");
        plain->SetMainTexture(texture);
        neighbour = AddQuad(plain, {0.5f, 0, 0}, 0.9f);
        const auto light = SceneObject::Create("Light")->AddComponent<Light>();
        light->GetTransform().SetForward({0, 0, 1});
        scattering = face->Owner().AddComponent<SkinSSSTaPostEffect>();
    }
    ~SkinScatteringTest() override { DeviceQuality::Instance().ChangeQuality(QualityEnum::Low); }

    /// The blurred picture of a frame, drawn over pool textures that were red before: red where the passes drew
    /// nothing.
    Image WorkingPicture() {
        const std::array leftovers{RenderTexture::GetTemporary({128, 128}), RenderTexture::GetTemporary({128, 128})};
        for (const auto& leftover : leftovers) {
            Graphics::Clear(leftover, Testing::kRed);
            RenderTexture::ReleaseTemporary(leftover);
        }
        Frame();
        const auto working = std::dynamic_pointer_cast<RenderTexture>(Shader::Globals().GetTexture("_SceneColor_SP"));
        return working ? working->ReadPixels() : Image{};
    }

    /// The largest step in red between neighbouring pixels across a row of the quad centred at `x`.
    float Contrast(float x) const {
        float most = 0;
        for (float at = x - 0.35f; at < x + 0.35f; at += 1.0f / 64)
            most = std::max(most, std::abs(At(at, 0).r - At(at + 1.0f / 64, 0).r));
        return most;
    }

    Handle<MeshRenderer> face, neighbour;
    Handle<SkinSSSTaPostEffect> scattering;
};

TEST_F(SkinScatteringTest, SoftensTheSkinAndNothingElse) {
    Frame();
    const float sharpFace = Contrast(-0.5f), sharpNeighbour = Contrast(0.5f);
    ASSERT_GT(sharpFace, 0.3f);
    scattering->CreateCommandBuffers(camera);
    ASSERT_TRUE(scattering->Running());
    Frame();
    Frame();
    SavePicture("skin-scattering");
    EXPECT_LT(Contrast(-0.5f), sharpFace * 0.7f) << "the face is softer";
    EXPECT_GT(Contrast(-0.5f), sharpFace * 0.3f) << "and keeps its features";
    EXPECT_NEAR(Contrast(0.5f), sharpNeighbour, 0.02f) << "the neighbour is as sharp as before";

    scattering->ClearSubsurfaceBuffer();
    EXPECT_TRUE(camera->CommandLists(CameraStage::AfterOpaque).empty());
    Frame();
    EXPECT_NEAR(Contrast(-0.5f), sharpFace, 0.02f);
}

// Only the skin reads the blurred picture, so the passes draw only round it: their working pictures keep, on the
// neighbour's half, what the pool's textures held before (here red), where blurring the whole picture cost a show most
// of its frame with no GPU. (Where the skin stands the picture shows the working one, softer, as a test above has it.)
TEST_F(SkinScatteringTest, ThePassesDrawOnlyWhereTheSkinStands) {
    scattering->CreateCommandBuffers(camera);
    ASSERT_TRUE(scattering->Running());
    const Image blurred = WorkingPicture();
    ASSERT_EQ(blurred.width, 128);
    // The face stands on the left half of the picture, the neighbour on the right.
    int faceDrawn = 0, neighbourDrawn = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const uint8_t* pixel = &blurred.pixels[(static_cast<size_t>(y) * 128 + x) * 4];
            const bool red = pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
            (x < 64 ? faceDrawn : neighbourDrawn) += !red;
        }
    }
    EXPECT_GT(faceDrawn, 40 * 40);
    EXPECT_EQ(neighbourDrawn, 0);
}

// Only the skin, the first sub-mesh, is drawn again from the blurred picture, and a skinned body of separate parts (a
// face and two hands) is blurred part by part: one box round the whole figure took in the armour between, two thirds
// of the lord's frame at High with no GPU. The skin's two parts here stand in opposite corners, each moved by a bone
// of its own, with the armour, the second sub-mesh, between them; the picture's middle is left alone.
TEST_F(SkinScatteringTest, ThePassesBlurEachPartOfTheSkinAlone) {
    const auto body = SceneObject::Create("Body");
    MeshData data;
    const std::array parts{Vector3(-0.7f, 0.7f, 0), Vector3(0.7f, -0.7f, 0), Vector3(0)};
    for (uint16_t bone = 0; bone < parts.size(); ++bone) {
        const MeshData& quad = Mesh::Quad()->Data();
        const auto first = static_cast<uint32_t>(data.positions.size());
        for (size_t vertex = 0; vertex < quad.positions.size(); ++vertex) {
            data.positions.push_back(quad.positions[vertex] * 0.4f + parts[bone]);
            data.normals.push_back(quad.normals[vertex]);
            data.uvs[0].push_back(quad.uvs[0][vertex]);
            data.skin.push_back({{bone, 0, 0, 0}, {1, 0, 0, 0}});
        }
        for (const uint32_t index : quad.indices) data.indices.push_back(first + index);
        data.bindPoses.push_back(glm::translate(Matrix4(1), -parts[bone]));
    }
    const auto quad = static_cast<uint32_t>(data.indices.size() / parts.size());
    data.subMeshes = {{0, 2 * quad}, {2 * quad, quad}};
    std::vector<Handle<Transform>> bones;
    for (const Vector3& part : parts) {
        const auto bone = SceneObject::Create("Bone", body->GetTransform());
        bone->GetTransform().SetLocalPosition(part);
        bones.push_back(bone->GetTransform());
    }
    const auto renderer = body->AddComponent<SkinnedRenderer>();
    renderer->SetSharedMesh(Mesh::Create(std::move(data)));
    renderer->SetBones(bones);
    renderer->SetSharedMaterials({face->SharedMaterial(), Paint(Testing::kWhite, "Engine/Lit")});
    const auto skin = body->AddComponent<SkinSSSTaPostEffect>();
    skin->CreateCommandBuffers(camera);
    ASSERT_TRUE(skin->Running());
    const Image blurred = WorkingPicture();
    ASSERT_EQ(blurred.width, 128);
    // Pixels drawn in the top left, the bottom right and the middle of the picture.
    std::array<int, 3> drawn{};
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const uint8_t* pixel = &blurred.pixels[(static_cast<size_t>(y) * 128 + x) * 4];
            const bool red = pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
            if (x < 40 && y > 88) drawn[0] += !red;
            if (x > 88 && y < 40) drawn[1] += !red;
            if (std::abs(x - 64) < 20 && std::abs(y - 64) < 20) drawn[2] += !red;
        }
    }
    EXPECT_GT(drawn[0], 20 * 20);
    EXPECT_GT(drawn[1], 20 * 20);
    EXPECT_EQ(drawn[2], 0);
}

// The kernel weighs the channels of its two colours against one another, whatever their brightness.
TEST_F(SkinScatteringTest, TheKernelTakesItsColoursScaledToUnitLength) {
    scattering->SubsurfaceColor = {0.2f, 0.1f, 0.1f, 1};
    scattering->SubsurfaceFalloff = {0.6f, 0.6f, 0.3f, 1};
    scattering->CreateCommandBuffers(camera);
    ASSERT_TRUE(scattering->Running());
    Frame();
    std::vector<Vector4> expected;
    SeparableSSS::CalculateKernel(expected, 25, glm::normalize(Vector3(0.2f, 0.1f, 0.1f)),
                                  glm::normalize(Vector3(0.6f, 0.6f, 0.3f)));
    ASSERT_EQ(scattering->Kernel().size(), expected.size());
    for (size_t at = 0; at < expected.size(); ++at)
        EXPECT_LT(glm::distance(scattering->Kernel()[at], expected[at]), 1e-5f) << "sample " << at;
}

// A body shown again, or handed another camera, without a release between: one list stays, on the camera last given.
// A camera that draws into a part of its texture draws its picture at the part's size, and the scattering tests its
// working colour against that picture's depth: at the texture's whole size the pair was of two sizes.
TEST_F(SkinScatteringTest, ACameraOnAPartOfItsTextureScattersAtThePartsSize) {
    Testing::LogCapture log;
    camera->SetTargetTexture(RenderTexture::Create({.width = 128, .height = 128, .depthBits = 24}));
    camera->SetViewport({0, 0, 0.5f, 1});
    scattering->CreateCommandBuffers(camera);
    ASSERT_TRUE(scattering->Running());
    Frame();
    const auto working = std::dynamic_pointer_cast<RenderTexture>(Shader::Globals().GetTexture("_SceneColor_SP"));
    ASSERT_TRUE(working);
    EXPECT_EQ(working->Width(), 64);
    EXPECT_EQ(working->Height(), 128);
    EXPECT_EQ(log.Errors(), std::vector<std::string>());
}

TEST_F(SkinScatteringTest, ASecondCreationReplacesTheFirstList) {
    Frame();
    const float sharpFace = Contrast(-0.5f);
    const Handle<Camera> other = AddCamera(-1);
    scattering->CreateCommandBuffers(other);
    scattering->CreateCommandBuffers(camera);
    scattering->CreateCommandBuffers(camera);
    EXPECT_TRUE(other->CommandLists(CameraStage::AfterOpaque).empty());
    EXPECT_EQ(camera->CommandLists(CameraStage::AfterOpaque).size(), 1u);
    scattering->ClearSubsurfaceBuffer();
    EXPECT_TRUE(camera->CommandLists(CameraStage::AfterOpaque).empty());
    Frame();
    EXPECT_NEAR(Contrast(-0.5f), sharpFace, 0.02f) << "no list left behind to draw the skin again";
}

// The scattering has the camera draw through a texture of its own; once the last body on a camera lets go, the camera
// draws straight to its target again, and a camera left for another is let go at once.
TEST_F(SkinScatteringTest, TheCameraDrawsStraightAgainOnceTheLastBodyLetsGo) {
    const Handle<Camera> other = AddCamera(-1);
    const auto second = neighbour->Owner().AddComponent<SkinSSSTaPostEffect>();
    scattering->CreateCommandBuffers(other);
    ASSERT_TRUE(other->ForcesIntermediate());
    scattering->CreateCommandBuffers(camera);
    EXPECT_FALSE(other->ForcesIntermediate()) << "the body moved to another camera";
    second->CreateCommandBuffers(camera);
    scattering->ClearSubsurfaceBuffer();
    EXPECT_TRUE(camera->ForcesIntermediate()) << "the second body still scatters there";
    Frame();
    Engine::Destroy(Handle<SceneObject>(&neighbour->Owner()));
    Frame();
    EXPECT_TRUE(camera->CommandLists(CameraStage::AfterOpaque).empty());
    EXPECT_FALSE(camera->ForcesIntermediate());
}

TEST_F(SkinScatteringTest, BelowHighNothingIsMade) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    scattering->CreateCommandBuffers(camera);
    EXPECT_FALSE(scattering->Running());
    EXPECT_TRUE(scattering->SubsurfaceEffects) << "the material is made all the same";
    EXPECT_TRUE(camera->CommandLists(CameraStage::AfterOpaque).empty());
}

// The scattering copies the camera's picture into textures and through full-screen passes, which such a device can't.
TEST_F(SkinScatteringTest, WhereTheDeviceRunsNoImageEffectsNothingIsMade) {
    Device::Overrides().supportsImageEffects = false;
    Frame();
    const float sharpFace = Contrast(-0.5f);
    scattering->CreateCommandBuffers(camera);
    EXPECT_FALSE(scattering->Running());
    EXPECT_TRUE(camera->CommandLists(CameraStage::AfterOpaque).empty());
    Frame();
    EXPECT_NEAR(Contrast(-0.5f), sharpFace, 0.02f);
    Device::Overrides().supportsImageEffects.reset();
}

// The second skin draw reads what the scattering passes left in their working textures: where the driver refuses their
// shader, that was whatever the pool's texture last held, here a red picture, and the face showed it.
TEST_F(SkinScatteringTest, AScatteringShaderThatTheDeviceCantRunLeavesTheFaceAsItIs) {
    Frame();
    const Color plainFace = At(-0.5f, 0);
    const auto leftover = RenderTexture::GetTemporary({128, 128});
    Graphics::Clear(leftover, Testing::kRed);
    RenderTexture::ReleaseTemporary(leftover);
    scattering->SSSSshader = Testing::Unsupported(2);
    scattering->CreateCommandBuffers(camera);
    Frame();
    SavePicture("skin-refused");
    EXPECT_FALSE(scattering->Running());
    EXPECT_TRUE(camera->CommandLists(CameraStage::AfterOpaque).empty());
    EXPECT_TRUE(Testing::Looks(At(-0.5f, 0), plainFace)) << "not the pool's red";
}

// The scattering's width is its scaler, and its depth the body's distance over the camera's far plane, times its own.
TEST_F(SkinScatteringTest, TheShaderTakesTheWidthAndTheDepthOfTheBody) {
    scattering->SubsurfaceScaler = 0.3f;
    scattering->sceneDepth = 3;
    camera->SetFarClip(50);
    scattering->CreateCommandBuffers(camera);
    ASSERT_TRUE(scattering->Running());
    Frame();
    const Material& effects = *scattering->SubsurfaceEffects;
    EXPECT_FLOAT_EQ(effects.GetFloat("_SSSScale"), 0.3f);
    const float distance = glm::distance(face->GetTransform().Position(), camera->GetTransform().Position());
    EXPECT_FLOAT_EQ(effects.GetFloat("_SceneDepth"), distance / 50 * 3);
}

}  // namespace
}  // namespace GameFramework
