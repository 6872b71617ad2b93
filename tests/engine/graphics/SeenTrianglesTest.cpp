#include <cstddef>
#include <memory>

#include "engine/graphics/GpuName.h"
#include "tests/engine/graphics/Fixtures.h"

namespace Testing {
namespace {

constexpr int kCells = 24;
constexpr long kGround = 2 * kCells * kCells;

/// One block of memory handed out again and again, so that a texture made after another is freed takes its address.
alignas(std::max_align_t) std::byte g_sameStorage[4096];

template <class T>
struct SameStorage {
    using value_type = T;
    SameStorage() = default;
    template <class U>
    explicit SameStorage(const SameStorage<U>&) {}
    T* allocate(size_t count) {
        EXPECT_LE(count * sizeof(T), sizeof g_sameStorage);
        return reinterpret_cast<T*>(g_sameStorage);
    }
    void deallocate(T*, size_t) {}
    template <class U>
    bool operator==(const SameStorage<U>&) const {
        return true;
    }
};

/// A red ground over all the view, a green square over the middle of it, and a row of blue cubes drawn as one
/// instanced batch: two behind the square, two beside it.
class SeenTrianglesTest : public DrawingTest {
protected:
    SeenTrianglesTest() : DrawingTest(96, 96) {
        ground = Add(Grid(kCells, 2), Paint(kRed), {0, 0, 1});
        cover = AddQuad(Paint(kGreen), {0, 0, -1});
        const auto blue = Paint(kBlue);
        blue->SetInstancingEnabled(true);
        for (const float x : {-0.8f, -0.2f, 0.2f, 0.8f}) Add(Mesh::Cube(), blue, {x, -0.05f, 0}, Vector3(0.1f));
    }

    /// The triangles of a frame, and its picture.
    long Sent() {
        Frame();
        return Graphics::LastFrame().triangles;
    }

    /// The picture that the frame would have with every triangle sent.
    Image Whole() {
        const AllTrianglesSent all;
        Frame();
        return picture;
    }

    /// What a frame draws into a camera's target with every triangle sent.
    Image WholeOf(RenderTexture& target) {
        const AllTrianglesSent all;
        Frame();
        return target.ReadPixels();
    }

