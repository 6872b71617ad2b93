#include <cmath>

#include <gtest/gtest.h>

#include "client/render/shadows/DynamicShadow.h"
#include "client/scenes/show/CharacterAction.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SkinnedRenderer.h"
#include "tests/support/graphics/DrawingTest.h"

namespace GameFramework {
namespace {

using namespace Engine;
using Testing::Looks;

constexpr int kCasterLayer = 3;

/// Shows how much of the light reaches the floor: white where lit, dark in the shadow.
constexpr std::string_view kReceiver = R"(
#pragma shader "Test/ShadowReceiver"
#pragma tag RenderType Opaque
#pragma pass
#include "engine/Common.glsl"
#include "effects/DynamicShadow.glsl"
VARYING vec3 v_World;
#ifdef VERTEX
void main() { v_World = ObjectToWorld(a_Position); gl_Position = WorldToClip(v_World); }
#else
void main() { o_Color = vec4(vec3(DynamicShadowVisibility(v_World)), 1.0); }
#endif
)";

/// A perspective main camera 10 units in front of a floor, a cube 2 units above it, and a light that shines past the
/// cube at 30 degrees, so that its shadow falls beside it.
class DynamicShadowTest : public Testing::DrawingTest {
protected:
    DynamicShadowTest() : DrawingTest(96, 96) {
        DynamicShadow::InitDefaultGlobalVariables();
        DynamicShadow::SetShadowQuality(2);
        camera->Owner().SetTag(std::string(Camera::kMainTag));
        camera->SetOrthographic(false);
        floor = AddQuad(Material::Create(Shader::Create(kReceiver)), {}, 8);
        caster = AddQuad(Paint(Testing::kGreen), {-1, 0, -2}, 1);
        caster->Owner().SetLayer(kCasterLayer);

        const auto lightObject = SceneObject::Create("Light");
        lightObject->GetTransform().SetPosition({-3, 0, -6});
        lightObject->GetTransform().SetEulerAngles({0, 30, 0});
        light = lightObject->AddComponent<Light>();
        light->SetShadowStrength(1);
        shadow = lightObject->AddComponent<DynamicShadow>();
        shadow->castScene = &caster->GetTransform();
        shadow->receiveScene = &floor->GetTransform();
        shadow->receiveBounds = {Vector3(0), Vector3(4, 4, 0.05f)};
        shadow->ShadowCastersMask = 1u << kCasterLayer;
        shadow->mainLight = light;
        shadow->endDist = 20;
    }
    ~DynamicShadowTest() override { DynamicShadow::SetShadowQuality(0); }

