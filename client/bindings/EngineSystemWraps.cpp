#include <algorithm>
#include <iterator>

#include "client/bindings/Wrap.h"
#include "engine/base/Geometry.h"
#include "engine/script/ArgumentError.h"
#include "engine/system/Input.h"
#include "engine/system/Preferences.h"
#include "engine/system/Screen.h"

using namespace Engine;
using Script::ThrowArgumentError;

namespace {

/// What a script asks to have done to a bound event.
enum class EventOperation { None = 0, Add = 1, Remove = 2 };

// clang-format off
constexpr std::string_view kKeyNames[] = {
    "None",
    "Escape", "Return", "Tab", "Space", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "LeftCommand", "RightCommand",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

Key KeyNamed(std::string_view name) {
    const auto* found = std::ranges::find(kKeyNames, name);
    if (found == std::end(kKeyNames)) ThrowArgumentError(1, fmt::format("no key is named '{}'", name));
    return static_cast<Key>(found - kKeyNames);
}

MouseButton Button(int number) {
    if (number < 0 || number > static_cast<int>(MouseButton::Middle)) {
        ThrowArgumentError(1, fmt::format("there is no mouse button {}", number));
    }
    return static_cast<MouseButton>(number);
}

/// Position, movement since the last frame, phase and finger.
std::tuple<Vector2, Vector2, int, int> TouchAt(int index) {
    const auto touches = Input::Touches();
    if (index < 0 || index >= std::ssize(touches)) ThrowArgumentError(1, fmt::format("there is no touch {}", index));
    const Touch& touch = touches[index];
    return {touch.position, touch.delta, static_cast<int>(touch.phase), touch.fingerId};
}

}  // namespace

namespace Engine_InputWrap {

void Register(Binder& lua) {
    lua.Library("Input")
        .Function("IsKeyHeld", [](std::string_view key) { return Input::IsHeld(KeyNamed(key)); })
        .Function("WasKeyPressed", [](std::string_view key) { return Input::WasPressed(KeyNamed(key)); })
        .Function("WasKeyReleased", [](std::string_view key) { return Input::WasReleased(KeyNamed(key)); })
        .Function("IsButtonHeld", [](int button) { return Input::IsHeld(Button(button)); })
        .Function("WasButtonPressed", [](int button) { return Input::WasPressed(Button(button)); })
        .Function("WasButtonReleased", [](int button) { return Input::WasReleased(Button(button)); })
        .Function("Touch", TouchAt)
        .Variable("touchCount", [] { return static_cast<int>(Input::Touches().size()); })
        .Variable("isAnyHeld", Input::IsAnyHeld)
        .Variable("mousePosition", Input::MousePosition)
        .Variable("wheelDelta", Input::WheelDelta);
}

const Wrap kWrap("Engine", "Input", &Register);

}  // namespace Engine_InputWrap

namespace Engine_RectWrap {

void Register(Binder& lua) {
    lua.Class<Rect>("Rect")
        .Function("New",
                  [](float x, float y, float width, float height) {
                      return Rect{x, y, width, height};
                  })
        .Function("Contains", &Rect::Contains)
        .Function("Overlaps", &Rect::Overlaps)
        .Function("Intersection", &Rect::Intersection)
        .Function("Union", &Rect::Union)
        .Function("__eq", [](const Rect& a, const Rect& b) { return a == b; })
        .Function("__tostring",
                  [](const Rect& r) { return fmt::format("({}, {}, {} x {})", r.x, r.y, r.width, r.height); })
        .Variable("x", &Rect::x)
        .Variable("y", &Rect::y)
        .Variable("width", &Rect::width)
        .Variable("height", &Rect::height)
        .Variable("xMax", &Rect::XMax)
        .Variable("yMax", &Rect::YMax)
        .Variable("min", &Rect::Min)
        .Variable("max", &Rect::Max)
        .Variable("size", &Rect::Size)
        .Variable("center", &Rect::Center);
}

const Wrap kWrap("Engine", "Rect", &Register);

}  // namespace Engine_RectWrap

namespace Engine_PreferencesWrap {

void Register(Binder& lua) {
    lua.Library("Preferences")
        .Function("GetInt", Preferences::GetInt)
        .Function("GetFloat", Preferences::GetFloat)
        .Function("GetString", Preferences::GetString)
        .Function("SetInt", Preferences::SetInt)
        .Function("SetFloat", Preferences::SetFloat)
        .Function("SetString", Preferences::SetString)
        .Function("HasKey", Preferences::HasKey)
        .Function("DeleteKey", Preferences::DeleteKey)
        .Function("DeleteAll", Preferences::DeleteAll);
}

const Wrap kWrap("Engine", "Preferences", &Register);

}  // namespace Engine_PreferencesWrap

namespace Engine_ScreenOrientationWrap {

void Register(Binder& lua) {
    using enum ScreenOrientation;
    lua.Enumeration<ScreenOrientation>("ScreenOrientation", {{"Portrait", Portrait},
                                                             {"PortraitUpsideDown", PortraitUpsideDown},
                                                             {"LandscapeLeft", LandscapeLeft},
                                                             {"LandscapeRight", LandscapeRight},
                                                             {"AutoRotation", AutoRotation}});
}

const Wrap kWrap("Engine", "ScreenOrientation", &Register);

}  // namespace Engine_ScreenOrientationWrap

namespace Runtime_EventOperationWrap {

void Register(Binder& lua) {
    using enum EventOperation;
    lua.Enumeration<EventOperation>("EventOperation", {{"None", None}, {"Add", Add}, {"Remove", Remove}});
}

const Wrap kWrap("Runtime", "EventOperation", &Register);

}  // namespace Runtime_EventOperationWrap
