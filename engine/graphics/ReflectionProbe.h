#pragma once

#include <memory>

#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class Texture;

/// Offers a prepared cube map to shaders as `u_Reflection`. Each camera uses the nearest probe that has one.
class ReflectionProbe : public Behaviour {
public:
    /// Valid until the end of the frame.
    static const ReflectionProbe* Nearest(const Vector3& position);

    ~ReflectionProbe() override;

    const std::shared_ptr<Texture>& BakedTexture() const { return m_bakedTexture; }
    void SetBakedTexture(std::shared_ptr<Texture> cube) { m_bakedTexture = std::move(cube); }
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }

    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Texture> m_bakedTexture;
    float m_intensity = 1;
};

}  // namespace Engine
