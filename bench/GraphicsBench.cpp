/*
 * Compares the engine's drawing of a wall of cubes with bare GL, once with a draw for each of 1000
 * cubes and once with 5000 instances. Cubes opens the window and works out the places, matrices
 * and colours that both sides use; BareCubes takes its view from it and sets up the GL state, so a
 * Cubes must exist first. All four bodies hand their frame to Bench::TimeFrames.
 */
#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include "bench/Comparison.h"
#include "bench/Fill.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Screen.h"
#include "engine/system/Window.h"

namespace {

using namespace Engine;

constexpr int kDraws = 1000;
constexpr int kInstances = 5000;

/// A wall of small, differently coloured cubes in front of a camera, at 1280x720.
struct Cubes {
    explicit Cubes(int count) {
        camera->GetTransform().SetPosition({0, 0, -10});
        // Rounded up so that the grid holds every cube: 1000 cubes take 32 columns. Cube 33 is
        // then in column 1 and row 1, its cell is (0.03125, 0.03125), and it stands at x =
        // -0.46875 * 18 = -8.4375 and y = -4.6875.
        const int columns = Math::CeilToInt(std::sqrt(count));
        for (int i = 0; i < count; ++i) {
            const Vector2 cell = Vector2(i % columns, i / columns) / static_cast<float>(columns);
            positions.emplace_back((cell - 0.5f) * Vector2(18, 10), 0);
            matrices.push_back(Math::Compose(positions.back(), kTurn, kSize));
            colors.emplace_back(cell, 0.5f, 1);
        }
    }
    // Runs before the members are destroyed, so the scene is emptied while the window is still
    // open.
    ~Cubes() { Scene::Reset(); }

    static inline const Quaternion kTurn = Math::FromEuler(20, 30, 0);
    static inline const Vector3 kSize{0.08f};

    // Members are initialised in the order they are declared, so the window is open before the
    // camera is created.
    Window window{{.offscreen = true}};
    Handle<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    std::vector<Vector3> positions;
    std::vector<Matrix4> matrices;
    std::vector<Vector4> colors;
};

/// The same cubes in bare GL, with everything that can be set up once set up once.
class BareCubes {
public:
    /// `input` is how the shader gets a cube's matrix and colour: "uniform" or "in".
    BareCubes(const Cubes& cubes, const std::string& input) {
        // With "in" the shader declares "in mat4 model;in vec4 color;", which PerInstance feeds.
        // With "uniform" the caller sets both values before each draw.
        program = Bench::UseBareProgram(
            "layout(location = 0) in vec3 position; uniform mat4 viewProjection; out vec4 tint;" + input +
                " mat4 model;" + input + " vec4 color;" +
                "void main() { tint = color; gl_Position = viewProjection * (model * vec4(position, 1.0)); }",
            "in vec4 tint; out vec4 result; void main() { result = tint; }");
        const Matrix4 viewProjection = cubes.camera->ProjectionMatrix() * cubes.camera->ViewMatrix();
        // Sets the uniform of the current program, which UseBareProgram has just made current. The
        // camera stays where it is, so once is enough.
        glUniformMatrix4fv(glGetUniformLocation(program, "viewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));

        GLuint vertexArray = 0;
        glGenVertexArrays(1, &vertexArray);
        // Bound before the uploads, because the vertex array records the index buffer and the
        // attribute pointers. It stays bound for all later draws.
        glBindVertexArray(vertexArray);
        Upload(GL_ELEMENT_ARRAY_BUFFER, Mesh::Cube()->Data().indices);
        Upload(GL_ARRAY_BUFFER, Mesh::Cube()->Data().positions);
        glEnableVertexAttribArray(0);
        // Reads from the buffer bound last to GL_ARRAY_BUFFER, so the positions must be uploaded
        // right before.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

        glBindFramebuffer(GL_FRAMEBUFFER, Screen::Framebuffer());
        glViewport(0, 0, Screen::Width(), Screen::Height());
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // GL takes counter-clockwise triangles as front faces by default. With culling on, this
        // decides which sides of the cubes are seen.
        glFrontFace(GL_CW);
    }

    template <class T>
    void PerInstance(const char* name, const std::vector<T>& values) const {
        Upload(GL_ARRAY_BUFFER, values);
        // An attribute holds at most four floats, so a matrix takes four locations in a row: 64 /
        // 16 = 4 columns, at offsets 0, 16, 32 and 48. A colour takes one.
        for (size_t column = 0; column < sizeof(T) / sizeof(Vector4); ++column) {
            const GLuint location = glGetAttribLocation(program, name) + column;
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(T),
                                  reinterpret_cast<void*>(column * sizeof(Vector4)));
            // Moves on to the next value once per instance instead of once per vertex.
            glVertexAttribDivisor(location, 1);
        }
    }

    static void Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); }

