#pragma once

#include <memory>
#include <vector>

#include "client/platform/quality/QualityEnum.h"
#include "engine/base/Color.h"
#include "engine/graphics/RenderHooks.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
class Material;
class Shader;
class Transform;
}  // namespace Engine

namespace GameFramework {

/// The most radial blur iterations of either sun's shafts, whatever the content asks for: by then the blur works on a
/// few pixels, and more only cost.
inline constexpr int kMostSunShaftIterations = 4;

/// Where a directional light's sun stands in a camera's viewport: 1000 units back along the light. The middle of the
/// screen without a light.
Engine::Vector3 SunViewportPosition(const Engine::Camera& camera, const Engine::Transform* light);

/// Light shafts from the sun by a radial blur of the picture's bright parts, as a camera's image effect. It runs at
/// High and Perfect only.
class SunBlur : public Engine::ScriptComponent, public Engine::ImageEffect {
public:
    enum class Resolution { Low, Middle, High };
    static constexpr int kCompositePass = 0, kPrefilterPass = 1, kRadialPass = 7;
    /// The blur step per unit of radius, as a fraction of the picture.
    static constexpr float kRadiusUnit = 1.0f / 768;

    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override;
    void ChangeQuality(QualityEnum quality);

    std::shared_ptr<Engine::Shader> shader;
    Resolution resolution = Resolution::Low;
    float sampleSize = 1;
    float threshhold = 0.8f;
    float colorThr = 0.1f;
    /// Slots of the working-texture list, of which only the first is used; kept to 1 .. kMostSunShaftIterations.
    int blurIterations = 1;
    Engine::Handle<Engine::Transform> lightDir;
    /// At most kMostSunShaftIterations are run.
    int radialBlurIterations = 1;
    float sunShaftBlurRadius = 4;
    float maxRadius = 1.5f;
    Engine::Color sunColor = Engine::Color::White();
    float finalIntensity = 1;
    bool useDepthTexture = false;

    /// The sun is in front of the camera.
    bool enbaleRenderImg = false;

private:
    Engine::Material* GetMaterial();

    Engine::Handle<Engine::Camera> mCamera;
    std::shared_ptr<Engine::Material> m_Material;
    std::vector<std::shared_ptr<Engine::RenderTexture>> rtAF;
    Engine::Vector3 v{0.5f, 0.5f, 0};
    bool m_listening = false;
};

}  // namespace GameFramework
