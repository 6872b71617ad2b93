#include <cmath>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "client/maincity/decorations/CityCloud.h"
#include "client/maincity/decorations/CityParticleAnimation.h"
#include "client/render/InstancingData.h"
#include "client/render/scenery/MatirxTool.h"
#include "client/render/scenery/RzInstancePainter.h"
#include "client/render/scenery/RzInstancePrefabs.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Curve.h"
#include "engine/base/Gradient.h"
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/Scene.h"
#include "tests/support/common/GameClock.h"
#include "tests/support/graphics/DrawingTest.h"

namespace GameFramework {
namespace {

using namespace Engine;
using namespace Testing;

class Scenery : public DrawingTest {
protected:
    Scenery() { camera->Owner().SetTag(std::string(Camera::kMainTag)); }
    ~Scenery() override { Scene::Reset(); }

    static Handle<MeshRenderer> Part(const std::string& name, Handle<Transform> parent, const Color& color) {
        const Handle<SceneObject> object =
            parent ? SceneObject::Create(name, parent) : SceneObject::CreatePrototype(name);
        const auto renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMesh(Mesh::Cube());
        renderer->SetSharedMaterial(Paint(color, "Scenery/Instanced"));
        return renderer;
    }

    /// A plain template, or one with three detail children coloured red, green and blue.
    std::shared_ptr<ObjectTemplate> Template(const std::string& name) {
        const auto prototype = Part(name, nullptr, kWhite);
        if (name.find("_lod") != std::string::npos) {
            int level = 0;
            for (const Color& color : {kRed, kGreen, kBlue}) {
                std::string child = name;
                child.replace(child.find("_lod"), 4, "_lod" + std::to_string(level++));
                Part(child, prototype->GetTransform(), color);
            }
        }
        auto made = std::make_shared<ObjectTemplate>(prototype->Owner());
        m_prefabs->m_prefabs.push_back(made);
        return made;
    }

    void Place(const std::string& name, const Vector3& position, const Vector3& scale = Vector3(1),
               const Quaternion& rotation = {}) {
        SceneObject::Create(name, m_root)->GetTransform().SetLocalPose(position, rotation, scale);
    }

    Handle<RzInstancePainter> Start() {
        const auto painter = SceneObject::Create("painter")->AddComponent<RzInstancePainter>();
        painter->rootNode = m_root;
        painter->prefabs = m_prefabs;
        Frame();
        return painter;
    }

    /// The lit scenery is dim without a light, so only the hue tells the levels apart.
    static testing::AssertionResult Hue(const Color& actual, int channel) {
        const Vector4 rgba = actual.ToVector();
        for (int other = 0; other < 3; ++other) {
            if (other != channel && rgba[other] >= rgba[channel] * 0.5f) return testing::AssertionFailure() << rgba.x;
        }
        return rgba[channel] > 0.1f ? testing::AssertionSuccess() : testing::AssertionFailure() << "dark";
    }

