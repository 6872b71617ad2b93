/*
 * Draws a ribbon through the places an object has lately been. While enabled, Step runs in the
 * motion loop's effects stage, adding points at the front of m_points and dropping expired ones
 * from the back. GeometryFor turns those points and the current position into a mesh turned to the
 * given camera, so it is rebuilt on each call.
 */
#include "engine/motion/TrailRenderer.h"

#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/motion/MotionLoop.h"
#include "engine/scene/Fields.h"

namespace Engine {

const ComponentClass<TrailRenderer> kRegistered;

void TrailRenderer::Reflect(Fields& fields) {
    Renderer::Reflect(fields);
    fields("time", time);
    fields("width", width);
    fields("widthAlong", widthAlong);
    fields("color", color);
    fields("spacing", spacing);
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // The callback holds `this`, so OnDisable has to remove it.
    MotionLoop::Add(*this, MotionLoop::Stage::Effects, [this] { Step(); });
}

void TrailRenderer::OnDisable() {
    Renderer::OnDisable();
    MotionLoop::Remove(*this, MotionLoop::Stage::Effects);
    Clear();
}

Bounds TrailRenderer::WorldBounds() {
    Bounds bounds{GetTransform().Position(), {}};
    for (const Point& point : m_points) bounds.Encapsulate(point.position);
    // Half the width lies to either side, so this leaves room for a widthAlong of up to 2.
    bounds.extents += width;
    return bounds;
}

Renderer::Geometry TrailRenderer::GeometryFor(const Camera& camera) {
    // The head is wherever the object is now, which may be a little ahead of the newest point.
    const Point head{GetTransform().Position(), Time::PreciseNow()};
    // Counts 1 when the newest point lies exactly at the head, which would otherwise appear twice:
    // four points then give four places, not five.
    const size_t skipped = !m_points.empty() && m_points.front().position == head.position;
    const size_t count = 1 + m_points.size() - skipped;
    // A single place makes no ribbon, and a lifetime of 0 would be divided by below.
    if (count < 2 || time <= 0) return {};
    const auto pointAt = [&](size_t index) { return index == 0 ? head : m_points[index - 1 + skipped]; };

    if (!m_mesh) m_mesh = Mesh::Create();
    MeshData& mesh = m_mesh->Edit();
    mesh.Clear();
    const Vector3 view = camera.GetTransform().Forward();
    for (size_t index = 0; index < count; ++index) {
        const Point point = pointAt(index);
        // Age as a share of the lifetime: 0.1 s out of 0.5 gives 0.2.
        const float along = Math::Clamp01(static_cast<float>(head.time - point.time) / time);
        // Taken across both neighbours to smooth the corners; at either end the place itself
        // stands in for the missing one.
        const Vector3 heading =
            pointAt(index == 0 ? 0 : index - 1).position - pointAt(std::min(index + 1, count - 1)).position;
        const Vector3 aside = Math::Normalize(glm::cross(heading, view)) * width * widthAlong.Evaluate(along);
        for (const float side : {0.0f, 1.0f}) {
            mesh.positions.push_back(point.position + aside * (side - 0.5f));
            mesh.uvs[0].emplace_back(along, side, 0, 0);
            mesh.colors.push_back(color.Evaluate(along));
        }
        const auto last = static_cast<uint32_t>(2 * index);
        // Joins this pair of vertices to the one before: index 2 gives triangles 2, 3, 5 and 2, 5,
        // 4.
        if (index > 0)
            mesh.indices.insert(mesh.indices.end(), {last - 2, last - 1, last + 1, last - 2, last + 1, last});
    }
    return {m_mesh.get()};
}

std::span<const std::shared_ptr<Material>> TrailRenderer::DrawMaterials() {
    return SpriteRenderer::OrDefault(SharedMaterials());
}

void TrailRenderer::Step() {
    const Point now{GetTransform().Position(), Time::PreciseNow()};
    while (!m_points.empty() && now.time - m_points.back().time > time) m_points.pop_back();
    // Spacing limits the points by distance, so an object at rest adds one only once the others
    // have expired.
    if (m_points.empty() || glm::distance(m_points.front().position, now.position) >= spacing) m_points.push_front(now);
}

}  // namespace Engine
