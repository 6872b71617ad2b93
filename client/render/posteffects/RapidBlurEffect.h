#pragma once

#include <memory>
#include <string>

#include "engine/graphics/RenderHooks.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Material;
class Shader;
}  // namespace Engine

namespace GameFramework {

/// The blur behind dialogs: a down-sampled, iterated blur of the main camera's picture. Opening a dialog blurs one
/// frame into the UI's scene background and freezes it there (SceneCameraRTMode); closing brings the live camera back.
/// The first one made is the instance that the scripts reach.
class RapidBlurEffect : public Engine::ScriptComponent, public Engine::ImageEffect {
public:
    static Engine::Handle<RapidBlurEffect> Instance();

    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override;

    /// Settings that hold until the next call that sets them; the main camera becomes the render-texture camera. A
    /// spread that is no number, or infinite, is refused with a warning, and the settings stay as they were.
    bool SetBlur(int samNum, float spreadSize, int iterations);
    /// Blurs once into the UI's background and stops the camera.
    void OpenBlur();
    void CloseBlur();
    /// The game has ended: a dialog that it left open is closed, as its scripts no longer can. Only the instance.
    void OnReturnLogin();

    std::string ShaderName = "RapidBlurEffect";
    std::shared_ptr<Engine::Shader> CurShader;
    int DownSampleNum = 0;  ///< Halvings; the low five bits count.
    float BlurSpreadSize = 0;
    int BlurIterations = 0;  ///< At most GaussianFilter::kMaxIterations are run.

private:
    Engine::Material& CurMaterial();
    void FindShader();

    std::shared_ptr<Engine::Material> m_material;
};

}  // namespace GameFramework
