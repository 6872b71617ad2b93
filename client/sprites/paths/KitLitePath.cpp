/*
 * Turns the authored nodes of a path into the points to be walked or drawn. The line type selects
 * a strategy, and CreateNodes stores that strategy's result beside the count of authored nodes.
 * The Catmull-Rom strategy adds a control point at either end, then samples the curve evenly in
 * its parameter.
 */
#include "client/sprites/paths/KitLitePath.h"

#include "engine/graphics/DebugLines.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

using namespace Engine;

namespace {
const ComponentClass<KitLitePath> kRegistered;
}

void KitLitePathStrategy::DrawPath(const PathPoints& nodes, const Color& color) const {
    // Computed afresh from the nodes given, so drawing doesn't depend on an earlier
    // KitLitePath::CreateNodes.
    const PathPoints points = CreateNodes(nodes);
    for (size_t index = 1; index < points.size(); ++index) DebugLines::Add(points[index - 1], points[index], color);
}

PathPoints CatmullRomStrategy::CreateNodes(const PathPoints& nodes) const {
    // The control points need a second node and a last but one, so shorter lists are returned as
    // they are.
    if (nodes.size() < 2) return nodes;
    const PathPoints controls = PathControlPointGenerator(nodes);
    const size_t steps = (nodes.size() - 1) * kSamplesPerSegment;
    // The extra sample is the end point: 4 nodes make 3 segments, hence 3 * kSamplesPerSegment + 1
    // points.
    PathPoints samples(steps + 1);
    for (size_t step = 0; step <= steps; ++step)
        samples[step] = Interp(controls, static_cast<float>(step) / static_cast<float>(steps));
    return samples;
}

PathPoints CatmullRomStrategy::PathControlPointGenerator(const PathPoints& nodes) {
    const Vector3 &first = nodes.front(), &second = nodes[1], &lastButOne = nodes.end()[-2], &last = nodes.back();
    const bool closed = Math::Approximately(first, last);
    // An open path is extended by mirroring its end segments: nodes at 0, 2 and 5 get controls at
    // -2 and 8. A closed one borrows the neighbours across the seam, so the curve runs through it
    // smoothly.
    PathPoints controls{closed ? lastButOne : first + (first - second)};
    controls.insert(controls.end(), nodes.begin(), nodes.end());
    controls.push_back(closed ? second : last + (last - lastButOne));
    return controls;
}

Vector3 CatmullRomStrategy::Interp(const PathPoints& controls, float t) {
    const int sections = static_cast<int>(controls.size()) - 3;
    // Two sections at t = 0.75 give section 1 and u = 0.5. At t = 1 the floor would be 2, one too
    // many; the limit keeps section 1 with u = 1.
    const int current = std::min(Math::FloorToInt(t * sections), sections - 1);
    const float u = t * sections - current;
    const Vector3 &a = controls[current], &b = controls[current + 1];
    const Vector3 &c = controls[current + 2], &d = controls[current + 3];
    // At u = 0 this equals b and at u = 1 it equals c, so the curve passes through each authored
    // node.
    return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * (u * u * u) + (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) +
                   (-a + c) * u + 2.0f * b);
}

void KitLitePath::CreateNodes() {
    m_createNodes = Strategy().CreateNodes(m_nodes);
    m_nodeCount = static_cast<int>(m_nodes.size());
}

void KitLitePath::DrawPath() const {
    if (m_pathVisible) Strategy().DrawPath(m_nodes, m_pathColor);
}

void KitLitePath::Reflect(Fields& fields) {
    fields("m_pathName", m_pathName);
    fields("m_pathColor", m_pathColor);
    fields("m_nodes", m_nodes);
    fields("m_lineType", m_lineType, "Linear CatmullRom");
    fields("m_pathVisible", m_pathVisible);
}

const KitLitePathStrategy& KitLitePath::Strategy() const {
    static const LinearStrategy kLinear;
    static const CatmullRomStrategy kCatmullRom;
    if (m_lineType == LineType::Linear) return kLinear;
    return kCatmullRom;
}

}  // namespace GameFramework
