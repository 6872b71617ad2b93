#include <limits>
#include <optional>
#include <random>
#include <set>
#include <utility>

#include "engine/graphics/CommandList.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/internal/Draw.h"
#include "engine/graphics/internal/Gpu.h"
#include "engine/graphics/internal/SampleResolve.h"
#include "tests/engine/graphics/Fixtures.h"

namespace Testing {
namespace {

class CameraTest : public DrawingTest {
protected:
    /// A camera drawn over the first that clears only depth and sees layer 5 alone; the first then sees layer 0 alone.
    Handle<Camera> AddDepthClearingCamera() {
        const auto over = AddCamera(1);
        over->SetClearMode(ClearMode::Depth);
        over->SetCullingMask(1 << 5);
        camera->SetCullingMask(1);
        return over;
    }
};

#define EXPECT_CLOSE(a, b) EXPECT_LT(glm::distance(a, b), 1e-3f)

// Triangles of random colours whose edges cross many pixels, so that a picture with samples holds mixes of them.
std::shared_ptr<Mesh> RandomTriangles(int count) {
    MeshData data;
    std::mt19937 random(11);
    const auto place = [&random] { return static_cast<float>(random() % 1001) / 500 - 1; };
    const auto shade = [&random] { return static_cast<float>(random() % 256) / 255; };
    for (int triangle = 0; triangle < count; ++triangle) {
        const float depth = static_cast<float>(random() % 1000) / 500 - 1;
        std::array<Vector3, 3> corners;
        for (Vector3& corner : corners) corner = {place(), place(), depth};
        if (glm::cross(corners[1] - corners[0], corners[2] - corners[0]).z > 0) std::swap(corners[1], corners[2]);
        const Color color(shade(), shade(), shade(), shade());
        for (const Vector3& corner : corners) {
            data.indices.push_back(static_cast<uint32_t>(data.positions.size()));
            data.positions.push_back(corner);
            data.colors.push_back(color);
        }
    }
    return Mesh::Create(std::move(data));
}

std::shared_ptr<Material> CornerColors() {
    return MaterialOf(R"(#pragma pass
#include "engine/Common.glsl"
VARYING vec4 v_Color;
#ifdef VERTEX
void main() { gl_Position = ObjectToClip(a_Position); v_Color = a_Color; }
#else
void main() { o_Color = v_Color; }
#endif
)");
}

TEST_F(CameraTest, DrawsTheRightWayUpAndOnlyFrontFaces) {
    const auto material = Paint(kWhite);
    material->SetMainTexture(FourColors());
    const auto quad = AddQuad(material, {}, 2);
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, -0.5f), kRed));
    EXPECT_TRUE(Looks(At(0.5f, -0.5f), kGreen));
    EXPECT_TRUE(Looks(At(-0.5f, 0.5f), kBlue));
    EXPECT_EQ(Graphics::LastFrame().triangles, 2);

    quad->GetTransform().SetLocalScale({-2, 2, 2});
    Frame();
    EXPECT_TRUE(Looks(At(0.5f, -0.5f), kRed)) << "a mirrored object keeps its faces";

    quad->GetTransform().SetLocalPose({}, Math::FromEuler(0, 180, 0), Vector3(2));
    Frame();
    EXPECT_TRUE(Looks(At(0.5f, -0.5f), kBlack));
    Graphics::SetInvertCulling(true);
    Frame();
    EXPECT_TRUE(Looks(At(0.5f, -0.5f), kRed));
}

// Where the driver can, the screen keeps its rows in the other order in memory than a texture does (Screen.h). The
// same draws still cover the same pixels with the same values, also where an edge passes through a pixel's centre,
// and a viewport, a renderer's scissor and an image effect land where they would in a texture.
TEST_F(CameraTest, TheScreenHoldsWhatATextureOfItsSizeWouldByteForByte) {
    // Corners on the half-pixel grid, so that many edges pass through pixel centres; a depth and colours of their own.
    MeshData data;
    std::mt19937 random(7);
    const auto onGrid = [&random] { return static_cast<float>(random() % 129) / 64 - 1; };
    const auto shade = [&random] { return static_cast<float>(random() % 256) / 255; };
    for (int triangle = 0; triangle < 400; ++triangle) {
        const float depth = static_cast<float>(random() % 1000) / 500 - 1;
        std::array<Vector3, 3> corners;
        for (Vector3& corner : corners) corner = {onGrid(), onGrid(), depth};
        // Clockwise as the camera sees them, looking along +z.
        if (glm::cross(corners[1] - corners[0], corners[2] - corners[0]).z > 0) std::swap(corners[1], corners[2]);
        for (const Vector3& corner : corners) {
            data.indices.push_back(static_cast<uint32_t>(data.positions.size()));
            data.positions.push_back(corner);
            data.colors.emplace_back(shade(), shade(), shade());
        }
    }

    Add(Mesh::Create(std::move(data)), CornerColors())->SetScissor(Rect{0.1f, 0.2f, 0.8f, 0.7f});
    const auto textured = Paint(kWhite);
    textured->SetMainTexture(FourColors());
    AddQuad(textured, {-0.4f, 0.3f, -2}, 0.7f)->GetTransform().SetLocalRotation(Math::FromEuler(0, 0, 30));
    camera->SetCullingMask(1);
    // A camera over the top right quarter draws a red quad on green, and its effect makes them blue on red.
    const auto corner = AddCamera(1);
    corner->SetViewport({0.5f, 0.5f, 0.5f, 0.5f});
    corner->SetBackgroundColor(kGreen);
    corner->SetCullingMask(1 << 5);
    corner->Owner().AddComponent<Effect>(MaterialOf(BlitPass("source.gbra")));
    AddQuad(Paint(kRed), {0.5f, 0.5f, 0}, 0.5f)->Owner().SetLayer(5);

    // The third frame sends only the triangles that show.
    for (int frame = 0; frame < 3; ++frame) Frame();
    const Image onScreen = picture;
    EXPECT_TRUE(Looks(At(-0.95f, 0.95f), kBlack)) << "outside the scissor";
    EXPECT_TRUE(Looks(At(0.55f, 0.55f), kRed));
    EXPECT_TRUE(Looks(At(0.75f, 0.75f), kBlue));

    const auto texture = RenderTexture::Create({.width = 64, .height = 64, .depthBits = 24});
    for (const auto& each : {camera, corner}) each->SetTargetTexture(texture);
    for (int frame = 0; frame < 3; ++frame) Frame();
    Image inTexture = texture->ReadPixels();
    for (size_t alpha = 3; alpha < inTexture.pixels.size(); alpha += 4) inTexture.pixels[alpha] = 255;
    EXPECT_EQ(inTexture.pixels, onScreen.pixels);
}

