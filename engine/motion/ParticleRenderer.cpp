#include "engine/motion/ParticleRenderer.h"

#include <algorithm>
#include <numeric>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/Fields.h"

namespace Engine {

namespace {

const ComponentClass<ParticleRenderer> kRegistered;
const PropertyId kMainTexture = "_MainTex";

/// Writes the four vertices of a quad, clockwise from the bottom left.
[[gnu::always_inline]] inline void WriteQuad(CompactVertex* quad, const Vector3& centre, const Vector3& right,
                                             const Vector3& up, const ParticleSystem::Frame& frame, Color32 color) {
    const Vector2 low = frame.quad.Min(), high = frame.quad.Max();
    const Vector3 left = centre + right * low.x, across = right * (high.x - low.x);
    const Vector3 bottom = up * low.y, top = up * high.y;
    const Vector2 uvLow = frame.uv.Min(), uvHigh = frame.uv.Max();
    quad[0] = {left + bottom, uvLow, color};
    quad[1] = {left + top, {uvLow.x, uvHigh.y}, color};
    quad[2] = {left + across + top, uvHigh, color};
    quad[3] = {left + across + bottom, {uvHigh.x, uvLow.y}, color};
}

/// Writes a frame's outline, corner by corner, and gives the number of corners.
[[gnu::always_inline]] inline size_t WriteOutline(CompactVertex* vertex, const Vector3& centre, const Vector3& right,
                                                  const Vector3& up, const ParticleSystem::Frame& frame,
                                                  Color32 color) {
    for (const ParticleSystem::Corner& corner : frame.corners)
        *vertex++ = {centre + right * corner.at.x + up * corner.at.y, corner.uv, color};
    return frame.corners.size();
}

/// Whether written vertices lie wholly beyond one side of what the camera shows, so that the driver need not shade
/// and clip them.
template <size_t kCount = 0>
[[gnu::always_inline]] inline bool IsOutside(const CompactVertex* vertices, const Frustum& frustum,
                                             size_t count = kCount) {
    for (const Plane& plane : frustum.planes) {
        if (std::all_of(vertices, vertices + count,
                        [&plane](const CompactVertex& vertex) { return plane.DistanceTo(vertex.position) < 0; }))
            return true;
    }
    return false;
}

/// Whether a box lies wholly on the inner side of every plane: then no quad of a particle within it can be outside.
bool IsWhollyInside(const Bounds& bounds, const Frustum& frustum) {
    for (const Plane& plane : frustum.planes) {
        if (plane.DistanceTo(bounds.center) - glm::dot(glm::abs(plane.normal), bounds.extents) < 0) return false;
    }
    return true;
}

/// A colour in bytes, worked out again only when it differs from the last: a crowd shares one.
class ByteColor {
public:
    Color32 Of(const Color& color) {
        if (color != m_last) m_bytes = (m_last = color).ToColor32();
        return m_bytes;
    }

private:
    Color m_last = Color::White();
    Color32 m_bytes{255, 255, 255, 255};
};

}  // namespace

void ParticleRenderer::Reflect(Fields& fields) {
    Renderer::Reflect(fields);
    fields("mode", mode, "Billboard Stretched Horizontal World");
    fields("lengthScale", lengthScale);
}

Bounds ParticleRenderer::WorldBounds() {
    const ParticleSystem* system = System();
    if (!system || !system->ParticleBounds()) return {GetTransform().Position(), {}};
    Bounds bounds = *system->ParticleBounds();
    if (mode == Mode::Stretched) bounds.extents += lengthScale * system->emission.size.y / 2;
    return system->worldSpace ? bounds : bounds.Transformed(GetTransform().LocalToWorld());
}

Renderer::Geometry ParticleRenderer::GeometryFor(const Camera& camera) {
    const ParticleSystem* system = System();
    if (!system || system->ParticleCount() == 0) return {};
    const Vector3 view = camera.GetTransform().Forward();
    size_t shown = 0;
    const bool inStoredOrder = IsInStoredOrder(*system, view, shown);
    if (!inStoredOrder) Collect(*system, view, camera);
    const size_t quads = inStoredOrder ? shown : m_entries.size();
    if (quads == 0) return {};
    std::vector<uint32_t>* outlineIndices = LayOutIndices(*system, quads);
    const size_t written = WriteVertices(*system, camera, inStoredOrder, quads, outlineIndices);
    if (written == 0) return {};
    return Finish(written, outlineIndices);
}

std::vector<uint32_t>* ParticleRenderer::LayOutIndices(const ParticleSystem& system, size_t quads) {
    if (!m_mesh) m_mesh = Mesh::Create();
    // A sheet of rectangles draws quads, whose indices only change with the number of particles. One with outlines
    // draws each frame's own corners and triangles, so its indices are written with its vertices.
    const bool outlined = system.HasOutlines();
    const size_t vertices = system.MostCorners() * quads;
    const bool hadOutlines = std::exchange(m_outlinedIndices, outlined);
    std::vector<uint32_t>* indices = nullptr;
    if (outlined) {
        indices = &m_mesh->Edit().indices;
        indices->clear();
        m_pieceEnds.clear();
    } else if (hadOutlines || m_mesh->CompactVertices().size() != vertices) {
        MeshData& mesh = m_mesh->Edit();
        mesh.indices.resize(hadOutlines ? 0 : std::min(mesh.indices.size(), 6 * quads));
        for (size_t quad = mesh.indices.size() / 6; quad < quads; ++quad)
            mesh.AddQuadIndices(static_cast<uint32_t>(4 * quad));
    }
    if (!outlined && m_pieceEnds.size() != quads) {
        m_pieceEnds.resize(quads);
        for (size_t quad = 0; quad < quads; ++quad) m_pieceEnds[quad] = static_cast<uint32_t>(6 * (quad + 1));
    }
    return indices;
}

size_t ParticleRenderer::WriteVertices(const ParticleSystem& system, const Camera& camera, bool inStoredOrder,
                                       size_t quads, std::vector<uint32_t>* outlineIndices) {
    std::vector<CompactVertex>& compact = m_mesh->EditCompactVertices();
    compact.resize(system.MostCorners() * quads);
    const bool outlined = outlineIndices != nullptr;
    const Vector3 view = camera.GetTransform().Forward();
    const Quaternion facing = mode == Mode::Horizontal ? Math::FromEuler(90, 0, 0)
                              : mode == Mode::World    ? Quaternion(1, 0, 0, 0)
                                                       : camera.GetTransform().Rotation();
    const float scale = system.worldSpace ? 1 : GetTransform().Scale().x;
    std::optional<Vector3> angles;
    Vector3 right, up;
    ByteColor bytes;
    // A billboard stays square to the camera and turns only about the line of sight.
    const bool rolls = mode == Mode::Billboard;
    const auto turn = [&](const Vector3& rotation) {
        // A crowd shares one rotation, so this is seldom worked out.
        angles = rotation;
        const Quaternion turned = facing * Math::FromEuler(rolls ? Vector3(0, 0, rotation.z) : rotation);
        right = turned * Math::kRight * scale;
        up = turned * Math::kUp * scale;
    };
    // Each camera gets the quads that it can show, in their order, so that a crowd spread over the whole scene costs
    // a view of a corner of it only that corner. A shadow caster is drawn for the same camera but seen from its light,
    // so it keeps them all.
    // A crowd wholly in view needs no test of its quads.
    const Frustum frustum = Frustum::FromMatrix(camera.ProjectionMatrix() * camera.ViewMatrix());
    const bool culls = CastShadows() == ShadowCasting::Off && !IsWhollyInside(WorldBounds(), frustum);
    CompactVertex* next = compact.data();
    // Inlined into each loop: a crowd calls it for every particle.
    const auto write = [&](const Vector3& centre, const Vector3& across, const Vector3& upward,
                           const Particle& particle) __attribute__((always_inline)) {
        const ParticleSystem::Frame& frame = system.FrameOf(particle);
        const Color32 color = bytes.Of(particle.color);
        if (!outlined) {
            WriteQuad(next, centre, across, upward, frame, color);
            if (!culls || !IsOutside<4>(next, frustum)) next += 4;
            return;
        }
        const auto first = static_cast<uint32_t>(next - compact.data());
        if (frame.corners.empty()) {
            WriteQuad(next, centre, across, upward, frame, color);
            if (culls && IsOutside<4>(next, frustum)) return;
            outlineIndices->insert(outlineIndices->end(), {first, first + 1, first + 2, first, first + 2, first + 3});
            m_pieceEnds.push_back(static_cast<uint32_t>(outlineIndices->size()));
            next += 4;
            return;
        }
        const size_t corners = WriteOutline(next, centre, across, upward, frame, color);
        if (culls && IsOutside(next, frustum, corners)) return;
        for (const uint16_t corner : frame.triangles) outlineIndices->push_back(first + corner);
        m_pieceEnds.push_back(static_cast<uint32_t>(outlineIndices->size()));
        next += corners;
    };
    if (inStoredOrder) {
        // Placed particles have no velocity, so none is stretched: the loop is the crowd's, kept lean.
        for (const Particle& particle : system.PlacedParticles()) {
            if (!particle.Shows()) continue;
            if (angles != particle.rotation) turn(particle.rotation);
            write(particle.position, right * particle.size.x, up * particle.size.y, particle);
        }
    } else {
        for (const Entry& entry : m_entries) {
            const Particle& particle = *entry.particle;
            const Vector3 across =
                mode == Mode::Stretched ? Math::Normalize(glm::cross(entry.velocity, view)) : Vector3();
            if (across != Vector3()) {
                right = across * scale;
                up = Math::Normalize(entry.velocity) * lengthScale * scale;
                angles.reset();
            } else if (angles != particle.rotation) {
                turn(particle.rotation);
            }
            write(entry.position, right * particle.size.x, up * particle.size.y, particle);
        }
    }
    const auto written = static_cast<size_t>(next - compact.data());
    // Outlines have as many corners as their frames give; rectangles keep room for every quad (see `Finish`).
    if (outlined && written > 0) compact.resize(written);
    return written;
}

// A sheet of rectangles keeps the indices of every particle that shows, and the vertices as many, so that neither is
// sent again when the number in view changes: the draw takes the first of them.
Renderer::Geometry ParticleRenderer::Finish(size_t written, const std::vector<uint32_t>* outlineIndices) {
    const bool outlined = outlineIndices != nullptr;
    m_mesh->EditVertices().subMeshes = {
        SubMesh{0, static_cast<uint32_t>(outlined ? outlineIndices->size() : written / 4 * 6)}};
    m_mesh->SetLocalBounds(WorldBounds());
    // Each particle is a piece of its own, which still scenery in front of it may hide.
    const size_t pieces = outlined ? m_pieceEnds.size() : written / 4;
    return {.mesh = m_mesh.get(), .pieceEnds = std::span(m_pieceEnds).first(pieces)};
}

const PropertyBlock* ParticleRenderer::DrawProperties() {
    const ParticleSystem* system = System();
    if (!system || system->Sheet().empty()) return Renderer::DrawProperties();
    m_drawProperties = Properties();
    m_drawProperties.SetTexture(kMainTexture, system->Sheet().front()->GetTexture());
    return &m_drawProperties;
}

std::span<const std::shared_ptr<Material>> ParticleRenderer::DrawMaterials() {
    return SpriteRenderer::OrDefault(SharedMaterials());
}

ParticleSystem* ParticleRenderer::System() {
    if (!m_system) m_system = GetComponent<ParticleSystem>();
    return m_system.Get();
}

bool ParticleRenderer::IsInStoredOrder(const ParticleSystem& system, const Vector3& viewDirection, size_t& shown) {
    if (!system.worldSpace || !system.EmittedParticles().empty()) return false;
    float last = std::numeric_limits<float>::max();
    for (const Particle& particle : system.PlacedParticles()) {
        if (!particle.Shows()) continue;
        ++shown;
        const float depth = glm::dot(particle.position, viewDirection);
        if (!std::isfinite(depth) || depth > last) return false;
        last = depth;
    }
    return true;
}

// Particles are taken in the order that this camera last drew them in, so that a still camera and crowd leave them
// sorted, which is cheaper to see than to sort again. The order is that of a sort from scratch all the same, as no two
// particles rank alike.
void ParticleRenderer::Collect(const ParticleSystem& system, const Vector3& viewDirection, const Camera& camera) {
    const std::span<const Particle> placed = system.PlacedParticles();
    const std::span<const ParticleSystem::Emitted> emitted = system.EmittedParticles();
    std::vector<uint32_t>& order = OrderFor(camera);
    if (order.size() != placed.size() + emitted.size()) {
        order.resize(placed.size() + emitted.size());
        std::iota(order.begin(), order.end(), 0);
    }
    m_entries.clear();
    m_unshown.clear();
    for (const uint32_t index : order) {
        const bool isPlaced = index < placed.size();
        const Particle& particle = isPlaced ? placed[index] : emitted[index - placed.size()];
        if (!particle.Shows()) {
            m_unshown.push_back(index);
            continue;
        }
        const Vector3 velocity = isPlaced ? Vector3() : emitted[index - placed.size()].velocity;
        const Vector3 position =
            system.worldSpace ? particle.position : GetTransform().TransformPoint(particle.position);
        const float depth = glm::dot(position, viewDirection);
        if (!std::isfinite(depth)) {
            m_unshown.push_back(index);
            continue;
        }
        m_entries.push_back({&particle, position,
                             system.worldSpace ? velocity : GetTransform().TransformDirection(velocity), depth, index});
    }
    const auto back = [](const Entry& a, const Entry& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    };
    if (!std::ranges::is_sorted(m_entries, back)) std::ranges::sort(m_entries, back);
    std::ranges::transform(m_entries, order.begin(), &Entry::order);
    std::ranges::copy(m_unshown, order.begin() + static_cast<ptrdiff_t>(m_entries.size()));
}

std::vector<uint32_t>& ParticleRenderer::OrderFor(const Camera& camera) {
    const auto found = std::ranges::find(m_orders, &camera, &CameraOrder::camera);
    if (found != m_orders.end()) return found->indices;
    if (m_orders.size() < kRememberedCameras) return m_orders.emplace_back(CameraOrder{&camera, {}}).indices;
    // Past that, the places are taken over in turn.
    CameraOrder& oldest = m_orders[std::exchange(m_nextReplaced, (m_nextReplaced + 1) % kRememberedCameras)];
    oldest = {&camera, {}};
    return oldest.indices;
}

}  // namespace Engine
