#pragma once

#include "engine/graphics/Texture.h"

namespace Engine {

/// Six faces, sampled by direction: a sky or a reflection.
class CubeTexture : public Texture {
public:
    /// Throws std::invalid_argument unless `data` holds six square RGBA faces.
    explicit CubeTexture(TextureData data);

    bool IsCube() const override { return true; }
    size_t HeldPixelBytes() const override { return m_faces.size(); }

protected:
    void OnDestroy() override;
    void Upload(bool isNew) override;
    unsigned StorageFormat() const override;
    void DropPixels() override;
    void ReadBackPixels() const override;

private:
    /// Empty while they live on the GPU alone: see KeepsPixels.
    mutable Bytes m_faces;
};

}  // namespace Engine