    std::shared_ptr<RzInstancePrefabs> m_prefabs = std::make_shared<RzInstancePrefabs>();
    Handle<Transform> m_root = SceneObject::Create("root")->GetTransform();
};

TEST_F(Scenery, MatchesTheFirstListedTemplateAndMeasuresTheWholeDiagonal) {
    const auto rock = Template("rock"), bigRock = Template("big_rock");
    Place("big_rock (1)", {0, 0, 0}, {2, 1, 1});
    Place("rock (2)", {3, 0, 0});
    Place("stray", {0, 0, 0});
    const auto painter = Start();
    ASSERT_EQ(painter->Templates().size(), 1u) << "the unmatched copy is skipped";
    const auto& painted = painter->Templates()[0];
    EXPECT_EQ(painted.prefab, rock) << "listed first wins over the longer name";
    ASSERT_EQ(painted.all.radii.size(), 2u);
    EXPECT_NEAR(painted.all.radii[0], std::sqrt(4.0f + 1 + 1), 1e-5f);
    EXPECT_EQ(painted.all.positions[1], Vector4(3, 0, 0, 0));
    EXPECT_FALSE(painter->LodEnabled());
    EXPECT_FALSE(m_root->Owner().ActiveSelf());
    EXPECT_EQ(painted.all.block.GetFloatArray("_Radius"), painted.all.radii);
}

TEST_F(Scenery, SortsInstancesByStrictSquaredDistances) {
    Template("tree_lod");
    Template("bush");
    for (const Vector3 at : {Vector3(0), Vector3(9.99f, 0, 0), Vector3(10, 0, 0), Vector3(31, 0, 0), Vector3(30, 10, 0),
                             Vector3(50, 0, 0)}) {
        Place("tree_lod", at);
    }
    Place("bush", {40, 0, 0});
    const auto painter = Start();
    ASSERT_TRUE(painter->LodEnabled());
    painter->ChooseLevels({0, 0, 0});
    const auto& tree = painter->Templates()[0];
    EXPECT_EQ(tree.levels[RzInstancePainter::Full].positions.size(), 2u);
    EXPECT_EQ(tree.levels[RzInstancePainter::Middle].positions.size(), 2u) << "d² = 100 is middle";
    EXPECT_EQ(tree.levels[RzInstancePainter::Low].positions.size(), 2u) << "d² = 1000 is low";
    const auto& bush = painter->Templates()[1];
    EXPECT_EQ(bush.levels[RzInstancePainter::Full].positions.size(), 1u) << "a plain template stays at full detail";
    EXPECT_FALSE(bush.levels[RzInstancePainter::Low].block.Has("_Radius")) << "an empty level sets no arrays";
}

TEST_F(Scenery, DrawsEachLevelOnceAndPublishesTheFrustum) {
    Template("tree_lod");
    camera->GetTransform().SetPosition({0, 0, -5});
    for (int n = 0; n < 200; ++n)
        Place("tree_lod", {n % 2 ? 0.5f : -0.5f, -0.5f, n < 100 ? 0.0f : 40.0f}, Vector3(0.4f));
    Place("tree_lod", {0.5f, 0.5f, 0}, Vector3(0.4f));
    Start();
    Frame();
    EXPECT_LE(Draws(), 3);
    EXPECT_TRUE(Hue(At(-0.5f, -0.5f), 0)) << "near copies take the full mesh";
    EXPECT_TRUE(Hue(At(0.5f, 0.5f), 0));
    EXPECT_TRUE(Looks(At(-0.5f, 0.5f), kBlack));
    camera->GetTransform().SetPosition({0, 0, -20});
    Frame();
    EXPECT_TRUE(Hue(At(-0.5f, -0.5f), 1)) << "from further away the middle mesh";
    const Vector4 left = Shader::Globals().GetVector("_PlaneNormal0");
    EXPECT_GT(left.x, 0.9f) << "the left plane faces inwards";
}

/// Moves the main camera in the late call, after every per-frame call, as the touch camera does.
class LateMover : public ScriptComponent {
public:
    void OnLateUpdate() override { Camera::Main()->GetTransform().SetPosition(to); }
    Vector3 to;
};

// A copy that the camera pans to in this frame is drawn in this frame, though it lay far outside the view that the
// camera had when the per-frame calls ran.
TEST_F(Scenery, CullsWithTheViewThatTheFrameIsDrawnFrom) {
    Template("rock");
    Place("rock (1)", {3, 0, 0}, Vector3(0.4f));
    const auto mover = SceneObject::Create("mover")->AddComponent<LateMover>();
    mover->to = camera->GetTransform().Position();
    Start();
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kBlack));
    mover->to += Vector3(3, 0, 0);
    Frame();
    EXPECT_FALSE(Looks(At(0, 0), kBlack)) << "the copy now in the middle of the view is culled";
    const Vector4 left = Shader::Globals().GetVector("_PlaneNormal0");
    EXPECT_NEAR(-left.w / left.x, 2, 1e-4f) << "the left plane stands where the camera looks from";
}

// The detail levels, too, are measured from where the camera stands once it has moved for the frame: a copy that it
// comes near in the late calls is drawn in full in that very frame, not from where it stood a frame before.
TEST_F(Scenery, ChoosesTheLevelsFromWhereTheFrameIsDrawnFrom) {
    Template("tree_lod");
    Place("tree_lod", {0, 0, 0}, Vector3(0.4f));
    const auto mover = SceneObject::Create("mover")->AddComponent<LateMover>();
    mover->to = {0, 0, -40};
    Start();
    Frame();
    EXPECT_TRUE(Hue(At(0, 0), 2)) << "from far away the low mesh";
    mover->to = {0, 0, -5};
    Frame();
    EXPECT_TRUE(Hue(At(0, 0), 0)) << "the copy that the camera came near is drawn at its lowest detail for a frame";
    mover->to = {0, 0, -20};
    Frame();
    EXPECT_TRUE(Hue(At(0, 0), 1));
}

