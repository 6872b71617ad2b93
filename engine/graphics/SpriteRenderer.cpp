/*
 * Draws a sprite as a quad that GeometryFor refills on each call from the sprite's rectangle, the
 * flips and the colour. Bounds and quad both start from FlippedRect, so they agree on where the
 * sprite lies. The texture travels apart from the quad, through DrawProperties.
 */
#include "engine/graphics/SpriteRenderer.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

const PropertyId kMainTexture = "_MainTex";

}  // namespace

SpriteRenderer::SpriteRenderer() {
    SetCastShadows(ShadowCasting::Off);
}

const std::shared_ptr<Material>& SpriteRenderer::DefaultMaterial() {
    static std::shared_ptr<Material> material;
    // Made on first use, and again if the material has been destroyed since.
    if (!material || material->IsDestroyed()) material = Material::Create("Engine/Sprite");
    return material;
}

Rect SpriteRenderer::FlippedRect() const {
    if (!m_sprite) return {};
    const Vector2 flip(m_flipX ? -1 : 1, m_flipY ? -1 : 1);
    return Rect::FromCorners(m_sprite->LocalRect().Min() * flip, m_sprite->LocalRect().Max() * flip);
}

Bounds SpriteRenderer::WorldBounds() {
    const Rect rect = FlippedRect();
    // Bounds need a positive size, and a flipped rectangle has a negative one.
    return Bounds::FromSize({rect.Center(), 0}, {glm::abs(rect.Size()), 0}).Transformed(GetTransform().LocalToWorld());
}

Renderer::Geometry SpriteRenderer::GeometryFor(const Camera&) {
    if (!m_sprite || m_sprite->IsDestroyed() || !m_sprite->GetTexture() || m_sprite->GetTexture()->IsDestroyed())
        return {};
    if (!m_quad) m_quad = Mesh::Create();
    const Rect rect = FlippedRect();
    const Rect uv = m_sprite->UvRect();
    MeshData& data = m_quad->Edit();
    data.Clear();
    for (const Vector2 corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
        data.positions.emplace_back(rect.Min() + rect.Size() * corner, 0);
        data.normals.push_back(-Math::kForward);
        data.colors.push_back(m_color);
        // The texture corners ignore the flips; pairing them with mirrored positions is what
        // mirrors the picture.
        data.uvs[0].emplace_back(uv.Min() + uv.Size() * corner, 0, 0);
    }
    data.AddQuadIndices(0);
    // One flip turns the triangles' winding round, and two cancel out. Reversing the whole list
    // reverses each triangle.
    if (m_flipX != m_flipY) std::ranges::reverse(data.indices);
    return {m_quad.get(), GetTransform().LocalToWorld()};
}

const PropertyBlock* SpriteRenderer::DrawProperties() {
    // Starts from a fresh copy of the renderer's own properties, so the sprite's texture wins over
    // a "_MainTex" set there.
    m_drawProperties = Properties();
    m_drawProperties.SetTexture(kMainTexture, m_sprite ? m_sprite->GetTexture() : nullptr);
    return &m_drawProperties;
}

std::span<const std::shared_ptr<Material>> SpriteRenderer::DrawMaterials() {
    return OrDefault(SharedMaterials());
}

std::span<const std::shared_ptr<Material>> SpriteRenderer::OrDefault(
    std::span<const std::shared_ptr<Material>> materials) {
    // The span may point at DefaultMaterial's result because that is a reference to a static.
    return materials.empty() || !materials.front() ? std::span(&DefaultMaterial(), 1) : materials;
}

}  // namespace Engine
