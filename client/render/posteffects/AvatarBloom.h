#pragma once

#include <memory>

#include "client/platform/quality/QualityEnum.h"
#include "client/render/posteffects/RenderScale.h"
#include "engine/graphics/RenderHooks.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
class Material;
class Shader;
}  // namespace Engine

namespace GameFramework {

/// The bloom of the show cameras that display characters. Off at Low; at Middle it only renders the scene smaller;
/// above that it blooms at full size. All instances share one material, which outlives them.
class AvatarBloom : public Engine::ScriptComponent, public Engine::CameraHooks, public Engine::ImageEffect {
public:
    static constexpr int kCompositePass = 8;

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnPreRender() override;
    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override;

    void ChangeQuality(QualityEnum quality);
    /// Within 0.1 to 1. At Middle the scale follows the screen's width, which a new level changes only at the next
    /// frame; a scale set from outside stands until the screen changes.
    float Scale() const { return m_scale.Scale(); }
    void SetScale(float scale);
    Engine::Handle<Engine::Camera> camera();
    static const std::shared_ptr<Engine::Material>& BloomMaterial();

    float Threshold = 0.9f;
    float HardIntensity = 3;
    float HardBlurSize = 0.85f;
    float ColorBlend = 0.75f;
    std::shared_ptr<Engine::Shader> BloomShader;
    bool needScale = false;

private:
    Engine::Handle<Engine::Camera> m_camera;
    RenderScale m_scale;
    /// The screen's width when the scale was last set.
    int m_scaledForWidth = 0;
    bool m_listening = false;
};

}  // namespace GameFramework
