#pragma once

#include <cstdint>
#include <span>

#include "engine/base/Color.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

enum class LightType : uint8_t { Spot, Directional, Point };
enum class LightShadows : uint8_t { None, Hard, Soft };

/// A light that shines along its object's +z. A camera's main light is the brightest directional one that lights a
/// layer it shows, and only that casts shadows. Of the point and spot lights it takes the four that matter most.
class Light : public Behaviour {
public:
    /// The enabled lights of active objects. Stale once any light is enabled or disabled.
    static std::span<Light* const> Active();

    ~Light() override;

    LightType GetType() const { return m_type; }
    void SetType(LightType type) { m_type = type; }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    float Range() const { return m_range; }
    void SetRange(float range) { m_range = range; }
    /// The whole cone, in degrees.
    float SpotAngle() const { return m_spotAngle; }
    void SetSpotAngle(float degrees) { m_spotAngle = degrees; }
    /// The light serves the cameras that show one of these layers.
    uint32_t CullingMask() const { return m_cullingMask; }
    void SetCullingMask(uint32_t mask) { m_cullingMask = mask; }

    LightShadows Shadows() const { return m_shadows; }
    void SetShadows(LightShadows shadows) { m_shadows = shadows; }
    float ShadowStrength() const { return m_shadowStrength; }
    void SetShadowStrength(float strength) { m_shadowStrength = strength; }
    /// How far a receiver is moved toward the light, in units.
    float ShadowBias() const { return m_shadowBias; }
    void SetShadowBias(float bias) { m_shadowBias = bias; }

    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    LightType m_type = LightType::Directional;
    Color m_color{1, 1, 1, 1};
    float m_intensity = 1;
    float m_range = 10;
    float m_spotAngle = 30;
    uint32_t m_cullingMask = ~0u;
    LightShadows m_shadows = LightShadows::None;
    float m_shadowStrength = 1;
    float m_shadowBias = 0.05f;
};

}  // namespace Engine
