#include "engine/system/Screen.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <GLES3/gl3.h>
#include <SDL.h>

#include "engine/system/Device.h"
#include "engine/system/Window.h"

namespace Engine::Screen {
namespace {

using enum ScreenOrientation;

constexpr int kMaxSide = 8192;
/// GL_FRAMEBUFFER_FLIP_Y_MESA, of the extension that KeepTopRowFirst uses.
constexpr GLenum kFlipY = 0x8BBB;
/// GL_BGRA_EXT, of GL_EXT_texture_format_BGRA8888.
constexpr GLenum kBgra = 0x80E1;

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct State {
    Size size{1280, 720};
    std::optional<Size> wantedSize;
    bool fullScreen = true;
    bool neverSleeps = false;
    ScreenOrientation shown = LandscapeLeft;
    ScreenOrientation wanted = LandscapeLeft;
    ScreenOrientation heldAs = LandscapeLeft;
    std::array<bool, 4> autoRotatesTo{true, true, true, true};
    float keyboardShare = 0;
} state;

struct BackBuffer {
    GLuint framebuffer = 0;
    std::array<GLuint, 2> storage{};  ///< the colour, where it is no texture, and the depth and stencil
    GLuint colorTexture = 0;          ///< the colour, in the window's order of channels, where the driver has that
    Size size;
    bool isTopRowFirst = false;
} backBuffer;

Size Clamped(int width, int height) {
    // The back buffer is drawn into, so it keeps to the device's limit for that, where a context has said it.
    const int limit = Device::MaxRenderTextureSize();
    const int side = limit > 0 ? std::min(limit, kMaxSide) : kMaxSide;
    return {std::clamp(width, 1, side), std::clamp(height, 1, side)};
}
bool IsPortrait(ScreenOrientation orientation) {
    return orientation == Portrait || orientation == PortraitUpsideDown;
}
bool IsDefinite(ScreenOrientation orientation) {
    return orientation >= Portrait && orientation <= LandscapeRight;
}

ScreenOrientation NextOrientation() {
    if (state.wanted != AutoRotation) return state.wanted;
    for (const auto choice : {state.heldAs, state.shown, LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown})
        if (AutoRotatesTo(choice)) return choice;
    return state.shown;
}

/// Gives the bound draw framebuffer a colour texture in the order of channels that a window's own back buffer has,
/// blue first, where the driver lets one be drawn into. The present then copies it into the window as it stands: a
/// software driver copies the memory, where a copy between two orders of channels is a draw over the whole window
/// (about a full-screen pass of processor time). Whether the texture came to be.
bool AttachWindowOrderColor() {
    if (!SDL_GL_ExtensionSupported("GL_EXT_texture_format_BGRA8888")) return false;
    GLint texture = 0;
    GLint unpack = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpack);
    if (!backBuffer.colorTexture) glGenTextures(1, &backBuffer.colorTexture);
    glBindTexture(GL_TEXTURE_2D, backBuffer.colorTexture);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(kBgra), Width(), Height(), 0, kBgra, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpack));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backBuffer.colorTexture, 0);
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glDeleteTextures(1, &backBuffer.colorTexture);
    backBuffer.colorTexture = 0;
    return false;
}

/// Keeps the name across sizes: whoever caches the binding stays right.
void AllocateBackBuffer() {
    GLint draw = 0;
    GLint renderbuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    const bool isNew = !backBuffer.framebuffer;
    if (isNew) {
        glGenFramebuffers(1, &backBuffer.framebuffer);
        glGenRenderbuffers(2, backBuffer.storage.data());
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, backBuffer.framebuffer);
    if (isNew) backBuffer.isTopRowFirst = KeepTopRowFirst();
    const auto attach = [](GLuint storage, GLenum format, GLenum attachment) {
        glBindRenderbuffer(GL_RENDERBUFFER, storage);
        glRenderbufferStorage(GL_RENDERBUFFER, format, Width(), Height());
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, attachment, GL_RENDERBUFFER, storage);
    };
    attach(backBuffer.storage[1], GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT);
    // Tried first where it was made, or at the first size: a driver that refused it once refuses it again.
    if ((!isNew && !backBuffer.colorTexture) || !AttachWindowOrderColor())
        attach(backBuffer.storage[0], GL_RGBA8, GL_COLOR_ATTACHMENT0);
    backBuffer.size = state.size;
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
}

}  // namespace

int Width() {
    return state.size.width;
}
int Height() {
    return state.size.height;
}

int VisibleHeight() {
    return static_cast<int>(std::lround(static_cast<float>(Height()) * (1 - state.keyboardShare)));
}