TEST_F(CameraTest, ConvertsPointsEvenWhenDisabled) {
    camera->SetEnabled(false);
    camera->SetViewport({0.5f, 0, 0.5f, 1});
    camera->SetFieldOfView(90);
    camera->GetTransform().SetLocalPose({10, 5, 0}, Math::FromEuler(0, 90, 0), Vector3(3));
    const Vector3 point(14, 6, -0.25f);
    for (const auto& [orthographic, screen] : {std::pair(false, Vector3(50, 40, 4)), {true, {56, 64, 4}}}) {
        camera->SetOrthographic(orthographic);
        EXPECT_CLOSE(camera->WorldToScreenPoint(point), screen);
        EXPECT_CLOSE(camera->ScreenToWorldPoint(screen), point);
        const Ray ray = camera->ScreenPointToRay(Vector2(screen));
        EXPECT_NEAR(ray.origin.x, 10 + camera->NearClip(), 1e-4);
        EXPECT_CLOSE(ray.PointAt(glm::distance(ray.origin, point)), point);
    }
    EXPECT_LT(camera->WorldToViewportPoint({0, 5, 0}).z, 0);
}

// An angle of view that holds no picture (none, a negative one, a half turn or more, no number), which a script, a
// setting or a zoom can give, draws and converts as the nearest that does, rather than a black screen of infinities.
TEST_F(CameraTest, AnAngleOfViewThatHoldsNoPictureIsTakenAsTheNearestThatDoes) {
    // Wide enough to cover the centre at any of the angles.
    AddQuad(Paint(kWhite), {}, 2000);
    camera->SetOrthographic(false);
    const auto finite = [](const auto& numbers) {
        for (int k = 0; k < numbers.length(); ++k) {
            if (!std::isfinite(numbers[k])) return false;
        }
        return true;
    };
    for (const float angle : {0.0f, -30.0f, 180.0f, 200.0f, std::numeric_limits<float>::quiet_NaN()}) {
        camera->SetFieldOfView(angle);
        const Matrix4 projection = camera->ProjectionMatrix();
        for (int column = 0; column < 4; ++column) EXPECT_TRUE(finite(projection[column])) << angle;
        const Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
        EXPECT_TRUE(finite(centre)) << angle;
        EXPECT_NEAR(centre.x, camera->PixelWidth() / 2.0f, 0.5f) << angle;
        Frame();
        EXPECT_TRUE(Looks(At(0, 0), kWhite)) << angle;
    }
}

// A whole target of even size is drawn through a viewport twice its size about its middle, its clip positions halved
// to match, so that a triangle across its edge stays inside the driver's clip volume: the same pixels, whatever part
// of it lies beyond the edge. A part of a target, or one of odd size, keeps its own viewport.
TEST_F(CameraTest, AWholeTargetOfEvenSizeIsDrawnThroughAViewportTwiceItsSize) {
    using Box = std::array<GLint, 4>;
    Box drawnThrough{};
    camera->Owner().AddComponent<Hooks>([&](const std::string& heard) {
        if (heard == "post-render") glGetIntegerv(GL_VIEWPORT, drawnThrough.data());
    });
    const auto material = Paint(kWhite);
    material->SetMainTexture(FourColors());
    // Past every edge, and the screen's corners far inside its four colours.
    AddQuad(material, {}, 3);
    const auto looksRight = [](const Image& image) {
        const auto at = [&image](int x, int y) {
            const uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            return Color(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f);
        };
        const int right = image.width - 1, top = image.height - 1;
        return Looks(at(0, 0), kRed) && Looks(at(right, 0), kGreen) && Looks(at(0, top), kBlue) &&
               Looks(at(right, top), kWhite);
    };

    Frame();
    EXPECT_TRUE(looksRight(picture));
    EXPECT_EQ(drawnThrough, (Box{-32, -32, 128, 128}));

    for (const auto& [width, through] : {std::pair{64, Box{-32, -32, 128, 128}}, {63, Box{0, 0, 63, 64}}}) {
        const auto texture = RenderTexture::Create({.width = width, .height = 64, .depthBits = 24});
        camera->SetTargetTexture(texture);
        Frame();
        EXPECT_TRUE(looksRight(texture->ReadPixels())) << width;
        EXPECT_EQ(drawnThrough, through) << width;
    }

    camera->SetTargetTexture(nullptr);
    camera->SetViewport({0.5f, 0.5f, 0.5f, 0.5f});
    Frame();
    EXPECT_EQ(drawnThrough, (Box{32, 32, 32, 32}));
    EXPECT_TRUE(Looks(At(-0.5f, -0.5f), kBlack)) << "outside the camera's part";
    EXPECT_TRUE(Looks(At(0.99f, 0.99f), kWhite));
    EXPECT_TRUE(Looks(At(0.01f, 0.01f), kRed));
}

TEST_F(CameraTest, CamerasStackByDepthWithTheirMasksAndViewports) {
    const auto over = AddDepthClearingCamera();
    over->Owner().SetTag(std::string(Camera::kMainTag));
    const auto corner = AddCamera(2);
    corner->SetViewport({0.75f, 0.75f, 0.25f, 0.25f});
    corner->SetBackgroundColor(kBlue);
    corner->SetCullingMask(0);
    AddQuad(Paint(kRed), {}, 2);
    AddQuad(Paint(kGreen), {0, 0, 5})->Owner().SetLayer(5);
    AddQuad(Paint(kWhite), {9, 0, 0});

    for (const bool intermediate : {false, true}) {
        for (const auto& each : Camera::All()) each->SetForcesIntermediate(intermediate);
        Frame();
        EXPECT_TRUE(Looks(At(0, 0), kGreen));
        EXPECT_TRUE(Looks(At(-0.9f, 0.9f), kRed));
        EXPECT_TRUE(Looks(At(0.9f, 0.9f), kBlue));
        EXPECT_EQ(Graphics::LastFrame().triangles, 4);
    }
    EXPECT_EQ(Camera::Main(), over);
}

