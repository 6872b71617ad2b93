#pragma once

#include <span>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/system/Key.h"

namespace Engine {

enum class MouseButton { Left, Right, Middle };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    /// Screen pixels from the bottom left. When the screen takes another size, a finger keeps its point of the picture.
    Vector2 position{};
    /// The move since the last frame.
    Vector2 delta{};
    /// One of the two fingers that stand for the mouse wheel. They are for the camera: widgets ignore them.
    bool fromWheel = false;
};

/// One step of typing: a key going down (again and again while it is held), or else some text.
struct Keystroke {
    Key key = Key::None;
    std::string text;
    bool shift = false;
    /// Control or command.
    bool control = false;
    bool alt = false;
};

}  // namespace Engine

/// Keys, mouse, text and touches as they stand in this frame. Main thread only.
///
/// The left button and finger 0 are one thing seen two ways. Nothing goes down and up within a frame: the release,
/// and everything after it, waits for the next; and a finger that lands after one has left waits for a frame in which
/// the one that left is gone, so that two taps never read as one touch. The wheel also shows as a two-finger pinch
/// round the pointer.
namespace Engine::Input {

bool IsHeld(Key key);
bool WasPressed(Key key);
bool WasReleased(Key key);
/// Whether any key or mouse button is held.
bool IsAnyHeld();

bool IsHeld(MouseButton button);
bool WasPressed(MouseButton button);
bool WasReleased(MouseButton button);
/// Screen pixels from the bottom left.
Vector2 MousePosition();
/// Notches turned in this frame; positive away from the player.
float WheelDelta();

/// The fingers on the screen, oldest first. One that was lifted stays for that frame, as Ended or Canceled.
std::span<const Touch> Touches();

/// What was typed in this frame, in order.
std::span<const Keystroke> Keystrokes();
/// The text that an input method is still composing.
const std::string& Composition();
/// Lets the desktop's input method send text. A text field turns it on while it has the focus.
void SetTextEntry(bool active);
/// Where that field is, in screen pixels, so that the input method can stand beside it.
void SetTextEntryArea(const Rect& area);

/// Takes in the events that are waiting. `Scene::Step` does it first.
void BeginFrame();
/// Forgets everything, held or waiting.
void Reset();

/// Where events come in, from the Window or from a test. They show from the next frame on.
namespace Inject {

/// For a key that is already held, this is a repeat.
void KeyDown(Key key);
void KeyUp(Key key);
void Text(std::string text);
void Composition(std::string text);

void MouseMove(Vector2 position);
void MouseDown(MouseButton button);
void MouseUp(MouseButton button);
void Wheel(float notches);

void TouchDown(int fingerId, Vector2 position);
void TouchMove(int fingerId, Vector2 position);
void TouchUp(int fingerId);

/// Lets go of every key and button and cancels every touch, as when the window loses the focus.
void ReleaseAll();

}  // namespace Inject

}  // namespace Engine::Input
