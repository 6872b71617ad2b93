#pragma once

#include "engine/gui/display/DisplayObject.h"

namespace Engine::Gui {

enum class ShapeKind { Empty, Rectangle, Ellipse, Polygon };

/// A flat shape over the object's box, with an outline inside its edge. Curved and slanted edges are smoothed.
class ShapeDisplay : public DisplayObject {
public:
    struct Look {
        ShapeKind kind = ShapeKind::Empty;
        Color color{1, 1, 1, 1};
        /// When set, the colour fades to this one at the bottom.
        std::optional<Color> bottomColor;
        float lineWidth = 0;
        Color lineColor{0, 0, 0, 1};
        /// Of a rectangle's corners.
        float radius = 0;
        /// A polygon's corners. Its edges must not cross.
        std::vector<Vector2> points;
    };

    ShapeDisplay() : DisplayObject("Shape") {}

    const Look& GetLook() const { return m_look; }
    /// For one change; the reference is not to be kept.
    Look& Edit() {
        InvalidateDrawing();
        return m_look;
    }

protected:
    bool IsDrawingStale(float pixelsPerUnit) const override;
    void Draw(Drawing& drawing, float pixelsPerUnit) override;
    DisplayObject* HitAt(Vector2 point, Vector3 origin, Vector3 direction) override;

private:
    /// The corners of the edge, moved inwards, clockwise. Their number does not depend on `inset`.
    std::vector<Vector2> Contour(float inset) const;
    Color FillAt(Vector2 point) const;
    /// False when the shape is not one that a picture of a corner can draw.
    bool DrawRoundedFill(Drawing& drawing, float pixelsPerUnit);

    Look m_look;
    float m_pixelsPerUnit = 0;
    /// Of the glyph cache, while the drawing holds a corner from it.
    std::optional<uint32_t> m_cacheGeneration;
};

}  // namespace Engine::Gui