// A display laid over a whole scene costs only itself, and what shows through any part of it is still drawn.
TEST_F(CameraTest, ACameraThatALaterOneClearsOverWholeIsLeftOut) {
    int culls = 0;
    camera->Owner().AddComponent<Hooks>([&](const std::string& hook) { culls += hook == "pre-cull"; });
    camera->SetCullingMask(1);
    AddQuad(Paint(kRed), {}, 2);
    const auto over = AddCamera(1);
    over->SetCullingMask(0);
    over->SetBackgroundColor(kBlue);
    const auto elsewhere = RenderTexture::Create({16, 16, 24});
    struct Case {
        ClearMode mode;
        Rect viewport;
        bool intoTexture;
        bool enabled;
        bool drawn;
    };
    for (const Case& each : {Case{ClearMode::Color, {0, 0, 1, 1}, false, true, false},
                             {ClearMode::Sky, {-0.5f, 0, 2, 1.0001f}, false, true, false},
                             {ClearMode::Depth, {0, 0, 1, 1}, false, true, true},
                             {ClearMode::Nothing, {0, 0, 1, 1}, false, true, true},
                             {ClearMode::Color, {0, 0, 1, 0.9f}, false, true, true},
                             {ClearMode::Color, {0, 0, 1, 1}, true, true, true},
                             {ClearMode::Color, {0, 0, 1, 1}, false, false, true}}) {
        over->SetClearMode(each.mode);
        over->SetViewport(each.viewport);
        over->SetTargetTexture(each.intoTexture ? elsewhere : nullptr);
        over->SetEnabled(each.enabled);
        culls = 0;
        Frame();
        EXPECT_EQ(culls, each.drawn ? 1 : 0) << static_cast<int>(each.mode) << " " << each.viewport.height;
        const bool shows = each.drawn && (each.mode == ClearMode::Depth || each.mode == ClearMode::Nothing ||
                                          each.intoTexture || !each.enabled);
        EXPECT_TRUE(Looks(At(0, 0), shows ? kRed : kBlue));
    }
    camera->SetViewport({0, 0, 1, 0.5f});
    over->SetViewport({0, 0, 1, 0.6f});
    over->SetEnabled(true);
    culls = 0;
    Frame();
    EXPECT_EQ(culls, 0) << "the camera below lies wholly inside the one above";
}

// The screen is cleared before the cameras only where the first of them leaves pixels unpainted: a viewport a
// fraction of a pixel short of the screen, as one fitted to the screen's aspect may be, paints every pixel itself.
TEST_F(CameraTest, TheScreenIsClearedFirstOnlyWhereTheFirstCameraLeavesPixelsUnpainted) {
    camera->SetClearMode(ClearMode::Color);
    camera->SetBackgroundColor(kBlue);
    struct Case {
        Rect viewport;
        int colorClears;
    };
    for (const Case& each : {Case{{0, 0, 1, 1}, 1}, {{0, 0.00025f, 1, 0.9995f}, 1}, {{0, 0, 1, 0.5f}, 2}}) {
        camera->SetViewport(each.viewport);
        // Past the frame in which the still camera takes its picture of what shows, which clears a target of its own.
        for (int n = 0; n < 3; ++n) Frame();
        EXPECT_EQ(Graphics::LastFrame().colorClears, each.colorClears) << each.viewport.height;
        EXPECT_TRUE(Looks(At(0, -0.9f), kBlue));
        EXPECT_TRUE(Looks(At(0, 0.9f), each.viewport.height < 0.9f ? kBlack : kBlue)) << each.viewport.height;
    }
}

// A draw that only tests depth skips the test while the buffer holds nothing but a clear.
TEST_F(CameraTest, WhatTestsDepthWithoutWritingIsHiddenOnlyByDepthWrittenSinceTheClear) {
    const auto over = AddDepthClearingCamera();
    AddQuad(Paint(kRed), {-0.5f, 0, 0}, 1);
    AddQuad(Paint(kGreen, "Engine/Sprite"), {0, 0, 1}, 2);
    // The second camera: a sprite behind its own opaque quad on the right, one over the red on the left.
    AddQuad(Paint(kBlue, "Engine/Sprite"), {0, 0, 1}, 2)->Owner().SetLayer(5);
    AddQuad(Paint(kWhite), {0.5f, 0, 0}, 1)->Owner().SetLayer(5);

    for (const bool intermediate : {false, true}) {
        for (const auto& each : Camera::All()) each->SetForcesIntermediate(intermediate);
        over->SetEnabled(false);
        Frame();
        EXPECT_TRUE(Looks(At(-0.5f, 0), kRed)) << "the opaque quad wrote depth in front of the sprite";
        EXPECT_TRUE(Looks(At(0.5f, 0), kGreen));
        over->SetEnabled(true);
        Frame();
        EXPECT_TRUE(Looks(At(0.5f, 0), kWhite)) << "the second camera's opaque quad hides its sprite";
        EXPECT_TRUE(Looks(At(-0.5f, 0), kBlue)) << "the first camera's depth was cleared";
    }
}

// A camera over the others that clears depth for what neither tests nor writes it costs no pass over the screen's
// depth: the next frame's clear does for both. What does use depth still finds it cleared, in the same frame.
TEST_F(CameraTest, ADepthClearThatNothingUsesIsLeftToTheNextFramesClear) {
    AddDepthClearingCamera();
    AddQuad(Paint(kRed), {0, 0, 0}, 2);
    const auto sprite = AddQuad(Paint(kBlue, "Engine/Sprite"), {-0.5f, 0, 1}, 1);
    sprite->Owner().SetLayer(5);
    const auto behind = AddQuad(Paint(kGreen), {0.5f, 0, 1}, 1);
    behind->Owner().SetLayer(5);
    struct Case {
        bool drawsOpaque;
        int depthClears;
    };
    for (const bool intermediate : {false, true}) {
        for (const auto& each : Camera::All()) each->SetForcesIntermediate(intermediate);
        for (const Case& each : {Case{false, 1}, Case{true, 2}, Case{false, 1}}) {
            behind->SetEnabled(each.drawsOpaque);
            // Past the frame in which the still camera takes its picture of what shows, which binds another target.
            for (int n = 0; n < 3; ++n) Frame();
            EXPECT_TRUE(Looks(At(-0.5f, 0), kBlue)) << "the sprite behind the first camera's quad shows";
            EXPECT_TRUE(Looks(At(0.5f, 0), each.drawsOpaque ? kGreen : kRed)) << "depth was cleared under the quad";
            if (!intermediate) {
                EXPECT_EQ(Graphics::LastFrame().depthClears, each.depthClears);
            }
        }
    }
}

