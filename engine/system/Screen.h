#pragma once

#include "engine/base/Math.h"
#include "engine/system/Image.h"

namespace Engine {

/// Scripts know these by number.
enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

}  // namespace Engine

/// The screen of a virtual device: a back buffer whose size the game chooses, whatever the size of the window that
/// shows it. Positions are its pixels, counted from the bottom left. Works without a Window, except for drawing.
/// Main thread only.
namespace Engine::Screen {

int Width();
int Height();

/// Takes effect at the start of the next frame. Sizes are clamped to 1..8192, and to the device's limit for drawing
/// into. The device's screen is the window, so `fullScreen` is remembered but never takes over the desktop.
void SetResolution(int width, int height, bool fullScreen = true);
bool IsFullScreen();

/// The height in pixels that an on-screen keyboard leaves visible above it: the whole height while none is shown.
int VisibleHeight();
/// The platform's side says what share of the screen's height its on-screen keyboard covers, and 0 once it has gone.
void SetKeyboardShare(float share);

/// The way the picture stands now; never AutoRotation.
ScreenOrientation Orientation();
/// Takes effect at the start of the next frame. Turning between portrait and landscape swaps width and height.
void SetOrientation(ScreenOrientation orientation);
/// Whether AutoRotation may turn the picture to an orientation. All four are allowed at first.
bool AutoRotatesTo(ScreenOrientation orientation);
void SetAutoRotatesTo(ScreenOrientation orientation, bool allowed);
/// The player turns the device. Under AutoRotation the picture follows if it may.
void TurnDevice(ScreenOrientation heldAs);

/// Whether the display is kept from dimming and locking.
bool NeverSleeps();
void SetNeverSleeps(bool neverSleeps);

/// The OpenGL name of the back buffer (8 bits a channel, in a window's order of channels where the driver lets one be
/// drawn into, with 24 bits of depth and 8 of stencil), or 0 without a Window.
/// Ask again every frame: that is when it takes a new size. Where the driver can, it keeps the picture's top row
/// first in memory, as a window's own back buffer is; every position that GL takes or gives counts from the bottom
/// left all the same.
unsigned Framebuffer();
/// Whether the back buffer keeps its top row first in memory.
bool KeepsTopRowFirst();
/// Has the bound draw framebuffer keep its top row first in memory as well, so that a picture drawn into it covers the
/// pixels that it would cover in the back buffer: the driver works the mirrored positions out alike. False where the
/// driver cannot.
bool KeepTopRowFirst();
/// What has been drawn into the back buffer, made opaque. Empty without a Window.
Image ReadPixels();

/// Where the back buffer lies in a window of some size, from the window's bottom left: centred, as large as fits.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
Placement PlaceIn(int windowWidth, int windowHeight);
/// The screen position under a point of such a window, given from its top left. May lie outside the screen.
Vector2 FromWindow(Vector2 point, int windowWidth, int windowHeight);

/// Applies the resolution and orientation that were asked for. `Scene::Step` does it first.
void BeginFrame();
/// Starts afresh, at once, as a device with a screen of this size.
void Reset(int width, int height);
/// Frees the back buffer. The Window calls it before its context goes.
void ReleaseFramebuffer();

}  // namespace Engine::Screen
