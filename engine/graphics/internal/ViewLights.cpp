#include "engine/graphics/internal/ViewLights.h"

#include <cmath>
#include <limits>

#include "engine/graphics/Light.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/ReflectionProbe.h"
#include "engine/graphics/internal/Program.h"
#include "engine/scene/Transform.h"

namespace Engine::Gpu {

namespace {

const PropertyId kReflection = "u_Reflection";

/// The part of a spot light's cone that is at full strength.
constexpr float kSpotCore = 0.75f;

Vector3 Radiance(const Light& light) {
    return Vector3(light.GetColor().ToVector()) * light.Intensity();
}

float Brightness(const Light& light) {
    return glm::dot(Radiance(light), Vector3(0.3f, 0.59f, 0.11f));
}

void WriteLocalLight(const Light& light, size_t slot, FrameUniforms& uniforms) {
    float coneScale = 0;
    float coneOffset = 1;
    if (light.GetType() == LightType::Spot) {
        const float halfAngle = light.SpotAngle() / 2 * Math::kDegreesToRadians;
        coneScale = 1 / std::max(std::cos(halfAngle * kSpotCore) - std::cos(halfAngle), 1e-5f);
        coneOffset = -std::cos(halfAngle) * coneScale;
    }
    uniforms.localPositions[slot] = {light.GetTransform().Position(), 1 / (light.Range() * light.Range())};
    uniforms.localColors[slot] = {Radiance(light), coneScale};
    uniforms.localDirections[slot] = {light.GetTransform().Forward(), coneOffset};
}

Vector4 FogParameters(const Lighting& lighting) {
    constexpr float kLog2E = std::numbers::log2e_v<float>;
    if (!lighting.fog) return {0, 1, 0, 0};
    // A density that is no number would paint black, and one below zero make the air clearer than clear: both clear.
    const float density = lighting.fogDensity > 0 ? lighting.fogDensity : 0;
    if (lighting.fogMode == FogMode::Exponential) return {0, 1, density * kLog2E, 0};
    if (lighting.fogMode == FogMode::ExponentialSquared) {
        const float squared = lighting.fogDensity * lighting.fogDensity;  // the sign is lost here
        return {0, 1, 0, std::isnan(squared) ? 0 : squared * kLog2E};
    }
    // An end that is no number would hide everything in fog, and fog that ends endlessly far never thickens: both
    // clear.
    if (std::isnan(lighting.fogStart) || std::isnan(lighting.fogEnd) ||
        lighting.fogEnd == std::numeric_limits<float>::infinity())
        return {0, 1, 0, 0};
    // Ends in the wrong order, or equal, make a step at the end: fog is full from the end on, as with any order.
    const float span = std::max(lighting.fogEnd - lighting.fogStart, 1e-4f);
    return {-1 / span, lighting.fogEnd / span, 0, 0};
}

}  // namespace

void ViewLights::Gather(uint32_t cullingMask, FrameUniforms& uniforms) {
    const Vector3 eye(uniforms.cameraPosition);
    const Frustum frustum = Frustum::FromMatrix(uniforms.viewProjection);
    std::vector<std::pair<float, const Light*>> locals;
    for (const Light* light : Light::Active()) {
        if ((light->CullingMask() & cullingMask) == 0) continue;
        const Vector3 position = light->GetTransform().Position();
        if (light->GetType() == LightType::Directional) {
            if (!m_main || Brightness(*light) > Brightness(*m_main)) m_main = light;
        } else if (light->Range() > 0 && Brightness(*light) > 0 &&
                   frustum.Intersects({position, Vector3(light->Range())})) {
            locals.emplace_back(Brightness(*light) * light->Range() / (1 + glm::distance(position, eye)), light);
        }
    }

    if (m_main) {
        uniforms.lightDirection = {-m_main->GetTransform().Forward(), 0};
        uniforms.lightColor = {Radiance(*m_main), 1};
    }
    std::ranges::stable_sort(locals, std::greater(), [](const auto& local) { return local.first; });
    for (size_t slot = 0; slot < std::min(locals.size(), FrameUniforms::kLocalLights); ++slot) {
        WriteLocalLight(*locals[slot].second, slot, uniforms);
        m_localSpheres.emplace_back(Vector3(uniforms.localPositions[slot]), locals[slot].second->Range());
    }

    const Lighting& lighting = Lighting::Current();
    const ReflectionProbe* probe = ReflectionProbe::Nearest(eye);
    EngineValues().SetTexture(kReflection, probe ? probe->BakedTexture() : nullptr);
    uniforms.ambient = lighting.ambient.WithAlpha(probe ? probe->Intensity() : 0).ToVector();
    uniforms.fogColor = lighting.fogColor.ToVector();
    uniforms.fogParams = FogParameters(lighting);
}

bool ViewLights::Reach(const Bounds& bounds) const {
    return std::ranges::any_of(m_localSpheres, [&](const Vector4& sphere) {
        return glm::distance(bounds.ClosestPoint(Vector3(sphere)), Vector3(sphere)) < sphere.w;
    });
}

}  // namespace Engine::Gpu
