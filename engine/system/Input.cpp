/*
 * Turns a stream of injected events into a picture of the input that holds still for a whole
 * frame. The Inject functions only queue closures; BeginFrame ages the last frame's state, then
 * runs the closures in order until one answers false. That one and all behind it stay queued, so
 * order is kept and a press and its release fall in different frames. The wheel pinch is advanced
 * last, on the touches those events left. Queries read the shared `state`, so BeginFrame must run
 * once a frame before them.
 */
#include "engine/system/Input.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <functional>
#include <utility>

#include <SDL.h>

#include "engine/system/Screen.h"
#include "engine/system/WheelPinch.h"
#include "engine/system/Window.h"

namespace Engine::Input {
namespace {

/// Keys or buttons. Each changes at most once a frame.
template <typename Id, std::size_t Count>
class Switches {
public:
    bool IsHeld(Id id) const { return m_held.test(Index(id)); }
    bool IsAnyHeld() const { return m_held.any(); }
    bool Changed(Id id) const { return m_changed.test(Index(id)); }
    bool AnyChanged() const { return m_changed.any(); }
    bool WasPressed(Id id) const { return Changed(id) && IsHeld(id); }
    bool WasReleased(Id id) const { return Changed(id) && !IsHeld(id); }

    /// False when the change must wait for the next frame.
    bool Set(Id id, bool held) {
        // Nothing to do counts as done, so a repeated key-down passes and a stray key-up doesn't
        // block the queue.
        if (IsHeld(id) == held) return true;
        // A key pressed in this frame refuses its release until BeginFrame clears the change;
        // flipping it twice would hide the press.
        if (Changed(id)) return false;
        m_held.flip(Index(id));
        m_changed.set(Index(id));
        return true;
    }

    // Marks what was held as changed, so it reads as released. It skips the check in Set, so the
    // caller must make sure that nothing has changed yet in this frame.
    void ReleaseAll() { m_changed |= std::exchange(m_held, {}); }
    void BeginFrame() { m_changed.reset(); }

private:
    static std::size_t Index(Id id) { return static_cast<std::size_t>(id); }

