#include <limits>

#include "engine/base/Time.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/internal/SeenTriangles.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/motion/Skeleton2D.h"
#include "engine/motion/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/graphics/DrawingTest.h"

namespace Engine {
namespace {

using namespace Testing;

class EffectsTest : public DrawingTest {
protected:
    /// Two square sprites, a unit across: the first red on the left and green on the right, the second blue.
    static std::vector<std::shared_ptr<Sprite>> Sheet() {
        Image image{32, 16, {}};
        for (int index = 0; index < image.width * image.height; ++index) {
            const int x = index % image.width;
            for (const bool lit : {x < 8, x >= 8 && x < 16, x >= 16, true}) image.pixels.push_back(lit ? 255 : 0);
        }
        const auto texture = ImageTexture::FromImage(image);
        return {std::make_shared<Sprite>(texture, Rect{0, 0, 16, 16}, Vector2(0.5f), 16),
                std::make_shared<Sprite>(texture, Rect{16, 0, 16, 16}, Vector2(0.5f), 16)};
    }

    static void Steps(int count) {
        for (; count > 0; --count) Scene::Step(0.1);
    }

    /// So many frames of so long, at a time scale.
    static void Run(double frame, float scale, int count) {
        Time::SetScale(scale);
        for (; count > 0; --count) Scene::Step(frame);
        Time::SetScale(1);
    }

    /// Its emitters start afresh.
    void Restart() {
        object->SetActive(false);
        object->SetActive(true);
    }