TEST_F(Scenery, PointsOnTheFrustumEdgeAreInViewAndBehindTheCameraAreNot) {
    camera->SetOrthographic(false);
    camera->SetFieldOfView(90);
    camera->SetAspect(1);
    const struct {
        Vector3 point;
        bool inView;
    } cases[] = {
        {{0, 0, 0}, true},  {{10, 0, 0}, true},   {{10.01f, 0, 0}, false}, {{0, 0, -20}, false}, {{NAN, 0, 0}, false},
        {{0, 0, 80}, true}, {{0, 0, 100}, false}, {{0, 0, -9.95f}, false},  // beyond the far plane, before the near one
    };
    camera->SetNearClip(0.1f);
    camera->SetFarClip(100);
    for (const auto& each : cases) {
        EXPECT_EQ(MatirxTool::IsPositionInView(*camera, each.point), each.inView) << each.point.x;
    }
}

// Each copy is drawn where it stands, turned and scaled as it is.
TEST_F(Scenery, ACopyIsDrawnTurnedAsPlaced) {
    Template("rock");
    Place("rock (1)", {0.5f, 0, 0}, Vector3(0.2f), Math::FromEuler(0, 90, 0));
    const auto painter = Start();
    const Vector3 turned = Math::TransformPoint(painter->Templates()[0].all.matrices[0], {1, 0, 0});
    EXPECT_TRUE(Math::Approximately(turned, Vector3(0.5f, 0, -0.2f))) << turned.x << " " << turned.z;
}

// The sun shines along +x and +z, so a cube before the wall at z = 0 shadows it a unit to its right.
class ScenerySun : public Scenery {
protected:
    ScenerySun() {
        lighting = {.ambient = kWhite * 0.2f, .shadows = ShadowQuality::All, .shadowDistance = 15};
        SceneObject::Create("Sun")
            ->Instantiate({}, Math::FromEuler(0, 45, 0))
            ->AddComponent<Light>()
            ->SetShadows(LightShadows::Hard);
    }
    ~ScenerySun() override { lighting = {}; }

    /// Whether the wall is as dark a unit to the right of the cube as where no cube shadows it.
    bool Shadowed() const { return At(0.5f, 0).r < At(0.5f, 0.7f).r - 0.1f; }

    Lighting& lighting = Lighting::Current();
};

// The copies neither throw the sun's shadow nor take one, however the scene's shadows are set.
TEST_F(ScenerySun, CopiesCastNoShadowOnWhatIsLitBehindThem) {
    AddQuad(Paint(kRed, "Engine/Lit"), {}, 2);
    Template("rock");
    Place("rock (1)", {-0.5f, 0, -1}, Vector3(0.4f));
    Start();
    Frame();
    EXPECT_EQ(Graphics::LastFrame().instances, 1) << "drawn by the camera alone";
    EXPECT_FALSE(Shadowed());
    SavePicture("scenery-copy-under-the-sun");
    Add(Mesh::Cube(), Paint(kWhite), {-0.5f, 0, -1}, Vector3(0.4f));
    Frame();
    SavePicture("scenery-renderer-under-the-sun");
    EXPECT_TRUE(Shadowed()) << "where a renderer in its place would";
}

TEST_F(ScenerySun, CopiesTakeNoShadow) {
    Template("rock");
    Place("rock (1)", {0, 0, 0}, {2, 2, 0.1f});
    Start();
    Add(Mesh::Cube(), Paint(kWhite), {-0.5f, 0, -1}, Vector3(0.4f));
    Frame();
    EXPECT_GT(At(0.5f, 0.7f).r, 0.1f) << "the copy is lit";
    EXPECT_FALSE(Shadowed());
}