    std::bitset<Count> m_held;
    std::bitset<Count> m_changed;
};

struct State {
    /// Each applies one event, or answers false to be tried again next frame.
    std::deque<std::function<bool()>> waiting;
    Switches<Key, static_cast<std::size_t>(Key::Count)> keys;
    Switches<MouseButton, 3> buttons;
    Vector2 mouse{};
    float wheel = 0;
    std::vector<Touch> touches;
    /// A finger left in the last frame: one that lands now waits a frame, so that a frame with it up lies between.
    bool justLifted = false;
    WheelPinch pinch;
    std::vector<Keystroke> keystrokes;
    std::string composition;
    /// The screen's size in pixels that the positions above are measured in; none before the first frame.
    Vector2 screen{};
} state;

constexpr int kMouseFinger = 0;

// The closure runs in a later BeginFrame, perhaps several times if it answers false, so it must
// change nothing that would spoil a retry before refusing.
void Queue(std::function<bool()> event) {
    state.waiting.push_back(std::move(event));
}

Vector2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

/// A position measured on a screen of another size, as one injected before the screen took a new size, on the screen
/// as it is: the same point of the picture.
Vector2 OnScreen(Vector2 position, Vector2 measuredOn) {
    // Without two known sizes there is nothing to scale by. Otherwise x = 960 on a screen 1920
    // wide becomes 640 on one 1280 wide.
    if (measuredOn == state.screen || measuredOn.x <= 0 || measuredOn.y <= 0 || state.screen.x <= 0) return position;
    return position * state.screen / measuredOn;
}

/// Carries what is held over to a screen that has taken another size since the last frame.
void FollowScreen() {
    const Vector2 now = ScreenSize();
    // The new size is stored even on the first frame, when there is no earlier one to scale from.
    const Vector2 before = std::exchange(state.screen, now);
    if (before == now || before.x <= 0 || before.y <= 0) return;
    for (Touch& touch : state.touches) touch.position = touch.position * now / before;
    state.mouse = state.mouse * now / before;
}

bool IsLifted(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

// The pointer is into the vector, so it holds only until a touch is added or erased.
Touch* FindTouch(int fingerId) {
    const auto found = std::ranges::find(state.touches, fingerId, &Touch::fingerId);
    return found == state.touches.end() ? nullptr : &*found;
}

bool Press(int fingerId, Vector2 position) {
    // A real finger takes precedence over the wheel's pinch: the pinch is told to stop, and the
    // press is retried each frame until it is no longer busy.
    if (state.pinch.IsBusy()) {
        state.pinch.Interrupt();
        return false;
    }
    // A finger that is already down absorbs the press. One lifted in this frame is still listed,
    // so the press waits until it is gone.
    if (const Touch* touch = FindTouch(fingerId)) return !IsLifted(*touch);
    // Two taps that came in one frame, or a frame apart, would otherwise read as one long touch.
    if (state.justLifted) return false;

    state.touches.push_back({fingerId, TouchPhase::Began, position});
    if (fingerId == kMouseFinger) {
        state.mouse = position;
        // Set can't refuse here: the left button changes only with finger 0, and a new landing
        // comes at least two frames after the last one left.
        state.buttons.Set(MouseButton::Left, true);
    }
    return true;
}

bool Move(int fingerId, Vector2 position) {
    // Without such a touch, as when the mouse hovers, only the pointer moves. An unchanged
    // position leaves the phase alone.
    if (Touch* touch = FindTouch(fingerId); touch && touch->position != position) {
        // Where a finger lands and where it leaves must both be seen.
        if (touch->phase == TouchPhase::Began || IsLifted(*touch)) return false;
        // Several moves in a frame add up: from 10 to 14 and then to 20 gives a delta of 10.
        touch->delta += position - touch->position;
        touch->position = position;
        touch->phase = TouchPhase::Moved;
    }
    if (fingerId == kMouseFinger) state.mouse = position;
    return true;
}

bool Lift(int fingerId) {
    Touch* touch = FindTouch(fingerId);
    if (!touch || IsLifted(*touch)) return true;
    // The landing must be seen for a frame before the touch can end.
    if (touch->phase == TouchPhase::Began) return false;

    touch->phase = TouchPhase::Ended;
    if (fingerId == kMouseFinger) state.buttons.Set(MouseButton::Left, false);
    return true;
}

void Type(Key key, std::string text) {
    // Modifiers are read when the event is applied, so a control key queued before a letter counts
    // for that letter.
    const auto either = [](Key left, Key right) { return IsHeld(left) || IsHeld(right); };
    state.keystrokes.push_back({
        .key = key,
        .text = std::move(text),
        .shift = either(Key::LeftShift, Key::RightShift),
        .control = either(Key::LeftControl, Key::RightControl) || either(Key::LeftCommand, Key::RightCommand),
        .alt = either(Key::LeftAlt, Key::RightAlt),
    });
}

}  // namespace

bool IsHeld(Key key) {
    return state.keys.IsHeld(key);
}
bool WasPressed(Key key) {
    return state.keys.WasPressed(key);
}
bool WasReleased(Key key) {
    return state.keys.WasReleased(key);
}
bool IsAnyHeld() {
    // Finger 0 counts through the left button; other fingers don't.
    return state.keys.IsAnyHeld() || state.buttons.IsAnyHeld();
}

bool IsHeld(MouseButton button) {
    return state.buttons.IsHeld(button);
}
bool WasPressed(MouseButton button) {
    return state.buttons.WasPressed(button);
}
bool WasReleased(MouseButton button) {
    return state.buttons.WasReleased(button);
}
Vector2 MousePosition() {
    return state.mouse;
}
float WheelDelta() {
    return state.wheel;
}

// The span views live state and is no longer valid after the next BeginFrame or Reset.
std::span<const Touch> Touches() {
    return state.touches;
}
std::span<const Keystroke> Keystrokes() {
    return state.keystrokes;
}
const std::string& Composition() {
    return state.composition;
}

void SetTextEntry(bool active) {
    if (!active) state.composition.clear();
    // Without a window SDL isn't called, but the composition is still cleared.
    if (Window::Current()) active ? SDL_StartTextInput() : SDL_StopTextInput();
}

void SetTextEntryArea(const Rect& area) {
    if (Window* window = Window::Current()) window->SetTextEntryArea(area);
}

void BeginFrame() {
    state.keys.BeginFrame();
    state.buttons.BeginFrame();
    state.keystrokes.clear();
    state.wheel = 0;
    // Must come before the erase below, which removes the evidence. A finger lifted in frame 1
    // sets this in frame 2, so the next can land in frame 3. Wheel fingers delay nobody.
    state.justLifted =
        std::ranges::any_of(state.touches, [](const Touch& touch) { return IsLifted(touch) && !touch.fromWheel; });
    std::erase_if(state.touches, [](const Touch& touch) { return IsLifted(touch) || touch.fromWheel; });
    for (Touch& touch : state.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.delta = {};
    }
    // Comes before the events, since OnScreen scales their positions to the size stored here.
    FollowScreen();

    while (!state.waiting.empty() && state.waiting.front()()) state.waiting.pop_front();
    state.pinch.Advance(state.touches);
}

void Reset() {
    state = {};
}

namespace Inject {

void KeyDown(Key key) {
    // None marks a keystroke that carries text, so it can't also be a key.
    if (key == Key::None) return;
    Queue([key] {
        // The key is set before the keystroke is recorded, so a refused press records nothing and
        // a retry doesn't type twice. A repeat adds a keystroke without a new press.
        if (!state.keys.Set(key, true)) return false;
        Type(key, {});
        return true;
    });
}

void KeyUp(Key key) {
    Queue([key] { return state.keys.Set(key, false); });
}

void Text(std::string text) {
    Queue([text = std::move(text)] {
        // Committed text replaces what was being composed.
        state.composition.clear();
        Type(Key::None, text);
        return true;
    });
}

void Composition(std::string text) {
    Queue([text = std::move(text)] {
        state.composition = text;
        return true;
    });
}

void MouseMove(Vector2 position) {
    TouchMove(kMouseFinger, position);
}

void MouseDown(MouseButton button) {
    Queue([button] {
        // The pointer is read when the event is applied, so moves queued earlier have already
        // counted. Right and middle have no touch.
        return button == MouseButton::Left ? Press(kMouseFinger, state.mouse) : state.buttons.Set(button, true);
    });
}

void MouseUp(MouseButton button) {
    Queue([button] { return button == MouseButton::Left ? Lift(kMouseFinger) : state.buttons.Set(button, false); });
}

void Wheel(float notches) {
    Queue([notches] {
        state.wheel += notches;
        // Only with no finger down does the wheel pinch. The pinch's own fingers were erased at
        // the start of the frame, so they don't stop further notches.
        if (state.touches.empty() && notches != 0) state.pinch.Turn(notches, state.mouse);
        return true;
    });
}

void TouchDown(int fingerId, Vector2 position) {
    // The size is taken at injection and compared when the event is applied, as the screen may
    // change in between.
    Queue([=, measuredOn = ScreenSize()] { return Press(fingerId, OnScreen(position, measuredOn)); });
}

void TouchMove(int fingerId, Vector2 position) {
    Queue([=, measuredOn = ScreenSize()] { return Move(fingerId, OnScreen(position, measuredOn)); });
}

void TouchUp(int fingerId) {
    Queue([=] { return Lift(fingerId); });
}

void ReleaseAll() {
    Queue([] {
        const auto justLanded = [](const Touch& touch) { return touch.phase == TouchPhase::Began; };
        // Waits for a frame without fresh changes, so that a press just applied is seen before it
        // is released.
        if (state.keys.AnyChanged() || state.buttons.AnyChanged() || std::ranges::any_of(state.touches, justLanded))
            return false;
        state.keys.ReleaseAll();
        state.buttons.ReleaseAll();
        state.pinch.Interrupt();
        // Cancelled touches stay listed for this frame, and the next BeginFrame removes them.
        for (Touch& touch : state.touches)
            if (!IsLifted(touch)) touch.phase = TouchPhase::Canceled;
        return true;
    });
}

}  // namespace Inject

}  // namespace Engine::Input
