#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace Engine {
class Texture;
}

namespace Engine::Gui {

/// What disposing of a picture does to its texture.
enum class DestroyMethod { Destroy, Unload, None };

/// A texture, or a part of one, as widgets show it.
class Picture : public Object {
public:
    /// Draws nothing.
    static const std::shared_ptr<Picture>& Empty();

    /// The whole texture, a design unit to the pixel.
    explicit Picture(std::shared_ptr<Texture> texture, DestroyMethod method = DestroyMethod::None);
    /// `region` is in pixels from the top left; `size` is what it measures in design units.
    Picture(std::shared_ptr<Texture> texture, const Rect& region, Vector2 size);

    /// None once disposed.
    const std::shared_ptr<Texture>& NativeTexture() const { return m_texture; }
    Vector2 Size() const { return m_size; }
    /// The texture coordinates of a point given from (0, 0) at the top left to (1, 1).
    Vector2 UvAt(Vector2 fraction) const { return m_uvOrigin + m_uvSpan * fraction; }

    void Dispose();
    bool IsDestroyed() const override { return m_disposed; }

    DestroyMethod destroyMethod = DestroyMethod::None;

private:
    std::shared_ptr<Texture> m_texture;
    Vector2 m_size{0, 0};
    Vector2 m_uvOrigin{0, 1};
    Vector2 m_uvSpan{1, -1};
    bool m_disposed = false;
};

}  // namespace Engine::Gui
