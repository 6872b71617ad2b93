#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Geometry.h"
#include "engine/graphics/GpuName.h"
#include "engine/graphics/MeshData.h"

namespace Engine {

/// Geometry that stays readable and may change every frame. It reaches the GPU when it is next drawn.
/// An inconsistent mesh is logged and draws nothing.
class Mesh : public Asset {
public:
    static constexpr std::string_view kKind = "mesh";

    explicit Mesh(MeshData data = {});
    static std::shared_ptr<Mesh> Create(MeshData data = {});
    static std::shared_ptr<Mesh> Read(AssetReader& reader);
    std::shared_ptr<Mesh> Clone() const;

    /// A unit cube about the origin; "builtin/cube" in content.
    static const std::shared_ptr<Mesh>& Cube();
    /// A unit square in the xy plane, facing -z; "builtin/quad" in content.
    /// Its vertices are bottom-left, bottom-right, top-left and top-right.
    static const std::shared_ptr<Mesh>& Quad();

    const MeshData& Data() const { return m_data; }
    /// Marks the mesh as changed. Call it again for every change that follows a draw or a look at the bounds.
    MeshData& Edit();
    /// Marks the vertices and sub-meshes as changed, for a change that leaves the indices as they are: they are
    /// neither checked nor sent to the GPU again. For geometry rewritten every frame.
    MeshData& EditVertices();

    /// Vertices kept as they are sent, for geometry rewritten whole every frame (particles): one interleaved upload
    /// of 24 bytes a vertex. While there are any they are the mesh's vertices, and the channels of Data() stay empty;
    /// the indices, sub-meshes and topology are still Data()'s. Marks the vertices as changed, as EditVertices does.
    std::vector<CompactVertex>& EditCompactVertices();
    std::span<const CompactVertex> CompactVertices() const { return m_compact; }

    int VertexCount() const { return static_cast<int>(m_compact.empty() ? m_data.positions.size() : m_compact.size()); }
    int SubMeshCount() const { return m_data.SubMeshCount(); }

    /// The first two components of a channel.
    std::vector<Vector2> Uv(int channel = 0) const;
    void SetUv(std::span<const Vector2> uvs, int channel = 0);

    /// Follows the vertices, unless it was set.
    const Bounds& LocalBounds() const;
    void SetLocalBounds(const Bounds& bounds);
    void RecalculateBounds();

    /// Whether the mesh has indices and is consistent.
    bool IsDrawable() const;
    /// Rises with every mesh made: an order for sorting that is the same in every run.
    uint32_t Serial() const { return m_serial; }
    /// Differs from mesh to mesh and after every Edit, so that others can cache. Never 0.
    uint64_t Version() const { return uint64_t{m_serial} << 32 | m_revision; }

    /// The same triangles over their positions alone, with the vertices that share a position merged: for passes that
    /// read nothing else, such as the shadow casters'. It is made once the mesh has stayed as it is from one call to
    /// the next, so a mesh rewritten every frame never pays for it; until then, and where merging saves little, this
    /// is the mesh itself. Main thread only; valid until the next call or change.
    const Mesh& PositionsOnly() const;

    /// Brings the GPU's copy up to date and binds its vertex array. For the renderer.
    void Bind() const;
    /// Binds the mesh's own index buffer again after the renderer has drawn its vertices with another.
    void RestoreIndices() const;

protected:
    void OnDestroy() override;

private:
    void Upload() const;
    void UploadVertices() const;

    void UploadCompactVertices() const;
    void UploadIndices() const;
    /// Compact vertices changed since their last draw are drawn from memory rather than from a buffer.
    void BindStreamed() const;
    /// From `base` in the bound buffer, or in memory without one.
    void PointAtCompactVertices(const std::byte* base) const;

    MeshData m_data;
    std::vector<CompactVertex> m_compact;
    uint32_t m_serial;
    uint32_t m_revision = 0;
    bool m_boundsAreFixed = false;
    mutable std::optional<Bounds> m_bounds;
    mutable std::optional<bool> m_drawable;
    mutable bool m_changed = true;
    mutable bool m_indicesChanged = true;
    mutable std::optional<uint64_t> m_indexEnd;
    /// The channels and the number of vertices that the vertex array was last pointed at; kNoLayout before.
    /// kCompactLayout stands for the channels of compact vertices.
    static constexpr uint64_t kNoLayout = ~uint64_t{0};
    static constexpr uint32_t kCompactLayout = 1u << 8;
    mutable uint64_t m_layout = kNoLayout;
    /// The revision last drawn from memory: a second draw of it uploads it to the buffer and draws from there.
    mutable uint32_t m_streamedRevision = 0;
    /// For PositionsOnly: the version last asked about, whether its copy was considered, and the copy if it was worth
    /// making.
    mutable uint64_t m_positionsVersion = 0;
    mutable bool m_positionsDecided = false;
    mutable std::shared_ptr<Mesh> m_positionsOnly;
    mutable Gpu::Name m_vertexArray{Gpu::Name::Kind::VertexArray};
    mutable Gpu::Name m_vertices{Gpu::Name::Kind::Buffer};
    mutable Gpu::Name m_indices{Gpu::Name::Kind::Buffer};
};

}  // namespace Engine