    Handle<MeshRenderer> floor, caster;
    Handle<Light> light;
    Handle<DynamicShadow> shadow;
};

TEST_F(DynamicShadowTest, TheCasterDarkensTheFloorAndTheShadowFollowsIt) {
    Frame();
    Frame();
    SavePicture("dynamic-shadow");
    ASSERT_TRUE(shadow->IsEnable());
    EXPECT_TRUE(Shader::IsKeywordEnabled(DynamicShadow::M_DynamicShadow));
    EXPECT_EQ(shadow->DepthRT()->Width(), 1024);
    // The shadow lies about 1.15 units to the right of the cube, which stands at x = -1.
    EXPECT_LT(At(0.03f, 0).r, 0.4f) << "in the shadow";
    EXPECT_TRUE(Looks(At(0.6f, 0.6f), Testing::kWhite)) << "open floor";

    caster->GetTransform().SetPosition({-1, 1.5f, -2});
    Frame();
    Frame();
    EXPECT_GT(At(0.03f, 0).r, 0.9f) << "the old place is lit again";
    EXPECT_LT(At(0.03f, 0.33f).r, 0.4f) << "the shadow went up with the cube";
}

TEST_F(DynamicShadowTest, ASkinnedFigureCastsWhereItsBonesHoldIt) {
    // The figure's object stays where the cube stood; only its bone lifts the skin, so the fit must go by the
    // character's renderer bounds and the depth camera must draw the skinned vertices.
    caster->Owner().SetActive(false);
    const auto mesh = Mesh::Quad()->Clone();
    mesh->Edit().bindPoses = {Matrix4(1), Math::Compose({0, -0.5f, 0}, {}, Vector3(1))};
    mesh->Edit().skin = {{{1}, {1}}, {{1}, {1}}, {{1}, {1}}, {{1}, {1}}};
    const auto figure = SceneObject::Create("Figure");
    figure->GetTransform().SetPosition({-1, 0, -2});
    figure->SetLayer(kCasterLayer);
    const auto bone = SceneObject::Create("Hips", figure->GetTransform());
    bone->GetTransform().SetLocalPosition({0, 0.5f, 0});
    const auto skin = figure->AddComponent<SkinnedRenderer>();
    skin->SetSharedMesh(mesh);
    skin->SetSharedMaterial(Paint(Testing::kGreen));
    skin->SetBones({figure->GetTransform(), bone->GetTransform()});
    figure->AddComponent<CharacterAction>();
    shadow->castScene = &figure->GetTransform();

    Frame();
    Frame();
    EXPECT_LT(At(0.03f, 0).r, 0.4f) << "in the shadow";
    EXPECT_TRUE(Looks(At(0.6f, 0.6f), Testing::kWhite)) << "open floor";

    bone->GetTransform().SetLocalPosition({0, 2, 0});
    Frame();
    Frame();
    SavePicture("dynamic-shadow-skinned");
    EXPECT_GT(At(0.03f, 0).r, 0.9f) << "the old place is lit again";
    EXPECT_LT(At(0.03f, 0.33f).r, 0.4f) << "the shadow went up with the bone";
}

// A character's box is its renderers' bounds with a tenth of a unit to spare on each side, so that the fit is that of
// a plain caster of that larger box.
TEST_F(DynamicShadowTest, ACharactersBoxIsItsBoundsWithATenthToSpare) {
    caster->Owner().SetActive(false);
    const auto figure = SceneObject::Create("Figure");
    figure->GetTransform().SetPosition({-1, 0.2f, -2});
    const auto body = figure->AddComponent<MeshRenderer>();
    body->SetSharedMesh(Mesh::Cube());
    const auto character = figure->AddComponent<CharacterAction>();
    shadow->castScene = &figure->GetTransform();
    Frame();
    const Bounds bounds = character->GetBounds();
    ASSERT_GT(bounds.extents.x, 0);
    Matrix4 byCharacter, plainProj, view;
    Vector3 at;
    Vector2 range;
    ASSERT_TRUE(shadow->FitToView(byCharacter, view, at, range));

    const auto plain = SceneObject::Create("Plain");
    shadow->castScene = &plain->GetTransform();
    shadow->castBounds = {bounds.center, bounds.extents + Vector3(0.1f)};
    ASSERT_TRUE(shadow->FitToView(plainProj, view, at, range));
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) EXPECT_NEAR(byCharacter[column][row], plainProj[column][row], 1e-5f);
}

TEST_F(DynamicShadowTest, AFailedFitSwitchesTheShadowOff) {
    Frame();
    caster->GetTransform().SetPosition({-40, 0, -2});  // outside the part of the floor in view
    Frame();
    EXPECT_FALSE(Shader::IsKeywordEnabled(DynamicShadow::M_DynamicShadow));
    EXPECT_FALSE(Shader::IsKeywordEnabled(DynamicShadow::M_RGBA32_Shadow));
    EXPECT_EQ(Shader::Globals().GetTexture("_SMTex2D"), Texture::White());
    EXPECT_TRUE(Looks(At(0.03f, 0), Testing::kWhite));

    caster->GetTransform().SetPosition({-1, 0, -2});
    Frame();
    EXPECT_TRUE(Shader::IsKeywordEnabled(DynamicShadow::M_DynamicShadow)) << "the next frame fits again";
    EXPECT_FALSE(Shader::IsKeywordEnabled(DynamicShadow::M_RGBA32_Shadow)) << "until a map is made again";
}

/// Moves the main camera in the late call, as the touch camera does after every per-frame call.
class LateMover : public ScriptComponent {
public:
    void OnLateUpdate() override { Camera::Main()->GetTransform().SetPosition(to); }
    Vector3 to;
};

