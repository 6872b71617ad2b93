#pragma once

#include <memory>

#include "engine/graphics/Renderer.h"

namespace Engine {

class Sprite;

/// Draws a sprite in its object's xy plane. The sprite's texture is "_MainTex" and the colour is in the vertices,
/// so neighbours with one texture and material are one draw. Without a material it uses "Engine/Sprite".
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    /// The material of sprites that have none.
    static const std::shared_ptr<Material>& DefaultMaterial();
    /// These materials, or that one if the first is missing.
    static std::span<const std::shared_ptr<Material>> OrDefault(std::span<const std::shared_ptr<Material>> materials);

    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    bool FlipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    bool FlipY() const { return m_flipY; }
    void SetFlipY(bool flip) { m_flipY = flip; }

    void Reflect(Fields& fields) override;
    Bounds WorldBounds() override;
    Geometry GeometryFor(const Camera& camera) override;
    const PropertyBlock* DrawProperties() override;
    std::span<const std::shared_ptr<Material>> DrawMaterials() override;

private:
    Rect FlippedRect() const;

    std::shared_ptr<Sprite> m_sprite;
    Color m_color{1, 1, 1, 1};
    bool m_flipX = false;
    bool m_flipY = false;
    std::shared_ptr<Mesh> m_quad;
    PropertyBlock m_drawProperties;
};

}  // namespace Engine
