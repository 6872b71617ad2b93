#pragma once

#include <span>
#include <utility>

#include "engine/gui/display/Container.h"

namespace Engine {
class Material;
class Mesh;
struct MeshData;
}  // namespace Engine

namespace Engine::Gui {

/// Turns a display tree into a few meshes, and queues them for the cameras.
///
/// Each frame it lists what is to be drawn, and builds nothing when the list is the same as before. An object joins
/// the earliest batch of its texture that it can reach without passing something it overlaps. Clipping cuts the
/// triangles themselves, so it costs no draw and holds under any shader, rotation and camera.
///
/// A batch on the screen whose every triangle lays its texels on whole pixels, one to one (text at its own size, and
/// some rounded shapes at whole-pixel places), reads each pixel's texel directly rather than filtering: the same
/// picture, for far less of the driver's pixel work.
class Canvas {
public:
    /// `order` is the next free sorting order, and is moved on.
    void Draw(Container& root, float pixelsPerUnit, int& order);

    /// How often the meshes have been built.
    int RebuildCount() const { return m_rebuilds; }

    /// The shaders that the batches queued last are drawn with, in order; none for a wrapped 3D object.
    std::vector<std::string_view> BatchShaders() const;

private:
    /// The points for which dot(xy, normal) + z is not negative.
    using HalfPlane = Vector3;

    struct State {
        Matrix4 matrix{1};
        float alpha = 1;
        bool grayed = false;
        uint32_t firstPlane = 0;
        uint32_t planeCount = 0;

        bool operator==(const State&) const = default;
    };

    /// Its pointer is good only during the frame that listed it.
    struct Item {
        DisplayObject* object;
        uint64_t serial;
        int layer;
        State state;

        bool operator==(const Item&) const = default;
    };

    struct Batch {
        std::string shader;
        /// Whether every run in it lays its texels on the screen's pixels one to one.
        bool isTexelExact = true;
        /// The size of its texture when it was judged so: another size maps its texels otherwise.
        std::pair<int, int> judgedSize;
        /// None while it holds only plain colour, which can share any texture.
        std::shared_ptr<Texture> texture;
        int layer = 0;
        /// The item of a wrapped 3D object that this stands for, instead of a mesh.
        std::optional<size_t> wrapper;
        std::vector<Rect> boxes;
        Rect bounds;
        std::shared_ptr<Mesh> mesh;
        /// The shader name that `material` was made for, which a missing shader does not declare.
        std::string materialShader;
        std::shared_ptr<Material> material;

        bool Overlaps(const Rect& box) const;
    };

    struct Corner {
        Vector3 position;
        Vector2 uv;
        Color color;
    };

    void List(DisplayObject& object, State state);
    void Clip(const Rect& rect, State& state);
    void Rebuild();
    /// Whether a texture of a batch that reads texels has taken another size since the batches were built.
    bool IsTexelSizeStale() const;
    void AddRun(const Item& item, const Drawing::Run& run);
    /// The steps of `AddRun`. Lists the run's corners where the state puts them, and gives their box's corners.
    std::pair<Vector2, Vector2> PlaceCorners(const State& state, const Drawing::Run& run);
    /// The state's clipping planes that cut through the box, or false when one leaves nothing of it.
    bool FindCuts(const State& state, Vector2 low, Vector2 high, std::vector<HalfPlane>& cutting) const;
    /// Adds the corners listed, clipped by the planes that cut them.
    void AddCorners(MeshData& mesh, const Drawing::Run& run, const State& state,
                    std::span<const HalfPlane> cutting) const;
    /// Whether the run's corners, as listed last, put each pixel's centre on a texel's centre of its texture.
    bool IsTexelExact(const Drawing::Run& run) const;
    Batch& BatchFor(std::string_view shader, const std::shared_ptr<Texture>& texture, int layer, const Rect& box);
    Batch& NewBatch();

    std::vector<Item> m_items, m_lastItems;
    /// What `List` has still to visit; kept from frame to frame.
    std::vector<std::pair<DisplayObject*, State>> m_pending;
    std::vector<HalfPlane> m_planes, m_lastPlanes;
    std::vector<Batch> m_batches;
    size_t m_batchCount = 0;
    std::vector<Corner> m_corners;
    RenderMode m_mode = RenderMode::ScreenSpace;
    float m_pixelsPerUnit = 1;
    int m_rebuilds = 0;
};

}  // namespace Engine::Gui