// A driver that draws on threads of its own starts on a part only once it is handed over: the frame's first part goes
// after fewer vertices than the later ones, and the opaque queues go whole before the rest of the picture, but for a
// rest smaller than a first part after an earlier part of them, which goes with what follows.
TEST_F(CameraTest, HandsThePictureToTheDriverInPartsTheFirstSooner) {
    const AllTrianglesSent countsEveryDraw;
    constexpr int kGrids = 18;
    constexpr int kIndicesEach = 6 * 20 * 20;
    std::vector<Handle<MeshRenderer>> grids;
    const auto white = Paint(kWhite);
    for (int i = 0; i < kGrids; ++i)
        grids.push_back(Add(Grid(20, 0.2f), white, {0.1f * static_cast<float>(i % 9) - 0.4f, i < 9 ? -0.2f : 0.2f, 0}));
    struct Case {
        int grids;
        int handOvers;
    };
    // 2,400 indices each: the first part after 12,000, the next after 30,000 more, and the opaque queues' end if
    // 12,000 or more wait there, or no part went before it.
    static_assert(kIndicesEach == 2400);
    for (const Case& each : {Case{4, 1}, Case{5, 1}, Case{9, 1}, Case{10, 2}, Case{17, 2}, Case{18, 2}}) {
        for (int i = 0; i < kGrids; ++i) grids[static_cast<size_t>(i)]->SetEnabled(i < each.grids);
        Frame();
        EXPECT_EQ(Draws(), each.grids);
        EXPECT_EQ(Graphics::LastFrame().handOvers, each.handOvers) << each.grids << " grids";
    }
}

// The background queues (a sky, or ground that all else stands on) go to the driver on their own as soon as the
// geometry follows them, so that its threads start on their pixels while the geometry is sent; the geometry's first
// part still goes after the sooner count.
TEST_F(CameraTest, HandsTheBackgroundOverAheadOfTheGeometry) {
    const AllTrianglesSent countsEveryDraw;
    const auto ground = Paint(kBlue);
    ground->SetQueue(RenderQueue::kBackground);
    const auto back = AddQuad(ground, {0, 0, 1}, 2);
    const auto white = Paint(kWhite);
    std::vector<Handle<MeshRenderer>> grids;
    for (int i = 0; i < 5; ++i)
        grids.push_back(Add(Grid(20, 0.2f), white, {0.1f * static_cast<float>(i) - 0.2f, 0, 0}));
    struct Case {
        bool background;
        int grids;
        int handOvers;
    };
    // 2,400 indices a grid, so that five make the first part, after which nothing is left to hand over at the opaque
    // queues' end; four are more than the background and go there.
    for (const Case& each : {Case{false, 5, 1}, Case{true, 5, 2}, Case{true, 4, 2}, Case{true, 0, 1}}) {
        back->SetEnabled(each.background);
        for (size_t i = 0; i < grids.size(); ++i) grids[i]->SetEnabled(std::cmp_less(i, each.grids));
        Frame();
        EXPECT_EQ(Graphics::LastFrame().handOvers, each.handOvers)
            << (each.background ? "a background and " : "") << each.grids << " grids";
        if (each.background) {
            EXPECT_TRUE(Looks(At(0.8f, 0.8f), kBlue));
        }
        if (each.grids > 0) {
            EXPECT_TRUE(Looks(At(-0.2f, 0), kWhite)) << "the grid in front of the background";
        }
    }
}

// Not so in a render from another camera's hook, such as a mirror's: the driver still has the outer camera's parts.
TEST_F(CameraTest, ARenderInsideAnotherHandsItsBackgroundOverWithTheRest) {
    const auto inner = AddCamera();
    inner->SetEnabled(false);
    inner->GetTransform().SetPosition({20, 0, -10});
    inner->SetTargetTexture(RenderTexture::Create({32, 32, 16}));
    const auto sky = Paint(kBlue);
    sky->SetQueue(RenderQueue::kBackground);
    const auto back = AddQuad(sky, {20, 0, 1}, 2);
    AddQuad(Paint(kRed), {19.5f, 0.5f, 0});
    const auto screen = AddQuad(Paint(kWhite), {}, 2);
    screen->SharedMaterial()->SetMainTexture(inner->TargetTexture());
    screen->Owner().AddComponent<Hooks>([&](const std::string&) { inner->Render(); });
    std::vector<int> handOvers;
    for (const bool background : {false, true}) {
        back->SetEnabled(background);
        // Past the frames in which the still cameras take their pictures of what shows.
        for (int n = 0; n < 3; ++n) Frame();
        handOvers.push_back(Graphics::LastFrame().handOvers);
    }
    EXPECT_EQ(handOvers[1], handOvers[0]);
    EXPECT_TRUE(Looks(At(0.5f, -0.5f), kBlue)) << "the inner camera's background";
    EXPECT_TRUE(Looks(At(-0.5f, 0.5f), kRed));
}

