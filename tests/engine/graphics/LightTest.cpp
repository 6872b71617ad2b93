#include <limits>
#include <numeric>
#include <vector>

#include "engine/graphics/CubeTexture.h"
#include "engine/graphics/GpuName.h"
#include "engine/graphics/LensFlare.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Projector.h"
#include "engine/graphics/ReflectionProbe.h"
#include "engine/graphics/StaticBatching.h"
#include "engine/graphics/internal/Gpu.h"
#include "engine/graphics/internal/SampleResolve.h"
#include "engine/system/Device.h"
#include "tests/engine/graphics/Fixtures.h"

namespace Testing {
namespace {

/// A white wall across the view, at z = 0.
class LightTest : public DrawingTest {
protected:
    LightTest() { lighting.ambient = kWhite * 0.2f; }

    template <class T>
    static Handle<T> Place(const Vector3& position, const Vector3& angles = {}) {
        return SceneObject::Create()->Instantiate(position, Math::FromEuler(angles))->AddComponent<T>();
    }

    void ExpectALargeCasterSendsTheMapOnlyItsPartsOverWhatIsSeen(bool inStaticBatch) {
        Place<Light>({}, {0, 45, 0})->SetShadows(LightShadows::Hard);
        lighting.shadows = ShadowQuality::All;
        lighting.shadowDistance = 15;
        wall->GetTransform().SetLocalScale({20, 20, 1});
        constexpr int kCells = 48;
        const long whole = 2 * kCells * kCells;
        const auto ground = Add(Grid(kCells, 12), Paint(kWhite), {0, 0, -1});
        ground->SetCastShadows(ShadowCasting::ShadowsOnly);
        if (inStaticBatch) StaticBatching::Combine(ground->Owner());
        for (int frame = 0; frame < 4; ++frame) Frame();
        // The map is drawn again when the view has moved, by then from the caster's parts.
        camera->GetTransform().SetPosition(camera->GetTransform().Position() + Vector3(0.5f, 0, 0));
        Frame();
        EXPECT_LT(Graphics::LastFrame().triangles, whole / 3);
        EXPECT_GT(Graphics::LastFrame().triangles, 4) << "the map draws some of it";
        for (const float x : {-0.97f, 0.0f, 0.97f}) {
            for (const float y : {-0.97f, 0.0f, 0.97f})
                EXPECT_TRUE(Looks(At(x, y), lighting.ambient)) << "in its shadow at " << x << ", " << y;
        }
    }

    Lighting& lighting = Lighting::Current();
    Handle<MeshRenderer> wall = AddQuad(Paint(kWhite, "Engine/Lit"), {}, 2);
};

TEST_F(LightTest, TheBrightestDirectionalLightAddsToTheAmbient) {
    Place<Light>({})->SetColor(kBlue);
    Place<Light>({}, {0, 60, 0})->SetColor(kGreen);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), {0.2f, 0.7f, 0.2f}));
}

TEST_F(LightTest, PointAndSpotLightsKeepToTheirRangeAndCone) {
    const auto point = Place<Light>({-0.5f, 0, -0.1f});
    point->SetType(LightType::Point);
    point->SetRange(0.4f);
    point->SetColor(kRed);
    const auto spot = Place<Light>({0.5f, 0, -1});
    spot->SetType(LightType::Spot);
    spot->SetColor(kGreen);
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), {1, 0.2f, 0.2f}));
    EXPECT_TRUE(Looks(At(0.5f, 0), {0.2f, 1, 0.2f}));
    EXPECT_TRUE(Looks(At(0, 0), lighting.ambient));
}

// A surface is compiled for as many point and spot lights as the view holds, so each count is its own shader.
TEST_F(LightTest, EveryPointLightOfTheViewLightsTheSurfaceWhateverTheirNumber) {
    constexpr std::array kPlaces = {-0.75f, -0.25f, 0.25f, 0.75f};
    const auto isLit = [&](float x) { return At(x, 0).r > lighting.ambient.r + 0.3f; };
    std::vector<Handle<Light>> lights;
    for (size_t count = 1; count <= kPlaces.size(); ++count) {
        const auto light = Place<Light>({kPlaces[count - 1], 0, -0.1f});
        light->SetType(LightType::Point);
        light->SetRange(0.2f);
        light->SetColor(kRed);
        lights.push_back(light);
        Frame();
        for (size_t place = 0; place < kPlaces.size(); ++place)
            EXPECT_EQ(isLit(kPlaces[place]), place < count) << count << " lights, at " << kPlaces[place];
        EXPECT_TRUE(Looks(At(0, 0), lighting.ambient)) << count << " lights";
    }
    lights[1]->SetEnabled(false);
    Frame();
    EXPECT_FALSE(isLit(kPlaces[1]));
    EXPECT_TRUE(isLit(kPlaces[3]));
}

