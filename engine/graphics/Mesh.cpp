/*
 * Keeps geometry in main memory and brings the GPU's copy up to date when the mesh is bound for a
 * draw. Geometry is changed through EditVertices, which raises the revision and drops what was
 * worked out from the old vertices; Edit does the same for the indices too. The const methods then
 * rebuild bounds, the drawable check, the positions-only copy and the buffers on demand, in
 * mutable members. Bind either fills the mesh's own buffers or, for compact vertices that have
 * just changed, lets the draw read them straight from memory.
 */
#include "engine/graphics/Mesh.h"

#include <cstring>
#include <unordered_map>
#include <utility>

#include "engine/assets/AssetKind.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/base/Log.h"
#include "engine/graphics/internal/Gpu.h"

namespace Engine {

namespace {

const AssetKind<Mesh> kRegistered;
// Evaluated as the program starts, for what the calls do. The && stops at a Provide that returns
// false, so the quad is offered only once the cube was accepted.
const bool kProvided =
    BuiltInResources::Provide("builtin/cube", Mesh::Cube) && BuiltInResources::Provide("builtin/quad", Mesh::Quad);

// Raised before it is used, so the first mesh gets 1. That keeps Version above 0, the value by
// which PositionsOnly knows that it has seen no version yet.
std::atomic<uint32_t> g_lastSerial = 0;

/// Adds a unit square, as seen from the side that `normal` points to.
void AddFace(MeshData& data, const Vector3& center, const Vector3& normal, const Vector3& up) {
    // `normal` and `up` must be perpendicular unit vectors, or the face is no unit square. With
    // normal -z and up +y this gives +x.
    const Vector3 right = glm::cross(normal, up);
    const auto first = static_cast<uint32_t>(data.positions.size());
    for (const Vector2 uv : {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)}) {
        data.positions.push_back(center + right * (uv.x - 0.5f) + up * (uv.y - 0.5f));
        data.normals.push_back(normal);
        // The cross product of normal and right is -up, so a w of -1 turns the bitangent back to
        // up, the way v grows.
        data.tangents.emplace_back(right, -1);
        data.uvs[0].emplace_back(uv, 0, 0);
    }
    // Corners are numbered along the rows: 0 and 1 below, 2 and 3 above. Both triangles, 0 2 3 and
    // 0 3 1, run clockwise as seen from the front.
    data.indices.insert(data.indices.end(), {first, first + 2, first + 3, first, first + 3, first + 1});
}

// Faces share no vertices, since each needs its own normals and uvs: 24 vertices and 36 indices.
MeshData CubeData() {
    MeshData data;
    // The top and bottom faces take another up vector, because the cross product of two parallel
    // vectors is zero and would flatten the face.
    for (const Vector3 normal : {Math::kRight, -Math::kRight, Math::kUp, -Math::kUp, Math::kForward, -Math::kForward})
        AddFace(data, normal * 0.5f, normal, normal.y == 0 ? Math::kUp : Math::kForward);
    return data;
}

MeshData QuadData() {
    MeshData data;
    AddFace(data, {}, -Math::kForward, Math::kUp);
    return data;
}

/// Below this share of the vertices a copy over positions alone is not worth its memory.
constexpr float kLeastMergedShare = 0.25f;

std::array<uint32_t, 3> BitsOf(const Vector3& position) {
    std::array<uint32_t, 3> bits;
    std::memcpy(bits.data(), &position, sizeof bits);
    return bits;
}

// Hashes the same bits that SamePosition compares, so equal keys always get equal hashes. 0 and -0
// count as different positions, and a NaN matches itself. The unsigned products may wrap.
struct PositionHash {
    size_t operator()(const Vector3& position) const {
        const auto bits = BitsOf(position);
        return (bits[0] * 73856093u) ^ (bits[1] * 19349663u) ^ (bits[2] * 83492791u);
    }
};

/// Equal bit for bit, so that the copy draws exactly what the mesh draws.
struct SamePosition {
    bool operator()(const Vector3& a, const Vector3& b) const { return BitsOf(a) == BitsOf(b); }
};

/// The triangles of `source` over one vertex for each distinct position; empty when that saves too little.
MeshData MergedPositions(const MeshData& source) {
    // The topology is not carried over; PositionsOnly passes only triangles.
    MeshData merged;
    std::unordered_map<Vector3, uint32_t, PositionHash, SamePosition> firsts(source.positions.size());
    std::vector<uint32_t> remap;
    remap.reserve(source.positions.size());
    for (const Vector3& position : source.positions) {
        // The map holds the index that a new position is about to take. Positions A, B, A, C give
        // a remap of 0, 1, 0, 2 and three merged vertices.
        const auto [at, isNew] = firsts.try_emplace(position, static_cast<uint32_t>(merged.positions.size()));
        if (isNew) merged.positions.push_back(position);
        remap.push_back(at->second);
    }
    const auto saved = static_cast<float>(source.positions.size() - merged.positions.size());
    // The cube goes from 24 vertices to 8 and saves 16, more than the 6 required. The quad saves
    // none of its 4 and gives the empty result.
    if (saved < kLeastMergedShare * static_cast<float>(source.positions.size())) return {};
    merged.indices.reserve(source.indices.size());
    // Unchecked, so the indices must already be known to fit the vertices: PositionsOnly asks
    // IsDrawable first.
    for (const uint32_t index : source.indices) merged.indices.push_back(remap[index]);
    merged.subMeshes = source.subMeshes;
    return merged;
}

// Makes the shared mesh on first use and again after somebody destroyed it. `mesh` is the caller's
// static, so the returned reference stays valid but may later hold another mesh.
const std::shared_ptr<Mesh>& Keep(std::shared_ptr<Mesh>& mesh, const char* name, MeshData (*make)()) {
    if (!mesh || mesh->IsDestroyed()) {
        mesh = Mesh::Create(make());
        mesh->SetName(name);
    }
    return mesh;
}

}  // namespace

