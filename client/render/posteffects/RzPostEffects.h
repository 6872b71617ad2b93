#pragma once

#include <memory>

#include "client/render/posteffects/RenderScale.h"
#include "engine/base/Color.h"
#include "engine/graphics/RenderHooks.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
class Material;
class Shader;
class Texture;
}  // namespace Engine

namespace GameFramework {
class AfterEffectControl;
}  // namespace GameFramework

namespace ImageEffects {

/// The main camera's uber effect: bloom, an overlay texture and depth of field, finished in one composite pass.
/// Where the camera's colour grading comes straight after it, the composite grades the picture too and draws where the
/// grading would, and the camera leaves the grading out: one pass over the screen and a copy less.
/// It sits on the main camera from the start, disabled; the effect switch turns it on in the main city at the top
/// quality. Its fields are public because the switch and the city's sky blend write them.
class RzPostEffects : public Engine::ScriptComponent, public Engine::CameraHooks, public Engine::ImageEffect {
public:
    static constexpr int kPrefilterPass = 0, kCompositePass = 1, kDofBlurPass = 2, kBloomBlurPass = 3;

    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;
    void OnPreRender() override;
    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override;
    /// Where the grading comes next, the composite grades the picture itself, and the grading would only copy it on.
    bool DrawsForTheNext() override;

    /// Within 0.1 to 1.
    float Scale() const { return m_scale.Scale(); }
    void SetScale(float scale) { m_scale.SetScale(scale); }
    Engine::Handle<Engine::Camera> camera();
    Engine::Handle<Engine::Camera> GetCamera();
    /// Made from `m_UberShader` on first use; none while there is no shader the device can run.
    std::shared_ptr<Engine::Material> GetUberMaterial();
    /// Pushes the overlay settings into the material.
    void Prepare();
    /// The focus as a fraction of the clip range.
    float FocalDistance01(float distance);

    std::shared_ptr<Engine::Shader> m_UberShader;
    float m_BloomThreshold = 0.25f;
    float m_BloomIntensity = 0.75f;
    float m_BloomOffset = 1;
    float m_BloomStep = 1;
    Engine::Color m_BloomColor = Engine::Color::White();
    bool m_EnableBloom = true;
    bool m_EnableOverLayer = false;
    float overLayerIntensity = 0.3f;
    std::shared_ptr<Engine::Texture> overLayerTex;
    bool m_EnableDOF = false;
    float m_FocalDistance = 3.9f;
    float m_NearBlurScale = 0;
    float m_FarBlurScale = 0.6f;

private:
    void Bloom(const std::shared_ptr<Engine::RenderTexture>& source, Engine::Material& material);
    void DepthOfField(const std::shared_ptr<Engine::RenderTexture>& source, Engine::Material& material);
    /// The camera's grading, where it is the next image effect on the camera and may be drawn by this one.
    Engine::Handle<GameFramework::AfterEffectControl> GradingNext();
    /// Has the composite read the picture texel for texel where it has the size of what it draws into.
    void SetPictureAtSize(Engine::Material& material, const Engine::RenderTexture& source,
                          const Engine::RenderTexture* destination);

    Engine::Handle<Engine::Camera> m_camera;
    Engine::Handle<Engine::Camera> m_ownCamera;
    std::shared_ptr<Engine::Material> m_uberMaterial;
    std::shared_ptr<Engine::RenderTexture> m_bloomTex;
    std::shared_ptr<Engine::RenderTexture> m_dofA, m_dofB;
    bool _haveAfterEffectControl = false;
    GameFramework::RenderScale m_scale;
    bool m_drawsForTheNext = false;  ///< Said yes this frame: the camera left the grading out for this effect.
};

}  // namespace ImageEffects
