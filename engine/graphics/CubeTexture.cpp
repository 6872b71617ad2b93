/*
 * Holds six faces back to back in one block and sends each to GL as level 0 of a cube map. Upload
 * shrinks faces that are too long for the device and records this in m_halvings, which tells
 * DropPixels and ReadBackPixels whether the GPU has the full picture.
 */
#include "engine/graphics/CubeTexture.h"

#include <algorithm>

#include "engine/graphics/internal/Gpu.h"

namespace Engine {

CubeTexture::CubeTexture(TextureData data) : Texture(data.width, data.height, data.mipmaps) {
    if (!data.cube || data.width != data.height || data.format != PixelFormat::Rgba8 ||
        data.pixels.size() != data.ExpectedSize())
        throw std::invalid_argument("a cube map needs six square RGBA faces");
    m_faces = std::move(data.pixels);
    SetFilter(data.filter);
    SetWrap(TextureWrap::Clamp);
}

void CubeTexture::OnDestroy() {
    Texture::OnDestroy();
    m_faces = Bytes();
}

unsigned CubeTexture::StorageFormat() const {
    // Shrunk storage is not of the texture's size, so no other texture could take it over.
    return HalvingsToFit(Width(), Height(), LargestCubeSide()) > 0 ? 0 : GL_RGBA8;
}

void CubeTexture::Upload(bool) {
    m_halvings = HalvingsToFit(Width(), Height(), LargestCubeSide());
    // A side of 4096 halved twice becomes 1024; the maximum keeps it from reaching 0.
    const int side = std::max(Width() >> m_halvings, 1);
    // With a side of 2, the block has 96 bytes: 16 a face, so face 2 starts at byte 32.
    const size_t faceBytes = m_faces.size() / 6;
    for (size_t face = 0; face < 6; ++face) {
        const ByteSpan pixels(m_faces.data() + face * faceBytes, faceBytes);
        const Bytes shrunk = m_halvings > 0 ? Shrink(pixels, Width(), Height(), 4, side, side) : Bytes();
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     m_halvings > 0 ? shrunk.data() : pixels.data());
    }
}

void CubeTexture::DropPixels() {
    // Halved faces cannot give back the full ones, so the bytes stay in that case.
    if (m_halvings == 0) m_faces = Bytes();
}

void CubeTexture::ReadBackPixels() const {
    if (m_halvings > 0) return;
    const GLuint name = m_texture.Get();
    m_faces.clear();
    for (GLenum face = 0; face < 6; ++face) {
        // Without a GL texture, blank faces keep the block at the size that Upload divides by six.
        const Bytes pixels = name ? Gpu::ReadTexture(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, name, Width(), Height())
                                  : Bytes(size_t{4} * Width() * Height());
        m_faces.insert(m_faces.end(), pixels.begin(), pixels.end());
    }
}

}  // namespace Engine
