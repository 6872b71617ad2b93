#pragma once

#include <memory>
#include <optional>
#include <tuple>

#include "client/render/posteffects/RenderScale.h"
#include "engine/base/Color.h"
#include "engine/graphics/RenderHooks.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
class Material;
class Shader;
}  // namespace Engine

namespace GameFramework {

/// The main camera's colour grading: a gradient band, a colour adjustment, a vignette, a grey blend and a white
/// balance, read by one full-screen shader from global values. Each setter pushes its global only when the value
/// changes, so a value that another writer pushed in between stays. The globals outlive the component.
class AfterEffectControl : public Engine::ScriptComponent, public Engine::CameraHooks, public Engine::ImageEffect {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnPreRender() override;
    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override;
    /// Each pixel is graded from itself alone, so the grading is drawn over the picture in place, unless the picture
    /// is drawn smaller first and stretched.
    const Engine::Material* InPlaceMaterial() override;
    /// Whether the effect just before it on the camera may grade the picture in its own last pass: the grading
    /// runs, and at the picture's size.
    bool MayBeDrawnByTheEffectBefore() const;
    /// The effect before has graded this frame's picture, which the grading then only copies on, where the camera
    /// still calls it.
    void MarkGradedBefore() { m_gradedBefore = true; }

    const Engine::Color& GradualColor() const { return gradualColor; }
    void SetGradualColor(const Engine::Color& value);
    float _fGradualStart() const { return fGradualStart; }
    void Set_fGradualStart(float value);
    float _fGradualEnd() const { return fGradualEnd; }
    void Set_fGradualEnd(float value);
    float _fGradualExp() const { return fGradualExp; }
    void Set_fGradualExp(float value);
    const Engine::Vector4& _vColorAdjustParam() const { return vColorAdjustParam; }
    void Set_vColorAdjustParam(const Engine::Vector4& value);
    const Engine::Vector2& VignetteIntensity() const { return vignetteIntensity; }
    void SetVignetteIntensity(const Engine::Vector2& value);
    const Engine::Vector2& VignetteOffest() const { return vignetteOffest; }
    void SetVignetteOffest(const Engine::Vector2& value);
    const Engine::Color& VignetteColor() const { return vignetteColor; }
    void SetVignetteColor(const Engine::Color& value);
    float Temperature() const { return temperature; }
    void SetTemperature(float value);
    float Tint() const { return tint; }
    void SetTint(float value);

    /// Within 0.1 to 1.
    float Scale() const { return m_scale.Scale(); }
    void SetScale(float scale) { m_scale.SetScale(scale); }
    Engine::Handle<Engine::Camera> camera();
    /// The game has ended, and what its scripts set with it: the camera, which outlives the game, grades as it did
    /// when made, and is off until the next game's city or scripts turn it on.
    void OnReturnLogin();

    float grayLerp = 0;
    bool enableWhiteBalance = false;
    std::shared_ptr<Engine::Shader> afterEffectShader;

private:
    bool Runs() const;

    Engine::Color gradualColor{0.1647f, 0.3529f, 0.4117f, 1};
    float fGradualStart = 0.1f;
    float fGradualEnd = 1.27f;
    float fGradualExp = 6.55f;
    Engine::Vector4 vColorAdjustParam{1, 1.1f, 0.08f, 0};
    Engine::Vector2 vignetteIntensity{1, 1};
    Engine::Vector2 vignetteOffest{1, 1};
    Engine::Color vignetteColor{0, 0, 0, 1};
    float temperature = 0;
    float tint = 0;
    std::shared_ptr<Engine::Material> afterEffectMaterial;
    Engine::Handle<Engine::Camera> m_camera;
    /// The settings, as one value: the end of a game brings back those that it was made with.
    using Settings = std::tuple<Engine::Color, float, float, float, Engine::Vector4, Engine::Vector2, Engine::Vector2,
                                Engine::Color, float, bool, float, float>;
    auto Current() {
        return std::tie(gradualColor, fGradualStart, fGradualEnd, fGradualExp, vColorAdjustParam, vignetteIntensity,
                        vignetteOffest, vignetteColor, grayLerp, enableWhiteBalance, temperature, tint);
    }
    std::optional<Settings> m_made;
    RenderScale m_scale;
    bool m_gradedBefore = false;
};

}  // namespace GameFramework