    Handle<SceneObject> object = SceneObject::Create("Effect");
};

TEST_F(EffectsTest, PlacedParticlesShowTheirFrameInOneDrawAndNeverAge) {
    const auto system = object->AddComponent<ParticleSystem>();
    system->SetSheet(Sheet());
    const Particle particles[] = {
        {.position = {-0.5f, 0.5f, 0}, .size = Vector3(0.8f)},
        {.position = {0.5f, 0.5f, 0}, .size = {-0.8f, 0.8f, 1}, .remainingLifetime = 7},
        {.position = {-0.5f, -0.5f, 0}, .size = Vector3(0.4f), .color = kBlack},
        {.position = {-0.5f, -0.5f, 1}, .size = Vector3(0.8f), .remainingLifetime = -3},
    };
    system->SetParticles(particles);
    system->Emit({.position = {0.5f, -0.5f, 0}, .rotation = {0, 0, 90}, .size = Vector3(0.8f)});
    Steps(20);
    Frame();
    EXPECT_EQ(Draws(), 1);
    EXPECT_TRUE(Looks(At(-0.7f, 0.5f), kRed));
    EXPECT_TRUE(Looks(At(0.3f, 0.5f), kGreen));
    EXPECT_TRUE(Looks(At(-0.8f, -0.5f), kBlue));
    EXPECT_TRUE(Looks(At(-0.5f, -0.5f), kBlack));
    EXPECT_TRUE(Looks(At(0.5f, -0.3f), kGreen));

    system->SetParticles(std::span(particles).first(1));
    Frame();
    EXPECT_TRUE(Looks(At(-0.7f, 0.5f), kRed));
    EXPECT_TRUE(Looks(At(0.3f, 0.5f), kBlack));
}

// A sheet draws with its first sprite's texture. A frame on another texture drew that one's pixels at its own
// rectangle: here the red of the first where the second is blue. Such a frame is named in the log and draws nothing,
// and the frames after it keep their ages.
TEST_F(EffectsTest, AFrameOnAnotherTextureThanTheFirstIsNamedAndDrawsNothing) {
    const auto plain = [](std::array<uint8_t, 4> color) {
        Image image{16, 16, {}};
        for (int pixel = 0; pixel < image.width * image.height; ++pixel)
            image.pixels.insert(image.pixels.end(), color.begin(), color.end());
        return ImageTexture::FromImage(image);
    };
    const auto red = plain({255, 0, 0, 255}), blue = plain({0, 0, 255, 255});
    const auto frame = [](const std::shared_ptr<Texture>& texture, const char* name) {
        auto sprite = std::make_shared<Sprite>(texture, Rect{0, 0, 16, 16}, Vector2(0.5f), 16);
        sprite->SetName(name);
        return sprite;
    };
    const auto system = object->AddComponent<ParticleSystem>();
    const LogCapture log;
    system->SetSheet({frame(red, "Walk-1-1"), frame(blue, "Walk-1-2"), frame(red, "Walk-1-3")});
    EXPECT_TRUE(log.Contains("Walk-1-2"));
    const Particle particles[] = {
        {.position = {-0.6f, 0, 0}, .size = Vector3(0.5f), .remainingLifetime = 0.9f},
        {.position = {0, 0, 0}, .size = Vector3(0.5f), .remainingLifetime = 0.5f},
        {.position = {0.6f, 0, 0}, .size = Vector3(0.5f), .remainingLifetime = 0.1f},
    };
    system->SetParticles(particles);
    Frame();
    EXPECT_TRUE(Looks(At(-0.6f, 0), kRed));
    EXPECT_TRUE(Looks(At(0, 0), kBlack));
    EXPECT_TRUE(Looks(At(0.6f, 0), kRed));
}

TEST_F(EffectsTest, ParticlesOfNoSizeAreNeitherDrawnNorInTheBounds) {
    const auto system = object->AddComponent<ParticleSystem>();
    const auto renderer = object->GetComponent<ParticleRenderer>();
    // Both orders: the stored one, drawn straight from the system, and one that the renderer sorts.
    for (const float farther : {1.0f, -1.0f}) {
        const Particle particles[] = {{.position = {-1000, -1000, -1000}, .size = {}},
                                      {.position = {-0.5f, 0, farther}, .size = Vector3(0.4f), .color = kRed},
                                      {.position = {-1000, -1000, -1000}, .size = {}},
                                      {.position = {0.5f, 0, 0}, .size = Vector3(0.4f), .color = kBlue}};
        system->SetParticles(particles);
        const Bounds bounds = renderer->WorldBounds();
        EXPECT_NEAR(glm::distance(bounds.center, Vector3(0, 0, farther / 2)), 0, 1e-4f) << farther;
        EXPECT_LT(bounds.extents.x, 1) << farther;
        Frame();
        EXPECT_EQ(Graphics::LastFrame().triangles, 4) << farther;
        EXPECT_TRUE(Looks(At(-0.5f, 0), kRed));
        EXPECT_TRUE(Looks(At(0.5f, 0), kBlue));
    }

    const Particle hidden[] = {{.position = {-1000, -1000, -1000}, .size = {}}};
    system->SetParticles(hidden);
    object->GetTransform().SetPosition({2, 0, 0});
    EXPECT_EQ(renderer->WorldBounds().center, Vector3(2, 0, 0));
    EXPECT_EQ(renderer->WorldBounds().extents, Vector3());
    Frame();
    EXPECT_EQ(Draws(), 0);
}

/// A crowd's pass: blended over the picture, tested against depth and writing none, with its corners placed as `place`
/// and the pass's own `state` besides.
std::shared_ptr<Material> CrowdMaterial(std::string_view place, std::string_view state = {}) {
    return Material::Create(Shader::Create(fmt::format(R"(#pragma shader "Test/Crowd"
#pragma queue Transparent
#pragma pass
{}
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma depth-write off
#pragma cull off
#include "engine/Common.glsl"
#ifdef VERTEX
out vec4 v_Color;
void main() {{
    v_Color = a_Color;
    {}
}}
#else
in vec4 v_Color;
void main() {{ o_Color = v_Color; }}
#endif
)",
                                                       state, place)));
}

TEST_F(EffectsTest, ASpriteWhollyBehindStillSceneryIsNotSentAndThePictureStaysTheSame) {
    // The camera looks along +z from z = -10: a green wall over the left half at z = 0, three sprites: one behind
    // the wall, one beside it at the same depth, one in front of it.
    const auto wall = AddQuad(Paint(kGreen), {-0.5f, 0, 0}, 1.2f);
    const auto system = object->AddComponent<ParticleSystem>();
    const auto renderer = object->GetComponent<ParticleRenderer>();
    const Particle particles[] = {
        {.position = {-0.5f, 0.2f, 1}, .size = Vector3(0.3f), .color = kRed},
        {.position = {0.5f, 0.2f, 1}, .size = Vector3(0.3f), .color = kRed},
        {.position = {-0.5f, -0.2f, -1}, .size = Vector3(0.3f), .color = kBlue},
    };
    system->SetParticles(particles);
    const Gpu::SeenTriangles& seen = Gpu::SeenTriangles::Of(*camera);
    const auto sent = [&] {
        Frame();
        return Graphics::LastFrame().triangles;
    };
    const struct {
        std::string_view place;
        size_t leftOut;
        Color behind;  ///< What shows where the sprite behind the wall would.
        std::string_view state;
    } cases[] = {
        {"gl_Position = WorldToClip(ObjectToWorld(a_Position));", 1, kGreen},
        {"gl_Position = ObjectToClip(a_Position);", 1, kGreen},
        // Corners that the stage moves may lie anywhere: nothing is left out, and this one comes in front.
        {"gl_Position = WorldToClip(ObjectToWorld(a_Position) - vec3(0.0, 0.0, 2.0));", 0, kRed},
        // Nor where the pass pulls its depth forward, here by the unit's depth across the wall's, in steps of 2^-24.
        {"gl_Position = WorldToClip(ObjectToWorld(a_Position));", 0, kRed, "#pragma offset 0 -200000"},
    };
    for (const auto& [place, leftOut, behind, state] : cases) {
        renderer->SetSharedMaterial(CrowdMaterial(place, state));
        Gpu::SeenTriangles::SetPiecesLeftOut(false);
        const long whole = sent();
        const Image shownWhole = picture;
        Gpu::SeenTriangles::SetPiecesLeftOut(true);
        sent();
        const long cut = sent();
        EXPECT_EQ(seen.LastPiecesLeftOut(), leftOut) << place;
        EXPECT_EQ(whole - cut, static_cast<long>(2 * leftOut)) << place;
        EXPECT_EQ(shownWhole.pixels, picture.pixels) << place;
        EXPECT_TRUE(Looks(At(-0.5f, 0.2f), behind)) << place;
        EXPECT_TRUE(Looks(At(0.5f, 0.2f), kRed)) << place;
        EXPECT_TRUE(Looks(At(-0.5f, -0.2f), kBlue)) << place;
    }

    // The wall moves away: in that very frame the sprite behind it is sent and shows.
    renderer->SetSharedMaterial(CrowdMaterial(cases[0].place));
    sent();
    sent();
    ASSERT_EQ(seen.LastPiecesLeftOut(), 1u);
    wall->GetTransform().SetPosition({-0.5f, 0, 5});
    Frame();
    EXPECT_EQ(seen.LastPiecesLeftOut(), 0u);
    EXPECT_TRUE(Looks(At(-0.5f, 0.2f), kRed));
}

TEST_F(EffectsTest, OverlappingParticlesDrawFarToNearWhateverTheirOrderAndInTurnAtOneDepth) {
    // The camera looks along +z: the greater z is the farther.
    const auto system = object->AddComponent<ParticleSystem>();
    object->GetComponent<ParticleRenderer>()->mode = ParticleRenderer::Mode::World;
    struct Case {
        float firstDepth, secondDepth;
        Color seen;
    };
    // In turn, so that a frame that sorts starts from the order that the last one drew.
    for (const Case& c : {Case{1, 0, kBlue}, Case{0, 1, kRed}, Case{0, 1, kRed}, Case{0, 0, kBlue}, Case{0, 1, kRed}}) {
        const Particle particles[] = {{.position = {-0.2f, 0, c.firstDepth}, .size = Vector3(0.8f), .color = kRed},
                                      {.position = {0.2f, 0, c.secondDepth}, .size = Vector3(0.8f), .color = kBlue}};
        system->SetParticles(particles);
        Frame();
        EXPECT_TRUE(Looks(At(0, 0), c.seen)) << c.firstDepth << " " << c.secondDepth;
        EXPECT_TRUE(Looks(At(-0.5f, 0), kRed));
        EXPECT_TRUE(Looks(At(0.5f, 0), kBlue));
    }
}

// Each way of facing, read from a quad's edges: from its first corner to its second is its height, to its fourth its
// width. The camera looks along +z. A stretched particle lies along its velocity, a third of its length across it.
TEST_F(EffectsTest, EachModeTurnsAParticlesQuadAsItSays) {
    using Mode = ParticleRenderer::Mode;
    const float c = std::cos(30 * Math::kDegreesToRadians), s = std::sin(30 * Math::kDegreesToRadians);
    const struct Case {
        Mode mode;
        bool emitted;
        float objectScale;
        Vector3 across, up;
    } cases[] = {
        // Placed, drawn straight from the system: a billboard turns only about the line of sight.
        {Mode::Billboard, false, 1, Vector3(c, s, 0) * 0.4f, Vector3(-s, c, 0) * 0.8f},
        {Mode::World, false, 1, Vector3(0, s, -c) * 0.4f, Vector3(0, c, s) * 0.8f},
        {Mode::Horizontal, false, 1, Vector3(0, c, s) * 0.4f, Vector3(0, -s, c) * 0.8f},
        // In the object's space, scaled with it.
        {Mode::Billboard, false, 2, Vector3(c, s, 0) * 0.8f, Vector3(-s, c, 0) * 1.6f},
        // Emitted along +x, sorted by the renderer.
        {Mode::Billboard, true, 1, Vector3(0.5f, 0, 0), Vector3(0, 0.5f, 0)},
        {Mode::Billboard, true, 2, Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Mode::Stretched, true, 1, Vector3(0, -0.5f, 0), Vector3(1.5f, 0, 0)},
        {Mode::Stretched, true, 2, Vector3(0, -1, 0), Vector3(3, 0, 0)},
    };
    for (const Case& each : cases) {
        const auto effect = SceneObject::Create("Facing");
        effect->GetTransform().SetLocalScale(Vector3(each.objectScale));
        const auto system = effect->AddComponent<ParticleSystem>();
        const auto renderer = effect->GetComponent<ParticleRenderer>();
        renderer->mode = each.mode;
        renderer->lengthScale = 3;
        // A shadow caster keeps every quad, wherever it lies.
        renderer->SetCastShadows(ShadowCasting::On);
        system->worldSpace = each.objectScale == 1;
        if (each.emitted) {
            system->emission = {.loop = false,
                                .burst = 1,
                                .direction = {1, 0, 0},
                                .speed = {2, 2},
                                .lifetime = {100, 100},
                                .size = {0.5f, 0.5f}};
            Scene::Step(0.1);
        } else {
            const Particle particle{.position = {0.1f, 0.2f, 0}, .rotation = {0, 90, 30}, .size = {0.4f, 0.8f, 1}};
            system->SetParticles(std::span(&particle, 1));
        }
        const Renderer::Geometry geometry = renderer->GeometryFor(*camera);
        ASSERT_NE(geometry.mesh, nullptr);
        const std::span<const CompactVertex> quad = geometry.mesh->CompactVertices();
        ASSERT_EQ(quad.size(), 4);
        const auto near = [](const Vector3& a, const Vector3& b) { return glm::distance(a, b) < 1e-4f; };
        const int mode = static_cast<int>(each.mode);
        EXPECT_PRED2(near, quad[3].position - quad[0].position, each.across) << mode << " x" << each.objectScale;
        EXPECT_PRED2(near, quad[1].position - quad[0].position, each.up) << mode << " x" << each.objectScale;
        effect->DestroyNow();
    }
}

TEST_F(EffectsTest, EachCameraIsSentOnlyTheParticlesThatItCanShowInTheirOrder) {
    // The camera shows x and y from -1 to 1 from z = -10: a quad that only crosses its edge is still sent.
    const auto system = object->AddComponent<ParticleSystem>();
    const Particle particles[] = {{.position = {-0.5f, 0, 0}, .size = Vector3(0.8f), .color = kRed},
                                  {.position = {6, 0, 0}, .size = Vector3(0.8f), .color = kGreen},
                                  {.position = {1.3f, 0, 0}, .size = Vector3(0.8f), .color = kBlue},
                                  {.position = {0.5f, 0, -20}, .size = Vector3(0.8f), .color = kWhite}};
    system->SetParticles(particles);
    struct Case {
        float cameraX;
        long triangles;
        std::vector<std::pair<float, Color>> seen;
    };
    const Case cases[] = {{0, 4, {{-0.5f, kRed}, {0.95f, kBlue}, {0.5f, kBlack}, {0.2f, kBlack}}},
                          {6, 2, {{0, kGreen}, {-0.8f, kBlack}}},
                          {20, 0, {{0, kBlack}}}};
    for (const Case& c : cases) {
        camera->GetTransform().SetPosition({c.cameraX, 0, -10});
        Frame();
        EXPECT_EQ(Graphics::LastFrame().triangles, c.triangles) << c.cameraX;
        for (const auto& [x, color] : c.seen) EXPECT_TRUE(Looks(At(x, 0), color)) << c.cameraX << " at " << x;
    }

    // Seen from its light, a shadow caster is drawn for the camera's sake: it keeps every particle.
    object->GetComponent<ParticleRenderer>()->SetCastShadows(ShadowCasting::On);
    camera->GetTransform().SetPosition({0, 0, -10});
    Frame();
    EXPECT_EQ(Graphics::LastFrame().triangles, 8);
}

/// A sheet of two frames: a red diamond on clear, and a blue box. With `outlined`, the diamond's frame has an
/// outline that leaves out the corners of its rectangle: an octagon of six triangles.
std::vector<std::shared_ptr<Sprite>> DiamondSheet(bool outlined) {
    Image image{32, 16, {}};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool diamond = x < 16 && std::abs(x + 0.5f - 8) + std::abs(y + 0.5f - 8) <= 5;
            // Clear columns between the frames, and at the edges, which the filter wraps round, so that filtering at
            // the edge of one frame reads nothing of the other.
            const bool box = x > 16 && x < 31;
            image.pixels.insert(image.pixels.end(),
                                {static_cast<uint8_t>(diamond ? 255 : 0), 0, static_cast<uint8_t>(box ? 255 : 0),
                                 static_cast<uint8_t>(diamond || box ? 255 : 0)});
        }
    }
    const auto texture = ImageTexture::FromImage(image);
    SpriteOutline outline;
    if (outlined)
        outline = {.points = {{0, 4}, {0, 12}, {4, 16}, {12, 16}, {16, 12}, {16, 4}, {12, 0}, {4, 0}},
                   .triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7}};
    return {std::make_shared<Sprite>(texture, Rect{0, 0, 16, 16}, Vector2(0.5f), 16, Vector4(0), outline),
            std::make_shared<Sprite>(texture, Rect{16, 0, 16, 16}, Vector2(0.5f), 16)};
}

