/*
 * Draws one shape and can carry one display object from outside above it. The drawing methods and
 * the properties edit the same look of m_shape, and a drawing method changes only the fields it
 * names. The rest stay from before: a line set by SetLine outlasts a later DrawRect.
 */
#include "engine/gui/widgets/Graph.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/gui/display/Container.h"
#include "engine/gui/widgets/Properties.h"

namespace Engine::Gui {

constexpr auto NamesOf(ShapeKind) {
    return std::array{"empty", "rect", "ellipse", "polygon"};
}

namespace {

/// Filling a polygon takes time that grows faster than its corners, so that one with very many would hold a frame.
void CheckCorners(size_t count) {
    if (count > Graph::kMostPolygonCorners) {
        throw std::invalid_argument(
            fmt::format("A polygon has at most {} corners, not {}", Graph::kMostPolygonCorners, count));
    }
}

}  // namespace

Graph::Graph() : Widget(std::make_shared<Container>("Graph")) {
    // Added first, so that a native object added later lies above it.
    Display()->AsContainer()->AddChild(m_shape);
}

void Graph::DrawRect(Color color, float radius) {
    m_shape->Edit().kind = ShapeKind::Rectangle;
    m_shape->Edit().radius = radius;
    SetColor(color);
}

void Graph::DrawEllipse(Color color) {
    m_shape->Edit().kind = ShapeKind::Ellipse;
    SetColor(color);
}

void Graph::DrawPolygon(Color color, std::vector<Vector2> points) {
    // Checked before the first edit, so that a refused polygon leaves the old shape as it was.
    CheckCorners(points.size());
    m_shape->Edit().kind = ShapeKind::Polygon;
    m_shape->Edit().points = std::move(points);
    SetColor(color);
}

void Graph::SetLine(float width, Color color) {
    m_shape->Edit().lineWidth = width;
    m_shape->Edit().lineColor = color;
}

void Graph::SetNativeObject(std::shared_ptr<DisplayObject> object) {
    // Without this, setting the same object again would dispose of the one that is to stay.
    if (object == m_native) return;
    if (const auto old = std::exchange(m_native, object)) old->Dispose();
    // Disposing of the old object may run code that destroys the graph, and a graph already
    // destroyed may still be given an object. It is too late to show the new one then, so it is
    // disposed of at once.
    if (object && IsDestroyed())
        object->Dispose();
    else if (object)
        Display()->AsContainer()->AddChild(object);
}

const PropertyTable& Graph::Properties() const {
    using Look = ShapeDisplay::Look;
    const auto look = [](std::string_view name, auto field) {
        return PartOf(name, &Graph::GetLook, &Graph::SetLook, field);
    };
    // Replaces the corners but not the kind, so they show as a polygon only while "graph" is
    // "polygon". The two can be set in either order.
    const auto setPoints = [](Graph& graph, const Value& points) {
        CheckCorners(points.AsList().size());
        std::vector<Vector2>& corners = graph.m_shape->Edit().points;
        corners.clear();
        std::ranges::transform(points.AsList(), std::back_inserter(corners), PairFrom);
    };
    static const PropertyTable table{&Widget::Properties(),
                                     {
                                         look("graph", &Look::kind),
                                         look("color", &Look::color),
                                         look("lineWidth", &Look::lineWidth),
                                         look("lineColor", &Look::lineColor),
                                         look("radius", &Look::radius),
                                         {"bottomColor",
                                          [](const Widget& widget) {
                                              // Without a bottom colour of its own the shape
                                              // reports its main colour.
                                              const Look& shape = static_cast<const Graph&>(widget).GetLook();
                                              return ToValue(shape.bottomColor.value_or(shape.color));
                                          },
                                          [](Widget& widget, const Value& value) {
                                              static_cast<Graph&>(widget).m_shape->Edit().bottomColor =
                                                  ColorFrom(value);
                                          }},
                                         Setting<Graph>("points", setPoints),
                                     }};
    return table;
}

}  // namespace Engine::Gui