// The shadow fits the view that the frame is drawn from: a camera that jumps back onto the floor in the late calls
// finds the shadow there in that very frame, not a frame later.
TEST_F(DynamicShadowTest, TheFitFollowsACameraThatMovesInTheLateCalls) {
    const Vector3 home = camera->GetTransform().Position();
    const auto mover = SceneObject::Create("mover")->AddComponent<LateMover>();
    mover->to = home + Vector3(40, 0, 0);
    Frame();
    Frame();
    EXPECT_FALSE(Shader::IsKeywordEnabled(DynamicShadow::M_DynamicShadow)) << "the floor is out of view";
    mover->to = home;
    Frame();
    EXPECT_TRUE(Shader::IsKeywordEnabled(DynamicShadow::M_DynamicShadow)) << "fitted to where the camera stood";
    EXPECT_LT(At(0.03f, 0).r, 0.4f) << "in the shadow";
}

TEST_F(DynamicShadowTest, ACasterWithNoWidthInTheLightCastsNothingAndLeavesTheGlobalsFinite) {
    // A box of no size, and one flat along the light's up axis (the light turns about it): an ortho box of no width
    // or height would divide by zero.
    for (const Vector3 extents : {Vector3(0), Vector3(0.5f, 0, 0.5f)}) {
        SCOPED_TRACE(testing::Message() << extents.x << " " << extents.y << " " << extents.z);
        shadow->castBounds = {Vector3(0), extents};
        Frame();
        EXPECT_FALSE(Shader::IsKeywordEnabled(DynamicShadow::M_DynamicShadow));
        EXPECT_EQ(Shader::Globals().GetTexture("_SMTex2D"), Texture::White());
        const Matrix4 toShadow = Shader::Globals().GetMatrix(PropertyId("_W2SMatrix"));
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) EXPECT_TRUE(std::isfinite(toShadow[column][row]));
        EXPECT_TRUE(Looks(At(0.03f, 0), Testing::kWhite));

        shadow->castBounds = {Vector3(0), Vector3(0.5f)};
        Frame();
        EXPECT_TRUE(Shader::IsKeywordEnabled(DynamicShadow::M_DynamicShadow)) << "a caster with a size casts again";
    }
}

// The clip rectangle is snapped outwards on its low sides, by up to a texel. A thin caster in that strip lies beside
// the part of the receiver in view, and its fit had its left end right of its right one: a mirrored box that held
// neither the caster nor anything in view, drawn every frame.
TEST_F(DynamicShadowTest, ACasterBesideTheViewInsideTheSnappedEdgeCastsNothing) {
    shadow->castBounds = {Vector3(0), Vector3(0.001f, 0.5f, 0.001f)};
    const Vector3 home(-1, 0, -2), across = shadow->GetTransform().Right();
    const auto castsAt = [&](float offset) {
        caster->GetTransform().SetPosition(home + across * offset);
        Frame();
        return Shader::IsKeywordEnabled(DynamicShadow::M_DynamicShadow);
    };
    ASSERT_TRUE(castsAt(0));
    ASSERT_FALSE(castsAt(-40));
    // The farthest place to the light's left that still casts.
    float casts = 0, not_ = -40;
    for (int step = 0; step < 40; ++step) {
        const float middle = (casts + not_) / 2;
        (castsAt(middle) ? casts : not_) = middle;
    }
    ASSERT_TRUE(castsAt(casts));
    EXPECT_GT(shadow->_proj[0][0], 0) << "the box is mirrored";
    EXPECT_GT(shadow->_proj[1][1], 0);
}

TEST_F(DynamicShadowTest, NoMapIsDrawnWhileADisplayPaintsOverTheMainCamera) {
    const auto display = AddCamera(1);
    display->SetCullingMask(0);
    Frame();
    EXPECT_FALSE(shadow->depthCam_->Enabled());
    EXPECT_FALSE(Shader::IsKeywordEnabled(DynamicShadow::M_DynamicShadow));

    display->SetEnabled(false);
    Frame();
    Frame();
    EXPECT_TRUE(shadow->depthCam_->Enabled());
    EXPECT_LT(At(0.03f, 0).r, 0.4f) << "in the shadow again";
}

TEST_F(DynamicShadowTest, TheLevelDecidesTheMapAndRecordsItselfFirst) {
    Frame();
    DynamicShadow::SetShadowQuality(0);
    EXPECT_FALSE(shadow->DepthRT());
    EXPECT_FALSE(Shader::Globals().GetTexture("_SMTex2D"));
    EXPECT_FALSE(Shader::IsKeywordEnabled(DynamicShadow::M_DynamicShadow));
    ASSERT_EQ(DynamicShadow::Registered().size(), 1u) << "closed maps stay registered";

    DynamicShadow::SetShadowQuality(2);
    EXPECT_EQ(shadow->DepthRT()->Width(), 1024) << "made at the new level's size";
    DynamicShadow::SetShadowQuality(1);
    EXPECT_EQ(shadow->DepthRT()->Width(), 1024) << "a live map keeps its size";
    EXPECT_EQ(DynamicShadow::ShadowSize(), 512);
    DynamicShadow::SetShadowQuality(0);
    DynamicShadow::SetShadowQuality(1);
    EXPECT_EQ(shadow->DepthRT()->Width(), 512);
}