// A camera whose hook renders a picture that it waits for (as the river's mirror does) finds the driver done with
// everything when its own picture begins. So that picture goes in two parts, the first once more than half of what its
// opaque queues sent in the last frame has been sent, and the rest with the transparent queues; and the hook's
// picture, drawn through a texture of its own and copied as it ends, goes whole. Without the hook, as before.
TEST_F(CameraTest, AfterAPictureThatItWaitedForThePictureGoesInTwoParts) {
    const AllTrianglesSent countsEveryDraw;
    const auto inner = AddCamera();
    inner->SetEnabled(false);
    inner->GetTransform().SetPosition({20, 0, -10});
    // No depth of its own: the camera draws through a pooled picture, which it copies into the texture as it ends.
    inner->SetTargetTexture(RenderTexture::Create({32, 32, 0}));
    const auto white = Paint(kWhite);
    const auto red = Paint(kRed);
    AddQuad(red, {20, 0, 1}, 2);
    for (int i = 0; i < 2; ++i) Add(Grid(20, 0.2f), red, {19.8f + 0.4f * static_cast<float>(i), 0.5f, 0});
    AddQuad(Paint(Color(0, 0, 1, 0.5f), "Engine/UnlitTransparent"), {20, -0.7f, 0}, 0.2f);
    for (int i = 0; i < 16; ++i)
        Add(Grid(20, 0.2f), white, {0.1f * static_cast<float>(i % 8) - 0.35f, i < 8 ? 0.2f : 0.4f, 0});
    const auto screen = AddQuad(Paint(kWhite), {0, -0.5f, 0}, 0.8f);
    screen->SharedMaterial()->SetMainTexture(inner->TargetTexture());
    const auto hooks = screen->Owner().AddComponent<HooksBeforeThePicture>([&](const std::string& hook) {
        if (hook == "will-render") inner->Render();
    });
    struct Case {
        bool hook;
        int handOvers;
    };
    // 2,400 indices a grid. With the hook: one hand-over before it (the shadow map's place), none in the inner
    // picture, and 16 grids in two parts, the first of eight or nine once the inner picture's two grids and quads and
    // more than 19,200 of the scene camera's have been sent. Without: the first part of five after 12,000, and the rest
    // of eleven at the opaque queues' end.
    for (const Case& each : {Case{true, 2}, Case{false, 2}, Case{true, 2}}) {
        hooks->SetEnabled(each.hook);
        for (int frame = 0; frame < 3; ++frame) Frame();
        EXPECT_EQ(Graphics::LastFrame().handOvers, each.handOvers) << (each.hook ? "with" : "without") << " the hook";
        EXPECT_TRUE(Looks(At(0, 0.3f), kWhite));
    }
    EXPECT_TRUE(Looks(At(0, -0.5f), kRed)) << "the inner camera's picture, which the hook drew";
}

// What a frame sends after its last hand-over goes to the driver as the frame ends, so it does not bring the next
// frame's first part forward: there that part would hold only the first draws, and the rest would wait for 30,000.
TEST_F(CameraTest, CountsTheFirstPartOfEachFrameFromItsStart) {
    const AllTrianglesSent countsEveryDraw;
    const auto white = Paint(kWhite);
    const auto clear = Paint(Color(1, 1, 1, 0.5f), "Engine/UnlitTransparent");
    std::vector<Handle<MeshRenderer>> opaque;
    std::vector<Handle<MeshRenderer>> transparent;
    for (int i = 0; i < 8; ++i) {
        const float x = 0.1f * static_cast<float>(i) - 0.35f;
        opaque.push_back(Add(Grid(20, 0.2f), white, {x, -0.2f, 0}));
        transparent.push_back(Add(Grid(20, 0.2f), clear, {x, 0.2f, -0.5f}));
    }
    struct Case {
        int opaque;
        int transparent;
        int handOvers;
    };
    // 2,400 indices a grid. Counted on from the last frame's two transparent ones, the first part of eight opaque grids
    // would go after their third, and the 12,000 of the other five would then go on their own.
    for (const Case& each : {Case{1, 5, 1}, Case{4, 6, 1}, Case{8, 2, 1}}) {
        for (size_t i = 0; i < opaque.size(); ++i) {
            opaque[i]->SetEnabled(std::cmp_less(i, each.opaque));
            transparent[i]->SetEnabled(std::cmp_less(i, each.transparent));
        }
        for (int frame = 0; frame < 3; ++frame) {
            Frame();
            EXPECT_EQ(Graphics::LastFrame().handOvers, each.handOvers)
                << each.opaque << " opaque and " << each.transparent << " transparent grids, frame " << frame;
        }
    }
}

// So too when the first camera draws into a picture of its own (as one with after-effects does) and only then onto
// the screen: the screen's owed clear waits through the other targets that the next frame binds before it.
TEST_F(CameraTest, AnOwedDepthClearOfTheScreenWaitsThroughOtherTargets) {
    camera->SetForcesIntermediate(true);
    AddDepthClearingCamera();
    AddQuad(Paint(kRed), {0, 0, 0}, 2);
    const auto behind = AddQuad(Paint(kGreen), {0.5f, 0, 1}, 1);
    behind->Owner().SetLayer(5);
    // Each frame the first camera clears its own picture's depth; the screen's is cleared only for the quad.
    for (const auto& [drawsOpaque, depthClears] : {std::pair(false, 1), {true, 2}, {false, 1}}) {
        behind->SetEnabled(drawsOpaque);
        for (int n = 0; n < 3; ++n) Frame();
        EXPECT_TRUE(Looks(At(0.5f, 0), drawsOpaque ? kGreen : kRed)) << "depth was cleared under the quad";
        EXPECT_EQ(Graphics::LastFrame().depthClears, depthClears) << drawsOpaque;
    }
}

// A bias that is not a number would tie with every distance, and no order holds among ties that do not chain.
TEST_F(CameraTest, ASortingBiasThatIsNoNumberLeavesTheDistanceAsItIs) {
    const auto near = AddQuad(Paint(kRed, "Engine/UnlitTransparent"), {0, 0, -1});
    AddQuad(Paint(kGreen, "Engine/UnlitTransparent"), {0, 0, 1});
    near->SetSortingBias(std::numeric_limits<float>::quiet_NaN());
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kRed));
}

TEST_F(CameraTest, SortsTransparentThingsByOrderThenQueueThenDistance) {
    const auto near = AddQuad(Paint(kRed, "Engine/UnlitTransparent"), {0, 0, -1});
    const auto far = AddQuad(Paint(kGreen, "Engine/UnlitTransparent"), {0, 0, 1});
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kRed));
    far->SharedMaterial()->SetQueue(3001);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kGreen));
    near->SetSortingOrder(1);
    AddQuad(Paint(kBlue), {0, 0, 2})->SetSortingOrder(2);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kRed));
    camera->SetSortsByOrderFirst(true);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kBlue));
}

TEST_F(CameraTest, CallsHooksInOrderAndSurvivesWhatTheyDo) {
    std::string heard;
    const auto note = [&](const std::string& hook) { heard += hook + " "; };
    camera->Owner().AddComponent<Hooks>(note);
    const auto quad = AddQuad(Paint(kRed));
    quad->Owner().AddComponent<Hooks>(note);
    Frame();
    Frame();
    quad->GetTransform().SetPosition({9, 0, 0});
    Frame();
    EXPECT_EQ(heard,
              "pre-cull visible will-render pre-render post-render pre-cull will-render pre-render post-render "
              "pre-cull pre-render post-render invisible ");
    EXPECT_FALSE(quad->IsVisible());

    const LogCapture log;
    const auto doomed = AddQuad(Paint(kGreen));
    doomed->Owner().AddComponent<Hooks>([&](const std::string&) {
        camera->Render();
        doomed->Owner().DestroyNow();
        throw std::runtime_error("hook failed");
    });
    AddQuad(Paint(kBlue), {0, 0, 1});
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kBlue));
    EXPECT_EQ(log.Count("hook failed"), 1);
}

