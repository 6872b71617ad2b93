#pragma once

#include <memory>
#include <optional>

#include "engine/base/Geometry.h"
#include "engine/graphics/RenderHooks.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

class SolidGround;

/// Cuts the sea's draw to the part of the main camera's picture where the ground can let it show. The sea lies under
/// the ground and is drawn after it, so where the ground is solid the depth test turns its pixels away block by block;
/// a scissor round the rest keeps the driver from visiting them at all. The sea's triangles stay as they are, so every
/// pixel that it draws comes out the same. Put on the sea's surface by the map, which owns the ground it reads.
class SeaCut : public Engine::ScriptComponent, public Engine::VisibilityHooks {
public:
    /// Square blocks of the picture, from its bottom left, that are left out whole or not at all: the driver's tiles.
    static constexpr int kBlock = 64;
    /// World units by which a block's reach on the ground is widened before its cells are asked.
    static constexpr float kMargin = 0.02f;
    /// Pixels by which the cut is widened on each side: more than half a pixel of a picture drawn at a tenth of the
    /// size.
    static constexpr int kWiden = 6;

    void SetGround(std::weak_ptr<const SolidGround> ground) { m_ground = std::move(ground); }
    void OnWillRender(Engine::Camera& camera) override;
    void OnDisable() override;

    /// The part of a picture of `width` by `height` pixels, in fractions of it, that holds every block whose reach on
    /// the ground (on its plane at the height `plane`, seen through `worldToClip`) is not all solid; none when that is
    /// the whole picture. A block whose corner looks past the ground, above the horizon or beyond the far plane, is not
    /// covered.
    static std::optional<Engine::Rect> Showing(const Engine::Matrix4& worldToClip, int width, int height,
                                               const SolidGround& ground, float plane);

private:
    std::weak_ptr<const SolidGround> m_ground;
};

}  // namespace GameFramework