TEST_F(Scenery, InstancingDataColoursItsRendererAlone) {
    const auto material = Paint(kWhite);
    const auto left = Add(Mesh::Quad(), material, {-0.5f, 0, 0});
    Add(Mesh::Quad(), material, {0.5f, 0, 0});
    const auto data = left->Owner().AddComponent<InstancingData>();
    data->renderer = left;
    data->color = kGreen;
    data->SetPerInstancingData();
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), kGreen));
    EXPECT_TRUE(Looks(At(0.5f, 0), kWhite));
    EXPECT_EQ(left->Properties().GetVector("uvTilingOffset"), Vector4(1, 1, 0, 0));

    // A colour given between the copy's making and its first frame, as the shadow copies are given theirs.
    const auto right = Add(Mesh::Quad(), material, {0.5f, 0, 0});
    const auto late = right->Owner().AddComponent<InstancingData>();
    late->renderer = right;
    late->color = kBlue;
    Frame();
    EXPECT_TRUE(Looks(At(0.5f, 0), kBlue));
}

// A crowd's sprites and the city's flip-booked smoke stand in the scene's air: far in the fog they take its colour as
// the ground beside them does, and by the city's night the fog darkens over them as over the ground. Before, both
// stayed clear, bright figures on a fogged town. The camera sees the quads 10 away.
TEST_F(Scenery, CrowdsAndSmokeAreHiddenByTheFogAsTheGroundIs) {
    Lighting& lighting = Lighting::Current();
    const Lighting kept = lighting;
    const auto sprite = Paint(kWhite, "Scenery/CrowdSprite");
    sprite->SetTexture("_MainTex", Texture::White());
    AddQuad(sprite, {-0.5f, 0.5f, 0});
    AddQuad(Paint(kWhite, "Scenery/CityParticle"), {0.5f, 0.5f, 0});
    const auto upward = Mesh::Quad()->Clone();
    for (Vector3& normal : upward->Edit().normals) normal = {0, 1, 0};
    Add(upward, Paint(kWhite, "Scenery/Instanced"), {0, -0.5f, 0}, {2, 1, 1});
    const Color night(0.16f, 0.2f, 0.38f);
    PropertyBlock& globals = Shader::Globals();
    globals.SetFloat("_LightmapStrScale", 0.4f);
    struct Case {
        float end, dayNight;
        Color sprites;
        bool groundFogged;
    };
    for (const Case& c :
         {Case{10, 1, kRed, true}, Case{20, 1, Color(1, 0.5f, 0.5f), false}, Case{10, 0, kRed * night, true},
          Case{20, 0, Color(0.5f, 0.5f, 0.5f) * night + kRed * night * 0.5f, false}, Case{1e4f, 1, kWhite, false}}) {
        SCOPED_TRACE(::testing::Message() << "fog's end " << c.end << ", day " << c.dayNight);
        lighting = {.ambient = kWhite,
                    .fog = true,
                    .fogMode = FogMode::Linear,
                    .fogColor = kRed,
                    .fogStart = 0,
                    .fogEnd = c.end};
        globals.SetFloat("_DayNightValue", c.dayNight);
        Shader::EnableKeyword("WV_CITY_WEATHER");
        Frame();
        EXPECT_TRUE(Looks(At(-0.5f, 0.5f), c.sprites)) << "the crowd's sprite";
        EXPECT_TRUE(Looks(At(0.5f, 0.5f), c.sprites)) << "the smoke";
        if (c.groundFogged) {
            EXPECT_TRUE(Looks(At(0, -0.5f), c.sprites)) << "the ground";
        }
    }
    Shader::DisableKeyword("WV_CITY_WEATHER");
    lighting = kept;
}