TEST_F(CameraTest, RendersIntoATextureFromInsideAnotherRender) {
    for (const RenderTextureDescription description : {RenderTextureDescription{32, 32, 16},
                                                       {32, 32, 0, RenderFormat::Rgba8, 2},
                                                       {32, 32, 24, RenderFormat::Rgba16F, 8}}) {
        const auto inner = AddCamera();
        inner->SetEnabled(false);
        inner->GetTransform().SetPosition({20, 0, -10});
        inner->SetBackgroundColor(kBlue);
        inner->SetTargetTexture(RenderTexture::Create(description));
        AddQuad(Paint(kRed), {19.5f, 0.5f, 0});
        AddQuad(Paint(kGreen, "Engine/UnlitTransparent"), {19.5f, 0.5f, 1});  // hidden, if depth is tested

        const auto screen = AddQuad(Paint(kWhite), {}, 2);
        screen->SharedMaterial()->SetMainTexture(inner->TargetTexture());
        screen->Owner().AddComponent<Hooks>([&](const std::string&) { inner->Render(); });
        Frame();
        EXPECT_TRUE(Looks(At(-0.5f, 0.5f), kRed));
        EXPECT_TRUE(Looks(At(0.5f, -0.5f), kBlue));
        EXPECT_EQ(inner->TargetTexture()->ReadPixels().At(4, 28), (Image::Pixel{255, 0, 0, 255}));
        screen->Owner().DestroyNow();
    }
}

// A camera draws into a multisampled texture without depth through a picture of its own, with depth; that picture
// reaches the texture by a resolve, without a draw into the texture's samples, and whatever draws into them later
// starts from what the texture shows.
TEST_F(CameraTest, APictureReachesAMultisampledTextureByACopyThatLaterDrawsBuildOn) {
    const auto texture = RenderTexture::Create({32, 32, 0, RenderFormat::Rgba8, 2});
    const auto inner = AddCamera();
    inner->SetEnabled(false);
    inner->GetTransform().SetPosition({20, 0, -10});
    inner->SetBackgroundColor(kBlue);
    inner->SetTargetTexture(texture);
    AddQuad(Paint(kRed), {19.5f, 0.5f, 0});
    const auto screen = AddQuad(Paint(kWhite), {}, 2);
    screen->SharedMaterial()->SetMainTexture(texture);
    const auto hook = screen->Owner().AddComponent<Hooks>([&](const std::string& heard) {
        if (heard == "will-render") inner->Render();
    });
    const auto pixel = [&texture](int x, int y) { return texture->ReadPixels().At(x, y); };
    using Pixel = Image::Pixel;

    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0.5f), kRed));
    EXPECT_TRUE(Looks(At(0.5f, -0.5f), kBlue));
    EXPECT_EQ(Graphics::LastFrame().triangles, 4) << "the two quads, and no triangle to copy the picture";

    // The upper half again, on green: the lower half keeps the last picture.
    hook->DestroyNow();
    inner->SetViewport({0, 0.5f, 1, 0.5f});
    inner->SetBackgroundColor(kGreen);
    inner->Render();
    EXPECT_EQ(pixel(28, 28), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(pixel(12, 28), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixel(28, 4), (Pixel{0, 0, 255, 255}));

    // Pictures copied into the resolved colour need no samples: they are made at the first draw into them.
    // They are kept in a renderbuffer, or in a multisample texture where a draw can resolve them; the catch-up copy
    // goes through a pooled texture.
    const auto stores = [] {
        return Gpu::Name::Alive(Gpu::Name::Kind::Renderbuffer) + Gpu::Name::Alive(Gpu::Name::Kind::Texture) -
               static_cast<int>(RenderTexture::TemporaryCount());
    };
    const int copiedOnly = stores();
    const auto addRed = MaterialOf(BlitPass("vec4(1.0, 0.0, 0.0, 0.0)", "#pragma blend One One"));
    Graphics::Blit(nullptr, texture, *addRed);
    EXPECT_EQ(stores(), copiedOnly + 1);
    EXPECT_EQ(pixel(28, 28), (Pixel{255, 255, 0, 255}));
    EXPECT_EQ(pixel(28, 4), (Pixel{255, 0, 255, 255}));
}

// A camera's picture reaches a part of a multisampled texture without depth averaged by a draw where the driver lets a
// shader read samples, else by the driver's copy: either way the part holds, byte for byte, what the driver's own
// resolve makes of the same draws, alpha and all.
TEST_F(CameraTest, APictureThatReachesAMultisampledTextureIsResolvedAsTheDriverResolvesIt) {
    const AllTrianglesSent allSent;
    Add(RandomTriangles(300), CornerColors());
    camera->SetBackgroundColor({0.2f, 0.4f, 0.6f, 0.8f});
    const auto drawn = RenderTexture::Create({64, 32, 24, RenderFormat::Rgba8, 4});
    camera->SetEnabled(false);
    camera->SetTargetTexture(drawn);
    camera->Render();
    const Image expected = drawn->ReadPixels();

    const auto texture = RenderTexture::Create({64, 64, 0, RenderFormat::Rgba8, 4});
    camera->SetTargetTexture(texture);
    camera->SetViewport({0, 0.5f, 1, 0.5f});
    camera->Render();
    const Image got = texture->ReadPixels();
    const size_t row = 64 * 4;
    const std::vector<uint8_t> part(got.pixels.begin() + 32 * row, got.pixels.end());
    EXPECT_EQ(part, std::vector<uint8_t>(expected.pixels.begin(), expected.pixels.end()));
    // The edges left mixes: pixels of none of the triangles' own colours, nor the background's.
    std::set<std::array<uint8_t, 4>> colors;
    for (size_t at = 0; at < expected.pixels.size(); at += 4)
        colors.insert({expected.pixels[at], expected.pixels[at + 1], expected.pixels[at + 2], expected.pixels[at + 3]});
    EXPECT_GT(colors.size(), 302u);
}

