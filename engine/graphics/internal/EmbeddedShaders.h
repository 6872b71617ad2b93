#pragma once

#include <span>
#include <string_view>

namespace Engine {

struct EmbeddedShader {
    std::string_view path;  ///< Relative to shaders/.
    std::string_view text;
};

/// Every .shader and .glsl file under shaders/, as it was when the program was built.
std::span<const EmbeddedShader> EmbeddedShaders();

}  // namespace Engine