TEST_F(LightTest, CastersOutOfViewThrowShadowsUnlessSomethingSwitchesThemOff) {
    const auto sun = Place<Light>({}, {0, 45, 0});
    sun->SetShadows(LightShadows::Soft);
    const auto caster = Add(Mesh::Cube(), Paint(kWhite), {-2.5f, 0.5f, -3}, Vector3(0.4f));
    lighting.shadowDistance = 15;
    const Color lit = kWhite * 0.907f;
    const auto shadow = [&] { return Frame(), At(0.5f, 0.5f); };

    for (const ShadowQuality quality : {ShadowQuality::All, ShadowQuality::HardOnly}) {
        lighting.shadows = quality;
        EXPECT_TRUE(Looks(shadow(), lighting.ambient));
        for (float x = -0.9f; x < 1; x += 0.1f) EXPECT_TRUE(Looks(At(x, -0.5f), lit)) << "the wall shadows itself";
    }
    const std::function<void(bool)> switches[] = {
        [&](bool on) { lighting.shadows = on ? ShadowQuality::All : ShadowQuality::Off; },
        [&](bool on) { lighting.shadowDistance = on ? 15 : 9.9f; },
        [&](bool on) { caster->SetCastShadows(on ? ShadowCasting::ShadowsOnly : ShadowCasting::Off); },
        [&](bool on) { wall->SetReceiveShadows(on); },
        [&](bool on) {
            caster->SharedMaterial()->EnableKeyword("CUTOUT");
            caster->SharedMaterial()->SetMainColor(kWhite.WithAlpha(on));
        },
    };
    for (const auto& set : switches) {
        set(false);
        EXPECT_TRUE(Looks(shadow(), lit)) << &set - switches;
        set(true);
        EXPECT_TRUE(Looks(shadow(), lighting.ambient)) << &set - switches;
    }
}

// Scripts give the distance as they like: one that is no number, or reaches nowhere, draws no shadow; an endless one
// reaches as far as the camera sees.
TEST_F(LightTest, AShadowDistanceOutOfRangeDrawsNoShadowOrReachesTheFarClip) {
    Place<Light>({}, {0, 45, 0})->SetShadows(LightShadows::Soft);
    Add(Mesh::Cube(), Paint(kWhite), {-2.5f, 0.5f, -3}, Vector3(0.4f));
    lighting.shadows = ShadowQuality::All;
    constexpr float kEndless = std::numeric_limits<float>::infinity();
    const std::pair<float, bool> cases[] = {{15, true},         {std::numeric_limits<float>::quiet_NaN(), false},
                                            {-kEndless, false}, {0, false},
                                            {-5, false},        {kEndless, true}};
    for (const auto& [distance, isShadowed] : cases) {
        lighting.shadowDistance = distance;
        Frame();
        EXPECT_TRUE(Looks(At(0.5f, 0.5f), isShadowed ? lighting.ambient : kWhite * 0.907f)) << distance;
        EXPECT_TRUE(Looks(At(0, -0.5f), kWhite * 0.907f)) << distance;
    }
}

TEST_F(LightTest, CastersShadowFromTheSidesThatTheirSurfaceDrawsAlsoInAMirror) {
    Place<Light>({}, {0, 45, 0})->SetShadows(LightShadows::Hard);
    lighting.shadows = ShadowQuality::All;
    lighting.shadowDistance = 15;
    // Lit from either side, so that it shows shadows also while a mirror turns faces over.
    wall->SetSharedMaterial(MaterialOf(R"(#pragma pass
#pragma cull off
#include "engine/Lighting.glsl"
#ifdef VERTEX
void main() { gl_Position = PassSurface(ObjectToWorld(a_Position), ObjectToWorldNormal(a_Normal)); }
#else
void main() { o_Color = vec4(SurfaceLight(SurfaceNormal()), 1.0); }
#endif
)"));
    const auto oneSided = MaterialOf(MeshPass("vec4(1.0)"));
    const auto twoSided = MaterialOf(MeshPass("vec4(1.0)", "#pragma cull off"));
    const auto caster = AddQuad(oneSided, {-2.5f, 0.5f, -3}, 0.4f);
    const Color lit = kWhite * 0.907f;

    struct Case {
        float turn;  ///< 0 shows the light the quad's front
        std::shared_ptr<Material> material;
        bool inMirror;
        bool shadows;
    };
    for (const auto& [turn, material, inMirror, shadows] : {Case{0, oneSided, false, true},
                                                            {180, oneSided, false, false},
                                                            {180, twoSided, false, true},
                                                            {0, oneSided, true, true}}) {
        caster->GetTransform().SetEulerAngles({0, turn, 0});
        caster->SetSharedMaterial(material);
        Graphics::SetInvertCulling(inMirror);
        Frame();
        Graphics::SetInvertCulling(false);
        EXPECT_TRUE(Looks(At(0.5f, 0.5f), shadows ? lighting.ambient : lit)) << turn << " " << inMirror;
        EXPECT_TRUE(Looks(At(-0.5f, -0.5f), lit));
    }
}

TEST_F(LightTest, TheShadowMapIsDrawnAgainOnlyForCastersWhoseShadowCanBeSeen) {
    Place<Light>({}, {0, 45, 0})->SetShadows(LightShadows::Hard);
    lighting.shadows = ShadowQuality::All;
    lighting.shadowDistance = 15;
    const auto caster = Add(Mesh::Cube(), Paint(kWhite), {-2.5f, 0.5f, -3}, Vector3(0.4f));
    const auto trianglesNow = [&] { return Frame(), Graphics::LastFrame().triangles; };
    trianglesNow();
    trianglesNow();
    const long unchanged = trianglesNow();
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), lighting.ambient)) << "the map is kept";
    const long map = 2 * 12 + 2;  // two cubes and the wall, which casts too

    // Within the view's reach, but the light carries its shadow past the wall.
    const auto aside = Add(Mesh::Cube(), Paint(kWhite), {1.5f, 0.5f, 4}, Vector3(0.4f));
    aside->SetCastShadows(ShadowCasting::ShadowsOnly);
    EXPECT_EQ(trianglesNow(), unchanged);
    aside->GetTransform().SetPosition({-2.5f, -0.5f, -3});
    EXPECT_EQ(trianglesNow(), unchanged + map);
    EXPECT_EQ(trianglesNow(), unchanged);
    EXPECT_TRUE(Looks(At(0.5f, -0.5f), lighting.ambient));

    caster->GetTransform().SetPosition({-2.5f, 0.2f, -3});
    EXPECT_EQ(trianglesNow(), unchanged + map);
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), kWhite * 0.907f));
    // A cutout's texture could change unseen, so it is drawn every time, over the kept layer of the others.
    caster->SharedMaterial()->EnableKeyword("CUTOUT");
    trianglesNow();
    EXPECT_EQ(trianglesNow(), unchanged + 12);
    EXPECT_EQ(trianglesNow(), unchanged + 12);
}

