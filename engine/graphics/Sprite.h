#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Geometry.h"

namespace Engine {

class AssetReader;
class AssetWriter;
class Mesh;
class Texture;

/// A polygon in a sprite's rectangle outside which the sprite shows nothing, so that it can be drawn with fewer
/// pixels than its whole rectangle takes. Empty for a sprite drawn as its rectangle.
struct SpriteOutline {
    static constexpr size_t kMostPoints = 64;

    /// Pixels, from the texture's bottom-left, within the sprite's rectangle.
    std::vector<Vector2> points;
    /// Three indices of `points` for each triangle, clockwise.
    std::vector<uint16_t> triangles;

    bool Empty() const { return points.empty(); }
    /// Throws std::invalid_argument unless it is empty, or has 3 to kMostPoints points within `rect` and whole
    /// triangles of them.
    void Check(const Rect& rect) const;
    bool operator==(const SpriteOutline&) const = default;
};

/// The stored form of a sprite.
struct SpriteData {
    std::string texture;  ///< Content path.
    Rect rect;            ///< Pixels, from the texture's bottom-left.
    Vector2 pivot{0.5f};  ///< Fractions of the rectangle.
    float pixelsPerUnit = 100;
    Vector4 border{0.0f};  ///< Left, bottom, right and top of a nine-slice, in pixels.
    /// Written only when there is one, so that a sprite without stores what it did before outlines.
    SpriteOutline outline;

    void Write(AssetWriter& writer) const;
};

/// A rectangle of a texture with a pivot and a size in the world, and perhaps a tighter outline. Immutable.
class Sprite : public Asset {
public:
    static constexpr std::string_view kKind = "sprite";

    /// Throws std::invalid_argument unless the rectangle has pixels and lies within the texture, and the outline is
    /// sound (`SpriteOutline::Check`).
    Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot = Vector2(0.5f),
           float pixelsPerUnit = 100, const Vector4& border = Vector4(0.0f), SpriteOutline outline = {});
    static std::shared_ptr<Sprite> Read(AssetReader& reader);

    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    const Rect& TextureRect() const { return m_rect; }
    /// The rectangle in texture coordinates.
    Rect UvRect() const;
    /// The rectangle in units, with the pivot at the origin.
    Rect LocalRect() const;
    const Vector2& Pivot() const { return m_pivot; }
    float PixelsPerUnit() const { return m_pixelsPerUnit; }
    const Vector4& Border() const { return m_border; }
    /// Empty when the whole rectangle is drawn.
    const SpriteOutline& Outline() const { return m_outline; }

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
    Vector2 m_pivot;
    float m_pixelsPerUnit;
    Vector4 m_border;
    SpriteOutline m_outline;
};

}  // namespace Engine
