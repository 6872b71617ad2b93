#pragma once

#include "engine/graphics/Texture.h"

namespace Engine {

/// Six faces, sampled by direction: a sky or a reflection. Faces longer than the device takes keep their size and
/// pixels, and reach the GPU halved as often as it takes to fit.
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
    /// Empty while they live on the GPU alone: see KeepsPixels. Kept while the GPU holds them halved.
    mutable Bytes m_faces;
    /// How often the faces on the GPU were halved.
    int m_halvings = 0;
};

}  // namespace Engine