// A scene that has just come, or the scenery of a new quality, is drawn into the kept layer at once, and not drawn
// again with what moves every frame until it has stood still for a while.
TEST_F(LightTest, CastersThatComeStandingStillAreKeptFromTheirSecondFrame) {
    Place<Light>({}, {0, 45, 0})->SetShadows(LightShadows::Hard);
    lighting.shadows = ShadowQuality::All;
    lighting.shadowDistance = 15;
    Frame();
    // Beside the view, shadowing the wall at (0.5, 0.5) and (-0.5, 0.5); the boat rocks below them.
    for (const float x : {-2.5f, -3.5f}) Add(Mesh::Cube(), Paint(kWhite), {x, 0.5f, -3}, Vector3(0.4f));
    const auto boat = Add(Mesh::Cube(), Paint(kWhite), {-2.5f, -0.5f, -3}, Vector3(0.4f));
    int rocks = 0;
    const auto trianglesNow = [&] {
        boat->GetTransform().SetPosition({-2.5f + 0.02f * static_cast<float>(++rocks % 2), -0.5f, -3});
        Frame();
        return Graphics::LastFrame().triangles;
    };
    const long wall = 2;
    const long cube = 12;
    trianglesNow();
    // The next may draw the map once more, from the copies of the cubes' positions that the light's pass makes.
    trianglesNow();
    for (int frame = 0; frame < 4; ++frame) EXPECT_EQ(trianglesNow(), wall + cube) << "only the boat, " << frame;
    for (const Vector2 shadow : {Vector2(0.5f, 0.5f), Vector2(-0.5f, 0.5f), Vector2(0.5f, -0.5f)})
        EXPECT_TRUE(Looks(At(shadow.x, shadow.y), lighting.ambient)) << shadow.x << ", " << shadow.y;
}

// As a scene left takes its camera with it: the layer of still casters that a camera keeps, a shadow texture and its
// framebuffer, goes with the camera rather than some frames later, and a camera in its place starts a layer of its own.
TEST_F(LightTest, ACameraThatGoesGivesBackItsLayerOfStillCasters) {
    Place<Light>({}, {0, 45, 0})->SetShadows(LightShadows::Hard);
    lighting.shadows = ShadowQuality::All;
    lighting.shadowDistance = 15;
    Add(Mesh::Cube(), Paint(kWhite), {-2.5f, 0.5f, -3}, Vector3(0.4f));
    const auto alive = [] {
        using Kind = Gpu::Name::Kind;
        return std::array{Gpu::Name::Alive(Kind::Texture), Gpu::Name::Alive(Kind::Framebuffer)};
    };
    const auto drawAndGo = [&] {
        for (int frame = 0; frame < 3; ++frame) Frame();
        camera->Owner().Destroy();
        camera = AddCamera();
        Frame();
        return alive();
    };
    const auto first = drawAndGo();
    EXPECT_EQ(drawAndGo(), first);
    EXPECT_EQ(drawAndGo(), first);
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), lighting.ambient)) << "the new camera sees the shadow";
}

// A shadow map drawn before the opaque queues is handed over on its own, and leaves the queues' first part its sooner
// hand-over: the driver's threads would otherwise have only the map to draw until 30,000 vertices waited.
TEST_F(LightTest, AShadowMapHandedOverLeavesTheOpaqueQueuesTheirSoonerFirstPart) {
    const AllTrianglesSent countsEveryDraw;
    Place<Light>({}, {0, 45, 0})->SetShadows(LightShadows::Hard);
    lighting.shadows = ShadowQuality::All;
    lighting.shadowDistance = 15;
    // 12,150 indices that move every frame, and so are drawn into the map every frame, past its first part's count.
    const auto boat = Add(Grid(45, 0.4f), Paint(kWhite), {-2.5f, -0.5f, -3});
    boat->SetCastShadows(ShadowCasting::ShadowsOnly);
    constexpr int kGrids = 5;  // 2,400 indices each, so that with the wall the first part is handed over after them
    for (int i = 0; i < kGrids; ++i) {
        const auto grid = Add(Grid(20, 0.2f), Paint(kGreen), {0.3f * static_cast<float>(i) - 0.6f, 0, -1});
        grid->SetCastShadows(ShadowCasting::Off);
    }
    for (int frame = 0; frame < 4; ++frame) {
        boat->GetTransform().SetPosition({-2.5f + 0.02f * static_cast<float>(frame % 2), -0.5f, -3});
        Frame();
    }
    // The map's part and the opaque queues' first part; the few vertices after it go with the frame's end.
    EXPECT_EQ(Graphics::LastFrame().handOvers, 2);
    EXPECT_TRUE(Looks(At(0.5f, -0.5f), lighting.ambient)) << "the boat's shadow";
    EXPECT_TRUE(Looks(At(-0.6f, 0), kGreen));
}

