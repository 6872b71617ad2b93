#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"

namespace GameFramework {

using PathPoints = std::vector<Engine::Vector3>;

/// How a line runs through authored nodes.
class KitLitePathStrategy {
public:
    virtual ~KitLitePathStrategy() = default;

    virtual PathPoints CreateNodes(const PathPoints& nodes) const = 0;
    /// How many points `CreateNodes` makes of so many nodes.
    virtual size_t SampleCount(size_t nodes) const = 0;
    /// As debug lines, for one frame.
    void DrawPath(const PathPoints& nodes, const Engine::Color& color) const;
};

class LinearStrategy : public KitLitePathStrategy {
public:
    PathPoints CreateNodes(const PathPoints& nodes) const override { return nodes; }
    size_t SampleCount(size_t nodes) const override { return nodes; }
};

/// A spline through every node, closed when the last node is the first.
class CatmullRomStrategy : public KitLitePathStrategy {
public:
    /// Node k is sample k times this.
    static constexpr int kSamplesPerSegment = 100;

    PathPoints CreateNodes(const PathPoints& nodes) const override;
    size_t SampleCount(size_t nodes) const override { return nodes < 2 ? nodes : (nodes - 1) * kSamplesPerSegment + 1; }

private:
    static PathPoints PathControlPointGenerator(const PathPoints& nodes);
    static Engine::Vector3 Interp(const PathPoints& controls, float t);
};

/// A named line through the world, authored as nodes. A `KitLitePathManager` bakes and serves it.
class KitLitePath : public Engine::Behaviour {
public:
    enum class LineType { Linear, CatmullRom };

    /// Bakes `m_createNodes` and `m_nodeCount`.
    void CreateNodes();
    /// The points that `CreateNodes` makes.
    size_t SampleCount() const { return Strategy().SampleCount(m_nodes.size()); }
    void DrawPath() const;
    void Reflect(Engine::Fields& fields) override;

    /// In lower case, or it is never found.
    std::string m_pathName;
    Engine::Color m_pathColor{0, 1, 1};
    /// In world space.
    PathPoints m_nodes = PathPoints(2, Engine::Vector3(0));
    PathPoints m_createNodes;
    int m_nodeCount = 0;
    LineType m_lineType = LineType::CatmullRom;
    bool m_pathVisible = true;

private:
    const KitLitePathStrategy& Strategy() const;
};

}  // namespace GameFramework
