#include "engine/system/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include "engine/system/Input.h"
#include "engine/system/ProcessorHold.h"
#include "engine/system/Screen.h"

namespace Engine {
namespace {

Window* currentWindow = nullptr;
/// Contexts still to be refused, for tests.
int refusedContexts = 0;

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

/// The graphics driver keeps caches in its globals. Unloading it with the context would turn them into leaks.
void KeepDriverLoaded() {
    std::vector<std::string> libraries;
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void* names) {
            static_cast<std::vector<std::string>*>(names)->emplace_back(library->dlpi_name);
            return 0;
        },
        &libraries);
    for (const std::string& library : libraries) {
        if (void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
    }
}

Key KeyAfter(Key first, int steps) {
    return static_cast<Key>(static_cast<int>(first) + steps);
}

Key ToKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return KeyAfter(Key::A, code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9) return KeyAfter(Key::Digit0, code - SDLK_0);
    if (code >= SDLK_F1 && code <= SDLK_F12) return KeyAfter(Key::F1, code - SDLK_F1);

    // clang-format off
    static constexpr std::pair<SDL_Keycode, Key> kNamedKeys[] = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return}, {SDLK_TAB, Key::Tab}, {SDLK_SPACE, Key::Space},
        {SDLK_BACKSPACE, Key::Backspace}, {SDLK_DELETE, Key::Delete}, {SDLK_INSERT, Key::Insert},
        {SDLK_HOME, Key::Home}, {SDLK_END, Key::End}, {SDLK_PAGEUP, Key::PageUp}, {SDLK_PAGEDOWN, Key::PageDown},
        {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right}, {SDLK_UP, Key::Up}, {SDLK_DOWN, Key::Down},
        {SDLK_LSHIFT, Key::LeftShift}, {SDLK_RSHIFT, Key::RightShift},
        {SDLK_LCTRL, Key::LeftControl}, {SDLK_RCTRL, Key::RightControl},
        {SDLK_LALT, Key::LeftAlt}, {SDLK_RALT, Key::RightAlt},
        {SDLK_LGUI, Key::LeftCommand}, {SDLK_RGUI, Key::RightCommand},
    };
    // clang-format on
    const auto* named = std::ranges::find(kNamedKeys, code, &std::pair<SDL_Keycode, Key>::first);
    return named == std::end(kNamedKeys) ? Key::None : named->second;
}

std::optional<MouseButton> ToButton(int button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

/// The system's finger ids are arbitrary. Ours are the lowest that is free, so that a lone finger is always 0.
class FingerIds {
public:
    int Add(SDL_FingerID finger) {
        auto slot = std::ranges::find(m_slots, std::optional<SDL_FingerID>());
        if (slot == m_slots.end()) slot = m_slots.emplace(slot);
        *slot = finger;
        return static_cast<int>(slot - m_slots.begin());
    }

    /// None for a finger that was not seen to land.
    std::optional<int> Find(SDL_FingerID finger) const {
        const auto slot = std::ranges::find(m_slots, std::optional(finger));
        if (slot == m_slots.end()) return std::nullopt;
        return static_cast<int>(slot - m_slots.begin());
    }

    void Release(int id) { m_slots[id].reset(); }

private:
    std::vector<std::optional<SDL_FingerID>> m_slots;
};

/// A finger that landed off the picture, or before the window was there to see it, moves and lifts unseen.
void ForwardFinger(const SDL_TouchFingerEvent& event, Vector2 position, bool onPicture) {
    static FingerIds ids;
    const std::optional<int> known = ids.Find(event.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        if (!known && onPicture) Input::Inject::TouchDown(ids.Add(event.fingerId), position);
        return;
    }
    if (!known) return;
    Input::Inject::TouchMove(*known, position);
    if (event.type == SDL_FINGERUP) {
        Input::Inject::TouchUp(*known);
        ids.Release(*known);
    }
}

void NoteRequest(const SDL_WindowEvent& event, WindowRequests& requests) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            requests.focused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            requests.focused = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            requests.minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            requests.minimised = false;
            break;
        default:
            break;
    }
}

}  // namespace