// A hook that waits for the picture comes once the camera has sent its shadow map and before anything of its own
// picture, so that the driver draws the map and the hook's picture ahead of what reads them. The hook's picture shows
// in the same frame, and what the camera draws afterwards still goes into its own picture.
TEST_F(LightTest, AHookCalledBeforeThePictureComesAfterTheShadowMapAndBeforeAllOfThePicture) {
    Place<Light>({}, {0, 45, 0})->SetShadows(LightShadows::Hard);
    lighting.shadows = ShadowQuality::All;
    lighting.shadowDistance = 15;
    const auto caster = AddQuad(Paint(kWhite), {-2.5f, 0.5f, -3}, 0.4f);
    caster->SetCastShadows(ShadowCasting::ShadowsOnly);
    wall->SetCastShadows(ShadowCasting::Off);
    const auto inner = AddCamera();
    inner->SetEnabled(false);
    inner->GetTransform().SetPosition({20, 0, -10});
    inner->SetBackgroundColor(kBlue);
    inner->SetTargetTexture(RenderTexture::Create({32, 32, 16}));
    AddQuad(Paint(kRed), {19.5f, 0.5f, 0});
    const auto screen = AddQuad(Paint(kWhite), {-0.5f, -0.5f, -1});
    screen->SharedMaterial()->SetMainTexture(inner->TargetTexture());
    screen->SharedMaterial()->SetQueue(2450);
    std::vector<int> drawsBefore;
    screen->Owner().AddComponent<HooksBeforeThePicture>([&](const std::string& heard) {
        if (heard != "will-render") return;
        drawsBefore.push_back(Gpu::Statistics().draws);
        inner->Render();
    });
    for (const bool forcesIntermediate : {false, true}) {
        camera->SetForcesIntermediate(forcesIntermediate);
        Frame();
        EXPECT_TRUE(Looks(At(-0.75f, -0.25f), kRed)) << "the inner picture, drawn this frame";
        EXPECT_TRUE(Looks(At(-0.25f, -0.75f), kBlue));
    }
    EXPECT_EQ(drawsBefore, (std::vector{1, 0})) << "the caster into the map, which the second frame keeps; and nothing "
                                                   "of the picture";
}

// Panning along the light, the view moves only in the map's depth. The map is drawn again as its place takes a step
// of its grid there, not each time the near or the far end of the seen part of the wall crosses a line of it.
TEST_F(LightTest, APanAlongTheLightDrawsTheMapAgainOnlyWhenItsPlaceTakesAStep) {
    Place<Light>({}, {0, 90, 0})->SetShadows(LightShadows::Hard);
    lighting.shadows = ShadowQuality::All;
    lighting.shadowDistance = 15;
    wall->GetTransform().SetLocalScale({20, 20, 1});
    camera->SetOrthographicSize(0.9f);
    Add(Mesh::Cube(), Paint(kWhite), {-3, 0, -0.05f}, Vector3(0.1f));
    for (int frame = 0; frame < 4; ++frame) Frame();
    const long still = (Frame(), Graphics::LastFrame().triangles);
    int redraws = 0;
    for (int frame = 0; frame < 50; ++frame) {
        camera->GetTransform().SetPosition(camera->GetTransform().Position() + Vector3(0.02f, 0, 0));
        Frame();
        redraws += Graphics::LastFrame().triangles > still;
    }
    // Eight of its steps along the way, each drawing the cube again; the two ends alone crossed some sixteen lines.
    EXPECT_GT(redraws, 0);
    EXPECT_LE(redraws, 10);
}

