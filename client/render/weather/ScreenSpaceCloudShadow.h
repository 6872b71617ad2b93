#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Renderer;
class Shader;
}  // namespace Engine

namespace GameFramework::Werther {

/// Scrolling cloud shadows on a flat quad far ahead of the camera: fades in when made, and out before it destroys its
/// object. Its material takes "_ShadowFactor", "_CloudFactor" and "_Color".
class ScreenSpaceCloudShadow : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    void SetShader();
    void CheckSupport();
    /// Writes "_ShadowFactor" from the colour and intensity; only on enable, so the intensity that the cloudy weather
    /// sets on a shadow already enabled leaves the material's own value until the next enable.
    void Refresh();
    void RenderObject();
    /// Fades out over a second, from the alpha reached, and then destroys the object.
    void FadeDestroyCloud();

    bool IsDestroying() const { return isDestorying; }

    Engine::Vector2 cloudTiling{1, 1};
    Engine::Vector2 cloudWindSpeed{0.05f, 0.05f};
    Engine::Color shadowColor{0, 0, 0, 0};
    float shadowColorAlphaMax = 0.4f;
    float shadowIntensity = 0.3f;
    float dis = 16;
    float duration = 5;
    float posY = 3;

private:
    void Place(const Engine::Transform& camera, float farClip);

    Engine::Handle<Engine::Renderer> _ren;
    std::shared_ptr<Engine::Shader> _shader;
    bool isInit = false;
    double begain_time = 0;  ///< Game seconds, in double: a float of a week's steps by 60 ms.
    float startAlpha = 0;
    bool isDestorying = false;
};

}  // namespace GameFramework::Werther
