#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/graphics/Renderer.h"
#include "engine/graphics/internal/Draw.h"

namespace Engine::Gpu {

class SeenTriangles;

/// One sub-mesh with one material, on its way to being drawn. It owns nothing.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    Matrix4 matrix{1.0f};
    std::span<const ObjectRows> instances;
    std::span<const uint32_t> shownInstances;  ///< Empty: all the instances.
    std::span<const uint32_t> shownIndices;    ///< Of the parts of the sub-mesh in view; empty: all of it.
    bool isCombined = false;
    std::span<const uint32_t> pieceEnds;  ///< Of a mesh of pieces written anew each frame; see Renderer::Geometry.

    const Material* material = nullptr;
    const Shader* shader = nullptr;
    const PropertyBlock* properties = nullptr;
    std::optional<Rect> scissor;

    const std::shared_ptr<Texture>* lightmap = nullptr;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    bool receivesShadows = false;
    bool hasLocalLights = false;

    int sortingOrder = 0;
    int queue = 0;
    int redraw = 0;  ///< How many of its renderer's materials draw this sub-mesh before it.
    float sortingBias = 0;
    float distance = 0;

    /// All but the material and the sub-mesh.
    static DrawItem Of(Renderer& renderer, const Renderer::Geometry& geometry);
    /// False when the material cannot draw.
    bool SetMaterial(const Material* newMaterial);

    bool IsOpaque() const { return queue <= RenderQueue::kLastOpaque; }
};

/// What the items of one stage of a render have in common.
struct DrawContext {
    Keywords keywords;
    Keywords shadowKeywords;      ///< For the items that receive shadows.
    Keywords localLightKeywords;  ///< For the items that a point or spot light reaches.
    int pass = kCameraPasses;
    SeenTriangles* seen = nullptr;  ///< While a still camera's opaque items are drawn: what it saw of them.
};

/// The call that draws an item alone. Gives the engine's values the item's lightmap.
DrawCall CallFor(const DrawItem& item, const DrawContext& context);

/// Sorts items and draws them in as few calls as their order allows. Neighbours with one material become:
/// - one draw of gathered indices, when they are parts of one static batch;
/// - one instanced draw, when they share a mesh;
/// - one draw of merged vertices, when their meshes are small.
class DrawList {
public:
    using Run = std::span<const DrawItem* const>;
    /// An item on its way through Sort.
    struct Entry {
        const DrawItem* item;
        float groupDistance = 0;  ///< The nearest of its material's items, when opaque items are sorted by distance.
        uint32_t position = 0;    ///< Its place before a sort that must keep the order of equals.
    };
    /// The order that a sort found, to try first next time, and room to try it in.
    struct SortMemory {
        std::vector<uint32_t> order;
        std::vector<Entry> entries;
    };

    void Add(const DrawItem& item) { m_items.push_back(item); }
    /// Empties the list but keeps its storage for the next render.
    void Clear();
    std::span<const DrawItem> Items() const { return m_items; }

    /// Opaque items come first, grouped by material; then the others, far to near. See Camera for the switches.
    void Sort(bool byOrderFirst, bool opaqueByDistance);
    /// After Sort. With `byOrderFirst` all items count as transparent.
    Run Opaque() const { return Run(m_sorted).first(m_opaqueCount); }
    Run Transparent() const { return Run(m_sorted).subspan(m_opaqueCount); }

    static void Draw(Run items, const DrawContext& context);
    static void Draw(const DrawItem& item, const DrawContext& context);
    /// Lets go of the merged meshes, and their buffers, that no frame drew lately. Once a frame. True where that
    /// left none, as when a scene is left: what the driver freed with them may then go back.
    static bool Age();

private:
    std::vector<DrawItem> m_items;
    std::vector<Entry> m_entries;
    std::array<SortMemory, 3> m_memory;  ///< Of the opaque items by material, then by distance; of all by order.
    std::vector<const DrawItem*> m_sorted;
    size_t m_opaqueCount = 0;
};

}  // namespace Engine::Gpu