    // Six faces of two triangles with three corners each. It must match the index count of
    // Mesh::Cube.
    static constexpr GLsizei kIndices = 36;
    GLuint program = 0;

private:
    template <class T>
    static void Upload(GLenum target, const std::vector<T>& values) {
        // The new buffer is left bound, as the attribute pointers set afterwards rely on it. GL
        // copies the values, so the vector need not outlive the call.
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        glBindBuffer(target, buffer);
        glBufferData(target, std::ssize(values) * sizeof(T), values.data(), GL_STATIC_DRAW);
    }
};

void DrawRenderers(benchmark::State& state) {
    const Cubes cubes(kDraws);
    for (int i = 0; i < kDraws; ++i) {
        const auto renderer = SceneObject::Create()->AddComponent<MeshRenderer>();
        renderer->GetTransform().SetLocalPose(cubes.positions[i], Cubes::kTurn, Cubes::kSize);
        renderer->SetSharedMesh(Mesh::Cube());
        // Each cube has a material of its own, because its colour is set on the material.
        renderer->SetSharedMaterial(Material::Create("Engine/Unlit"));
        renderer->SharedMaterial()->SetVector("_Color", cubes.colors[i]);
    }
    Bench::TimeFrames(state, Graphics::RenderFrame);
    state.counters["draws"] = Graphics::LastFrame().draws;
}

void DrawBare(benchmark::State& state) {
    const Cubes cubes(kDraws);
    const BareCubes bare(cubes, "uniform");
    const GLint model = glGetUniformLocation(bare.program, "model");
    const GLint color = glGetUniformLocation(bare.program, "color");
    Bench::TimeFrames(state, [&] {
        BareCubes::Clear();
        for (int i = 0; i < kDraws; ++i) {
            // Uniforms hold one value at a time, so both are set again before each cube's draw.
            glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(cubes.matrices[i]));
            glUniform4fv(color, 1, glm::value_ptr(cubes.colors[i]));
            glDrawElements(GL_TRIANGLES, BareCubes::kIndices, GL_UNSIGNED_INT, nullptr);
        }
    });
}

void DrawInstances(benchmark::State& state) {
    const Cubes cubes(kInstances);
    const auto material = Material::Create("Engine/Unlit");
    PropertyBlock properties;
    properties.SetVectorArray("_Color", cubes.colors);
    Bench::TimeFrames(state, [&] {
        // Asked for in each frame, ahead of the RenderFrame that completes it. Matrices and
        // colours are in the same order, one of each per cube.
        Graphics::DrawMeshInstanced(Mesh::Cube(), cubes.matrices, material, {.properties = &properties});
        Graphics::RenderFrame();
    });
    state.counters["draws"] = Graphics::LastFrame().draws;
}

void DrawBareInstances(benchmark::State& state) {
    const Cubes cubes(kInstances);
    const BareCubes bare(cubes, "in");
    // The names must be those of the shader's inputs. The vertex array that BareCubes left bound
    // keeps these settings, so the timed frame is only a clear and one draw.
    bare.PerInstance("model", cubes.matrices);
    bare.PerInstance("color", cubes.colors);
    Bench::TimeFrames(state, [] {
        BareCubes::Clear();
        glDrawElementsInstanced(GL_TRIANGLES, BareCubes::kIndices, GL_UNSIGNED_INT, nullptr, kInstances);
    });
}

// The limit of 1.5 lets the engine take half as long again as bare GL; the instanced pair below is
// held to 15 percent.
const Bench::Comparison draws("graphics.draws", 1.5, DrawRenderers, DrawBare);
const Bench::Comparison instanced("graphics.instanced", 1.15, DrawInstances, DrawBareInstances);

}  // namespace
