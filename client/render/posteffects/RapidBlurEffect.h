#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/RenderHooks.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
class Material;
class Shader;
}  // namespace Engine

namespace GameFramework {

/// The blur behind dialogs: a down-sampled, iterated blur of the main camera's picture. Opening a dialog blurs one
/// frame into the UI's scene background and freezes it there (SceneCameraRTMode); closing brings the live camera back.
/// Where a scene draws through a camera of its own (a show, a display, a battle), that camera's picture is the one
/// frozen, through a blur lent to it while the dialog stands. The first one made is the instance that the scripts
/// reach.
class RapidBlurEffect : public Engine::ScriptComponent, public Engine::ImageEffect {
public:
    static Engine::Handle<RapidBlurEffect> Instance();

    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override;

    /// Settings that hold until the next call that sets them; the main camera becomes the render-texture camera,
    /// unless a dialog's picture stands, whose camera stays. A spread that is no number, or infinite, is refused with a
    /// warning, and the settings stay as they were.
    bool SetBlur(int samNum, float spreadSize, int iterations);
    /// Blurs once into the UI's background and stops the camera: the main camera, unless it is closed or painted over,
    /// and then the last camera that draws the scene to the screen.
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
    /// Puts a blur with this one's settings on `camera`, unless it is this one's own; takes back one lent before.
    void LendTo(const Engine::Handle<Engine::Camera>& camera);
    void TakeBack();
    /// Stops the cameras other than `camera` that draw the scene on the screen, until the blur closes; while the
    /// picture stands, also those that come or are switched on later.
    void StopOthersUnder(const Engine::Handle<Engine::Camera>& camera);

    std::shared_ptr<Engine::Material> m_material;
    /// The blur lent to the camera of a scene's own while its picture stands behind a dialog; it goes with that camera.
    Engine::Handle<RapidBlurEffect> m_lent;
    /// The cameras stopped under the picture, given back when it goes.
    std::vector<Engine::Handle<Engine::Camera>> m_stopped;
};

}  // namespace GameFramework
