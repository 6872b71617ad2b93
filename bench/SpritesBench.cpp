/*
 * Times the sprite crowd in two ways: drawing 10,000 moving sprites against the same number of
 * quads in bare GL, and removing many sprites against removing few. Crowd holds the window,
 * camera, creator and sprites that the engine's side needs, and its Frame advances the clock,
 * refreshes the creator and renders, in that order. DrawBareCrowd repeats the grid, speed, size
 * and camera by hand, so a change to one side has to be made to the other as well. The drawing
 * benchmark also fails if a frame after the first allocates on the heap.
 */
#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include "bench/Comparison.h"
#include "bench/Fill.h"
#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/crowd/SpriteHelpers.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "engine/motion/ParticleRenderer.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Screen.h"
#include "engine/system/Window.h"
#include "tests/support/allocations/AllocationCount.h"

namespace {

using namespace Engine;
using namespace GameFramework;

constexpr int kMoving = 10000;
constexpr int kFew = 400, kMany = 4000;
// The atlas has six frames across and five pictures down, 192 by 160 pixels.
constexpr int kCell = 32, kFrames = 6, kPictures = 5;
constexpr float kStep = 1.0f / 30;
constexpr float kSize = 0.1f;

/// Faces the camera the same way from anywhere.
class FlatSupport : public Interface_AnimSpriteSupportTemplate {
public:
    Vector3 GetDirection(int direction) const override {
        // Directions are eighths of a turn on the ground plane: 0 points along x and 2 along z.
        const float angle = 45.0f * static_cast<float>(direction);
        return {std::cos(glm::radians(angle)), 0, std::sin(glm::radians(angle))};
    }
    int GetDirectionIndex(const Vector3&) const override { return 0; }
    void GetMaterial(const std::string&, MaterialArrival arrive) const override {
        // Answers before returning, so the material is there without waiting for a load.
        arrive(Material::Create("Engine/Sprite"));
    }
    Vector3 GetBillBoardRotation() const override { return Vector3(0); }
};

/// A walking crowd of one atlas, drawn by one creator, in front of a camera at 1280x720.
struct Crowd {
    explicit Crowd(int count) {
        camera->GetTransform().SetPosition({0, 0, -12});
        const auto texture = std::make_shared<ImageTexture>(kCell * kFrames, kCell * kPictures);
        SpriteResourceManager::Sprites frames;
        for (int picture = 1; picture <= kPictures; ++picture) {
            for (int frame = 1; frame <= kFrames; ++frame) {
                // Names count from 1 but cells from 0: picture 2, frame 3 is the cell at (64, 32)
                // and is called Walk-2-3.
                const Rect cell((frame - 1) * kCell, (picture - 1) * kCell, kCell, kCell);
                auto& sprite = frames.emplace_back(std::make_shared<Sprite>(texture, cell, Vector2(0.5f), kCell));
                sprite->SetName("Walk-" + std::to_string(picture) + "-" + std::to_string(frame));
            }
        }
        const auto node = SceneObject::Create("crowd");
        // The system brings its own renderer; a second one would draw every sprite twice.
        node->AddComponent<ParticleSystem>();
        auto material = std::make_shared<AtlasMaterial>();
        material->material = Material::Create("Engine/Sprite");
        creator =
            std::make_shared<AnimSpriteCreator>(std::make_shared<FlatSupport>(), node, "Crowd", 1, material, count);
        // The frames are handed over before any sprite is added, under the same atlas name that
        // the creator and the sprites are given.
        creator->Atlases().OnSpritesLoadFinished(std::move(frames), "Crowd");
        sprites = creator->AddParticleFromUnitPars(count, "Crowd");
        // Rounded up so that the grid holds everyone: 4400 sprites need 67 columns, 10,000 exactly
        // 100.
        const int columns = Math::CeilToInt(std::sqrt(count));
        for (int i = 0; i < count; ++i) {
            // Spreads the grid over 18 by 10 units about the origin. With 100 columns, sprite 250
            // is at column 50, row 2, and so starts at (0, -4.8).
            const Vector3 start(
                (Vector2(i % columns, i / columns) / static_cast<float>(columns) - 0.5f) * Vector2(18, 10), 0);
            sprites[i]->SetSpriteSize(kSize);
            sprites[i]->SetChangeAction(true);
            // So long a walk that no run reaches its end: the sprites keep a move in progress yet
            // stay in view.
            sprites[i]->PlayAnimation(SpriteMoveAction(start, start + Vector3(1, 0.5f, 0), 1e6f), true);
        }
    }
    ~Crowd() {
        // The creator lets go of its sprites while the scene they were made in still stands.
        creator->Dispose();
        Scene::Reset();
    }

    void Frame() const {
        Time::BeginFrame(kStep);
        creator->RefreshFrame();
        Graphics::RenderFrame();
    }