TEST_F(DynamicShadowTest, AMapThatKeepsItsSizeThroughALevelChangeIsSampledAtThatSize) {
    Frame();
    const Vector4 before = Shader::Globals().GetVector("_DynamicShadowParams");
    for (const int level : {1, 2}) {
        DynamicShadow::SetShadowQuality(level);
        Frame();
        ASSERT_EQ(shadow->DepthRT()->Width(), 1024) << "a live map keeps its size";
        EXPECT_EQ(Shader::Globals().GetVector("_DynamicShadowParams"), before) << "the blur in the map's texels";
    }
    EXPECT_FLOAT_EQ(before.x, shadow->expBlurOffset / 1024);
}

TEST_F(DynamicShadowTest, DestroyingTheLastInstanceResetsTheGlobals) {
    Frame();
    const std::weak_ptr<RenderTexture> map = shadow->DepthRT();
    shadow->Owner().Destroy();
    Frame();
    EXPECT_TRUE(DynamicShadow::Registered().empty());
    EXPECT_FALSE(Shader::Globals().GetTexture("_SMTex2D"));
    EXPECT_FALSE(Shader::IsKeywordEnabled(DynamicShadow::M_RGBA32_Shadow));
    const auto again = RenderTexture::GetTemporary(map.lock()->Description());
    EXPECT_EQ(again, map.lock()) << "the map went back to the pool";
    RenderTexture::ReleaseTemporary(again);
}

TEST(DynamicShadowClipTest, KeepsTheDepthOfWhatLiesStrictlyInsideTheRectangle) {
    DynamicShadow::Box box;
    box.SetAABB(Vector3(0), Vector3(1));
    struct Case {
        Vector3 min, max;
        bool hit;
        float nearest, farthest;
    };
    const Case cases[] = {
        {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, true, -1, 1},
        {{0, 0, 0}, {5, 5, 0}, true, -1, 1},
        {{2, 2, 0}, {3, 3, 0}, false, 0, 0},
        {{1, -1, 0}, {2, 1, 0}, false, 0, 0},  // touches the box's edge only, which counts as outside
    };
    for (const Case& test : cases) {
        float nearest = std::numeric_limits<float>::max(), farthest = std::numeric_limits<float>::lowest();
        const bool hit = DynamicShadow::ComputeMinAndMax(nearest, farthest, test.min, test.max, box.corners,
                                                         DynamicShadow::s_TriIndexes, 2);
        EXPECT_EQ(hit, test.hit) << test.min.x;
        if (!test.hit) continue;
        EXPECT_FLOAT_EQ(nearest, test.nearest);
        EXPECT_FLOAT_EQ(farthest, test.farthest);
    }

    // A tilted box: only the part over the rectangle counts.
    box.Transform(glm::rotate(Matrix4(1), Math::kPi / 4, Vector3(0, 1, 0)));
    float nearest = std::numeric_limits<float>::max(), farthest = std::numeric_limits<float>::lowest();
    ASSERT_TRUE(DynamicShadow::ComputeMinAndMax(nearest, farthest, {-0.1f, -1, 0}, {0.1f, 1, 0}, box.corners,
                                                DynamicShadow::s_TriIndexes, 2));
    EXPECT_NEAR(nearest, -std::sqrt(2.0f), 0.11f);
    EXPECT_NEAR(farthest, std::sqrt(2.0f), 0.11f);
}

TEST(DynamicShadowBoxTest, CornersFollowTheirNames) {
    DynamicShadow::Box box;
    box.SetAABB({1, 2, 3}, {1, 1, 1});
    EXPECT_EQ(box.corners[DynamicShadow::v3FrontTopLeft], Vector3(0, 3, 2));
    EXPECT_EQ(box.corners[DynamicShadow::v3BackBottomRight], Vector3(2, 1, 4));
}

}  // namespace
}  // namespace GameFramework