TEST_F(EffectsTest, AnOutlinedFrameDrawsTheSamePictureFromItsOutlineAlone) {
    const auto system = object->AddComponent<ParticleSystem>();
    // Diamonds, one mirrored, one large, one half outside the view, one far outside it; and a rectangle frame.
    // Lifetimes pick the frames: a new particle shows the first, one near its end the second.
    const Particle particles[] = {{.position = {-0.5f, 0.5f, 0}, .size = Vector3(0.9f)},
                                  {.position = {0.45f, 0.4f, 0}, .size = {-0.9f, 0.9f, 1}},
                                  {.position = {0.2f, -0.3f, 0}, .size = Vector3(1.7f)},
                                  {.position = {-1, -0.6f, 0}, .size = Vector3(0.8f)},
                                  {.position = {6, 0, 0}, .size = Vector3(0.8f)},
                                  {.position = {-0.4f, -0.5f, 0}, .size = Vector3(0.5f), .remainingLifetime = 0.1f}};
    system->SetParticles(particles);
    const auto pictureOf = [&](bool outlined) {
        system->SetSheet(DiamondSheet(outlined));
        Frame();
        return std::pair(picture, Graphics::LastFrame().triangles);
    };
    const auto expectAlike = [](const Image& outlined, const Image& whole) {
        ASSERT_EQ(outlined.pixels.size(), whole.pixels.size());
        int red = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i) {
            ASSERT_NEAR(outlined.pixels[i], whole.pixels[i], 1) << "pixel " << i / 4 << " channel " << i % 4;
            red += i % 4 == 0 && whole.pixels[i] > 200;
        }
        EXPECT_GT(red, 300) << "the diamonds show";
    };
    const auto [whole, rectangles] = pictureOf(false);
    const auto [outlined, triangles] = pictureOf(true);
    EXPECT_EQ(rectangles, 5 * 2) << "the one beyond the view is left out";
    EXPECT_EQ(triangles, 4 * 6 + 2);
    expectAlike(outlined, whole);
    EXPECT_TRUE(Looks(At(-0.4f, -0.5f), kBlue)) << "a rectangle frame in an outlined sheet";
    EXPECT_TRUE(Looks(At(-0.5f, 0.5f), kRed));
    EXPECT_TRUE(Looks(At(-0.5f, 0.9f), kBlack)) << "a corner outside the diamond";

    // Out of their order, so that the renderer sorts them; then in it again, with rectangles.
    std::vector<Particle> unsorted(std::begin(particles), std::end(particles));
    for (size_t i = 0; i < unsorted.size(); ++i) unsorted[i].position.z = 0.01f * static_cast<float>(i);
    system->SetParticles(unsorted);
    const auto [sortedWhole, sortedRectangles] = pictureOf(false);
    const auto [sortedOutlined, sortedTriangles] = pictureOf(true);
    EXPECT_EQ(sortedTriangles, triangles);
    expectAlike(sortedOutlined, sortedWhole);
    system->SetParticles(particles);
    EXPECT_EQ(pictureOf(true).second, triangles);
    EXPECT_EQ(pictureOf(false).first.pixels, whole.pixels);
}

