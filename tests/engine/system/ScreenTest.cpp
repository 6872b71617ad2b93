#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/system/Device.h"
#include "engine/system/Input.h"
#include "engine/system/Screen.h"
#include "engine/system/Window.h"

namespace Engine {
namespace {

using enum ScreenOrientation;

TEST(Screen, TurnsOnTheNextFrameAndOnlyWhereAllowed) {
    Screen::Reset(1280, 720);
    Screen::SetOrientation(Portrait);
    EXPECT_EQ(Screen::Orientation(), LandscapeLeft);
    Screen::BeginFrame();
    EXPECT_EQ(Screen::Orientation(), Portrait);
    EXPECT_EQ(Screen::Width(), 720);

    Screen::SetOrientation(LandscapeRight);
    Screen::BeginFrame();
    Screen::SetOrientation(AutoRotation);
    Screen::SetAutoRotatesTo(Portrait, false);
    for (const auto& [heldAs, shown] : {std::pair{Portrait, LandscapeRight}, {LandscapeLeft, LandscapeLeft}}) {
        Screen::TurnDevice(heldAs);
        Screen::BeginFrame();
        EXPECT_EQ(Screen::Orientation(), shown);
        EXPECT_EQ(Screen::Width(), 1280);
    }
}

TEST(Screen, TheBackBufferFollowsTheResolutionAndReadsBottomUp) {
    const Window window({.width = 64, .height = 32, .offscreen = true});
    EXPECT_NE(Device::GpuName(), "");
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
    EXPECT_EQ(width * height, 1) << "an unseen window needs no pixels of its own beside the back buffer";
    Screen::Framebuffer();
    Screen::SetResolution(200, 100);
    EXPECT_EQ(Screen::Width(), 64);
    Screen::BeginFrame();

    glBindFramebuffer(GL_FRAMEBUFFER, Screen::Framebuffer());
    glClearColor(0, 0, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 200, 10);
    glClearColor(1, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    const Image image = Screen::ReadPixels();
    EXPECT_EQ(image.At(199, 0), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(image.At(199, 99), (Image::Pixel{0, 0, 255, 255}));
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

TEST(Window, MapsThePointerThroughTheBarsOntoTheScreen) {
    Window window({.width = 100, .height = 100, .offscreen = true});
    Screen::SetResolution(400, 200);
    Screen::BeginFrame();
    Input::Reset();

    SDL_Event click{.button = {SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 25, 35}};
    SDL_Event quit{.type = SDL_QUIT};
    SDL_PushEvent(&click);
    SDL_PushEvent(&quit);
    EXPECT_TRUE(window.PumpEvents().close);
    Input::BeginFrame();
    ASSERT_EQ(Input::Touches().size(), 1u);
    EXPECT_EQ(Input::Touches()[0].position, Vector2(100, 160));
}

TEST(Image, SurvivesEncodingAndRefusesBadFiles) {
    Image image{8, 16, Bytes(8 * 16 * 4, 200)};
    std::fill_n(image.pixels.begin(), 8 * 8 * 4, 40);
    Bytes png = image.EncodePng();
    EXPECT_EQ(Image::Decode(png).value().pixels, image.pixels);

    const Image photo = Image::Decode(image.EncodeJpeg(95)).value();
    EXPECT_NEAR(photo.At(0, 0)[0], 40, 4);
    EXPECT_NEAR(photo.At(0, 15)[0], 200, 4);

    // The side that a caller allows is checked against the header, before the pixels are decoded.
    for (const Bytes& file : {png, image.EncodeJpeg(95)}) {
        EXPECT_TRUE(Image::Decode(file, 16));
        EXPECT_FALSE(Image::Decode(file, 15));
    }

    // Encoded from a picture that goes away, the rows are turned over in place instead of copied: the same file.
    Image rows{3, 5, {}};
    for (std::uint8_t row = 0; row < 5; ++row) rows.pixels.insert(rows.pixels.end(), 3 * 4, 50 * row);
    Image turned = rows;
    EXPECT_EQ(std::move(turned).EncodePng(), rows.EncodePng());
    EXPECT_EQ(turned.At(0, 0)[0], 200);
    EXPECT_EQ(turned.At(0, 2)[0], 100);

    EXPECT_FALSE(Image::Decode({}));
    EXPECT_FALSE(Image::Decode(ByteSpan(png).first(40)));
    png[16] = 0x7F;
    EXPECT_FALSE(Image::Decode(png));
}

}  // namespace
}  // namespace Engine