// A float of a week's game time steps by 60 ms, longer than a frame.
TEST_F(Scenery, ACityDecorationsCurvesRunSmoothlyInAGameLeftOpenForAWeek) {
    RunGameClockTo(7 * 86'400);
    const Handle<SceneObject> smoke = SceneObject::Create("smoke");
    Part("quad", smoke->GetTransform(), kWhite);
    const auto animation = smoke->AddComponent<CityParticleAnimation>();
    animation->isScale = true;
    animation->scaleCurveX = animation->scaleCurveY = animation->scaleCurveZ = Curve::Linear(0, 0, 1, 1);
    animation->isGradientColor = animation->isBillboard = false;
    Scene::Step(1.0 / 60);
    int uneven = 0;
    for (int frame = 0; frame < 30; ++frame) {
        const float before = smoke->GetTransform().LocalScale().x;
        Scene::Step(1.0 / 60);
        // Where the cycle starts again, the scale falls back once.
        uneven += std::abs(smoke->GetTransform().LocalScale().x - before - 1.0f / 60) > 1e-3f;
    }
    EXPECT_LE(uneven, 1) << "frames of 1/60 s that the curves saw as longer or shorter";
    Time::Reset();
}

// A template's run of cells keeps to itself and to the sheet: a run of one cell showed none (the quad showed the whole
// sheet), one whose start lay past its end or past the sheet flickered a cell a frame and showed a cell below the
// sheet, the first pass of a run showed the sheet's cells before it, and a lifetime that is no number showed none.
TEST_F(Scenery, ADecorationsFlipBookShowsOnlyTheCellsOfItsRunAndKeepsToTheSheet) {
    struct Case {
        int start, end;
        float lifeTime;
        int runStart, runEnd;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{5, 5, 1, 5, 5}, Case{10, 3, 1, 3, 3}, Case{20, 30, 1, 15, 15}, Case{8, 11, 1, 8, 11},
                          Case{0, 3, nan, 0, 3}, Case{0, 3, 1, 0, 3}}) {
        const Handle<SceneObject> smoke = SceneObject::Create("smoke");
        const auto material = Part("quad", smoke->GetTransform(), kWhite)->SharedMaterial();
        material->SetVector("_MainTex_ST", Vector4(-1));
        const auto animation = smoke->AddComponent<CityParticleAnimation>();
        animation->isFrameAnimation = true;
        animation->isGradientColor = animation->isBillboard = false;
        animation->startFrame = c.start;
        animation->endFrame = c.end;
        animation->lifeTime = c.lifeTime;
        std::set<int> shown;
        for (int frame = 0; frame < 75; ++frame) {
            Scene::Step(1.0 / 30);
            const Vector4 cell = material->GetVector("_MainTex_ST");
            if (cell == Vector4(-1)) continue;
            EXPECT_EQ(Vector2(cell), Vector2(0.25f)) << c.start << ".." << c.end;
            EXPECT_TRUE(cell.z >= 0 && cell.z <= 0.75f && cell.w >= 0 && cell.w <= 0.75f)
                << c.start << ".." << c.end << " shows a cell off the sheet at " << cell.z << ", " << cell.w;
            shown.insert(static_cast<int>(std::lround((0.75f - cell.w) * 16 + cell.z * 4)));
        }
        smoke->Destroy();
        EXPECT_FALSE(shown.empty()) << c.start << ".." << c.end;
        if (shown.empty()) continue;
        EXPECT_EQ(*shown.begin(), c.runStart) << c.start << ".." << c.end;
        EXPECT_EQ(*shown.rbegin(), c.runEnd) << c.start << ".." << c.end;
    }
}

// A decoration tints its quad with its colour times its gradient, or with its colour alone, taken afresh every frame:
// in the quad's own properties when it is told to, else in the shared material. It faces a camera that is on, turning
// only about the vertical when told, and one that is not flip-booked and doesn't loop plays its lifetime once.
TEST_F(Scenery, ADecorationTintsItsQuadAndFacesTheCameraAsItsFieldsSay) {
    struct Case {
        bool gradient, block, upright;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.gradient << c.block << c.upright);
        camera->GetTransform().SetPosition({0, 0, -10});
        const Handle<SceneObject> smoke = SceneObject::Create("smoke");
        smoke->GetTransform().SetPosition({3, 2, 0});
        const auto quad = Part("quad", smoke->GetTransform(), kWhite);
        const auto animation = smoke->AddComponent<CityParticleAnimation>();
        animation->color = Color(1, 0.5f, 0.5f, 1);
        animation->gradientColor = Gradient({{0, Color(0.5f, 0.5f, 0.5f, 1)}});
        animation->isGradientColor = c.gradient;
        animation->isSetBlock = c.block;
        animation->isYBoardboard = c.upright;
        animation->looping = false;
        const PropertyBlock& tinted = c.block ? quad->Properties() : *quad->SharedMaterial();
        const PropertyBlock& untinted = c.block ? *quad->SharedMaterial() : quad->Properties();
        Scene::Step(1.0 / 30);
        EXPECT_EQ(tinted.GetColor("_TintColor"), c.gradient ? Color(0.5f, 0.25f, 0.25f, 1) : animation->color);
        EXPECT_FALSE(untinted.Has("_TintColor"));
        animation->color = Color(0, 1, 0, 1);
        Scene::Step(1.0 / 30);
        EXPECT_EQ(tinted.GetColor("_TintColor"), c.gradient ? Color(0, 0.5f, 0, 1) : animation->color);

        const Vector3 toCamera = camera->GetTransform().Position() - quad->GetTransform().Position();
        const Vector3 facing =
            c.upright ? glm::normalize(Vector3(toCamera.x, 0, toCamera.z)) : glm::normalize(toCamera);
        EXPECT_LT(glm::distance(quad->GetTransform().Forward(), facing), 1e-4f);
        camera->SetEnabled(false);
        camera->GetTransform().SetPosition({-10, 5, -10});
        Scene::Step(1.0 / 30);
        EXPECT_LT(glm::distance(quad->GetTransform().Forward(), facing), 1e-4f) << "faced a camera that is off";
        camera->SetEnabled(true);
        // Its lifetime over the default run of three cells, a third of a second, ends within this frame.
        Scene::Step(1.0 / 3);
        const Vector3 last = quad->GetTransform().Forward();
        camera->GetTransform().SetPosition({10, -5, -10});
        Scene::Step(1.0 / 30);
        EXPECT_LT(glm::distance(quad->GetTransform().Forward(), last), 1e-4f) << "still playing";
        smoke->Destroy();
    }
    // Told not to face the camera, it doesn't.
    const auto still = SceneObject::Create("still")->AddComponent<CityParticleAnimation>();
    const auto quad = Part("quad", still->GetTransform(), kWhite);
    still->isBillboard = false;
    Scene::Step(1.0 / 30);
    EXPECT_EQ(quad->GetTransform().Forward(), Vector3(0, 0, 1));
}