TEST_F(EffectsTest, AnEmitterKeepsToItsMaximumAndStopsWhenItsLastParticleDies) {
    object->GetTransform().SetPosition({0, 1, 0});
    const auto system = object->AddComponent<ParticleSystem>();
    system->emission = {.rate = 45, .direction = {0, -1, 0}, .size = {0.3f, 0.3f}};
    Steps(4);
    EXPECT_EQ(system->ParticleCount(), 18);
    system->maxParticles = 20;
    Steps(5);
    EXPECT_EQ(system->ParticleCount(), 20);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0.3f), kWhite));
    EXPECT_TRUE(Looks(At(0, -0.5f), kBlack));

    system->Stop();
    EXPECT_FALSE(system->IsStopped());
    Steps(11);
    EXPECT_TRUE(system->IsStopped());

    system->emission = {.duration = 0.2f, .loop = false, .burst = 5};
    for (int run = 0; run < 2; ++run) {
        object->SetActive(false);
        object->SetActive(true);
        Steps(5);
        EXPECT_EQ(system->ParticleCount(), 5);
    }
    Steps(8);
    EXPECT_TRUE(system->IsStopped());
}

TEST_F(EffectsTest, AnEmitterWhoseContentAsksForNoEndOfParticlesKeepsToTheEnginesMost) {
    const float endless = std::numeric_limits<float>::infinity();
    const struct {
        float rate;
        int burst, most, expected;
    } cases[] = {
        {1e9f, 0, std::numeric_limits<int>::max(), ParticleSystem::kMostEmitted},
        {0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), ParticleSystem::kMostEmitted},
        {endless, 0, 2'000'000'000, ParticleSystem::kMostEmitted},
        {endless, 0, 30, 30},
        {std::numeric_limits<float>::quiet_NaN(), 0, 1000, 0},
        {1e9f, 0, -5, 0},
    };
    for (const auto& each : cases) {
        const auto system = object->AddComponent<ParticleSystem>();
        system->emission = {.rate = each.rate, .burst = each.burst, .lifetime = {0.05f, 0.05f}};
        system->maxParticles = each.most;
        // Each frame the last frame's particles die and as many again are born.
        for (int frame = 0; frame < 3; ++frame) {
            Scene::Step(0.1);
            EXPECT_EQ(system->ParticleCount(), frame == 0 || each.burst == 0 ? each.expected : 0)
                << each.rate << " a second, a burst of " << each.burst << ", at most " << each.most;
        }
        system->DestroyNow();
    }
}