Mesh::Mesh(MeshData data) : m_data(std::move(data)), m_serial(++g_lastSerial) {}

std::shared_ptr<Mesh> Mesh::Create(MeshData data) {
    return std::make_shared<Mesh>(std::move(data));
}

std::shared_ptr<Mesh> Mesh::Read(AssetReader& reader) {
    return Create(MeshData::Read(reader));
}

// The copy has its own serial and revision, so caches keyed by Version do not confuse the two. A
// new mesh already counts as changed, which is why the compact vertices can be copied in without
// marking. Fixed bounds imply that m_bounds holds a value, so reading it here needs no check.
std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = Create(m_data);
    copy->m_compact = m_compact;
    copy->SetName(Name());
    if (m_boundsAreFixed) copy->SetLocalBounds(*m_bounds);
    return copy;
}

const std::shared_ptr<Mesh>& Mesh::Cube() {
    static std::shared_ptr<Mesh> mesh;
    return Keep(mesh, "Cube", CubeData);
}

const std::shared_ptr<Mesh>& Mesh::Quad() {
    static std::shared_ptr<Mesh> mesh;
    return Keep(mesh, "Quad", QuadData);
}

MeshData& Mesh::Edit() {
    m_indicesChanged = true;
    // The highest index is found by scanning all indices. EditVertices keeps that result, so
    // geometry rewritten every frame is not scanned each time.
    m_indexEnd.reset();
    return EditVertices();
}

std::vector<CompactVertex>& Mesh::EditCompactVertices() {
    EditVertices();
    return m_compact;
}

// The common path of all edits. The new revision changes Version and so outdates copies cached
// elsewhere; bounds set by hand survive.
MeshData& Mesh::EditVertices() {
    ++m_revision;
    m_changed = true;
    m_drawable.reset();
    if (!m_boundsAreFixed) m_bounds.reset();
    return m_data;
}

std::vector<Vector2> Mesh::Uv(int channel) const {
    const auto& uvs = m_data.uvs.at(channel);
    return {uvs.begin(), uvs.end()};
}

// A channel number out of range throws. A uv count other than the vertex count is accepted here,
// but IsDrawable then reports it.
void Mesh::SetUv(std::span<const Vector2> uvs, int channel) {
    auto& target = Edit().uvs.at(channel);
    target.clear();
    for (const Vector2& uv : uvs) target.emplace_back(uv, 0, 0);
}

const Bounds& Mesh::LocalBounds() const {
    if (!m_bounds) {
        Vector3 min(0), max(0);
        // The first position replaces the zeros instead of being compared with them: x values of 2
        // and 5 give 2 to 5, not 0 to 5. Without vertices the bounds are a point at the origin.
        bool isFirst = true;
        const auto include = [&](const Vector3& position) {
            min = isFirst ? position : glm::min(min, position);
            max = isFirst ? position : glm::max(max, position);
            isFirst = false;
        };
        for (const Vector3& position : m_data.positions) include(position);
        for (const CompactVertex& vertex : m_compact) include(vertex.position);
        m_bounds = Bounds::FromCorners(min, max);
    }
    return *m_bounds;
}

