#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Geometry.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    /// Draws with no display; the pictures are reached through Screen::ReadPixels.
    bool offscreen = false;
    std::string title = "Marchland";
};

/// What the context allows, read once when it is made.
struct GraphicsLimits {
    int textureSide = 0;
    int cubeSide = 0;
    int renderbufferSide = 0;
};

/// What the desktop asked of the program since the last look.
struct WindowRequests {
    bool close = false;
    bool lowMemory = false;
    std::optional<bool> focused;
    std::optional<bool> minimised;
};

/// The one window, and the OpenGL ES 3.0 context that is current on the main thread while it lives.
/// The Application owns it; a test that only needs a context may hold one itself. Nothing draws into the window
/// directly: frames go to the Screen's back buffer, which Present scales to fit.
class Window {
public:
    /// Throws std::runtime_error when no window or context can be had. The Screen takes the window's size.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The living window, or null: then there is no context and nothing may call OpenGL.
    static Window* Current();
    /// Whether this session has a display server to show a window on.
    static bool HasDisplay();
    /// Raised just before the context goes: the last moment to free what lives in it.
    static Event<>& Closing();

    bool IsOffscreen() const { return m_offscreen; }
    const GraphicsLimits& Limits() const { return m_limits; }

    /// Hands the waiting key, pointer and text events to Input, and returns the rest.
    WindowRequests PumpEvents();
    /// Shows the back buffer, centred and as large as fits. Leaves the OpenGL state as it found it.
    void Present();
    /// Tells the input method where the text being edited is, in screen pixels.
    void SetTextEntryArea(const Rect& area);
    /// Puts a new context in the old one's place, on the same window. All that lived in the old one goes with it, as
    /// when a window closes (Closing is raised first), and is made again at its next use. The driver keeps, for each
    /// context, memory that no call of ours gives back: a software one the work of as many frames as it ever ran
    /// behind by, each frame's held until that frame's place is taken again. For moments when next to nothing lives
    /// in the context, such as the return to the login screen; takes as long as compiling again what is drawn next.
    /// The new context is made before anything of the old one's is let go: where none can be had, the old one draws
    /// on with all that it holds, Closing is not raised, and the answer is false.
    bool RenewContext();
    /// For tests: the next `count` contexts asked for cannot be had, as where the driver has no memory left for one.
    static void RefuseContexts(int count);

private:
    void Open(const WindowOptions& options);
    void Close();
    /// Makes the context on the window and makes it current; reads the limits.
    void MakeContext();
    /// A new context on the window, current; null where none can be had.
    void* NewContext();
    /// Reads the limits of the current context and sets its swapping.
    void ReadLimits();
    /// Raises Closing and deletes what the window itself made in the context.
    void LetGoOfContextsObjects();
    /// Lets the context go, and all that lives in it.
    void EndContext();
    void ForwardInput(const SDL_Event& event) const;
    void HoldBackDriver();
    /// In the desktop's units; off-screen, the size that was asked for.
    std::array<int, 2> Size() const;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    /// The fence at the end of the frame before, while the driver may still be drawing it.
    void* m_frameInFlight = nullptr;
    bool m_offscreen;
    GraphicsLimits m_limits;
    std::array<int, 2> m_offscreenSize;
};

}  // namespace Engine
