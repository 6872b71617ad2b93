#include "engine/graphics/internal/MeshParts.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <span>
#include <unordered_map>

#include "engine/graphics/Mesh.h"
#include "engine/graphics/internal/Culling.h"

namespace Engine::Gpu::MeshParts {

namespace {

/// Triangles in a part: boxes are few to test, and each still holds a small share of the view.
constexpr size_t kPartTriangles = 256;
/// Smaller sub-meshes are sent whole.
constexpr size_t kFewestTriangles = 4 * kPartTriangles;
/// Leaving out less than this share of the triangles saves less than gathering the rest costs.
constexpr size_t kLeastHiddenShare = 8;
/// Frames after its last draw for which a mesh's parts are kept.
constexpr uint64_t kKeptFrames = 120;

struct Divided {
    std::vector<Bounds> boxes;
    std::vector<uint32_t> triangles;  ///< Of each part, after the one before: the part's size times its number.
    std::vector<uint16_t> partOf;     ///< Of each triangle, in the sub-mesh's order.
};

struct Entry {
    uint64_t version = 0;
    Bounds bounds;  ///< The mesh's, which may be set without a change to its version.
    uint64_t lastDrawn = 0;
    bool isDecided = false;  ///< Seen unchanged on two frames, so that it was divided if it is worth it.
    std::optional<Divided> parts;
};

/// By the mesh's serial and the sub-mesh's number.
std::unordered_map<uint64_t, Entry>& Entries() {
    static std::unordered_map<uint64_t, Entry> entries;
    return entries;
}

Vector3 Centre(std::span<const Vector3> positions, const uint32_t* corner) {
    return (positions[corner[0]] + positions[corner[1]] + positions[corner[2]]) / 3.0f;
}

/// Halves a run of triangles across the longest side of their centres' box until each run fits a part.
void Split(std::span<uint32_t> run, std::span<const Vector3> centres, std::vector<std::span<uint32_t>>& parts) {
    if (run.size() <= kPartTriangles) {
        parts.push_back(run);
        return;
    }
    Bounds box = Bounds::FromCorners(centres[run[0]], centres[run[0]]);
    for (const uint32_t triangle : run) box.Encapsulate(centres[triangle]);
    const Vector3 size = box.extents;
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    const auto middle = run.begin() + static_cast<ptrdiff_t>(run.size() / 2);
    std::nth_element(run.begin(), middle, run.end(),
                     [&](uint32_t a, uint32_t b) { return centres[a][axis] < centres[b][axis]; });
    Split(run.first(run.size() / 2), centres, parts);
    Split(run.subspan(run.size() / 2), centres, parts);
}

/// Bounds set wider than the vertices make room for what a shader does to them, which the parts' boxes can't know.
bool FollowsTheVertices(const Mesh& mesh) {
    const std::vector<Vector3>& positions = mesh.Data().positions;
    Bounds vertices = Bounds::FromCorners(positions[0], positions[0]);
    for (const Vector3& position : positions) vertices.Encapsulate(position);
    const Bounds& local = mesh.LocalBounds();
    const float slack = 1e-4f * (1 + glm::length(vertices.extents));
    return glm::all(glm::lessThanEqual(glm::abs(local.Min() - vertices.Min()), Vector3(slack))) &&
           glm::all(glm::lessThanEqual(glm::abs(local.Max() - vertices.Max()), Vector3(slack)));
}

std::optional<Divided> Divide(const Mesh& mesh, int subMesh) {
    const MeshData& data = mesh.Data();
    const SubMesh part = data.SubMeshAt(subMesh);
    const size_t count = part.indexCount / 3;
    if (data.topology != Topology::Triangles || count < kFewestTriangles || !mesh.CompactVertices().empty() ||
        count / (kPartTriangles / 2) >= UINT16_MAX)
        return std::nullopt;
    const std::span<const uint32_t> indices = std::span(data.indices).subspan(part.firstIndex, part.indexCount);
    const std::span<const Vector3> positions = data.positions;
    if (!FollowsTheVertices(mesh)) return std::nullopt;

    std::vector<Vector3> centres(count);
    for (size_t t = 0; t < count; ++t) centres[t] = Centre(positions, &indices[3 * t]);
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::vector<std::span<uint32_t>> runs;
    Split(order, centres, runs);

    Divided divided;
    divided.partOf.resize(count);
    for (size_t number = 0; number < runs.size(); ++number) {
        const uint32_t* first = &indices[3 * runs[number][0]];
        Bounds box = Bounds::FromCorners(positions[first[0]], positions[first[0]]);
        for (const uint32_t triangle : runs[number]) {
            divided.partOf[triangle] = static_cast<uint16_t>(number);
            for (int corner = 0; corner < 3; ++corner) box.Encapsulate(positions[indices[3 * triangle + corner]]);
        }
        divided.boxes.push_back(box);
        divided.triangles.push_back(static_cast<uint32_t>(runs[number].size()));
    }
    return divided;
}

/// The mesh's parts once it has stayed as it is from one frame to the next.
const Divided* PartsOf(const Mesh& mesh, int subMesh) {
    Entry& entry = Entries()[uint64_t{mesh.Serial()} << 32 | static_cast<uint32_t>(subMesh)];
    const uint64_t frame = FrameNumber();
    if (entry.version != mesh.Version() || entry.bounds != mesh.LocalBounds()) {
        entry = {mesh.Version(), mesh.LocalBounds(), frame};
        return nullptr;
    }
    if (!entry.isDecided && entry.lastDrawn != frame) {
        entry.parts = Divide(mesh, subMesh);
        entry.isDecided = true;
    }
    entry.lastDrawn = frame;
    return entry.parts ? &*entry.parts : nullptr;
}

}  // namespace

bool MayDivide(const Mesh& mesh, int subMesh) {
    return mesh.Data().SubMeshAt(subMesh).indexCount >= 3 * kFewestTriangles;
}

bool GatherShown(const Mesh& mesh, int subMesh, const Frustum& frustum, std::vector<uint32_t>& indices) {
    if (!MayDivide(mesh, subMesh)) return false;
    const Divided* parts = PartsOf(mesh, subMesh);
    if (!parts) return false;
    static std::vector<uint8_t> shown;
    shown.assign(parts->boxes.size(), 0);
    size_t hidden = 0;
    for (size_t part = 0; part < parts->boxes.size(); ++part) {
        shown[part] = frustum.Intersects(parts->boxes[part]);
        if (!shown[part]) hidden += parts->triangles[part];
    }
    if (hidden * kLeastHiddenShare < parts->partOf.size()) return false;

    const MeshData& data = mesh.Data();
    const uint32_t* corners = data.indices.data() + data.SubMeshAt(subMesh).firstIndex;
    for (size_t triangle = 0; triangle < parts->partOf.size(); ++triangle, corners += 3) {
        if (shown[parts->partOf[triangle]]) indices.insert(indices.end(), corners, corners + 3);
    }
    return true;
}

void Age() {
    const uint64_t frame = FrameNumber();
    std::erase_if(Entries(), [&](const auto& entry) { return entry.second.lastDrawn + kKeptFrames < frame; });
}

}  // namespace Engine::Gpu::MeshParts
