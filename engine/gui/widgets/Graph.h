#pragma once

#include "engine/gui/display/ShapeDisplay.h"
#include "engine/gui/widgets/Widget.h"

namespace Engine::Gui {

/// A flat shape over the widget's box, and a place for a display object that the game makes. Empty at first.
class Graph : public Widget {
public:
    Graph();

    const ShapeDisplay::Look& GetLook() const { return m_shape->GetLook(); }
    void SetLook(const ShapeDisplay::Look& look) { m_shape->Edit() = look; }
    Color GetColor() const { return GetLook().color; }
    void SetColor(Color color) { m_shape->Edit().color = color; }

    void DrawRect(Color color, float radius = 0);
    void DrawEllipse(Color color);
    static constexpr size_t kMostPolygonCorners = 1024;
    /// Throws `std::invalid_argument` for more than `kMostPolygonCorners`.
    void DrawPolygon(Color color, std::vector<Vector2> points);
    void SetLine(float width, Color color);
    void Clear() { m_shape->Edit().kind = ShapeKind::Empty; }

    /// Shown at the graph's top-left corner, over its shape. The one before is disposed of, as this one is with the
    /// graph.
    const std::shared_ptr<DisplayObject>& NativeObject() const { return m_native; }
    void SetNativeObject(std::shared_ptr<DisplayObject> object);

protected:
    const PropertyTable& Properties() const override;
    void OnSizeChanged() override { m_shape->SetSize(Display()->Size()); }

private:
    std::shared_ptr<ShapeDisplay> m_shape = std::make_shared<ShapeDisplay>();
    std::shared_ptr<DisplayObject> m_native;
};

}  // namespace Engine::Gui
