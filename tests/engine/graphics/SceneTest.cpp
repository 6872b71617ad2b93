/*
 * Renders a whole lit scene and checks it at a few sampled points. The fixture's constructor sets
 * the lighting and places the objects, and a second camera's target becomes the texture of one of
 * them. The test draws and samples a frame, then adds two image effects to the main camera and
 * draws again.
 */
#include "engine/graphics/Light.h"
#include "engine/graphics/Lighting.h"
#include "tests/engine/graphics/Fixtures.h"

namespace Testing {
namespace {

/// An avenue of trees in the morning haze, with a red tower on its left and a screen on its right that shows the
/// tower from above.
class SceneTest : public DrawingTest {
protected:
    SceneTest() : DrawingTest(640, 360) {
        Lighting::Current() = {.ambient = {0.36f, 0.4f, 0.5f},
                               .sky = Material::Create("Engine/SkyGradient"),
                               .fog = true,
                               .fogColor = kHaze,
                               .fogDensity = 0.015f,
                               .shadowDistance = 45};
        const auto sun = SceneObject::Create("Sun")->AddComponent<Light>();
        sun->GetTransform().SetEulerAngles({45, 70, 0});
        sun->SetColor({0.9f, 0.82f, 0.65f});
        sun->SetShadows(LightShadows::Soft);
        camera->SetOrthographic(false);
        camera->SetFarClip(300);
        camera->GetTransform().SetLocalPose({0, 5, -12}, Math::FromEuler(12, 0, 0), Vector3(1));

        Add(Mesh::Cube(), Paint({0.45f, 0.62f, 0.3f}, "Engine/Lit"), {0, -0.5f, 100}, {600, 1, 300});
        Add(Mesh::Cube(), Paint({0.85f, 0.2f, 0.15f}, "Engine/Lit"), {-5, 2.5f, 0}, {2, 5, 2});
        const auto bark = Paint({0.45f, 0.3f, 0.2f}, "Engine/Lit");
        const auto leaves = Paint({0.2f, 0.5f, 0.25f}, "Engine/Lit");
        for (int tree = 0; tree < 60; ++tree) {
            // Integer division sets the trees in pairs: 0 and 1 stand at z 6, 2 and 3 at z 11, the
            // last two at z 151.
            const Vector3 foot(tree % 2 ? 3 : -3, 0, 6 + tree / 2 * 5);
            Add(Mesh::Cube(), bark, foot + Math::kUp, {0.4f, 2, 0.4f});
            Add(Mesh::Cube(), leaves, foot + Math::kUp * 2.6f, Vector3(1.6f))
                ->GetTransform()
                .Rotate({30, tree * 40, 20});
        }

        const auto above = AddCamera(-1);
        above->GetTransform().SetLocalPose({-3, 20, 0}, Math::FromEuler(90, 0, 0), Vector3(1));
        above->SetOrthographicSize(4);
        above->SetTargetTexture(RenderTexture::Create({128, 128, 24}));
        AddQuad(Paint(kWhite), {7, 2.5f, 0}, 4)->SharedMaterial()->SetMainTexture(above->TargetTexture());
    }

    // Turns the viewport's 0 to 1 into the -1 to 1 that At takes. Anything nearer on the same line
    // of sight gives its colour instead.
    Color Seen(const Vector3& point) const {
        const Vector3 at = camera->WorldToViewportPoint(point) * 2.0f - 1.0f;
        return At(at.x, at.y);
    }

    static constexpr Color kHaze{0.76f, 0.85f, 0.93f};
};

TEST_F(SceneTest, IsLitShadowedAndFoggedInFewDraws) {
    Frame();
    SavePicture("graphics-scene");
    EXPECT_GT(At(-0.4f, 0).r, At(-0.4f, 0).g * 2) << "the tower is on the left";
    EXPECT_GT(At(0, 0.99f).b, At(0, 0.99f).r + 0.2f) << "the sky is above";
    // Traced back towards the sun, the first point meets the tower's right side about 2 units up;
    // the second misses it.
    EXPECT_LT(Seen({-2, 0, 1}).g, Seen({-2, 0, -3}).g * 0.6f) << "the tower's shadow falls to its right";
    EXPECT_TRUE(Looks(Seen({60, 0, 200}), kHaze));
    // The camera above sees x from -7 to 1 and the screen spans 5 to 9, so x 6 shows the tower's
    // centre at -5.
    EXPECT_GT(Seen({6, 2.5f, 0}).r, Seen({6, 2.5f, 0}).g * 2) << "the screen shows the tower on its left";
    // The trees alone are 120 cubes, so this needs cubes of one material drawn together.
    EXPECT_LE(Draws(), 14);

    camera->Owner().AddComponent<Effect>(
        MaterialOf(BlitPass("vec4(dot(source.rgb, vec3(0.3, 0.59, 0.11)) * vec3(1.2, 1.0, 0.75), 1.0)")));
    camera->Owner().AddComponent<Effect>(
        MaterialOf(BlitPass("source * smoothstep(0.7, 0.3, distance(v_Uv, vec2(0.5)))")));
    Frame();
    SavePicture("graphics-effects");
    EXPECT_GT(At(0, 0.5f).r, At(0, 0.5f).b);
    EXPECT_TRUE(Looks(At(-1, 1), kBlack));
}

}  // namespace
}  // namespace Testing