// A picture's samples reach a part of a multisampled texture by a draw, where the driver lets a shader read them, and
// not by its copies, at each of which the thread that draws would wait for the driver to draw all sent before.
TEST_F(CameraTest, APictureReachesAPartOfAMultisampledTextureWithoutACopy) {
    if (!Gpu::ResolvesByDraw()) GTEST_SKIP() << "the driver lets no shader read a picture's samples";
    const auto picture = RenderTexture::Create({64, 32, 24, RenderFormat::Rgba8, 4});
    const auto texture = RenderTexture::Create({64, 64, 0, RenderFormat::Rgba8, 4});
    Graphics::Blit(nullptr, picture, *MaterialOf(BlitPass("vec4(0.2, 0.4, 0.6, 0.8)")));
    const int copies = Gpu::Statistics().copies;
    Gpu::Blit(picture, {texture, {0, 32, 64, 32}}, nullptr, Gpu::kCameraPasses);
    EXPECT_EQ(Gpu::Statistics().copies, copies);
    EXPECT_EQ(texture->ReadPixels().At(8, 40), (Image::Pixel{51, 102, 153, 204}));
}

TEST_F(CameraTest, ChainsImageEffectsAndFillsTheRestoredViewport) {
    AddQuad(Paint(kRed), {-0.5f, 0.5f, 0});
    SceneObject& object = camera->Owner();
    object.AddComponent<Hooks>([&](const std::string& hook) {
        if (hook == "pre-render") camera->SetViewport({0, 0, 0.5f, 0.5f});
    });
    object.AddComponent<Effect>(MaterialOf(BlitPass("source.grba")));
    object.AddComponent<Effect>(MaterialOf(BlitPass("vec4(1.0)")))->SetEnabled(false);
    const auto last = MaterialOf(BlitPass("source * 0.5 + vec4(0.25, 0.0, 0.0, 0.0)"));
    object.AddComponent<Effect>([&](const Target& source, const Target& destination) {
        EXPECT_EQ(source->Width(), 32);
        camera->SetViewport({0, 0, 1, 1});
        Graphics::Blit(source, destination, *last);
    });
    Frame();
    const size_t pooled = RenderTexture::TemporaryCount();
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0.5f), {0.25f, 0.5f, 0}));
    EXPECT_TRUE(Looks(At(0.9f, 0.9f), {0.25f, 0, 0}));
    EXPECT_EQ(RenderTexture::TemporaryCount(), pooled);
}

TEST_F(CameraTest, AnEffectThatDrawsForTheNextTakesItsDestinationAndItIsLeftOut) {
    AddQuad(Paint(kRed), {-0.5f, 0.5f, 0});
    SceneObject& object = camera->Owner();
    const auto swap = MaterialOf(BlitPass("source.grba"));
    std::vector<bool> toTheTarget;
    const auto first = object.AddComponent<CoveringEffect>([&](const Target& source, const Target& destination) {
        toTheTarget.push_back(!destination);
        Graphics::Blit(source, destination, *swap);
    });
    int nextCalls = 0;
    const auto next = object.AddComponent<Effect>([&](const Target& source, const Target& destination) {
        ++nextCalls;
        Graphics::Blit(source, destination, *swap);
    });
    Frame();
    EXPECT_EQ(nextCalls, 0);
    EXPECT_EQ(toTheTarget, std::vector<bool>{true}) << "drawn straight into the camera's target";
    EXPECT_TRUE(Looks(At(-0.5f, 0.5f), {0, 1, 0}));

    // Said of a next one that is off, or said no, both effects draw as a chain.
    next->SetEnabled(false);
    Frame();
    EXPECT_EQ(nextCalls, 0);
    next->SetEnabled(true);
    first->drawsForTheNext = false;
    Frame();
    EXPECT_EQ(nextCalls, 1);
    EXPECT_EQ(toTheTarget, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(Looks(At(-0.5f, 0.5f), kRed)) << "swapped twice";
}

TEST_F(CameraTest, AnEffectOfEachPixelAloneIsDrawnOverThePictureInPlace) {
    if (!Gpu::ReadsPixelsWhereDrawn()) GTEST_SKIP() << "the driver cannot read a pixel where it draws";
    // Halves and swaps red and green, and adds some blue: to the pixel read from the picture's texture or in place.
    const auto pass = [](std::string_view header) {
        return fmt::format(R"(#pragma pass
{}
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
void main() {{
#ifdef IN_PLACE
    vec4 source = o_Color;
#else
    vec4 source = texture(_MainTex, v_Uv);
#endif
    o_Color = vec4(source.g * 0.5, source.r * 0.5, 0.3, 1.0);
}}
#endif
)",
                           header);
    };
    // The camera draws the lower half over a blue screen, onto which a blending effect adds what it draws.
    AddQuad(Paint({0.8f, 0.2f, 0}), {}, 0.5f);
    camera->SetBackgroundColor({0.4f, 0.6f, 0});
    camera->SetViewport({0, 0, 1, 0.5f});
    AddCamera(-1)->SetBackgroundColor(kBlue);
    const auto effect = camera->Owner().AddComponent<InPlaceEffect>(nullptr);

    struct Case {
        std::string_view header;
        bool offers;
        bool isInPlace;
    };
    std::optional<Image> expected;
    for (const Case& test : {Case{"#pragma blend One One", false, false}, Case{"#pragma blend One One", true, false},
                             Case{"", false, false}, Case{"", true, true}}) {
        SCOPED_TRACE(fmt::format("'{}', offered {}", test.header, test.offers));
        effect->material = MaterialOf(pass(test.header));
        effect->run = [material = effect->material](const Target& from, const Target& to) {
            Graphics::Blit(from, to, *material);
        };
        effect->offers = test.offers;
        RenderTexture::DropTemporaries();
        Frame();
        EXPECT_EQ(RenderTexture::TemporaryCount(), test.isInPlace ? 0u : 1u) << "the picture's own texture";
        if (!test.offers) expected = picture;
        EXPECT_EQ(picture.pixels, expected->pixels);
    }
    EXPECT_TRUE(Looks(At(0, 0.5f), kBlue));
    EXPECT_TRUE(Looks(At(0.95f, -0.95f), {0.3f, 0.2f, 0.3f}));
}

