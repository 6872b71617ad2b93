#pragma once

#include "engine/gui/Edges.h"
#include "engine/gui/display/DisplayObject.h"
#include "engine/gui/display/Picture.h"

namespace Engine::Gui {

/// How a part of an image is shown: from the left, from the bottom, or clockwise from twelve o'clock.
enum class FillMethod { None, Horizontal, Vertical, Radial };

/// A picture stretched over the object's box.
class ImageDisplay : public DisplayObject {
public:
    struct Look {
        std::shared_ptr<Picture> picture;
        /// Borders that keep their size while the middle stretches.
        Edges slice;
        /// Multiplies the picture.
        Color color{1, 1, 1, 1};
        bool flipX = false;
        bool flipY = false;
        FillMethod fillMethod = FillMethod::None;
        float fillAmount = 1;
        /// Fills from the other side, or anticlockwise.
        bool fillReversed = false;
    };

    ImageDisplay() : DisplayObject("Image") {}

    const Look& GetLook() const { return m_look; }
    /// For one change; the reference is not to be kept.
    Look& Edit() {
        InvalidateDrawing();
        return m_look;
    }

    void Dispose() override;

protected:
    bool IsDrawingStale(float pixelsPerUnit) const override;
    void Draw(Drawing& drawing, float pixelsPerUnit) override;
    DisplayObject* HitAt(Vector2 point, Vector3 origin, Vector3 direction) override;

private:
    void AddFilled(Drawing& drawing, const std::vector<Vertex>& cell) const;

    Look m_look;
    bool m_drewTexture = false;
};

}  // namespace Engine::Gui
