#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/system/Device.h"
#include "engine/system/Input.h"
#include "engine/system/Screen.h"
#include "engine/system/Window.h"
#include "tests/support/common/PrivateDisplay.h"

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

/// What the bound read framebuffer holds, bottom row first.
Image ReadBound(int x, int y, int width, int height) {
    Image image{width, height, Bytes(std::size_t{4} * width * height)};
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

/// The back buffer's colour as it lies in memory, read through a framebuffer of the test's own: first row first.
Image BackBufferInMemoryOrder() {
    GLint storage = 0;
    GLint kind = 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Screen::Framebuffer());
    glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &storage);
    glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &kind);
    GLuint plain = 0;
    glGenFramebuffers(1, &plain);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, plain);
    if (kind == GL_TEXTURE)
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, static_cast<GLuint>(storage),
                               0);
    else
        glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  static_cast<GLuint>(storage));
    Image image = ReadBound(0, 0, Screen::Width(), Screen::Height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &plain);
    return image;
}

/// Blue over all, a red band along the bottom and a green square in the top left corner drawn through a viewport
/// and a scissor of its own, all in GL's positions from the bottom left.
void PaintBandAndCorner() {
    glBindFramebuffer(GL_FRAMEBUFFER, Screen::Framebuffer());
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, Screen::Width(), 4);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, Screen::Height() - 8, 8, 8);
    glScissor(0, Screen::Height() - 8, 8, 8);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

constexpr Image::Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// A software driver takes a picture's tiles in the order of its memory rows: from the top, as in a window's own back
// buffer, the heavy tiles of the GUI over the scenery start first.
TEST(Screen, TheBackBufferKeepsItsTopRowFirstInMemory) {
    const Window window({.width = 64, .height = 32, .offscreen = true});
    if (!SDL_GL_ExtensionSupported("GL_MESA_framebuffer_flip_y")) GTEST_SKIP() << "the driver keeps no other order";
    PaintBandAndCorner();

    const Image memory = BackBufferInMemoryOrder();
    EXPECT_EQ(memory.At(0, 0), kGreen) << "the picture's top left pixel comes first";
    EXPECT_EQ(memory.At(63, 0), kBlue);
    EXPECT_EQ(memory.At(63, 31), kRed);

    const Image image = Screen::ReadPixels();
    EXPECT_EQ(image.At(0, 31), kGreen);
    EXPECT_EQ(image.At(63, 31), kBlue);
    EXPECT_EQ(image.At(63, 0), kRed);
    EXPECT_EQ(image.At(8, 24), kBlue);
    EXPECT_EQ(image.At(7, 24), kGreen);
    EXPECT_EQ(image.At(7, 23), kBlue);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

void PresentInAWindow() {
    Window window({.width = 100, .height = 100});
    Screen::SetResolution(64, 32);
    Screen::BeginFrame();
    PaintBandAndCorner();
    window.Present();

    // The window holds what it was last given until it is given more.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const Screen::Placement place = Screen::PlaceIn(100, 100);
    const Image shown = ReadBound(place.x, place.y, place.width, place.height);
    const int right = place.width - 1, top = place.height - 1;
    EXPECT_EQ(shown.At(0, top), kGreen);
    EXPECT_EQ(shown.At(right, top), kBlue);
    EXPECT_EQ(shown.At(right, 0), kRed);
    EXPECT_EQ(ReadBound(0, 0, 1, 1).At(0, 0), (Image::Pixel{0, 0, 0, 255})) << "the bar below the picture";
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

// A picture of the window's own size is copied as it lies, where the back buffer keeps the window's order of channels:
// each channel must still land in its own place, and the picture stay the way up that it was drawn.
void PresentAtTheWindowsSize() {
    Window window({.width = 64, .height = 32});
    Screen::SetResolution(64, 32);
    Screen::BeginFrame();
    PaintBandAndCorner();
    glBindFramebuffer(GL_FRAMEBUFFER, Screen::Framebuffer());
    glEnable(GL_SCISSOR_TEST);
    glScissor(20, 10, 4, 4);
    glClearColor(10 / 255.0f, 100 / 255.0f, 200 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const Image drawn = Screen::ReadPixels();
    window.Present();

    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    Image shown = ReadBound(0, 0, 64, 32);
    for (std::size_t alpha = 3; alpha < shown.pixels.size(); alpha += 4) shown.pixels[alpha] = 255;
    EXPECT_EQ(shown.At(0, 31), kGreen);
    EXPECT_EQ(shown.At(63, 0), kRed);
    EXPECT_EQ(shown.At(21, 11), (Image::Pixel{10, 100, 200, 255}));
    EXPECT_TRUE(shown.pixels == drawn.pixels) << "the window shows the back buffer texel for texel";
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

TEST(Window, PresentsThePictureTheRightWayUp) {
    const Testing::PrivateDisplay display;
    if (!display.Ready()) GTEST_SKIP() << "no display server could be started";
    Testing::InAChild(&PresentInAWindow);
    Testing::InAChild(&PresentAtTheWindowsSize);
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

// In a window of another shape than the picture, the bars above and below it show nothing of the game's: a click or a
// turn of the wheel there begins nothing, while a button pressed on the picture may be dragged over them and let go.
TEST(Window, NothingBeginsInTheBarsBesideThePicture) {
    Window window({.width = 100, .height = 100, .offscreen = true});
    Screen::SetResolution(400, 200);
    Screen::BeginFrame();
    Input::Reset();
    const auto button = [](Uint32 type, Sint32 x, Sint32 y) {
        SDL_Event event{.button = {type, 0, 0, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, x, y}};
        SDL_PushEvent(&event);
    };
    const auto motion = [](Sint32 x, Sint32 y) {
        SDL_Event event{.motion = {SDL_MOUSEMOTION, 0, 0, 0, SDL_BUTTON_LMASK, x, y, 0, 0}};
        SDL_PushEvent(&event);
    };
    const auto wheel = [](Sint32 x, Sint32 y) {
        SDL_Event event{.type = SDL_MOUSEWHEEL};
        event.wheel.y = 1;
        event.wheel.preciseY = 1;
        event.wheel.mouseX = x;
        event.wheel.mouseY = y;
        SDL_PushEvent(&event);
    };
    const auto nextFrame = [&] {
        window.PumpEvents();
        Input::BeginFrame();
    };

    for (const Sint32 y : {10, 90}) {
        button(SDL_MOUSEBUTTONDOWN, 50, y);
        nextFrame();
        EXPECT_TRUE(Input::Touches().empty()) << y;
        EXPECT_FALSE(Input::IsHeld(MouseButton::Left)) << y;
        button(SDL_MOUSEBUTTONUP, 50, y);
        wheel(50, y);
        nextFrame();
        EXPECT_EQ(Input::WheelDelta(), 0) << y;
        nextFrame();
        EXPECT_TRUE(Input::Touches().empty()) << y;
    }
    button(SDL_MOUSEBUTTONDOWN, 50, 50);
    nextFrame();
    ASSERT_EQ(Input::Touches().size(), 1u);
    motion(50, 5);
    button(SDL_MOUSEBUTTONUP, 50, 5);
    nextFrame();
    ASSERT_EQ(Input::Touches().size(), 1u);
    EXPECT_EQ(Input::Touches()[0].position, Vector2(200, 280));
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
    nextFrame();

    // The picture's own edges are on it.
    for (const Sint32 y : {25, 74}) {
        wheel(0, y);
        nextFrame();
        EXPECT_EQ(Input::WheelDelta(), 1) << y;
    }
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
