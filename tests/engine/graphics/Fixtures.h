#pragma once

#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/RenderHooks.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/internal/SeenTriangles.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/graphics/DrawingTest.h"

namespace Testing {

using namespace Engine;
using Target = std::shared_ptr<RenderTexture>;

/// Red, green along the bottom; blue, white along the top.
inline std::shared_ptr<ImageTexture> FourColors() {
    auto texture = std::make_shared<ImageTexture>(2, 2);
    texture->SetFilter(TextureFilter::Point);
    texture->SetPixels(std::array{kRed, kGreen, kBlue, kWhite});
    return texture;
}

/// A square ground of `cells` by `cells` quads, `width` across, about the origin in the xy plane, each quad with
/// vertices of its own: a mesh of many triangles.
inline std::shared_ptr<Mesh> Grid(int cells, float width) {
    const float cell = width / static_cast<float>(cells), start = -width / 2;
    MeshData grid;
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            const float x = start + cell * static_cast<float>(column), y = start + cell * static_cast<float>(row);
            grid.AddQuadIndices(static_cast<uint32_t>(grid.positions.size()));
            grid.positions.insert(grid.positions.end(),
                                  {{x, y, 0}, {x, y + cell, 0}, {x + cell, y + cell, 0}, {x + cell, y, 0}});
        }
    }
    return Mesh::Create(std::move(grid));
}

/// A pass that draws a mesh in the colour of a GLSL expression.
inline std::string MeshPass(std::string_view color, std::string_view header = {}) {
    return fmt::format(R"(#pragma pass
{}
#include "engine/Common.glsl"
#ifdef VERTEX
void main() {{ gl_Position = ObjectToClip(a_Position); }}
#else
void main() {{ o_Color = {}; }}
#endif
)",
                       header, color);
}

/// A pass for blits; `source` is the colour read.
inline std::string BlitPass(std::string_view color, std::string_view header = {}) {
    return fmt::format(R"(#pragma pass
{}
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
void main() {{ vec4 source = texture(_MainTex, v_Uv); o_Color = {}; }}
#endif
)",
                       header, color);
}

inline std::shared_ptr<Material> MaterialOf(const std::string& text) {
    return Material::Create(Shader::Create("#pragma shader \"Test\"\n" + text));
}

/// Has cameras send all their triangles while it lives, for a test that counts what is sent or compiled.
struct AllTrianglesSent {
    AllTrianglesSent() { Gpu::SeenTriangles::SetEnabled(false); }
    ~AllTrianglesSent() { Gpu::SeenTriangles::SetEnabled(true); }
    AllTrianglesSent(const AllTrianglesSent&) = delete;
    AllTrianglesSent& operator=(const AllTrianglesSent&) = delete;
};

/// Hands each hook to a function.
struct Hooks : Behaviour, CameraHooks, VisibilityHooks {
    void OnPreCull() override { heard("pre-cull"); }
    void OnPreRender() override { heard("pre-render"); }
    void OnPostRender() override { heard("post-render"); }
    void OnWillRender(Camera&) override { heard("will-render"); }
    void OnBecameVisible() override { heard("visible"); }
    void OnBecameInvisible() override { heard("invisible"); }

    explicit Hooks(std::function<void(std::string)> listener) : heard(std::move(listener)) {}
    std::function<void(std::string)> heard;
};

/// Hooks whose OnWillRender waits for the camera to begin its picture.
struct HooksBeforeThePicture : Hooks {
    using Hooks::Hooks;
    bool IsCalledBeforeThePicture() const override { return true; }
};

struct Effect : Behaviour, ImageEffect {
    void OnRenderImage(const Target& source, const Target& destination) override { run(source, destination); }

    explicit Effect(std::function<void(const Target&, const Target&)> function) : run(std::move(function)) {}
    explicit Effect(std::shared_ptr<Material> material)
        : run([material](const Target& from, const Target& to) { Graphics::Blit(from, to, *material); }) {}
    std::function<void(const Target&, const Target&)> run;
};

/// An effect that says, while `drawsForTheNext` is set, that it does the next effect's work too.
struct CoveringEffect : Effect {
    using Effect::Effect;
    bool DrawsForTheNext() override { return drawsForTheNext; }
    bool drawsForTheNext = true;
};

/// An effect that offers its material to be drawn in place while `offers` is set.
struct InPlaceEffect : Effect {
    explicit InPlaceEffect(std::shared_ptr<Material> own) : Effect(own), material(std::move(own)) {}
    const Material* InPlaceMaterial() override { return offers ? material.get() : nullptr; }
    std::shared_ptr<Material> material;
    bool offers = true;
};

}  // namespace Testing
