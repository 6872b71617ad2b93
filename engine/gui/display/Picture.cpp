/*
 * Maps a texture, or a region of it, to a size and texture coordinates, and on disposal destroys
 * the texture if `destroyMethod` asks for it.
 */
#include "engine/gui/display/Picture.h"

#include <utility>

#include "engine/graphics/Texture.h"

namespace Engine::Gui {

const std::shared_ptr<Picture>& Picture::Empty() {
    static const auto empty = std::make_shared<Picture>(nullptr);
    return empty;
}

Picture::Picture(std::shared_ptr<Texture> texture, DestroyMethod method)
    : destroyMethod(method), m_texture(std::move(texture)) {
    if (m_texture) m_size = Vector2(m_texture->Width(), m_texture->Height());
}

Picture::Picture(std::shared_ptr<Texture> texture, const Rect& region, Vector2 size) : Picture(std::move(texture)) {
    if (m_texture) {
        // `m_size` still holds the texture's pixels here, and the origin must move before the span
        // shrinks. In a texture of 100 by 100, a region at (25, 50) starts at uv (0.25, 0.5).
        m_uvOrigin += m_uvSpan * region.Min() / m_size;
        m_uvSpan *= region.Size() / m_size;
    }
    m_size = size;
}

void Picture::Dispose() {
    // The empty picture is shared by all who ask for it, so it must outlive each of them.
    if (this == Empty().get()) return;
    m_disposed = true;
    const auto texture = std::exchange(m_texture, nullptr);
    if (texture && destroyMethod != DestroyMethod::None) texture->Destroy();
}

}  // namespace Engine::Gui