void Mesh::SetLocalBounds(const Bounds& bounds) {
    m_bounds = bounds;
    m_boundsAreFixed = true;
}

void Mesh::RecalculateBounds() {
    m_bounds.reset();
    m_boundsAreFixed = false;
}

// The answer is kept until the next edit, so a fault is logged once for each change and not on
// every draw. A mesh without indices is not drawable either, but that alone logs nothing.
bool Mesh::IsDrawable() const {
    if (!m_drawable) {
        if (!m_indexEnd) m_indexEnd = m_data.IndexEnd();
        const std::string fault =
            m_compact.empty() ? m_data.Fault(*m_indexEnd) : m_data.Fault(*m_indexEnd, m_compact.size());
        if (!fault.empty()) Log::Error("The mesh \"{}\" cannot be drawn: {}", Name(), fault);
        m_drawable = fault.empty() && !m_data.indices.empty() && !IsDestroyed();
    }
    return *m_drawable;
}

// For one version, the first call returns the mesh itself, the second decides whether a merged
// copy pays, and later calls reuse that decision.
const Mesh& Mesh::PositionsOnly() const {
    const uint64_t version = Version();
    if (version != m_positionsVersion) {
        // A first sight of this version only marks it: the copy waits for the mesh to keep still.
        m_positionsVersion = version;
        m_positionsDecided = false;
        m_positionsOnly.reset();
        return *this;
    }
    // The exchange comes first so that a refusal is remembered too, and the merge is tried at most
    // once for a version.
    if (!std::exchange(m_positionsDecided, true) && m_compact.empty() && m_data.topology == Topology::Triangles &&
        IsDrawable()) {
        if (MeshData merged = MergedPositions(m_data); !merged.positions.empty()) {
            m_positionsOnly = Create(std::move(merged));
            m_positionsOnly->SetName(Name());
        }
    }
    return m_positionsOnly ? *m_positionsOnly : *this;
}

// Compact vertices at a new revision, say 5, are streamed on the first Bind, which leaves
// m_changed set. A second Bind at 5 finds the revision already streamed and uploads it; further
// ones only bind the vertex array.
void Mesh::Bind() const {
    if (m_changed && !m_compact.empty() && m_revision != m_streamedRevision) return BindStreamed();
    // A new vertex array has neither attribute pointers nor an index buffer, since both are part
    // of its state. Everything is marked so that Upload sets them again, even if the data is
    // unchanged.
    if (!m_vertexArray) {
        m_layout = kNoLayout;
        m_indicesChanged = true;
        m_changed = true;
    }
    glBindVertexArray(m_vertexArray.Ensure());
    if (std::exchange(m_changed, false)) Upload();
}

void Mesh::BindStreamed() const {
    // The default vertex array reads the vertices where they are kept, when the draw is made: the driver takes its
    // copy then, with no buffer storage of their own to replace and fill every frame.
    m_streamedRevision = m_revision;
    // A context made since the last draw holds none of the mesh's buffers: its indices go again.
    if (!m_indices) m_indicesChanged = true;
    glBindVertexArray(0);
    // With no buffer bound, the attribute pointers are taken as memory addresses. m_compact must
    // therefore not change or move before the draw.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Set on every call, as other meshes use the default vertex array as well.
    PointAtCompactVertices(reinterpret_cast<const std::byte*>(m_compact.data()));
    RestoreIndices();
    if (std::exchange(m_indicesChanged, false)) UploadIndices();
}

void Mesh::RestoreIndices() const {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices.Ensure());
}

// The caller has bound the vertex array. When the indices are unchanged it still holds their
// buffer from an earlier upload.
void Mesh::Upload() const {
    UploadVertices();
    if (!std::exchange(m_indicesChanged, false)) return;
    RestoreIndices();
    UploadIndices();
}

void Mesh::UploadIndices() const {
    // A mesh filled by a single edit after its creation still counts as static; the second edit
    // makes it dynamic.
    const GLenum usage = m_revision > 1 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::ssize(m_data.indices) * sizeof(uint32_t), m_data.indices.data(), usage);
}

