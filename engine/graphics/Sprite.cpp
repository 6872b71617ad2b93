/*
 * Checks, stores and loads sprites, and turns their pixel rectangles into texture coordinates and
 * world units. Write and Read must keep the same order of fields, with the optional outline last.
 * Loading ends in the same constructor as building one in code, so both obey the same rules; Read
 * only turns the constructor's std::invalid_argument into a FormatError.
 */
#include "engine/graphics/Sprite.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/AssetWriter.h"
#include "engine/graphics/Texture.h"

namespace Engine {

namespace {

const AssetKind<Sprite> kRegistered;

}  // namespace

void SpriteOutline::Check(const Rect& rect) const {
    if (points.empty() && triangles.empty()) return;
    // Points without triangles, or triangles without points, are refused too: only a wholly empty
    // outline passes above.
    if (points.size() < 3 || points.size() > kMostPoints)
        throw std::invalid_argument("a sprite's outline has from 3 to 64 points");
    if (triangles.empty() || triangles.size() % 3 != 0)
        throw std::invalid_argument("a sprite's outline is whole triangles");
    if (std::ranges::any_of(triangles, [this](uint16_t index) { return index >= points.size(); }))
        throw std::invalid_argument("a sprite's outline names a point that it lacks");
    const auto outside = [&rect](const Vector2& point) {
        // Written as a negated "inside", so that a NaN coordinate counts as outside. Points on the
        // edge are allowed.
        return !(point.x >= rect.x && point.x <= rect.XMax() && point.y >= rect.y && point.y <= rect.YMax());
    };
    if (std::ranges::any_of(points, outside)) throw std::invalid_argument("a sprite's outline leaves its rectangle");
}

void SpriteData::Write(AssetWriter& writer) const {
    writer.Reference(texture, Texture::kKind);
    writer.Write(rect);
    writer.Write(pivot);
    writer.Write(pixelsPerUnit);
    writer.Write(border);
    // Nothing marks a missing outline; Read knows it by the data ending here.
    if (outline.Empty()) return;
    writer.WriteArray(outline.points);
    writer.WriteArray(outline.triangles);
}

std::shared_ptr<Sprite> Sprite::Read(AssetReader& reader) {
    auto texture = reader.Reference<Texture>();
    const auto rect = reader.Read<Rect>();
    const auto pivot = reader.Read<Vector2>();
    const auto pixelsPerUnit = reader.Read<float>();
    const auto border = reader.Read<Vector4>();
    // Sprites stored before outlines end here.
    SpriteOutline outline;
    // Data left after the border can only be an outline, its points before its triangles.
    if (!reader.AtEnd()) {
        outline.points = reader.ReadArray<Vector2>();
        outline.triangles = reader.ReadArray<uint16_t>();
        try {
            outline.Check(rect);
        } catch (const std::invalid_argument& error) {
            throw FormatError(error.what());
        }
    }
    try {
        return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, border, std::move(outline));
    } catch (const std::invalid_argument& error) {
        throw FormatError(error.what());
    }
}

Sprite::Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
               const Vector4& border, SpriteOutline outline)
    : m_texture(std::move(texture)),
      m_rect(rect),
      m_pivot(pivot),
      m_pixelsPerUnit(pixelsPerUnit),
      m_border(border),
      m_outline(std::move(outline)) {
    // The negated test refuses NaN as well as 0 and below, which keeps the division in LocalRect
    // sound.
    if (!(pixelsPerUnit > 0)) throw std::invalid_argument("a sprite's pixels per unit must be above 0");
    if (!(rect.width > 0 && rect.height > 0)) throw std::invalid_argument("a sprite's rectangle has no pixels");
    // Beyond its texture a rectangle would show whatever the sampler makes of the pixels that are not there.
    if (m_texture && !(rect.x >= 0 && rect.y >= 0 && rect.XMax() <= static_cast<float>(m_texture->Width()) &&
                       rect.YMax() <= static_cast<float>(m_texture->Height())))
        throw std::invalid_argument("a sprite's rectangle leaves its texture");
    m_outline.Check(m_rect);
}

// A 64 by 64 rectangle at (64, 0) in a 256 by 128 texture gives the corners (0.25, 0) and (0.5,
// 0.5). Without a texture there is no size to divide by, so the whole unit square stands in.
Rect Sprite::UvRect() const {
    if (!m_texture) return {0, 0, 1, 1};
    const Vector2 size(m_texture->Width(), m_texture->Height());
    return Rect::FromCorners(m_rect.Min() / size, m_rect.Max() / size);
}

// 200 by 100 pixels at 100 per unit with a central pivot give a 2 by 1 rectangle that starts at
// (-1, -0.5).
Rect Sprite::LocalRect() const {
    const Vector2 size = m_rect.Size() / m_pixelsPerUnit;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

}  // namespace Engine