// A view that pans on finds the kept layer of the map's next place drawn after an earlier frame's last draw, so that
// at the step nothing is drawn into the map ahead of the picture, which would wait for it. Turning back, it finds the
// place it left in the spare; a view that comes by a jump has its map drawn as before. The picture is the same either
// way, as each place with its casters always gives the same layer.
TEST_F(LightTest, APanningViewFindsTheMapOfItsNextPlaceDrawnAheadOfTheStep) {
    const AllTrianglesSent countsEveryDraw;
    Place<Light>({}, {0, 40, 0})->SetShadows(LightShadows::Hard);
    lighting.shadows = ShadowQuality::All;
    lighting.shadowDistance = 15;
    wall->GetTransform().SetLocalScale({20, 20, 1});
    // Unseen, each shadowing the wall three to its right, so that casters come into the map's reach and leave it.
    for (int n = 0; n < 12; ++n) {
        const Vector3 place(-4.5f + 0.4f * static_cast<float>(n), n % 2 ? 0.5f : -0.4f, -3);
        Add(Mesh::Cube(), Paint(kWhite), place, Vector3(0.3f))->SetCastShadows(ShadowCasting::ShadowsOnly);
    }
    long inCamera = 0;
    camera->Owner().AddComponent<Hooks>([&](const std::string& heard) {
        if (heard == "pre-render") inCamera = -Gpu::Statistics().triangles;
        if (heard == "post-render") inCamera += Gpu::Statistics().triangles;
    });
    constexpr int kFrames = 60;
    const auto placeAt = [](int frame) {
        return 0.03f * static_cast<float>(frame < kFrames / 2 ? frame : kFrames - frame);
    };
    const auto frameAt = [&](float x) {
        camera->GetTransform().SetPosition({x, 0, -10});
        Frame();
    };
    std::vector<Bytes> jumped;
    for (int frame = 0; frame < kFrames; ++frame) {
        frameAt(50);
        frameAt(placeAt(frame));
        jumped.push_back(picture.pixels);
    }
    for (int frame = 0; frame < 4; ++frame) frameAt(placeAt(0));
    const long wallOnly = 2;
    int drawnAhead = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        frameAt(placeAt(frame));
        EXPECT_TRUE(picture.pixels == jumped[frame]) << frame;
        // Until the view has moved for a frame, nothing tells where it goes.
        if (frame > 1) {
            EXPECT_EQ(inCamera, wallOnly) << frame;
        }
        drawnAhead += Graphics::LastFrame().triangles > inCamera;
    }
    EXPECT_GE(drawnAhead, 4) << "steps of the map's place, each drawn ahead";
}

// The map spans only the part of a wide wall that the camera shows, not the light's box around the whole view.
TEST_F(LightTest, TheMapTakesInOnlyWhatCanShadowTheSeenPartOfTheReceivers) {
    Place<Light>({}, {0, 45, 0})->SetShadows(LightShadows::Hard);
    lighting.shadows = ShadowQuality::All;
    lighting.shadowDistance = 15;
    wall->GetTransform().SetLocalScale({20, 20, 1});
    Add(Mesh::Cube(), Paint(kWhite), {-2.5f, 0.5f, -3}, Vector3(0.4f));
    const auto trianglesNow = [&] { return Frame(), Graphics::LastFrame().triangles; };
    for (int frame = 0; frame < 12; ++frame) trianglesNow();
    const long unchanged = trianglesNow();

    // In front of the wall beside the view: its shadow falls on the wall well to the right of what is seen.
    const auto aside = Add(Mesh::Cube(), Paint(kWhite), {2.5f, 0.5f, -3}, Vector3(0.4f));
    aside->SetCastShadows(ShadowCasting::ShadowsOnly);
    EXPECT_EQ(trianglesNow(), unchanged) << "a caster whose shadow cannot be seen is left out";
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), lighting.ambient));
    EXPECT_TRUE(Looks(At(-0.5f, -0.5f), kWhite * 0.907f));

    // Shows the size of a texel of the map in the world, which grows with the part of the wall that the map spans.
    wall->SetSharedMaterial(MaterialOf(R"(#pragma pass
#include "engine/Lighting.glsl"
#ifdef VERTEX
void main() { gl_Position = PassSurface(ObjectToWorld(a_Position), ObjectToWorldNormal(a_Normal)); }
#else
void main() { o_Color = vec4(MainLightVisibility() * 0.0 + u_ShadowParams.z * 20.0); }
#endif
)"));
    camera->SetOrthographic(false);
    camera->SetFieldOfView(60);
    const auto texelAt = [&](float distance) {
        camera->GetTransform().SetPosition({0, 0, -distance});
        Frame();
        return At(0, 0).r;
    };
    const float far = texelAt(12), near = texelAt(2);
    EXPECT_GT(far, 0.1f);
    EXPECT_LT(near, far / 3) << "a near view spends the map on the little of the wall that it shows";
}

// A large caster in front of the wall, such as a ground, shadows the whole of it; of its triangles the map needs only
// those over the little of the wall that the view shows.
TEST_F(LightTest, ALargeCasterSendsTheMapOnlyItsPartsOverWhatIsSeen) {
    ExpectALargeCasterSendsTheMapOnlyItsPartsOverWhatIsSeen(false);
}

TEST_F(LightTest, ALargeCasterInAStaticBatchSendsTheMapOnlyItsPartsOverWhatIsSeen) {
    ExpectALargeCasterSendsTheMapOnlyItsPartsOverWhatIsSeen(true);
}