void Mesh::UploadVertices() const {
    if (!m_compact.empty()) return UploadCompactVertices();
    struct Channel {
        std::span<const std::byte> bytes;
        GLint components;
    };
    // A channel of the wrong length is left out: such a mesh is never drawn, but may still be bound.
    const size_t vertices = m_data.positions.size();
    const auto of = [&]<class T>(const std::vector<T>& values) {
        return Channel{values.size() == vertices ? std::as_bytes(std::span(values)) : std::span<const std::byte>(),
                       sizeof(T) / sizeof(float)};
    };
    // By attribute location; they follow one another in one buffer.
    const Channel channels[] = {of(m_data.positions), of(m_data.normals), of(m_data.tangents), of(m_data.colors),
                                of(m_data.uvs[0]),    of(m_data.uvs[1]),  of(m_data.uvs[2]),   of(m_data.uvs[3])};
    // Four vertices with positions, normals and the first uvs take 4 * (12 + 12 + 16) = 160 bytes
    // and set bits 0, 1 and 4, a layout of 19.
    GLsizeiptr total = 0;
    uint32_t layout = 0;
    for (GLuint location = 0; location < std::size(channels); ++location) {
        if (channels[location].bytes.empty()) continue;
        total += std::ssize(channels[location].bytes);
        layout |= 1u << location;
    }

    const GLenum usage = m_revision > 1 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices.Ensure());
    glBufferData(GL_ARRAY_BUFFER, total, nullptr, usage);
    GLintptr offset = 0;
    for (const Channel& channel : channels) {
        if (channel.bytes.empty()) continue;
        glBufferSubData(GL_ARRAY_BUFFER, offset, std::ssize(channel.bytes), channel.bytes.data());
        offset += std::ssize(channel.bytes);
    }
    // The vertex array keeps its pointers into the buffer, whose storage was only replaced: they hold while the
    // channels and the number of vertices stay.
    const uint64_t key = uint64_t{vertices} << 9 | layout;
    if (std::exchange(m_layout, key) == key) return;
    offset = 0;
    for (GLuint location = 0; location < std::size(channels); ++location) {
        const auto& [bytes, components] = channels[location];
        if (bytes.empty()) {
            // The channel may have been there in the previous layout, and its old pointer must not
            // be read.
            glDisableVertexAttribArray(location);
            continue;
        }
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(offset));
        offset += std::ssize(bytes);
    }
}

void Mesh::UploadCompactVertices() const {
    const GLenum usage = m_revision > 1 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices.Ensure());
    // One call replaces the storage and fills it: the driver copies the vertices once.
    glBufferData(GL_ARRAY_BUFFER, std::ssize(m_compact) * sizeof(CompactVertex), m_compact.data(), usage);
    // The compact bit makes the key differ from that of separate channels, so a switch between the
    // two forms always sets the pointers again.
    const uint64_t key = uint64_t{m_compact.size()} << 9 | kCompactLayout;
    if (std::exchange(m_layout, key) == key) return;
    PointAtCompactVertices(nullptr);
}

void Mesh::PointAtCompactVertices(const std::byte* base) const {
    using namespace Gpu::Attribute;
    // Attributes left enabled by separate channels, or by another mesh in the default vertex
    // array, would read foreign data. Locations from kObjectRows on are left alone.
    for (GLuint location = 0; location < kObjectRows; ++location) {
        if (location != kPosition && location != kColor && location != kUv0) glDisableVertexAttribArray(location);
    }
    constexpr GLsizei kStride = sizeof(CompactVertex);
    const auto at = [base](size_t offset) {
        // Added as integers because `base` is null when a buffer is bound; the result is then the
        // plain offset into it.
        return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + offset);
    };
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(CompactVertex, position)));
    glEnableVertexAttribArray(kUv0);
    glVertexAttribPointer(kUv0, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(CompactVertex, uv)));
    glEnableVertexAttribArray(kColor);
    // Normalised, so that a byte of 255 reaches the shader as 1.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, at(offsetof(CompactVertex, color)));
}

void Mesh::OnDestroy() {
    m_compact = {};
    // Going through Edit also drops the cached drawable answer, so a mesh that was drawable before
    // is checked again and refused.
    Edit() = {};
    m_positionsOnly.reset();
    m_vertexArray.Reset();
    m_vertices.Reset();
    m_indices.Reset();
}

}  // namespace Engine