    // Declared first, so it is made before the camera and the creator and destroyed after them.
    Window window{{.offscreen = true}};
    Handle<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    std::shared_ptr<AnimSpriteCreator> creator;
    AnimSprites sprites;
};

void DrawCrowd(benchmark::State& state) {
    const Crowd crowd(kMoving);
    // The first frame fills the render path's working storage; after it a frame must take nothing from the heap.
    long allocations = 0, frames = -1;
    Bench::TimeFrames(state, [&] {
        // Counts from here, so that only what the frame itself allocates is included, not the
        // timing around it.
        const Testing::AllocationCount count;
        crowd.Frame();
        // The counter starts at -1 and the first frame brings it to 0, which leaves that frame
        // out. After ten frames it stands at 9, the number that were counted.
        if (++frames > 0) allocations += count.Count();
    });
    state.counters["draws"] = Graphics::LastFrame().draws;
    // With a single frame there is nothing to average, and the test avoids dividing by zero.
    state.counters["allocations"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    if (allocations != 0) state.SkipWithError("a steady frame allocated on the heap");
}

/// The same quads in bare GL: moved, given their frame and written out each frame, then drawn blended in one call.
void DrawBareCrowd(benchmark::State& state) {
    const Window window{{.offscreen = true}};
    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->GetTransform().SetPosition({0, 0, -12});
    const GLuint program = Bench::UseBareProgram(
        "layout(location = 0) in vec3 position; layout(location = 1) in vec2 uv; layout(location = 2) in vec4 color;"
        "uniform mat4 viewProjection; out vec2 texel; out vec4 tint;"
        "void main() { texel = uv; tint = color; gl_Position = viewProjection * vec4(position, 1.0); }",
        "uniform sampler2D picture; in vec2 texel; in vec4 tint; out vec4 result;"
        "void main() { result = texture(picture, texel) * tint; }");
    // The camera stands still, so the matrix is worked out and uploaded once, outside the timed
    // frames.
    const Matrix4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    glUniformMatrix4fv(glGetUniformLocation(program, "viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));

    struct Vertex {
        Vector3 position;
        Vector2 uv;
        Color32 color;
    };
    std::vector<Vector3> places(kMoving);
    // All ages start at zero, so the quads change frame together.
    std::vector<float> ages(kMoving);
    // The same grid as in Crowd, so that both sides cover the same part of the screen.
    const int columns = Math::CeilToInt(std::sqrt(kMoving));
    for (int i = 0; i < kMoving; ++i)
        places[i] =
            Vector3((Vector2(i % columns, i / columns) / static_cast<float>(columns) - 0.5f) * Vector2(18, 10), 0);
    std::vector<Vertex> vertices(4 * kMoving);
    std::vector<uint32_t> indices;
    for (uint32_t quad = 0; quad < kMoving; ++quad) {
        // Two triangles share the diagonal from corner 0 to corner 2. Quad 3 gives 12, 13, 14 and
        // 12, 14, 15. The indices never change, so they are uploaded once.
        for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(4 * quad + corner);
    }

    GLuint vertexArray = 0, buffers[2] = {}, texture = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(2, buffers);
    // The vertex array records this binding, so it has to be bound before the index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::ssize(indices) * sizeof(uint32_t), indices.data(), GL_STATIC_DRAW);
    // The attribute pointers below take the buffer bound at this moment. It stays bound, so each
    // frame's upload goes to it too.
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so that a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    // Plain opaque white at the atlas's full size: texture reads and blending take place, whatever
    // the picture.
    std::vector<uint8_t> pixels(kCell * kFrames * kCell * kPictures * 4, 255);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kCell * kFrames, kCell * kPictures, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    // The default filter expects mipmaps. Only level 0 is uploaded, so without this the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, Screen::Framebuffer());
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The crowd's walk as a speed: 1 by 0.5 units over a million seconds.
    const Vector3 velocity(1e-6f, 0.5e-6f, 0);
    const float half = kSize / 2;
    Bench::TimeFrames(state, [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < kMoving; ++i) {
            places[i] += kStep * velocity;
            // An animation round lasts 0.4 seconds, about twelve steps, so each of the six frames
            // shows for about two.
            ages[i] = std::fmod(ages[i] + kStep, 0.4f);
            // Steps from column to column instead of sliding: an age of 0.1 gives 1.5, rounded
            // down to column 1, so u is 1/6.
            const float u = std::floor(ages[i] / 0.4f * kFrames) / kFrames;
            const Vector3& p = places[i];
            Vertex* quad = &vertices[4 * i];
            quad[0] = {p + Vector3(-half, -half, 0), {u, 0}, {255, 255, 255, 255}};
            // One picture's height in the atlas, a fifth, since there are five rows.
            quad[1] = {p + Vector3(-half, half, 0), {u, 0.2f}, {255, 255, 255, 255}};
            quad[2] = {p + Vector3(half, half, 0), {u + 1.0f / kFrames, 0.2f}, {255, 255, 255, 255}};
            quad[3] = {p + Vector3(half, -half, 0), {u + 1.0f / kFrames, 0}, {255, 255, 255, 255}};
        }
        // The whole buffer is sent anew each frame, because every quad was rewritten.
        glBufferData(GL_ARRAY_BUFFER, std::ssize(vertices) * sizeof(Vertex), vertices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, std::ssize(indices), GL_UNSIGNED_INT, nullptr);
    });
    Scene::Reset();
}

/// Removes that many of the crowd's sprites in one call, and puts them back, untimed, for the next round.
template <int Removed>
void RemoveSprites(benchmark::State& state) {
    // Both variants start from the same 4400 sprites, so that only the number removed differs.
    const Crowd crowd(kMany + kFew);
    for (auto _ : state) {
        state.PauseTiming();
        AnimSprites leaving(crowd.sprites.begin(), crowd.sprites.begin() + Removed);
        // The copied entries serve only to give the list its length; each is replaced by a newly
        // added sprite. The timed call thus removes the newcomers, and the original sprites stay
        // for the next round.
        for (auto& sprite : leaving) sprite = crowd.creator->AddParticleFromUnitPars("Crowd");
        state.ResumeTiming();
        crowd.creator->ForceRemoveParticle(leaving);
    }
}

const Bench::Comparison frame("sprites.frame", 1.15, DrawCrowd, DrawBareCrowd);
// Ten times the sprites removed: a cost in proportion to them gives a ratio near 10, while one
// that searched the whole list for each would still show it in both.
const Bench::Comparison removal("sprites.remove", 12, RemoveSprites<kMany>, RemoveSprites<kFew>);

}  // namespace