// A sun that shines down at a slant sees the seen part of the wall as a slanted parallelogram. A caster over a corner
// of the light's box around it, but beside the parallelogram, throws its shadow past the view: it is left out.
TEST_F(LightTest, CastersBesideWhatTheLightSeesOfTheViewAreLeftOutOfTheMap) {
    Place<Light>({}, {40, 45, 0})->SetShadows(LightShadows::Hard);
    lighting.shadows = ShadowQuality::All;
    lighting.shadowDistance = 15;
    wall->GetTransform().SetLocalScale({20, 20, 1});
    // The light carries a point at z = -3 by (3, -3.56) onto the wall.
    Add(Mesh::Cube(), Paint(kWhite), {-2.5f, 4.06f, -3}, Vector3(0.4f));
    const auto trianglesNow = [&] { return Frame(), Graphics::LastFrame().triangles; };
    for (int frame = 0; frame < 12; ++frame) trianglesNow();
    const long unchanged = trianglesNow();
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), lighting.ambient));

    // Within the light's box around the view, at (0.7, -1.2) as the light sees it; its shadow falls at (1, -2.15).
    const auto aside = Add(Mesh::Cube(), Paint(kWhite), {-1.01f, 0.22f, -2}, Vector3(0.4f));
    aside->SetCastShadows(ShadowCasting::ShadowsOnly);
    EXPECT_EQ(trianglesNow(), unchanged) << "a caster whose shadow falls beside the view is left out";
    // Moved up by the view's height, its shadow falls within it, and it is drawn.
    aside->GetTransform().SetPosition({-1.01f, 1.72f, -2});
    EXPECT_GT(trianglesNow(), unchanged);
    EXPECT_TRUE(Looks(At(0.95f, -0.6f), lighting.ambient));
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), lighting.ambient));
}

TEST_F(LightTest, AHardShadowsEdgeBlendsAcrossATexelOfTheMapInsteadOfShowingItsSteps) {
    Place<Light>({}, {0, 45, 0})->SetShadows(LightShadows::Hard);
    lighting.shadows = ShadowQuality::HardOnly;
    lighting.shadowDistance = 15;
    lighting.shadowResolution = 64;
    const auto caster = Add(Mesh::Cube(), Paint(kWhite), {-2.5f, 0.5f, -3}, Vector3(0.4f));
    caster->GetTransform().SetEulerAngles({0, 0, 30});
    Frame();
    const int lit = 231, dark = 51;  // 0.907 and the ambient 0.2, of 255
    int between = 0;
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            const int value = picture.At(column, row)[0];
            between += value > dark + 40 && value < lit - 40;
        }
    }
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), lighting.ambient));
    EXPECT_GT(between, 8) << "the edge of the tilted cube's shadow";
}

TEST_F(LightTest, WhileOneCasterMovesTheMapKeepsTheOthersThatStandStill) {
    Place<Light>({}, {0, 45, 0})->SetShadows(LightShadows::Hard);
    lighting.shadows = ShadowQuality::All;
    lighting.shadowDistance = 15;
    Add(Mesh::Cube(), Paint(kWhite), {-2.5f, 0.5f, -3}, Vector3(0.4f));
    const auto boat = Add(Mesh::Cube(), Paint(kWhite), {-2.5f, -0.5f, -3}, Vector3(0.4f));
    const auto trianglesNow = [&] { return Frame(), Graphics::LastFrame().triangles; };
    // What is new counts as moving for some frames.
    for (int frame = 0; frame < 12; ++frame) trianglesNow();
    const long unchanged = trianglesNow();
    const long cube = 12;

    for (int step = 1; step <= 4; ++step) {
        boat->GetTransform().SetPosition({-2.5f, -0.5f + 0.02f * static_cast<float>(step), -3});
        EXPECT_EQ(trianglesNow(), unchanged + (step == 1 ? 2 * cube + 2 : cube)) << step;
        EXPECT_EQ(Graphics::LastFrame().copies, 0) << "the kept layer goes under the moving caster by a draw, " << step;
        EXPECT_TRUE(Looks(At(0.5f, 0.5f), lighting.ambient)) << "the kept shadow, " << step;
        EXPECT_TRUE(Looks(At(0.5f, -0.45f), lighting.ambient)) << "the moving one, " << step;
    }
    long drawn = 0;
    for (int frame = 0; frame < 12; ++frame) drawn += trianglesNow() - unchanged;
    EXPECT_EQ(drawn, 2 * cube + 2) << "once it stands still it joins the others, and then nothing is drawn";
    EXPECT_TRUE(Looks(At(0.5f, -0.45f), lighting.ambient));

    // The map of the moving caster is mended only where it was: each place it leaves is lit again.
    const std::array<Vector2, 4> places{Vector2(0.5f, -0.5f), Vector2(-0.5f, -0.5f), Vector2(-0.5f, 0.2f),
                                        Vector2(0.5f, -0.5f)};
    for (size_t step = 1; step < places.size(); ++step) {
        boat->GetTransform().SetPosition({places[step].x - 3, places[step].y, -3});
        trianglesNow();
        EXPECT_TRUE(Looks(At(places[step].x, places[step].y), lighting.ambient)) << step;
        EXPECT_TRUE(Looks(At(places[step - 1].x, places[step - 1].y), kWhite * 0.907f)) << "left, " << step;
        EXPECT_TRUE(Looks(At(0.5f, 0.5f), lighting.ambient)) << "the kept one, " << step;
    }
}

