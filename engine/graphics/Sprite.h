#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/base/Geometry.h"

namespace Engine {

class AssetReader;
class AssetWriter;
class Mesh;
class Texture;

/// The stored form of a sprite.
struct SpriteData {
    std::string texture;  ///< Content path.
    Rect rect;            ///< Pixels, from the texture's bottom-left.
    Vector2 pivot{0.5f};  ///< Fractions of the rectangle.
    float pixelsPerUnit = 100;
    Vector4 border{0.0f};  ///< Left, bottom, right and top of a nine-slice, in pixels.

    void Write(AssetWriter& writer) const;
};

/// A rectangle of a texture with a pivot and a size in the world. Immutable.
class Sprite : public Asset {
public:
    static constexpr std::string_view kKind = "sprite";

    Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot = Vector2(0.5f),
           float pixelsPerUnit = 100, const Vector4& border = Vector4(0.0f));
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

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
    Vector2 m_pivot;
    float m_pixelsPerUnit;
    Vector4 m_border;
};

}  // namespace Engine
