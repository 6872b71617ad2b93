#pragma once

#include <string_view>

namespace Engine::Gui {

/// What can happen to a control. A touch selects it; keys then go to it until something else is touched.
// clang-format off
enum class ControlEvent {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop, Scroll, UpdateSelected, Select, Deselect,
    Move, InitializePotentialDrag, BeginDrag, EndDrag, Submit, Cancel,
};
// clang-format on

inline constexpr std::string_view kControlEventNames =
    "PointerEnter PointerExit PointerDown PointerUp PointerClick Drag Drop Scroll UpdateSelected Select Deselect Move "
    "InitializePotentialDrag BeginDrag EndDrag Submit Cancel";

/// Implemented by a behaviour that wants to hear, while it is enabled, of the control on its object.
class ControlListener {
public:
    virtual void OnControlEvent(ControlEvent event) = 0;

protected:
    ~ControlListener() = default;
};

}  // namespace Engine::Gui
