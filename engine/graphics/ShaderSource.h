#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/graphics/RenderState.h"

namespace Engine {

/// A fault in a shader's directives; the text starts with the line.
class ShaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A shader file taken apart; needs no GL context. docs/shaders.md has the whole format. In short:
///
///     #pragma shader "Sample/Glow"
///     #pragma queue Transparent
///     #pragma property _Color color 1 1 1 1
///     #pragma property _MainTex texture white
///     #include "engine/Common.glsl"
///     VARYING vec2 v_Uv;                 // code before the first pass belongs to all
///     #pragma pass
///     #pragma blend SrcAlpha One
///     #pragma depth-write off
///     #ifdef VERTEX
///     void main() { v_Uv = a_Uv0.xy; gl_Position = ObjectToClip(a_Position); }
///     #else
///     uniform sampler2D _MainTex;
///     void main() { o_Color = texture(_MainTex, v_Uv); }
///     #endif
///
/// Every name that the preprocessor tests and the file does not define is a keyword.
struct ShaderSource {
    struct Property {
        std::string name;
        bool isTexture = false;
        Vector4 value{0.0f};  ///< For a texture, the colour that it samples as while none is set.
    };

    struct Pass {
        std::string name;
        RenderState state;
        bool castsShadow = false;  ///< Draws into the shadow map, and only there.
        std::string code;
    };

    /// The passes used while the global maximum level of detail is at least `lod`.
    struct Level {
        int lod = 0;
        std::vector<Pass> passes;
    };

    /// Gives the text of an included file, or nothing.
    using IncludeReader = std::function<std::optional<std::string>(std::string_view path)>;

    std::string name;
    int queue = RenderQueue::kOpaque;
    std::vector<std::pair<std::string, std::string>> tags;
    std::vector<Property> properties;
    std::vector<Level> levels;  ///< Most detailed first; never empty.

    /// Includes are taken from the engine's own shaders. Throws ShaderError.
    static ShaderSource Parse(std::string_view text);

    /// Pastes in the files that `read` knows, each once, and leaves the other includes standing.
    static std::string ExpandIncludes(std::string_view text, const IncludeReader& read);
};

}  // namespace Engine