TEST_F(EffectsTest, AOneShotEmitterGivesItsDurationsWorthWhateverTheFrames) {
    const auto system = object->AddComponent<ParticleSystem>();
    system->emission = {.duration = 0.5f, .loop = false, .rate = 100, .lifetime = {100, 100}};
    const struct {
        double frame;
        float scale;
        int frames;
    } cases[] = {{1.0 / 30, 1, 30}, {1.0 / 100, 1, 100}, {1.0 / 10, 1, 10},
                 {1.0 / 3, 1, 3},   {5, 1, 2},           {1.0 / 3, 3, 1}};
    for (const auto& each : cases) {
        Restart();
        Run(each.frame, each.scale, each.frames);
        EXPECT_NEAR(system->ParticleCount(), 50, 1) << each.frame << " s frames at a time scale of " << each.scale;
    }
}

// Runs of 0.35 s begin at 0, 0.35 ... 5.95: eighteen bursts in six seconds, and four in 1.2, however the frames
// cut them.
TEST_F(EffectsTest, ALoopingEmitterBurstsAtTheStartOfEveryRunWhateverTheFrames) {
    const auto system = object->AddComponent<ParticleSystem>();
    system->emission = {.duration = 0.35f, .burst = 2, .lifetime = {100, 100}};
    const struct {
        double frame;
        float scale;
        int frames, expected;
    } cases[] = {{1.0 / 30, 1, 180, 36}, {1.0 / 3, 6, 3, 36}, {0.0005, 1, 2400, 8}, {1.0 / 30, 0, 30, 2}};
    for (const auto& each : cases) {
        Restart();
        Run(each.frame, each.scale, each.frames);
        EXPECT_EQ(system->ParticleCount(), each.expected) << each.frames << " frames of " << each.frame * each.scale;
    }
}

