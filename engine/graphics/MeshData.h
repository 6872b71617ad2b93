#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace Engine {

class AssetReader;
class AssetWriter;

enum class Topology : uint8_t { Triangles, Lines };

/// A run of a mesh's indices, drawn with one material.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// The bones that move one vertex. The weights add up to 1.
struct BoneWeights {
    std::array<uint16_t, 4> bones{};
    std::array<float, 4> weights{};
};

/// A vertex as geometry rewritten every frame sends it, particles for one: interleaved in 24 bytes, against 44 for the
/// same values in separate channels. Shaders read it as `a_Position`, `a_Uv0` (z 0, w 1) and `a_Color`.
struct CompactVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};
static_assert(sizeof(CompactVertex) == 24);

/// The vertices and indices of a mesh, and its stored form.
/// Every channel is empty or as long as `positions`. Front faces are clockwise.
struct MeshData {
    static constexpr int kUvChannels = 4;

    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;                      ///< w is the bitangent's sign.
    std::vector<Color> colors;                          ///< White when absent.
    std::array<std::vector<Vector4>, kUvChannels> uvs;  ///< Lightmaps use channel 1.
    std::vector<BoneWeights> skin;
    std::vector<Matrix4> bindPoses;  ///< Per bone, from the mesh's space to the bone's.
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  ///< Empty: all the indices are one sub-mesh.
    Topology topology = Topology::Triangles;

    int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh SubMeshAt(int index) const;

    /// Empties everything and keeps the memory.
    void Clear();
    /// Adds the indices of two triangles over four vertices that run clockwise from `first`.
    void AddQuadIndices(uint32_t first);
    /// Adds another mesh's vertices, moved by `matrix`, and gives the index of the first.
    /// A channel that only one of the two has is filled with its default for the other. The skin is left out.
    uint32_t AppendVertices(const MeshData& other, const Matrix4& matrix);
    /// Makes these the vertices: positions, colours and the first uv channel, the other channels empty.
    void AssignVertices(std::span<const CompactVertex> vertices);
    /// Adds a run of that mesh's indices; `turnOver` mends the winding of triangles that the matrix mirrored.
    SubMesh AppendIndices(const MeshData& other, SubMesh part, uint32_t firstVertex, bool turnOver);
    /// Scales and moves the lightmap coordinates from a vertex on.
    void PlaceInLightmap(uint32_t firstVertex, const Vector4& scaleOffset);
    void RecalculateNormals();

    /// What is inconsistent, or empty for a sound mesh.
    std::string Fault() const;
    /// The same, for indices whose largest is known to be below `indexEnd`.
    std::string Fault(uint64_t indexEnd) const;
    /// The same, for indices into `vertexCount` vertices that are kept elsewhere, with every channel empty.
    std::string Fault(uint64_t indexEnd, size_t vertexCount) const;
    /// One past the largest index, or 0 without indices.
    uint64_t IndexEnd() const;

    void Write(AssetWriter& writer) const;
    /// Throws unless the mesh is sound.
    static MeshData Read(AssetReader& reader);

private:
    std::string IndexFault(uint64_t indexEnd, size_t vertexCount) const;
};

}  // namespace Engine
