#include <functional>
#include <memory>

#include "engine/base/Time.h"
#include "engine/graphics/Lighting.h"
#include "engine/system/Screen.h"
#include "tests/engine/graphics/Fixtures.h"

namespace Testing {
namespace {

/// A textured ground over all the view, a green square in front of its middle and a blue cube that the test moves,
/// half behind the square, with cameras keeping their still pictures.
class StillPictureTest : public DrawingTest {
protected:
    StillPictureTest() : DrawingTest(96, 96) {
        Graphics::SetKeepsStillPictures(true);
        // A little smaller than the view, so that the clear colour shows round it.
        ground = AddQuad(Paint(kWhite), {0, 0, 1}, 1.8f);
        ground->SharedMaterial()->SetMainTexture(texture);
        cover = AddQuad(Paint(kGreen), {0, 0, -1});
        mover = Add(Mesh::Cube(), Paint(kBlue), {0.5f, 0.5f, 0}, Vector3(0.4f));
    }
    ~StillPictureTest() override { Graphics::SetKeepsStillPictures(false); }

    /// Frames until one is drawn from the kept picture; false if none is within a few.
    bool Kept() {
        for (int frame = 0; frame < 4; ++frame) {
            Frame();
            if (Graphics::LastFrame().keptPictures == 1) return true;
        }
        return false;
    }

    /// The picture of the scene as it stands, drawn whole without a kept picture.
    Image Drawn() {
        Graphics::SetKeepsStillPictures(false);
        Frame();
        Graphics::SetKeepsStillPictures(true);
        return picture;
    }