// The kept layer reaches the map of the moving casters by a draw: every depth that the map can hold comes through as
// it was, and nothing beyond the box.
TEST_F(LightTest, AMapsDepthsReachAnotherByADrawToTheLastBit) {
    if (!Gpu::HasExtension("GL_NV_read_depth")) GTEST_SKIP() << "the driver reads no depth back";
    constexpr int kSide = 256;
    std::vector<uint16_t> depths(size_t{kSide} * kSide);
    std::iota(depths.begin(), depths.end(), uint16_t{0});
    Gpu::Name from{Gpu::Name::Kind::Texture}, to{Gpu::Name::Kind::Texture};
    Gpu::Name fromBuffer{Gpu::Name::Kind::Framebuffer}, toBuffer{Gpu::Name::Kind::Framebuffer};
    const auto makeMap = [&](Gpu::Name& texture, Gpu::Name& framebuffer, const uint16_t* pixels) {
        Gpu::BindForUpload(GL_TEXTURE_2D, texture.Ensure());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSide, kSide, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                     pixels);
        for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
            glTexParameteri(GL_TEXTURE_2D, filter, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Ensure());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture.Get(), 0);
    };
    const auto read = [&](const Gpu::Name& framebuffer) {
        std::vector<uint32_t> values(depths.size());
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Get());
        glReadPixels(0, 0, kSide, kSide, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, values.data());
        return values;
    };
    const std::vector<uint16_t> farthest(depths.size(), 0xffff);
    makeMap(from, fromBuffer, depths.data());
    makeMap(to, toBuffer, farthest.data());
    const std::vector<uint32_t> source = read(fromBuffer), untouched = read(toBuffer);

    const Gpu::PixelBox box{3, 5, 250, 241};
    ASSERT_TRUE(Gpu::CopyDepthByDraw(from.Get(), toBuffer.Get(), box));
    glFinish();
    const std::vector<uint32_t> copied = read(toBuffer);
    int wrong = 0, outside = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const size_t at = size_t{kSide} * y + x;
            const bool inBox = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            (inBox ? wrong : outside) += copied[at] != (inBox ? source : untouched)[at];
        }
    }
    EXPECT_EQ(wrong, 0) << "depths in the box that came through otherwise";
    EXPECT_EQ(outside, 0) << "depths beyond the box that changed";
    GLint compare = GL_NONE;
    Gpu::BindForUpload(GL_TEXTURE_2D, from.Get());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &compare);
    EXPECT_EQ(compare, GL_COMPARE_REF_TO_TEXTURE) << "the map compares its reads again";
    Gpu::RebindTarget();
}

// Scenery that is queued anew each frame, as instanced batches are, stays in the kept layer while others move.
TEST_F(LightTest, QueuedCastersThatStandStillAreKeptWhileAnotherMoves) {
    Place<Light>({}, {0, 45, 0})->SetShadows(LightShadows::Hard);
    lighting.shadows = ShadowQuality::All;
    lighting.shadowDistance = 15;
    const std::array trees{Math::Compose({-2.5f, 0.5f, -3}, {}, Vector3(0.4f)),
                           Math::Compose({-1.5f, 0.5f, -3}, {}, Vector3(0.4f))};
    const auto bark = Paint(kWhite);
    const auto boat = Add(Mesh::Cube(), Paint(kWhite), {-2.5f, -0.5f, -3}, Vector3(0.4f));
    int rocks = 0;
    const auto trianglesNow = [&] {
        boat->GetTransform().SetPosition({-2.5f + 0.02f * static_cast<float>(++rocks % 2), -0.5f, -3});
        Graphics::DrawMeshInstanced(Mesh::Cube(), trees, bark);
        Frame();
        return Graphics::LastFrame().triangles;
    };
    for (int frame = 0; frame < 12; ++frame) trianglesNow();
    const long moving = trianglesNow();
    lighting.shadows = ShadowQuality::Off;
    const long unshadowed = trianglesNow();
    const long cube = 12;
    EXPECT_EQ(moving - unshadowed, cube) << "only the boat is drawn again";
    lighting.shadows = ShadowQuality::All;
    trianglesNow();
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), lighting.ambient)) << "the kept shadow of a tree";
}

TEST_F(LightTest, FogThickensByItsMode) {
    lighting = {.ambient = kWhite, .fog = true, .fogColor = kRed, .fogDensity = 0.05f, .fogStart = 5, .fogEnd = 25};
    for (const auto& [mode, clear] : {std::pair(FogMode::Linear, 0.75f),
                                      {FogMode::Exponential, std::exp(-0.5f)},
                                      {FogMode::ExponentialSquared, std::exp(-0.25f)}}) {
        lighting.fogMode = mode;
        Frame();
        EXPECT_TRUE(Looks(At(0, 0), {1, clear, clear}, 0.01f));
    }
}

// A lighting record may carry any density. One below zero would make the air clearer than clear: past 1, the
// visibility pushed a grey wall away from the fog's red, to cyan.
TEST_F(LightTest, ADensityBelowZeroOrNoNumberLeavesTheAirClear) {
    const Color grey(0.5f, 0.5f, 0.5f);
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    for (const auto& [mode, density] :
         {std::pair(FogMode::Exponential, -0.05f), {FogMode::Exponential, kNaN}, {FogMode::ExponentialSquared, kNaN}}) {
        lighting = {.ambient = grey, .fog = true, .fogMode = mode, .fogColor = kRed, .fogDensity = density};
        Frame();
        EXPECT_TRUE(Looks(At(0, 0), grey, 0.01f)) << density << " " << static_cast<int>(mode);
    }
    // Squared, the sign is lost: such a record fogs as its size says.
    lighting.fogMode = FogMode::ExponentialSquared;
    lighting.fogDensity = -0.05f;
    Frame();
    EXPECT_TRUE(
        Looks(At(0, 0), {1 - 0.5f * std::exp(-0.25f), 0.5f * std::exp(-0.25f), 0.5f * std::exp(-0.25f)}, 0.01f));
}

