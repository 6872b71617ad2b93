#include "engine/graphics/Sprite.h"

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/AssetWriter.h"
#include "engine/graphics/Texture.h"

namespace Engine {

namespace {

const AssetKind<Sprite> kRegistered;

}  // namespace

void SpriteData::Write(AssetWriter& writer) const {
    writer.Reference(texture, Texture::kKind);
    writer.Write(rect);
    writer.Write(pivot);
    writer.Write(pixelsPerUnit);
    writer.Write(border);
}

std::shared_ptr<Sprite> Sprite::Read(AssetReader& reader) {
    auto texture = reader.Reference<Texture>();
    const auto rect = reader.Read<Rect>();
    const auto pivot = reader.Read<Vector2>();
    const auto pixelsPerUnit = reader.Read<float>();
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, reader.Read<Vector4>());
}

Sprite::Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
               const Vector4& border)
    : m_texture(std::move(texture)), m_rect(rect), m_pivot(pivot), m_pixelsPerUnit(pixelsPerUnit), m_border(border) {
    if (!(pixelsPerUnit > 0)) throw std::invalid_argument("a sprite's pixels per unit must be above 0");
}

Rect Sprite::UvRect() const {
    if (!m_texture) return {0, 0, 1, 1};
    const Vector2 size(m_texture->Width(), m_texture->Height());
    return Rect::FromCorners(m_rect.Min() / size, m_rect.Max() / size);
}

Rect Sprite::LocalRect() const {
    const Vector2 size = m_rect.Size() / m_pixelsPerUnit;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

}  // namespace Engine