    Handle<MeshRenderer> ground;
    Handle<MeshRenderer> cover;
};

TEST_F(SeenTrianglesTest, AStillCameraSendsOnlyWhatShowsAndDrawsTheSamePicture) {
    const long whole = Sent();
    const long cut = Sent();
    EXPECT_EQ(Sent(), cut);
    // A quarter of the ground is under the square; of the cubes only the fronts of the two beside it show.
    EXPECT_LT(cut, whole - kGround / 5);
    EXPECT_GT(cut, kGround / 2);
    EXPECT_LT(cut, whole - 2 * 12 - 2 * 10);
    const Image seen = picture;
    EXPECT_EQ(seen.pixels, Whole().pixels);
    EXPECT_TRUE(Looks(At(0, 0), kGreen));
    EXPECT_TRUE(Looks(At(0.8f, -0.05f), kBlue));
    EXPECT_TRUE(Looks(At(0.8f, 0.8f), kRed));
}

TEST_F(SeenTrianglesTest, InstancesThatShowDifferentPartsSendOnlyTheirOwnAndDrawTheSamePicture) {
    // Two instances of a grid of 200 triangles, each half behind the square: the left one shows its left half, the
    // right one its right half, so that between them every triangle of the mesh shows somewhere.
    const auto white = Paint(kWhite);
    white->SetInstancingEnabled(true);
    const auto grid = Grid(10, 0.6f);
    ground->Owner().SetActive(false);
    Sent();
    const long others = Sent();
    ASSERT_EQ(Sent(), others);
    for (const float x : {-0.5f, 0.5f}) Add(grid, white, {x, 0, 0.5f});
    const long whole = Sent();
    Sent();
    const long cut = Sent();
    EXPECT_EQ(whole - others, 400);
    // Each instance sends about its own half, not every triangle that shows in either.
    EXPECT_LT(cut - others, 280);
    EXPECT_GT(cut - others, 180);
    const Image seen = picture;
    EXPECT_EQ(seen.pixels, Whole().pixels);
    EXPECT_TRUE(Looks(At(-0.7f, 0), kWhite));
    EXPECT_TRUE(Looks(At(0.7f, 0), kWhite));
    EXPECT_TRUE(Looks(At(-0.3f, 0), kGreen));
}

TEST_F(SeenTrianglesTest, WhatMovesOrChangesGetsAllItsTrianglesAgain) {
    const long whole = Sent();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the camera turns",
         [&] {
             camera->GetTransform().SetPosition({0.01f, 0, -10});
         }},
        {"the viewport shrinks", [&] { camera->SetViewport(Rect(0, 0, 1, 0.99f)); }},
        {"the square moves",
         [&] {
             cover->GetTransform().SetPosition({0.01f, 0, -1});
         }},
        {"the ground changes colour",
         [&] {
             ground->SharedMaterial()->SetMainColor({1, 0, 0.5f});
         }},
        {"the ground's mesh changes", [&] { ground->SharedMesh()->Edit(); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        Sent();
        ASSERT_LT(Sent(), whole - kGround / 5);
        change();
        EXPECT_GE(Sent(), kGround + 2) << "the ground and the square whole";
        const Image changed = picture;
        EXPECT_EQ(changed.pixels, Whole().pixels);
    }

    // The square goes, and the ground under it shows at once.
    Sent();
    cover->Owner().SetActive(false);
    EXPECT_GE(Sent(), kGround);
    EXPECT_TRUE(Looks(At(0, 0.3f), {1, 0, 0.5f}));
    Sent();
    EXPECT_TRUE(Looks(At(0, 0.3f), {1, 0, 0.5f}));
}

// The programs that draw the numbers stay compiled with the draws' own: a camera takes its picture again whenever what
// it saw has moved and stands still again (on the world map each time the camera comes to rest, every few frames of a
// pan), and compiling them again each time was a hitch of some milliseconds a program in software.
TEST_F(SeenTrianglesTest, APictureTakenAgainOnceSomethingMovedCompilesNoProgram) {
    const long whole = Sent();
    ASSERT_LT(Sent(), whole) << "the first picture";
    for (const float x : {0.02f, 0.04f, 0.06f}) {
        SCOPED_TRACE(x);
        cover->GetTransform().SetPosition({x, 0, -1});
        int programs = 0;
        long sent = 0;
        for (int frame = 0; frame < 3; ++frame) {
            sent = Sent();
            programs += Graphics::LastFrame().programs;
        }
        EXPECT_LT(sent, whole - kGround / 5) << "the picture taken again";
        EXPECT_EQ(programs, 0);
    }
}

TEST_F(SeenTrianglesTest, WhatMovesCutsOutOrBlendsNeitherHidesNorIsCut) {
    cover->Owner().SetActive(false);
    const auto cutOut = Paint({0, 1, 0, 0});
    cutOut->EnableKeyword("CUTOUT");
    const auto blended = Paint({0, 1, 0, 0.5f}, "Engine/UnlitTransparent");
    const std::pair<const char*, std::function<void(int)>> cases[] = {
        {"a square that moves",
         [&](int frame) {
             cover->GetTransform().SetPosition({0.001f * frame, 0, -1});
         }},
        {"a square that cuts itself out", [&](int) { cover->SetSharedMaterial(cutOut); }},
        {"a blended square", [&](int) { cover->SetSharedMaterial(blended); }},
        {"a ground that moves behind a still square",
         [&](int frame) {
             ground->GetTransform().SetPosition({0, 0.001f * frame, 1});
         }},
    };
    for (const auto& [what, step] : cases) {
        SCOPED_TRACE(what);
        cover->SetSharedMaterial(Paint(kGreen));
        cover->GetTransform().SetPosition({0, 0, -1});
        ground->GetTransform().SetPosition({0, 0, 1});
        cover->Owner().SetActive(true);
        step(0);
        for (int frame = 1; frame < 5; ++frame) {
            step(frame);
            const long sent = Sent();
            EXPECT_GE(sent, kGround) << "frame " << frame;
        }
        const Image seen = picture;
        EXPECT_EQ(seen.pixels, Whole().pixels);
    }
}

// Whether a pass may discard is read from its code as the preprocessor would keep it for the draw's keywords; what
// it cannot read counts as kept.
TEST_F(SeenTrianglesTest, ASquareThatMayDiscardHidesNothing) {
    const struct {
        const char* code;
        bool holes;
        bool hides;
    } cases[] = {
        {"#ifdef HOLES\ndiscard;\n#endif", false, true},
        {"#ifdef HOLES\ndiscard;\n#endif", true, false},
        {"#if !defined(HOLES)\ndiscard;\n#endif", false, false},
        {"#if defined(HOLES) || defined(FRAGMENT)\ndiscard;\n#endif", false, false},
        {"#if defined(HOLES) && defined(VERTEX)\ndiscard;\n#endif", true, true},
        {"#ifdef HOLES\n#elif 1\ndiscard;\n#endif", false, false},
        {"#ifndef HOLES\n#else\ndiscard;\n#endif", true, false},
        {"#define HOLES_LEVEL 0\n#if HOLES_LEVEL < 1\ndiscard;\n#endif", false, false},
        {"// discard; /* discard; */", false, true},
    };
    for (const auto& [code, holes, hides] : cases) {
        SCOPED_TRACE(code);
        const auto material = MaterialOf(fmt::format(R"(#pragma pass
#include "engine/Common.glsl"
#ifdef VERTEX
void main() {{ gl_Position = ObjectToClip(a_Position); }}
#else
void main()
{{
{}
    o_Color = vec4(0.0, 1.0, 0.0, 1.0);
}}
#endif
)",
                                                     code));
        material->SetKeyword("HOLES", holes);
        cover->SetSharedMaterial(material);
        Sent();
        Sent();
        if (hides)
            EXPECT_LT(Sent(), kGround);
        else
            EXPECT_GE(Sent(), kGround);
        const Image seen = picture;
        EXPECT_EQ(seen.pixels, Whole().pixels);
    }
}

// A material's blend or stencil set over its passes' own leaves its values and keywords as they were.
TEST_F(SeenTrianglesTest, ASquareThatComesToBlendOrMaskByItsMaterialLetsTheGroundBehindItShow) {
    const std::pair<const char*, std::function<void(Material&)>> cases[] = {
        {"blend",
         [](Material& material) {
             material.SetBlendOverride(RenderState::Blend{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
                                                          BlendFactor::One, BlendFactor::Zero});
         }},
        {"stencil",
         [](Material& material) { material.SetStencilOverride(RenderState::Stencil{.test = Comparison::Never}); }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        const auto material = Paint({0, 1, 0, 0.5f});
        cover->SetSharedMaterial(material);
        Sent();
        Sent();
        ASSERT_LT(Sent(), kGround);
        change(*material);
        Sent();
        const Image seen = picture;
        EXPECT_EQ(seen.pixels, Whole().pixels);
    }
}

// A shader's global values reach its vertex stage as much as the draw's own values do.
TEST_F(SeenTrianglesTest, ASquareMovedByAGlobalValueLetsTheGroundBehindItShow) {
    cover->SetSharedMaterial(MaterialOf(R"(#pragma pass
#include "engine/Common.glsl"
#ifdef VERTEX
uniform vec4 u_Shift;
void main() { gl_Position = ObjectToClip(a_Position + u_Shift.xyz); }
#else
void main() { o_Color = vec4(0.0, 1.0, 0.0, 1.0); }
#endif
)"));
    Shader::Globals().SetVector("u_Shift", {0, 0, 0, 0});
    Sent();
    Sent();
    ASSERT_LT(Sent(), kGround);
    Shader::Globals().SetVector("u_Shift", {3, 0, 0, 0});
    Sent();
    const Image seen = picture;
    EXPECT_EQ(seen.pixels, Whole().pixels);
    EXPECT_TRUE(Looks(At(0, 0), kRed));
    Shader::Globals().SetVector("u_Shift", {0, 0, 0, 0});
}

// A global value that only pixels read, such as a noise that moves every frame, moves no corner.
TEST_F(SeenTrianglesTest, AGlobalValueThatNoVertexStageReadsLeavesTheCutAsItIs) {
    cover->SetSharedMaterial(MaterialOf(R"(#pragma pass
#include "engine/Common.glsl"
#ifdef VERTEX
void main() { gl_Position = ObjectToClip(a_Position); }
#else
uniform vec4 u_Noise;
void main() { o_Color = vec4(0.0, 1.0, fract(u_Noise.x * 0.25), 1.0); }
#endif
)"));
    for (int frame = 0; frame < 4; ++frame) {
        Shader::Globals().SetVector("u_Noise", {static_cast<float>(frame), 0, 0, 0});
        Sent();
    }
    Shader::Globals().SetVector("u_Noise", {9, 0, 0, 0});
    EXPECT_LT(Sent(), kGround);
    EXPECT_EQ(picture.pixels, Whole().pixels);
}

// A target that keeps its colour in the sRGB curve changes the numbers as they are written.
TEST_F(SeenTrianglesTest, ACameraThatDrawsIntoAnSrgbTargetDrawsTheSamePicture) {
    const auto target = RenderTexture::Create({.width = 96, .height = 96, .depthBits = 24, .srgb = true});
    camera->SetTargetTexture(target);
    Sent();
    Sent();
    Sent();
    const Image seen = target->ReadPixels();
    const Image whole = WholeOf(*target);
    EXPECT_EQ(seen.pixels, whole.pixels);
}

// A multisampled target takes its samples off the centres of its pixels: a white sliver that covers some of each
// pixel of a column but none of their centres still shows, and is still sent. Four times finer each way, the larger
// target's numbers would take 4.7 MB: they are drawn a band of rows at a time, the sliver in the last and shortest.
TEST_F(SeenTrianglesTest, AMultisampledCameraSendsOnlyWhatShowsAndDrawsTheSamePicture) {
    for (const int side : {96, 192}) {
        const auto target = RenderTexture::Create({.width = side, .height = side, .depthBits = 24, .samples = 4});
        camera->SetTargetTexture(target);
        const float pixel = 2.0f / static_cast<float>(side);
        const int column = side * 5 / 8;
        const int row = side * 15 / 16;
        const auto sliver =
            Add(Mesh::Quad(), Paint(kWhite), {-1 + (static_cast<float>(column) + 0.25f) * pixel, 0.875f, -0.5f},
                {0.4f * pixel, 0.25f, 1});
        const long whole = Sent();
        Sent();
        const long cut = Sent();
        EXPECT_TRUE(Gpu::SeenTriangles::Of(*camera).HasPicture());
        EXPECT_LT(cut, whole - kGround / 5);
        EXPECT_LE(Gpu::SeenTriangles::LastPlainPixels(), 256 * 1024);
        const Image seen = target->ReadPixels();
        const Image all = WholeOf(*target);
        EXPECT_GT(all.At(column, row)[1], 40) << "the sliver covers some of the column's samples, at " << side;
        EXPECT_LT(all.At(column, row)[1], 215) << "and not all of them";
        EXPECT_EQ(seen.pixels, all.pixels) << side;
        sliver->Owner().DestroyNow();
    }
}

// A target freed and made again with other samples may come back at the same address, as the allocator likes to hand
// out what was just freed: the cuts taken at one sample a pixel would leave out the sliver that four samples catch.
TEST_F(SeenTrianglesTest, ATargetMadeAgainAtTheSameAddressWithOtherSamplesIsSeenAfresh) {
    constexpr int kSide = 96;
    const auto made = [](int samples) {
        return std::allocate_shared<RenderTexture>(
            SameStorage<RenderTexture>(),
            RenderTextureDescription{.width = kSide, .height = kSide, .depthBits = 24, .samples = samples});
    };
    constexpr float kPixel = 2.0f / kSide;
    constexpr int kColumn = kSide * 5 / 8;
    constexpr int kRow = kSide * 15 / 16;
    Add(Mesh::Quad(), Paint(kWhite), {-1 + (kColumn + 0.25f) * kPixel, 0.875f, -0.5f}, {0.4f * kPixel, 0.25f, 1});
    auto target = made(1);
    const RenderTexture* const first = target.get();
    camera->SetTargetTexture(target);
    Sent();
    Sent();
    Sent();
    ASSERT_TRUE(Gpu::SeenTriangles::Of(*camera).HasPicture());

    camera->SetTargetTexture(nullptr);
    target.reset();
    target = made(4);
    ASSERT_EQ(target.get(), first);
    camera->SetTargetTexture(target);
    Sent();
    const Image seen = target->ReadPixels();
    const Image all = WholeOf(*target);
    EXPECT_GT(all.At(kColumn, kRow)[1], 40) << "the sliver covers some of the column's samples";
    EXPECT_EQ(seen.pixels, all.pixels);
}

// A pass pulled forward by its slope: in a picture four times finer its slope per pixel is a quarter, so the numbers
// must be pulled forward as far, or a square that shows just in front of another would seem hidden and be cut.
TEST_F(SeenTrianglesTest, AMultisampledCameraKeepsASquarePulledForwardByItsSlope) {
    const auto target = RenderTexture::Create({.width = 96, .height = 96, .depthBits = 24, .samples = 4});
    camera->SetTargetTexture(target);
    const auto pulled = MaterialOf(R"(#pragma pass
#pragma offset -4 0
#include "engine/Common.glsl"
#ifdef VERTEX
void main() { gl_Position = ObjectToClip(a_Position); }
#else
void main() { o_Color = vec4(0.0, 1.0, 0.0, 1.0); }
#endif
)");
    // Across x the squares go 1.7 units deeper per unit, which the pull turns into about 0.14 units.
    for (const auto& [material, z] : {std::pair(Paint(kBlue), -3.0f), std::pair(pulled, -2.92f)}) {
        const auto square = AddQuad(material, {0, 0, z});
        square->GetTransform().SetLocalEulerAngles({0, 60, 0});
    }
    Sent();
    Sent();
    Sent();
    const Image seen = target->ReadPixels();
    const Image all = WholeOf(*target);
    EXPECT_GT(all.At(48, 48)[1], 200) << "the pulled square shows in front";
    EXPECT_EQ(seen.pixels, all.pixels);
}

// A target too wide for a texture with a pixel at each of its samples' places: squeezed into the widest one, the
// numbers would fall between the samples, and a sliver that covers one of each of its pixels' samples would be cut.
TEST_F(SeenTrianglesTest, AMultisampledTargetTooWideForItsNumbersSendsAll) {
    constexpr int kWidth = 4000;
    const auto target = RenderTexture::Create({.width = kWidth, .height = 24, .depthBits = 24, .samples = 4});
    camera->SetTargetTexture(target);
    camera->SetAspect(1);
    constexpr float kPixel = 2.0f / kWidth;
    constexpr int kColumn = 250;
    Add(Mesh::Quad(), Paint(kWhite), {-1 + (kColumn + 0.4f) * kPixel, 0, -0.5f}, {0.2f * kPixel, 2, 1});
    Sent();
    Sent();
    Sent();
    const Image seen = target->ReadPixels();
    const Image all = WholeOf(*target);
    EXPECT_GT(all.At(kColumn, 18)[1], 40) << "the sliver covers one of the column's samples";
    EXPECT_EQ(seen.pixels, all.pixels);
}

TEST_F(SeenTrianglesTest, KeepsNoPictureAndForgetsACameraThatStopsDrawing) {
    const auto alive = [] {
        using Kind = Gpu::Name::Kind;
        return std::array{Gpu::Name::Alive(Kind::Texture), Gpu::Name::Alive(Kind::Framebuffer),
                          Gpu::Name::Alive(Kind::Renderbuffer)};
    };
    const long whole = Sent();
    const auto before = alive();
    Sent();
    EXPECT_LT(Sent(), whole);
    EXPECT_EQ(alive(), before);

    const size_t kept = Gpu::SeenTriangles::KeptCameras();
    ASSERT_GE(kept, 1u);
    camera->Owner().Destroy();
    const auto other = AddCamera();
    for (int frame = 0; frame < 130; ++frame) Frame();
    EXPECT_LE(Gpu::SeenTriangles::KeptCameras(), kept);
    EXPECT_TRUE(other);
}

TEST_F(SeenTrianglesTest, ACameraThatGoesGivesBackTheCopiesThatItsCutDrew) {
    // As a scene left takes its camera with it: a camera that stands still over instances that show different parts
    // of their mesh draws a copy of it, and the copy goes with the camera rather than some frames later.
    const auto alive = [] {
        using Kind = Gpu::Name::Kind;
        return std::array{Gpu::Name::Alive(Kind::Buffer), Gpu::Name::Alive(Kind::VertexArray)};
    };
    const auto white = Paint(kWhite);
    white->SetInstancingEnabled(true);
    const auto grid = Grid(10, 0.6f);
    ground->Owner().SetActive(false);
    for (const float x : {-0.5f, 0.5f}) Add(grid, white, {x, 0, 0.5f});
    // Each round starts after the first frame of a camera, which has nothing to compare with yet.
    const auto standAndGo = [&] {
        const auto moving = alive();
        Sent();
        Sent();
        EXPECT_GT(alive()[1], moving[1]) << "the instances draw a copy of the grid";
        camera->Owner().Destroy();
        camera = AddCamera();
        Frame();
        return alive();
    };
    Sent();
    const auto first = standAndGo();
    EXPECT_EQ(standAndGo(), first);
}

}  // namespace
}  // namespace Testing
