#pragma once

namespace Engine::Gui {

/// Distances inwards from the four sides of a box.
struct Edges {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    bool operator==(const Edges&) const = default;
};

}  // namespace Engine::Gui