// A record's ends are half floats, which may be no number or endless. Either end no number painted a grey wall black;
// an endless end is fog that never thickens.
TEST_F(LightTest, LinearFogWhoseEndIsNoNumberOrEndlessLeavesTheAirClear) {
    const Color grey(0.5f, 0.5f, 0.5f);
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kEndless = std::numeric_limits<float>::infinity();
    for (const auto& [start, end] : {std::pair(kNaN, 25.0f), {5.0f, kNaN}, {kNaN, kNaN}, {5.0f, kEndless}}) {
        lighting = {.ambient = grey,
                    .fog = true,
                    .fogMode = FogMode::Linear,
                    .fogColor = kRed,
                    .fogStart = start,
                    .fogEnd = end};
        Frame();
        EXPECT_TRUE(Looks(At(0, 0), grey, 0.01f)) << start << " to " << end;
    }
}

TEST_F(LightTest, AnUnlitSurfaceIsFoggedFadedOrLeftClearByItsShader) {
    lighting = {
        .ambient = kWhite, .fog = true, .fogMode = FogMode::Linear, .fogColor = kRed, .fogStart = 5, .fogEnd = 25};
    wall->SetEnabled(false);
    AddQuad(Paint(kWhite, "Engine/Unlit"), {-0.5f, 0, 0});
    AddQuad(Paint(kWhite, "Engine/Sprite"), {0.5f, 0.5f, 0});
    AddQuad(Paint(kWhite, "Engine/Additive"), {0.5f, -0.5f, 0});
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), {1, 0.75f, 0.75f}, 0.01f));
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), kWhite, 0.01f));
    EXPECT_TRUE(Looks(At(0.5f, -0.5f), kWhite * 0.75f, 0.01f));
}

TEST_F(LightTest, ACubeMapServesAsSkyAndAsReflection) {
    TextureData data{.width = 1, .height = 1, .filter = TextureFilter::Point, .cube = true, .pixels = Bytes(24)};
    data.pixels[4 * 4 + 1] = 255;  // +z is green
    data.pixels[5 * 4 + 2] = 255;  // -z is blue
    const auto cube = std::make_shared<CubeTexture>(data);
    lighting.sky = Material::Create("Engine/SkyCube");
    lighting.sky->SetTexture("_Cube", cube);
    Place<ReflectionProbe>({})->SetBakedTexture(cube);
    wall->SharedMaterial()->EnableKeyword("REFLECTION");
    wall->SharedMaterial()->SetFloat("_Reflectivity", 1);
    camera->SetOrthographic(false);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kBlue));
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), kGreen));
}

// A cube map keeps to the device's limit for cube maps, as a picture keeps to its own: faces longer than it reach the
// GPU halved as often as needed. Before, they went as they were, which a device with a smaller limit refuses, and the
// sky drew black. Columns of red and green, faces of 32 on a device that takes 16: each texel averages a red and a
// green.
TEST_F(LightTest, ACubeMapLargerThanTheDeviceTakesIsHalvedToFit) {
    constexpr int kSide = 32;
    TextureData data{.width = kSide, .height = kSide, .filter = TextureFilter::Point, .cube = true};
    for (int face = 0; face < 6; ++face) {
        for (int row = 0; row < kSide; ++row) {
            for (int x = 0; x < kSide; ++x) {
                const Color32 texel = x % 2 ? Color32{0, 255, 0, 255} : Color32{255, 0, 0, 255};
                data.pixels.insert(data.pixels.end(), {texel.r, texel.g, texel.b, texel.a});
            }
        }
    }
    const auto cube = std::make_shared<CubeTexture>(data);
    Device::Overrides().maxTextureSize = 16;
    EXPECT_EQ(Device::MaxCubeMapSize(), 16);
    lighting.sky = Material::Create("Engine/SkyCube");
    lighting.sky->SetTexture("_Cube", cube);
    wall->Owner().SetActive(false);
    camera->SetOrthographic(false);
    Frame();
    for (const float x : {-0.5f, 0.0f, 0.5f}) EXPECT_TRUE(Looks(At(x, 0), {0.5f, 0.5f, 0}, 0.02f)) << x;
    EXPECT_EQ(cube->Width(), kSide) << "content keeps its own size";

    Device::Overrides().maxTextureSize.reset();
    Frame();
}

TEST_F(LightTest, AProjectorPaintsOnlyInsideItsBeam) {
    const auto projector = Place<Projector>({0.5f, 0, -1});
    projector->orthographicSize = 0.25f;
    projector->SetMaterial(Paint(kRed, "Engine/Projector"));
    Frame();
    EXPECT_TRUE(Looks(At(0.5f, 0), kRed));
    EXPECT_TRUE(Looks(At(0, 0), lighting.ambient));
    projector->ignoreLayers = 1;
    Frame();
    EXPECT_TRUE(Looks(At(0.5f, 0), lighting.ambient));
}

TEST_F(LightTest, TheSunsFlareShowsUnlessItIsCovered) {
    const auto flare = Place<LensFlare>({}, {0, 180, 0});
    flare->directional = true;
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), lighting.ambient));
    wall->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kWhite));
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), kBlack));
}

}  // namespace
}  // namespace Testing
