/*
 * Cuts the object's box and its picture at matching places along both axes and turns each cell
 * that has an extent into triangles. Draw computes the cuts, and AddFilled clips each cell to the
 * filled part of the image. Changes through Edit invalidate the drawing, while IsDrawingStale
 * notices a picture that was disposed of elsewhere.
 */
#include "engine/gui/display/ImageDisplay.h"

namespace Engine::Gui {
namespace {

/// Where the three cells of a sliced image begin and end along one axis: in the box, and in the picture as fractions.
struct Cuts {
    std::array<float, 4> box;
    std::array<float, 4> picture;
};

Cuts Cut(float length, float pictureLength, float before, float after, bool flipped) {
    // Borders that do not fit shrink together.
    const float fit = before + after > length ? length / (before + after) : 1;
    const float unit = pictureLength > 0 ? 1 / pictureLength : 0;
    // Just the box cuts shrink; the picture's keep the full borders. A length of 30 with borders
    // of 20 and 20 gives a `fit` of 0.75 and box cuts at 0, 15, 15 and 30, so the middle vanishes.
    Cuts cuts{{0, before * fit, length - after * fit, length}, {0, before * unit, 1 - after * unit, 1}};
    if (flipped) {
        // The picture's fractions stay as they are, so its left border lands on the right.
        for (float& cut : cuts.box) cut = length - cut;
    }
    return cuts;
}

/// Keeps what lies on the side of a line that its normal points to.
void KeepSide(std::vector<Vertex>& corners, Vector2 point, Vector2 normal) {
    ClipPolygon(
        corners, [&](const Vertex& corner) { return glm::dot(corner.position - point, normal); },
        [](const Vertex& a, const Vertex& b, float t) {
            return Vertex{glm::mix(a.position, b.position, t), glm::mix(a.uv, b.uv, t), a.color};
        });
}

}  // namespace

void ImageDisplay::Dispose() {
    Edit().picture = nullptr;
    DisplayObject::Dispose();
}

bool ImageDisplay::IsDrawingStale(float) const {
    // Draw clears `m_drewTexture` when it finds the texture gone, so a disposed picture causes one
    // redraw and not one every frame.
    return m_drewTexture && m_look.picture && m_look.picture->IsDestroyed();
}

void ImageDisplay::Draw(Drawing& drawing, float) {
    m_drewTexture = m_look.picture && m_look.picture->NativeTexture();
    if (!m_drewTexture) return;
    const Picture& picture = *m_look.picture;
    const Edges& slice = m_look.slice;
    const Cuts across = Cut(Size().x, picture.Size().x, slice.left, slice.right, m_look.flipX);
    const Cuts down = Cut(Size().y, picture.Size().y, slice.top, slice.bottom, m_look.flipY);
    const auto corner = [&](int column, int row) {
        return Vertex{{across.box[column], down.box[row]},
                      picture.UvAt({across.picture[column], down.picture[row]}),
                      m_look.color};
    };

    drawing.Use(picture.NativeTexture());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (across.box[column] != across.box[column + 1] && down.box[row] != down.box[row + 1])
                AddFilled(drawing, {corner(column, row), corner(column + 1, row), corner(column + 1, row + 1),
                                    corner(column, row + 1)});
        }
    }
}

void ImageDisplay::AddFilled(Drawing& drawing, const std::vector<Vertex>& cell) const {
    const float amount = Math::Clamp01(m_look.fillAmount);
    if (m_look.fillMethod == FillMethod::None || amount == 1) {
        drawing.AddFan(cell);
        return;
    }

    const Vector2 centre = Size() / 2.0f;
    const float sense = m_look.fillReversed ? -1.0f : 1.0f;
    if (m_look.fillMethod != FillMethod::Radial) {
        const Vector2 growth = (m_look.fillMethod == FillMethod::Horizontal ? Vector2(1, 0) : Vector2(0, -1)) * sense;
        std::vector<Vertex> part = cell;
        // The line is placed in the whole box, so that all cells fill as one image: 0.25 of a
        // width of 100, from the left, ends at 50 + 100 * (0.25 - 0.5) = 25.
        KeepSide(part, centre + growth * Size() * (amount - 0.5f), -growth);
        drawing.AddFan(part);
        return;
    }

    // A sector is convex up to half a turn, so a larger one is drawn as two.
    const auto ahead = [&](float turns) {
        // The normal points clockwise, or anticlockwise when reversed. With y downwards, turn 0
        // gives (1, 0), the side right of twelve o'clock.
        return Vector2(std::cos(turns * 2 * Math::kPi) * sense, std::sin(turns * 2 * Math::kPi));
    };
    for (float from = 0; from < amount; from += 0.5f) {
        std::vector<Vertex> part = cell;
        KeepSide(part, centre, ahead(from));
        // Two half planes overlap in at most half a turn: 0.75 is drawn as 0 to 0.5 and 0.5 to
        // 0.75.
        KeepSide(part, centre, -ahead(std::min(amount, from + 0.5f)));
        drawing.AddFan(part);
    }
}

DisplayObject* ImageDisplay::HitAt(Vector2 point, Vector3, Vector3) {
    return Rect::FromCorners({0, 0}, Size()).Contains(point) ? this : nullptr;
}

}  // namespace Engine::Gui
