/*
 * Holds the plain operations on mesh geometry: joining meshes, recalculating normals, checking
 * consistency, and reading and writing. To join a mesh, AppendVertices comes first and returns the
 * index of the first new vertex, which AppendIndices and PlaceInLightmap then take. Optional
 * channels are either empty or as long as the positions; appending keeps that rule and the Fault
 * methods check it. Read runs that check before it hands out any data.
 */
#include "engine/graphics/MeshData.h"

#include "engine/assets/AssetReader.h"
#include "engine/assets/AssetWriter.h"

namespace Engine {

namespace {

/// Extends a channel by another mesh's `added` vertices, through `convert`.
template <class T, class Convert>
void AppendChannel(std::vector<T>& channel, const std::vector<T>& source, size_t first, size_t added, const T& absent,
                   Convert convert) {
    // A channel that neither mesh has stays empty. If one has it, the gaps are filled with
    // `absent`: 4 vertices without normals joined by 3 with them give 7, the first four pointing
    // up. `source` must be another vector, no longer than `added`, since all of it is written.
    if (channel.empty() && source.empty()) return;
    channel.resize(first + added, absent);
    std::ranges::transform(source, channel.begin() + static_cast<ptrdiff_t>(first), convert);
}

/// Unlike Math::Normalize it keeps the direction of a very short vector, as tiny triangles and scales give.
Vector3 Direction(const Vector3& vector) {
    const float squared = glm::dot(vector, vector);
    // A zero vector, or one so short that its square underflows to 0, becomes up, which avoids a
    // division by zero.
    return squared > 0 ? vector / std::sqrt(squared) : Math::kUp;
}

}  // namespace

// Without sub-meshes the whole index list counts as one, whatever `index` is; otherwise an index
// out of range throws.
SubMesh MeshData::SubMeshAt(int index) const {
    return subMeshes.empty() ? SubMesh{0, static_cast<uint32_t>(indices.size())} : subMeshes.at(index);
}

// The topology stays as it was.
void MeshData::Clear() {
    positions.clear();
    normals.clear();
    tangents.clear();
    colors.clear();
    for (auto& channel : uvs) channel.clear();
    skin.clear();
    bindPoses.clear();
    indices.clear();
    subMeshes.clear();
}

// Expects the four corners in order around the edge, not row by row: for 4 the triangles are 4 5 6
// and 4 6 7.
void MeshData::AddQuadIndices(uint32_t first) {
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Skin, bind poses and indices are not appended.
uint32_t MeshData::AppendVertices(const MeshData& other, const Matrix4& matrix) {
    const size_t first = positions.size();
    const size_t added = other.positions.size();
    const glm::mat3 linear(matrix);
    const Vector3 offset(matrix[3]);
    // Negative for a matrix that mirrors. Its triangles then face the other way unless
    // AppendIndices is told to turn them over.
    const float handedness = Math::Sign(glm::determinant(linear));
    // The cross products of the columns are the inverse transpose times the determinant, without a
    // division, so a scale of zero along one axis still works. Doubling x turns the normal (1, 1,
    // 0) into (1, 2, 0), still perpendicular to its surface. The sign keeps normals pointing
    // outwards under a mirror.
    const glm::mat3 forNormals =
        handedness *
        glm::mat3(glm::cross(linear[1], linear[2]), glm::cross(linear[2], linear[0]), glm::cross(linear[0], linear[1]));

    AppendChannel(positions, other.positions, first, added, {}, [&](const Vector3& p) { return linear * p + offset; });
    AppendChannel(normals, other.normals, first, added, Math::kUp,
                  [&](const Vector3& normal) { return Direction(forNormals * normal); });
    AppendChannel(tangents, other.tangents, first, added, {1, 0, 0, 1}, [&](const Vector4& tangent) {
        // Tangents lie in the surface and so follow the matrix itself. A mirror reverses the
        // bitangent worked out from normal and tangent, and w makes up for it.
        return Vector4(Direction(linear * Vector3(tangent)), tangent.w * handedness);
    });
    AppendChannel(colors, other.colors, first, added, Color::White(), std::identity());
    for (int channel = 0; channel < kUvChannels; ++channel)
        AppendChannel(uvs[channel], other.uvs[channel], first, added, {}, std::identity());
    return static_cast<uint32_t>(first);
}

// Indices, sub-meshes and bind poses stay. The other channels are emptied because their old length
// might not match the new vertices.
void MeshData::AssignVertices(std::span<const CompactVertex> vertices) {
    normals.clear();
    tangents.clear();
    for (auto& channel : uvs) channel.clear();
    skin.clear();
    positions.resize(vertices.size());
    colors.resize(vertices.size());
    uvs[0].resize(vertices.size());
    for (size_t index = 0; index < vertices.size(); ++index) {
        positions[index] = vertices[index].position;
        colors[index] = vertices[index].color;
        uvs[0][index] = Vector4(vertices[index].uv, 0, 1);
    }
}

// `part` must lie within the other's indices, and `other` must not be this mesh, whose indices may
// move as they grow. The result describes the new range; adding it to subMeshes is left to the
// caller.
SubMesh MeshData::AppendIndices(const MeshData& other, SubMesh part, uint32_t firstVertex, bool turnOver) {
    const size_t first = indices.size();
    for (const uint32_t index : std::span(other.indices).subspan(part.firstIndex, part.indexCount))
        indices.push_back(firstVertex + index);
    if (turnOver && topology == Topology::Triangles) {
        // The last corner stays last: the shaders of faceted meshes take each face's own values from it.
        for (size_t i = first; i + 2 < indices.size(); i += 3) std::swap(indices[i], indices[i + 1]);
    }
    return {static_cast<uint32_t>(first), part.indexCount};
}

// Changes every vertex from `firstVertex` to the end, so it must run before the next mesh is
// appended, or that one's uvs are moved as well. A uv of (0.5, 1) with (0.25, 0.25, 0.5, 0)
// becomes (0.625, 0.25).
void MeshData::PlaceInLightmap(uint32_t firstVertex, const Vector4& scaleOffset) {
    uvs[1].resize(positions.size());
    for (Vector4& uv : std::span(uvs[1]).subspan(firstVertex)) {
        uv.x = uv.x * scaleOffset.x + scaleOffset.z;
        uv.y = uv.y * scaleOffset.y + scaleOffset.w;
    }
}

void MeshData::RecalculateNormals() {
    normals.assign(positions.size(), Vector3());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector3& corner = positions.at(indices[i]);
        // Left at its full length, twice the triangle's area, so that larger triangles weigh more
        // in a shared vertex. The checked access throws on a bad index before the unchecked one
        // below can use it.
        const Vector3 face = glm::cross(positions.at(indices[i + 1]) - corner, positions.at(indices[i + 2]) - corner);
        for (size_t k = i; k < i + 3; ++k) normals[indices[k]] += face;
    }
    // A vertex that no triangle uses still has a zero sum and gets the up vector.
    for (Vector3& normal : normals) normal = Direction(normal);
}

uint64_t MeshData::IndexEnd() const {
    // In 64 bits, as the highest 32-bit index plus one would wrap to 0 and pass as no index at
    // all.
    return indices.empty() ? 0 : uint64_t{std::ranges::max(indices)} + 1;
}

std::string MeshData::Fault() const {
    return Fault(IndexEnd());
}

std::string MeshData::Fault(uint64_t indexEnd) const {
    const auto fits = [&](const auto& channel) { return channel.empty() || channel.size() == positions.size(); };
    if (!fits(normals) || !fits(tangents) || !fits(colors) || !fits(skin) || !std::ranges::all_of(uvs, fits))
        return "a channel is not as long as the positions";
    return IndexFault(indexEnd, positions.size());
}

// For vertices kept outside this data: any filled channel is a fault here, as there would be two
// sets of vertices.
std::string MeshData::Fault(uint64_t indexEnd, size_t vertexCount) const {
    const auto empty = [](const auto& channel) { return channel.empty(); };
    if (!positions.empty() || !normals.empty() || !tangents.empty() || !colors.empty() || !skin.empty() ||
        !std::ranges::all_of(uvs, empty))
        return "it has channels as well as compact vertices";
    return IndexFault(indexEnd, vertexCount);
}

std::string MeshData::IndexFault(uint64_t indexEnd, size_t vertexCount) const {
    // Four vertices allow indices up to 3, an end of 4.
    if (indexEnd > vertexCount) return "an index names no vertex";
    for (int i = 0; i < SubMeshCount(); ++i) {
        const SubMesh part = SubMeshAt(i);
        // Added in 64 bits so that a large start and count cannot wrap round to a small sum.
        if (uint64_t{part.firstIndex} + part.indexCount > indices.size()) return "a sub-mesh runs past the indices";
        if (part.indexCount % (topology == Topology::Lines ? 2 : 3) != 0) return "a sub-mesh ends inside a primitive";
    }
    for (const BoneWeights& vertex : skin) {
        // Every bone entry of a vertex is compared, and a skin without any bind poses always
        // fails.
        if (std::ranges::max(vertex.bones) >= bindPoses.size()) return "a vertex names a bone that has no bind pose";
    }
    return {};
}

// The order is the format: Read takes the arrays in exactly this sequence, so both must change
// together.
void MeshData::Write(AssetWriter& writer) const {
    writer.WriteEnum(topology);
    writer.WriteArray(positions);
    writer.WriteArray(normals);
    writer.WriteArray(tangents);
    writer.WriteArray(colors);
    for (const auto& channel : uvs) writer.WriteArray(channel);
    writer.WriteArray(skin);
    writer.WriteArray(bindPoses);
    writer.WriteArray(indices);
    writer.WriteArray(subMeshes);
}

MeshData MeshData::Read(AssetReader& reader) {
    MeshData data;
    data.topology = reader.ReadEnum(Topology::Lines);
    data.positions = reader.ReadArray<Vector3>();
    data.normals = reader.ReadArray<Vector3>();
    data.tangents = reader.ReadArray<Vector4>();
    data.colors = reader.ReadArray<Color>();
    for (auto& channel : data.uvs) channel = reader.ReadArray<Vector4>();
    data.skin = reader.ReadArray<BoneWeights>();
    data.bindPoses = reader.ReadArray<Matrix4>();
    data.indices = reader.ReadArray<uint32_t>();
    data.subMeshes = reader.ReadArray<SubMesh>();
    if (const std::string fault = data.Fault(); !fault.empty()) throw FormatError(fault);
    return data;
}

}  // namespace Engine
