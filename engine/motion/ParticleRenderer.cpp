#include "engine/motion/ParticleRenderer.h"

#include <algorithm>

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

/// Writes the four vertices from `first` on, clockwise from the bottom left.
void WriteQuad(MeshData& mesh, size_t first, const Vector3& centre, const Vector3& right, const Vector3& up,
               const ParticleSystem::Frame& frame, const Color& color) {
    static const Vector2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Vector2& corner : kCorners) {
        const Vector2 local = frame.quad.Min() + frame.quad.Size() * corner;
        mesh.positions[first] = centre + right * local.x + up * local.y;
        mesh.uvs[0][first] = Vector4(frame.uv.Min() + frame.uv.Size() * corner, 0, 0);
        mesh.colors[first++] = color;
    }
}

}  // namespace

void ParticleRenderer::Reflect(Fields& fields) {
    Renderer::Reflect(fields);
    fields("mode", mode, "Billboard Stretched Horizontal World");
    fields("lengthScale", lengthScale);
}

Bounds ParticleRenderer::WorldBounds() {
    const ParticleSystem* system = System();
    if (!system || system->ParticleCount() == 0) return {GetTransform().Position(), {}};
    Bounds bounds = system->ParticleBounds();
    if (mode == Mode::Stretched) bounds.extents += lengthScale * system->emission.size.y / 2;
    return system->worldSpace ? bounds : bounds.Transformed(GetTransform().LocalToWorld());
}

Renderer::Geometry ParticleRenderer::GeometryFor(const Camera& camera) {
    const ParticleSystem* system = System();
    if (!system || system->ParticleCount() == 0) return {};
    const Vector3 view = camera.GetTransform().Forward();
    Collect(*system, view);

    if (!m_mesh) m_mesh = Mesh::Create();
    // The indices only change with the number of particles.
    const size_t vertices = 4 * m_entries.size();
    MeshData& mesh = m_mesh->Data().positions.size() == vertices ? m_mesh->EditVertices() : m_mesh->Edit();
    mesh.positions.resize(vertices);
    mesh.colors.resize(mesh.positions.size());
    mesh.uvs[0].resize(mesh.positions.size());
    mesh.indices.resize(std::min(mesh.indices.size(), 6 * m_entries.size()));
    for (size_t quad = mesh.indices.size() / 6; quad < m_entries.size(); ++quad)
        mesh.AddQuadIndices(static_cast<uint32_t>(4 * quad));

    const Quaternion facing = mode == Mode::Horizontal ? Math::FromEuler(90, 0, 0)
                              : mode == Mode::World    ? Quaternion(1, 0, 0, 0)
                                                       : camera.GetTransform().Rotation();
    const float scale = system->worldSpace ? 1 : GetTransform().Scale().x;
    std::optional<Vector3> angles;
    Vector3 right, up;
    for (size_t index = 0; index < m_entries.size(); ++index) {
        const Entry& entry = m_entries[index];
        const Particle& particle = *entry.particle;
        const Vector3 across = mode == Mode::Stretched ? Math::Normalize(glm::cross(entry.velocity, view)) : Vector3();
        if (across != Vector3()) {
            right = across * scale;
            up = Math::Normalize(entry.velocity) * lengthScale * scale;
            angles.reset();
        } else if (angles != particle.rotation) {
            // A crowd shares one rotation, so this is seldom worked out.
            angles = particle.rotation;
            const Quaternion turn = facing * Math::FromEuler(particle.rotation);
            right = turn * Math::kRight * scale;
            up = turn * Math::kUp * scale;
        }
        WriteQuad(mesh, 4 * index, entry.position, right * particle.size.x, up * particle.size.y,
                  system->FrameOf(particle), particle.color);
    }
    m_mesh->SetLocalBounds(WorldBounds());
    return {m_mesh.get()};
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

void ParticleRenderer::Collect(const ParticleSystem& system, const Vector3& viewDirection) {
    m_entries.clear();
    const auto add = [&](const Particle& particle, const Vector3& velocity) {
        const Vector3 position =
            system.worldSpace ? particle.position : GetTransform().TransformPoint(particle.position);
        const float depth = glm::dot(position, viewDirection);
        if (!std::isfinite(depth)) return;
        m_entries.push_back({&particle, position,
                             system.worldSpace ? velocity : GetTransform().TransformDirection(velocity), depth,
                             static_cast<uint32_t>(m_entries.size())});
    };
    for (const Particle& particle : system.PlacedParticles()) add(particle, {});
    for (const auto& particle : system.EmittedParticles()) add(particle, particle.velocity);
    const auto back = [](const Entry& a, const Entry& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    };
    // A flat crowd or a still camera leaves them in order, which is cheaper to see than to sort again.
    if (!std::ranges::is_sorted(m_entries, back)) std::ranges::sort(m_entries, back);
}

}  // namespace Engine