Window::Window(const WindowOptions& options)
    : m_offscreen(options.offscreen), m_offscreenSize{options.width, options.height} {
    if (currentWindow) throw std::logic_error("There is already a window");
    try {
        Open(options);
    } catch (...) {
        Close();
        throw;
    }
    currentWindow = this;
    Screen::Reset(options.width, options.height);
}

Window::~Window() {
    EndContext();
    currentWindow = nullptr;
    Close();
    // What runs without a window has no driver to wait for, nor a reason to keep to one processor.
    ProcessorHold::LetGo();
}

Window* Window::Current() {
    return currentWindow;
}

bool Window::HasDisplay() {
    return std::ranges::any_of(std::array{"DISPLAY", "WAYLAND_DISPLAY"}, [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    });
}

Event<>& Window::Closing() {
    static Event<> closing;
    return closing;
}

void Window::Open(const WindowOptions& options) {
    // Left to itself, SDL would fall back on a window that nobody can see.
    if (!m_offscreen && !HasDisplay()) throw std::runtime_error("There is no display to open a window on");

    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (m_offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) Fail("Cannot start the video system");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    // Off-screen nothing is drawn into the window itself, but the driver gives it pixels of its own to that size.
    const int width = m_offscreen ? 1 : options.width;
    const int height = m_offscreen ? 1 : options.height;
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) Fail("Cannot open a window");
    MakeContext();
    KeepDriverLoaded();
}

void Window::MakeContext() {
    m_context = NewContext();
    if (!m_context) Fail("Cannot make an OpenGL ES 3.0 context");
    ReadLimits();
}

void* Window::NewContext() {
    if (refusedContexts > 0) {
        --refusedContexts;
        SDL_SetError("The context was refused");
        return nullptr;
    }
    return SDL_GL_CreateContext(m_window);
}

void Window::RefuseContexts(int count) {
    refusedContexts = std::max(count, 0);
}

void Window::ReadLimits() {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_limits.textureSide);
    glGetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &m_limits.cubeSide);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &m_limits.renderbufferSide);
    SDL_GL_SetSwapInterval(1);
}

void Window::LetGoOfContextsObjects() {
    Closing().Raise();
    if (m_frameInFlight) glDeleteSync(static_cast<GLsync>(std::exchange(m_frameInFlight, nullptr)));
    Screen::ReleaseFramebuffer();
}

void Window::EndContext() {
    LetGoOfContextsObjects();
    if (m_context) SDL_GL_DeleteContext(std::exchange(m_context, nullptr));
}

bool Window::RenewContext() {
    // Made first, so that a failure lets nothing go: what was forgotten would have been made again beside the old
    // objects, which only the old context's end deletes.
    void* const fresh = NewContext();
    SDL_GL_MakeCurrent(m_window, m_context);
    if (!fresh) return false;
    LetGoOfContextsObjects();
    SDL_GL_MakeCurrent(m_window, fresh);
    SDL_GL_DeleteContext(std::exchange(m_context, fresh));
    ReadLimits();
    return true;
}

void Window::Close() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_Quit();
}

WindowRequests Window::PumpEvents() {
    WindowRequests requests;
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT)
            requests.close = true;
        else if (event.type == SDL_APP_LOWMEMORY)
            requests.lowMemory = true;
        else if (event.type != SDL_WINDOWEVENT)
            ForwardInput(event);
        else if (!m_offscreen)
            NoteRequest(event.window, requests);
    }
    return requests;
}