// Flip-booked, a run of cells shows each for its share of the lifetime, and the scale follows a curve on each axis.
TEST_F(Scenery, ADecorationShowsEachCellForItsShareOfTheLifetimeAndScalesByItsCurves) {
    const Handle<SceneObject> smoke = SceneObject::Create("smoke");
    const auto material = Part("quad", smoke->GetTransform(), kWhite)->SharedMaterial();
    const auto animation = smoke->AddComponent<CityParticleAnimation>();
    animation->isFrameAnimation = animation->isScale = true;
    animation->isGradientColor = animation->isBillboard = false;
    animation->endFrame = 15;
    animation->scaleCurveX = Curve::Linear(0, 0, 1, 1);
    animation->scaleCurveY = Curve::Linear(0, 0, 1, 2);
    animation->scaleCurveZ = Curve::Linear(0, 0, 1, 3);
    int changes = 0;
    Vector4 shown = material->GetVector("_MainTex_ST");
    // Four seconds of a lifetime of one over fifteen steps between cells.
    for (int frame = 0; frame < 240; ++frame) {
        Scene::Step(1.0 / 60);
        changes += std::exchange(shown, material->GetVector("_MainTex_ST")) != shown;
    }
    EXPECT_NEAR(changes, 60, 1);
    const Vector3 scale = smoke->GetTransform().LocalScale();
    EXPECT_NEAR(scale.y, 2 * scale.x, 1e-4f);
    EXPECT_NEAR(scale.z, 3 * scale.x, 1e-4f);
}

// The clouds publish every value of theirs for the shaders.
TEST_F(Scenery, TheCloudsPublishEachOfTheirValues) {
    const auto clouds = SceneObject::Create("clouds")->AddComponent<CityCloud>();
    clouds->VYScale = 0.5f;
    Scene::Step(1.0 / 30);
    const PropertyBlock& globals = Shader::Globals();
    for (const auto& [name, value] : {std::pair{"_RotSpeed", 0.1f},
                                      {"_Rotation", 1.15f},
                                      {"_CloudSpeed", 0.005f},
                                      {"_CloudPow", 32.0f},
                                      {"_CloudStr", 1000.0f},
                                      {"_VYScale", 0.5f}})
        EXPECT_EQ(globals.GetFloat(name), value) << name;
    EXPECT_EQ(globals.GetVector("_CloudXZScale"), Vector4(0.0005f, 0.0005f, 0.001f, 0.001f));
    EXPECT_EQ(globals.GetColor("_UnderCloudColor"), Color(80 / 255.0f, 98 / 255.0f, 156 / 255.0f, 1));
}

}  // namespace
}  // namespace GameFramework