TEST_F(CameraTest, MakesADepthTextureForWhoeverSamplesOne) {
    const std::string depth = "vec4(EyeDepthOfSample(texture(_CameraDepthTexture, UV).r) / 20.0)";
    const std::string header = "uniform sampler2D _CameraDepthTexture;\n#define UV ";
    AddQuad(Paint(kRed), {0, 0, 5}, 20);
    camera->SetOrthographic(false);
    for (const int samples : {0, 4}) {
        Lighting::Current().antiAliasing = samples;
        const auto water =
            AddQuad(MaterialOf("#pragma queue Transparent\n" + MeshPass(depth, header + "ViewportUv()")));
        Frame();
        EXPECT_TRUE(Looks(At(0, 0), kWhite * 0.75f));
        EXPECT_TRUE(Looks(At(0.9f, 0), kRed));
        water->Owner().DestroyNow();

        const auto effect = camera->Owner().AddComponent<Effect>(MaterialOf(BlitPass(depth, header + "v_Uv")));
        Frame();
        EXPECT_TRUE(Looks(At(0.9f, 0), kWhite * 0.75f));
        effect->DestroyNow();
    }
}

TEST_F(CameraTest, ReplacesShadersByTag) {
    AddQuad(Paint(kRed), {-0.5f, 0, 0});
    AddQuad(Paint(kRed, "Engine/UnlitTransparent"), {0.5f, 0, 0});
    const auto replacement =
        MaterialOf("#pragma tag RenderType \"Cutout Opaque\"\n" + MeshPass("_Color.grba", "uniform vec4 _Color;"));
    camera->SetReplacementShader(replacement->GetShader(), "RenderType");
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), kGreen));
    EXPECT_TRUE(Looks(At(0.5f, 0), kBlack));
}

TEST_F(CameraTest, CommandListsRunAroundTheSky) {
    Lighting::Current().sky = Material::Create("Engine/SkyGradient");
    for (const char* part : {"_ZenithColor", "_HorizonColor", "_GroundColor"})
        Lighting::Current().sky->SetColor(part, kBlue);
    AddQuad(Paint(kRed), {-0.5f, 0, 0});
    const std::pair<CameraStage, PropertyId> grabs[] = {{CameraStage::AfterOpaque, "_Early"},
                                                        {CameraStage::BeforeTransparent, "_Late"}};
    for (const auto& [stage, name] : grabs) {
        const auto list = std::make_shared<CommandList>();
        list->GetTemporary(name, {stage == CameraStage::AfterOpaque ? 16 : 32, 16});
        list->Blit(TargetId::CameraTarget(), name);
        list->ReleaseTemporary(name);
        camera->AddCommandList(stage, list);
    }
    // The released pictures are still there for the transparent queue: the early one above, the late one below.
    AddQuad(MaterialOf(
                "#pragma queue Transparent\n" +
                MeshPass("(ViewportUv().y > 0.5 ? texture(_Early, ViewportUv()) : texture(_Late, ViewportUv())).gbra",
                         "uniform sampler2D _Early, _Late;")),
            {0, 0, -1}, 2);
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0.2f), kBlue));
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), kBlack));
    EXPECT_TRUE(Looks(At(0.5f, -0.5f), kGreen));
}

TEST_F(CameraTest, ACommandListDrawsAgainstTheCamerasStencilAndRedrawsARenderer) {
    const auto marked =
        AddQuad(MaterialOf(MeshPass("vec4(1.0, 0.0, 0.0, 1.0)", "#pragma stencil 5 Always Replace")), {-0.5f, 0, 0});
    AddQuad(Paint(kRed), {0.5f, 0, 0});
    const PropertyId scene = "_Scene";
    const auto list = std::make_shared<CommandList>();
    list->GetTemporary(scene, {64, 64});
    list->SetGlobalTexture("_MainTex", TargetId::CameraTarget());
    list->SetTarget(scene, TargetId::CameraTarget());
    list->DrawMesh(
        Mesh::Quad(), Math::Compose({0, 0, -1}, {}, Vector3(2)),
        MaterialOf(MeshPass("texture(_MainTex, ViewportUv()).grba",
                            "#pragma stencil 5 Equal Keep\n#pragma depth-write off\nuniform sampler2D _MainTex;")));
    list->SetTarget(TargetId::CameraTarget());
    list->DrawRenderer(marked, MaterialOf(MeshPass("texture(_Scene, ViewportUv())", "uniform sampler2D _Scene;")));
    camera->AddCommandList(CameraStage::AfterOpaque, list);
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), kGreen));
    EXPECT_TRUE(Looks(At(0.5f, 0), kRed));
    const Image masked = std::static_pointer_cast<RenderTexture>(Shader::Globals().GetTexture(scene))->ReadPixels();
    EXPECT_EQ(masked.At(48, 32)[1], 0);
}

// Mesa draws into a colour and a depth of different sizes where they overlap; a strict driver takes no such pair.
TEST_F(CameraTest, ACommandListDrawsIntoNoColourAndDepthOfDifferentSizes) {
    const PropertyId narrow = "_Narrow", wide = "_Wide";
    for (const bool several : {false, true}) {
        SCOPED_TRACE(several ? "several colours" : "one colour");
        LogCapture log;
        const auto list = std::make_shared<CommandList>();
        list->GetTemporary(narrow, {32, 64});
        list->GetTemporary(wide, {64, 64});
        several ? list->SetTargets({wide, narrow}, TargetId::CameraTarget())
                : list->SetTarget(narrow, TargetId::CameraTarget());
        list->ClearTarget(false, true, kGreen);
        list->SetTargets({wide}, TargetId::CameraTarget());
        list->ClearTarget(false, true, kBlue);
        camera->AddCommandList(CameraStage::AfterOpaque, list);
        Frame();
        camera->RemoveCommandList(CameraStage::AfterOpaque, list);
        const auto texture = [](PropertyId name) {
            return std::static_pointer_cast<RenderTexture>(Shader::Globals().GetTexture(name))->ReadPixels();
        };
        EXPECT_EQ(texture(narrow).At(16, 32)[1], 0) << "the mismatched pair was not drawn into";
        EXPECT_EQ(texture(wide).At(16, 32)[2], 255) << "one of the picture's size was";
        EXPECT_EQ(log.Count("textures of different sizes"), 1);
    }
}

}  // namespace
}  // namespace Testing