void Window::ForwardInput(const SDL_Event& event) const {
    namespace Inject = Input::Inject;
    const auto [width, height] = Size();
    const auto onScreen = [&](auto x, auto y) { return Screen::FromWindow(Vector2(x, y), width, height); };
    // The bars beside or above the picture show nothing of the game's, so nothing begins there: a click, a finger or a
    // turn of the wheel there would reach what lies beyond the picture's edge. One already down may go on over them.
    const auto onPicture = [](Vector2 point) {
        return point.x >= 0 && point.y >= 0 && point.x <= Screen::Width() && point.y <= Screen::Height();
    };

    switch (event.type) {
        case SDL_KEYDOWN:
            return Inject::KeyDown(ToKey(event.key.keysym.sym));
        case SDL_KEYUP:
            return Inject::KeyUp(ToKey(event.key.keysym.sym));
        case SDL_TEXTINPUT:
            return Inject::Text(event.text.text);
        case SDL_TEXTEDITING:
            return Inject::Composition(event.edit.text);
        case SDL_MOUSEMOTION:
            return Inject::MouseMove(onScreen(event.motion.x, event.motion.y));
        case SDL_MOUSEWHEEL:
            if (onPicture(onScreen(event.wheel.mouseX, event.wheel.mouseY))) Inject::Wheel(event.wheel.preciseY);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const auto button = ToButton(event.button.button)) {
                const Vector2 position = onScreen(event.button.x, event.button.y);
                Inject::MouseMove(position);
                if (event.type == SDL_MOUSEBUTTONUP)
                    Inject::MouseUp(*button);
                else if (onPicture(position))
                    Inject::MouseDown(*button);
            }
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // A touch pad reports fingers too, but they are not on the picture.
            if (SDL_GetTouchDeviceType(event.tfinger.touchId) == SDL_TOUCH_DEVICE_DIRECT) {
                const Vector2 position = onScreen(event.tfinger.x * width, event.tfinger.y * height);
                ForwardFinger(event.tfinger, position, onPicture(position));
            }
            return;
        default:
            return;
    }
}

void Window::Present() {
    if (m_offscreen) return HoldBackDriver();

    GLint read = 0;
    GLint draw = 0;
    GLboolean mask[4];
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);

    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    const Screen::Placement place = Screen::PlaceIn(width, height);
    constexpr GLfloat kBlack[] = {0, 0, 0, 1};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Screen::Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Bars are cleared only where the picture leaves some; a picture of the window's own size is copied texel for
    // texel, which filtering would only make slower.
    const bool fills = place.x == 0 && place.y == 0 && place.width == width && place.height == height;
    if (!fills) glClearBufferfv(GL_COLOR, 0, kBlack);
    const bool sameSize = place.width == Screen::Width() && place.height == Screen::Height();
    glBlitFramebuffer(0, 0, Screen::Width(), Screen::Height(), place.x, place.y, place.x + place.width,
                      place.y + place.height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(m_window);
    HoldBackDriver();

    if (scissored) glEnable(GL_SCISSOR_TEST);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
}

void Window::HoldBackDriver() {
    // A driver may take frames faster than it draws them, keeping each one's work until it has, so that a software
    // one grows by hundreds of megabytes: let it draw this frame while the next is made, and no further ahead.
    constexpr GLuint64 kPatienceNs = 5'000'000'000;
    GLsync const thisFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (GLsync const lastFrame = static_cast<GLsync>(m_frameInFlight)) {
        glClientWaitSync(lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, kPatienceNs);
        glDeleteSync(lastFrame);
    }
    glFlush();
    m_frameInFlight = thisFrame;
}

std::array<int, 2> Window::Size() const {
    if (m_offscreen) return m_offscreenSize;
    std::array<int, 2> size{};
    SDL_GetWindowSize(m_window, &size[0], &size[1]);
    return size;
}

void Window::SetTextEntryArea(const Rect& area) {
    const auto [width, height] = Size();
    const Screen::Placement place = Screen::PlaceIn(width, height);
    // A field may lie anywhere, or nowhere; the rectangle is in ints, so a place far off or not a number is kept near.
    const auto scaled = [&](float pixels) {
        const float value = pixels * static_cast<float>(place.width) / static_cast<float>(Screen::Width());
        return std::isfinite(value) ? static_cast<int>(std::clamp(value, -1e6f, 1e6f)) : 0;
    };
    const SDL_Rect rectangle{place.x + scaled(area.x), height - place.y - scaled(area.y + area.height),
                             scaled(area.width), scaled(area.height)};
    SDL_SetTextInputRect(&rectangle);
}

}  // namespace Engine