void SetKeyboardShare(float share) {
    state.keyboardShare = std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f;
}

void SetResolution(int width, int height, bool fullScreen) {
    state.wantedSize = Clamped(width, height);
    state.fullScreen = fullScreen;
}

bool IsFullScreen() {
    return state.fullScreen;
}

ScreenOrientation Orientation() {
    return state.shown;
}

void SetOrientation(ScreenOrientation orientation) {
    if (!IsDefinite(orientation) && orientation != AutoRotation) return;
    state.wanted = orientation;
    // The player follows a forced turn, so a later AutoRotation doesn't swing the picture back.
    TurnDevice(orientation);
}

bool AutoRotatesTo(ScreenOrientation orientation) {
    return IsDefinite(orientation) && state.autoRotatesTo[static_cast<int>(orientation) - 1];
}

void SetAutoRotatesTo(ScreenOrientation orientation, bool allowed) {
    if (IsDefinite(orientation)) state.autoRotatesTo[static_cast<int>(orientation) - 1] = allowed;
}

void TurnDevice(ScreenOrientation heldAs) {
    if (IsDefinite(heldAs)) state.heldAs = heldAs;
}

bool NeverSleeps() {
    return state.neverSleeps;
}

void SetNeverSleeps(bool neverSleeps) {
    state.neverSleeps = neverSleeps;
    if (Window::Current()) neverSleeps ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

unsigned Framebuffer() {
    if (Window::Current() && backBuffer.size != state.size) AllocateBackBuffer();
    return backBuffer.framebuffer;
}

bool KeepsTopRowFirst() {
    return backBuffer.framebuffer && backBuffer.isTopRowFirst;
}

// The back buffer keeps its top row first as a window's own does. Every position that GL takes or gives still counts
// from the bottom left, so no caller sees it. But a software driver takes a part's tiles in the order of memory rows,
// and the heaviest tiles of a picture (the name plates stacked over the town) lie in its upper half: taken first, they
// no longer end the frame alone.
bool KeepTopRowFirst() {
    if (!SDL_GL_ExtensionSupported("GL_MESA_framebuffer_flip_y")) return false;
    using SetParameter = void (*)(GLenum target, GLenum name, GLint value);
    auto set = reinterpret_cast<SetParameter>(SDL_GL_GetProcAddress("glFramebufferParameteriMESA"));
    if (!set) set = reinterpret_cast<SetParameter>(SDL_GL_GetProcAddress("glFramebufferParameteri"));
    if (set) set(GL_DRAW_FRAMEBUFFER, kFlipY, GL_TRUE);
    return set != nullptr;
}

Image ReadPixels() {
    const GLuint framebuffer = Framebuffer();
    if (!framebuffer) return {};

    Image image{Width(), Height(), Bytes(std::size_t{4} * Width() * Height())};
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    std::uint8_t* const pixels = image.pixels.data();
    for (std::size_t alpha = 3, end = image.pixels.size(); alpha < end; alpha += 4) pixels[alpha] = 255;
    return image;
}

Placement PlaceIn(int windowWidth, int windowHeight) {
    const double scale = std::min(double(windowWidth) / Width(), double(windowHeight) / Height());
    const int width = std::max(1, static_cast<int>(std::lrint(Width() * scale)));
    const int height = std::max(1, static_cast<int>(std::lrint(Height() * scale)));
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

Vector2 FromWindow(Vector2 point, int windowWidth, int windowHeight) {
    const Placement place = PlaceIn(windowWidth, windowHeight);
    return {(point.x - place.x) * Width() / place.width, (windowHeight - point.y - place.y) * Height() / place.height};
}

void BeginFrame() {
    if (const auto size = std::exchange(state.wantedSize, std::nullopt)) state.size = *size;

    const ScreenOrientation next = NextOrientation();
    const bool turns = IsPortrait(next) != IsPortrait(state.shown);
    if (turns && IsPortrait(next) != (Height() > Width())) std::swap(state.size.width, state.size.height);
    state.shown = next;
}

void Reset(int width, int height) {
    state = {};
    state.size = Clamped(width, height);
    state.shown = state.wanted = state.heldAs = height > width ? Portrait : LandscapeLeft;
}

void ReleaseFramebuffer() {
    if (!backBuffer.framebuffer) return;
    glDeleteFramebuffers(1, &backBuffer.framebuffer);
    glDeleteRenderbuffers(2, backBuffer.storage.data());
    if (backBuffer.colorTexture) glDeleteTextures(1, &backBuffer.colorTexture);
    backBuffer = {};
}

}  // namespace Engine::Screen