// Born at rest, a spark under a gravity of 2 falls a unit in its first second and four in two.
TEST_F(EffectsTest, AnEmittedParticleFallsAsFarWhateverTheFrames) {
    const auto system = object->AddComponent<ParticleSystem>();
    system->emission = {.loop = false, .burst = 1, .speed = {0, 0}, .lifetime = {100, 100}, .gravity = {0, -2, 0}};
    const struct {
        double frame;
        float scale;
        int frames;
        float fallen;
    } cases[] = {
        {1.0 / 30, 1, 30, 1}, {1.0 / 3, 3, 1, 1}, {1.0 / 3, 6, 1, 4}, {0.0005, 1, 2000, 1}, {1.0 / 30, 0, 10, 0}};
    for (const auto& each : cases) {
        Restart();
        Run(1.0 / 30, 0, 1);
        ASSERT_EQ(system->ParticleCount(), 1);
        const float start = system->EmittedParticles()[0].position.y;
        Run(each.frame, each.scale, each.frames);
        EXPECT_NEAR(start - system->EmittedParticles()[0].position.y, each.fallen, 0.01f)
            << each.frames << " frames of " << each.frame * each.scale;
    }
}

TEST_F(EffectsTest, ATrailFollowsFadesAndClears) {
    const auto trail = object->AddComponent<TrailRenderer>();
    trail->time = 1;
    trail->width = 0.5f;
    const auto fly = [&] {
        for (const float x : {-0.8f, -0.4f, 0.0f, 0.4f}) {
            object->GetTransform().SetPosition({x, 0, 0});
            Frame();
        }
    };
    fly();
    EXPECT_TRUE(Looks(At(-0.5f, 0.1f), kWhite));
    EXPECT_TRUE(Looks(At(0.6f, 0), kBlack));
    trail->Clear();
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), kBlack));

    fly();
    Steps(11);
    Frame();
    EXPECT_EQ(Draws(), 0);
}

TEST_F(EffectsTest, ASkeletonMovesItsBonesAndCanEndItselfOnCompletion) {
    const auto skeleton = std::make_shared<Skeleton2D>();
    skeleton->bones = {{.path = "arm"},
                       {.path = "arm/hand", .position = {0.5f, 0}, .scale = Vector2(0.5f), .sprite = Sheet()[1]}};
    const AnimationTrack raise{.path = "arm", .property = "euler", .times = {0, 0.5f}, .values = {{}, {0, 0, 90, 0}}};
    skeleton->animations = {std::make_shared<AnimationClip>(AnimationClipData{1, true, {raise}, {}})};
    const auto animation = object->AddComponent<SkeletonAnimation>();
    animation->SetSkeleton(skeleton);
    animation->SetColor({1, 1, 1, 0.5f});
    animation->completed.Add([&] { animation->SetValid(false); });
    object->Instantiate()->DestroyNow();

    Steps(6);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0.5f), {0, 0, 0.5f}));
    Steps(5);
    Frame();
    EXPECT_EQ(Draws(), 0);
}

}  // namespace
}  // namespace Engine