    std::shared_ptr<ImageTexture> texture = FourColors();
    Handle<MeshRenderer> ground;
    Handle<MeshRenderer> cover;
    Handle<MeshRenderer> mover;
};

TEST_F(StillPictureTest, AStillViewIsCopiedAndIsTheSamePicture) {
    const int whole = (Frame(), Draws());
    ASSERT_TRUE(Kept());
    // The copy takes the place of every still draw.
    EXPECT_LT(Draws(), whole);
    EXPECT_EQ(Graphics::StillPictureBytes(), size_t{96} * 96 * 8);
    Frame();
    EXPECT_EQ(Graphics::LastFrame().keptPictures, 1);
    const Image kept = picture;
    EXPECT_EQ(kept.pixels, Drawn().pixels);
    EXPECT_TRUE(Looks(At(0, 0), kGreen));
    EXPECT_TRUE(Looks(At(0.62f, 0.62f), kBlue));
    EXPECT_TRUE(Looks(At(-0.6f, -0.6f), kRed));
    EXPECT_TRUE(Looks(At(-0.6f, 0.6f), kBlue));

    // Switched off, the pictures go at once.
    Graphics::SetKeepsStillPictures(false);
    EXPECT_EQ(Graphics::StillPictureBytes(), 0u);
}

TEST_F(StillPictureTest, WhatMovesEveryFrameIsDrawnOverTheKeptPictureWithItsDepth) {
    for (int frame = 0; frame < 6; ++frame) {
        mover->GetTransform().SetPosition({0.5f - 0.1f * static_cast<float>(frame), 0.5f, 0});
        Frame();
    }
    EXPECT_EQ(Graphics::LastFrame().keptPictures, 1);
    const Image kept = picture;
    EXPECT_EQ(kept.pixels, Drawn().pixels);
    // The cube stands partly behind the square: the kept depth hides it there.
    EXPECT_TRUE(Looks(At(-0.05f, 0.4f), kGreen));
    EXPECT_TRUE(Looks(At(0, 0.6f), kBlue));
}

TEST_F(StillPictureTest, EachKindOfChangeDrawsTheNewPictureAtOnce) {
    const auto own = Mesh::Create(MeshData(Mesh::Quad()->Data()));
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the camera moves",
         [&] {
             camera->GetTransform().SetPosition({0.05f, 0, -10});
         }},
        {"the camera zooms", [&] { camera->SetOrthographicSize(1.05f); }},
        {"the viewport shrinks", [&] { camera->SetViewport(Rect(0, 0, 1, 0.75f)); }},
        {"the clear colour changes", [&] { camera->SetBackgroundColor(kWhite); }},
        {"the square changes colour", [&] { cover->SharedMaterial()->SetMainColor(kRed); }},
        {"the ground's texture changes its pixels",
         [&] {
             texture->SetPixels(std::array{kWhite, kWhite, kGreen, kGreen});
         }},
        {"the ground takes another texture", [&] { ground->SharedMaterial()->SetMainTexture(Texture::White()); }},
        {"the square's mesh changes",
         [&] {
             cover->SetSharedMesh(own);
             ASSERT_TRUE(Kept());
             own->Edit().positions[0].x -= 0.3f;
         }},
        {"a global value that the square reads changes",
         [&] {
             Shader::Globals().SetColor("u_Tint", kGreen);
             cover->SetSharedMaterial(MaterialOf(MeshPass("u_Tint", "uniform vec4 u_Tint;")));
             ASSERT_TRUE(Kept());
             Shader::Globals().SetColor("u_Tint", kBlue);
         }},
        {"the fog comes",
         [&] {
             Lighting::Current().fog = true;
             Lighting::Current().fogDensity = 0.1f;
         }},
        {"a global keyword changes", [&] { Shader::GlobalKeywords().Set("NO_FOG", true); }},
        {"a square comes",
         [&] {
             AddQuad(Paint(kBlack), {-0.5f, -0.5f, -1}, 0.5f);
         }},
        {"the square goes", [&] { cover->Owner().SetActive(false); }},
        {"the screen changes its size", [&] { Screen::SetResolution(80, 96); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(Kept());
        const Image before = picture;
        change();
        Frame();
        const Image changed = picture;
        EXPECT_NE(changed.pixels, before.pixels);
        EXPECT_EQ(changed.pixels, Drawn().pixels);
        // And it is kept again once it stands still.
        ASSERT_TRUE(Kept());
        const Image keptAgain = picture;
        EXPECT_EQ(keptAgain.pixels, changed.pixels);
    }
    Screen::SetResolution(96, 96);
    Shader::GlobalKeywords().Set("NO_FOG", false);
    Lighting::Current() = {};
}

TEST_F(StillPictureTest, WhatReadsTheClockOrAPictureDrawnIntoIsDrawnEveryFrame) {
    cover->SetSharedMaterial(MaterialOf(MeshPass("vec4(0.0, fract(u_Time.x), 0.0, 1.0)")));
    // A picture that another camera draws into, which no revision counts: it only clears it.
    const auto drawn = RenderTexture::Create({.width = 8, .height = 8, .depthBits = 24});
    const auto painter = AddCamera(-1);
    painter->SetTargetTexture(drawn);
    painter->SetCullingMask(0);
    painter->SetClearMode(ClearMode::Color);
    painter->SetBackgroundColor(kRed);
    ground->SharedMaterial()->SetMainTexture(drawn);
    ASSERT_TRUE(Kept());
    ASSERT_TRUE(Looks(At(-0.6f, -0.6f), kRed));
    const Color shade = At(0, 0);
    painter->SetBackgroundColor(kBlue);
    Time::BeginFrame(0.3);
    Frame();
    // The cube stands still and is still copied; the square and the ground are drawn anew.
    EXPECT_EQ(Graphics::LastFrame().keptPictures, 1);
    EXPECT_NE(At(0, 0).g, shade.g);
    EXPECT_TRUE(Looks(At(-0.6f, -0.6f), kBlue));
    EXPECT_TRUE(Looks(At(0.62f, 0.62f), kBlue));
    Time::Reset();
}

// A solid draw that is drawn anew every frame but stays in its place hides what lies behind it from the triangles
// that a still camera sends; once it moves away, what it hid must show.
TEST_F(StillPictureTest, WhatADrawnAnewDrawHidBehindItShowsOnceItMoves) {
    const auto drawn = RenderTexture::Create({.width = 8, .height = 8, .depthBits = 24});
    const std::pair<const char*, std::function<void()>> squares[] = {
        {"it reads the clock in its colour",
         [&] { cover->SetSharedMaterial(MaterialOf(MeshPass("vec4(0.0, 0.5 + 0.0 * u_Time.x, 0.0, 1.0)"))); }},
        {"it reads a picture drawn into",
         [&] {
             cover->SetSharedMaterial(Paint(kGreen));
             cover->SharedMaterial()->SetMainTexture(drawn);
         }},
    };
    for (const auto& [what, paint] : squares) {
        SCOPED_TRACE(what);
        paint();
        // Wholly behind the square, in front of the ground.
        const auto hidden = AddQuad(Paint(kBlack), {0, 0, 0}, 0.4f);
        ASSERT_TRUE(Kept());
        Frame();
        ASSERT_TRUE(Looks(At(0, 0), At(0.1f, 0.1f)));
        cover->GetTransform().SetPosition({0, -3, -1});
        Frame();
        // The others still stand still, and are copied.
        EXPECT_EQ(Graphics::LastFrame().keptPictures, 1);
        EXPECT_TRUE(Looks(At(0, 0), kBlack));
        const Image shown = picture;
        EXPECT_EQ(shown.pixels, Drawn().pixels);
        hidden->Owner().SetActive(false);
        cover->GetTransform().SetPosition({0, 0, -1});
        Frame();
    }
}

TEST_F(StillPictureTest, ACameraThatDrawsIntoATextureKeepsItsPictureToo) {
    const auto target = RenderTexture::Create({.width = 96, .height = 96, .depthBits = 24});
    camera->SetTargetTexture(target);
    ASSERT_TRUE(Kept());
    const Image kept = target->ReadPixels();
    Graphics::SetKeepsStillPictures(false);
    Frame();
    EXPECT_EQ(kept.pixels, target->ReadPixels().pixels);
}

}  // namespace
}  // namespace Testing
