#pragma once

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/graphics/RenderHooks.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
class CommandList;
class Material;
class Mesh;
class Renderer;
class Shader;
class Transform;
}  // namespace Engine

namespace GameFramework {

/// Soft, reddish skin for a shown character's skinned part: after the opaque queue the show camera blurs its picture
/// with the scattering kernel in two directions, and the skin is drawn again from the blurred picture, so that only
/// the skin takes it. High and Perfect only. The show scene hands it the camera and takes it away again.
class SkinSSSTaPostEffect : public Engine::ScriptComponent, public Engine::VisibilityHooks {
public:
    static constexpr int kKernelSamples = 25;
    /// The most separate parts of the picture that the passes blur; a skin of more parts is blurred in fewer, larger.
    static constexpr int kMostAreas = 4;

    void Reflect(Engine::Fields& fields) override;
    void OnUpdate() override;
    void OnDestroy() override;
    /// Records the command list again each time the camera is about to draw the skin.
    void OnWillRender(Engine::Camera& camera) override;

    void CreateCommandBuffers(Engine::Handle<Engine::Camera> mCamera);
    void ClearSubsurfaceBuffer();
    bool Running() const { return allTrue; }
    const std::vector<Engine::Vector4>& Kernel() const { return KernelArray; }

    float SubsurfaceScaler = 0.2f;
    float sceneDepth = 2;  ///< Multiplies the object's distance relative to the far plane.
    Engine::Color SubsurfaceColor{0.68235296f, 0.09019608f, 0.09411765f, 1};
    Engine::Color SubsurfaceFalloff{0.92156863f, 0.69411767f, 0.54509807f, 1};
    std::shared_ptr<Engine::Shader> SSSSshader;
    Engine::Handle<Engine::Camera> RenderCamera;
    std::shared_ptr<Engine::Material> SubsurfaceEffects;

private:
    void UpdateSubsurface();
    /// The parts of the camera's picture that the skin covers, in viewport coordinates (least x and y, greatest x and
    /// y), one for each part of a skinned mesh (a face and two hands) and at most `kMostAreas`: the scattering passes
    /// blur only there, as nothing else reads their picture.
    std::vector<Engine::Vector4> SkinAreas() const;

    std::shared_ptr<Engine::CommandList> SubsurfaceBuffer;
    std::shared_ptr<Engine::Material> _sourceSkinMat;
    std::shared_ptr<Engine::Material> skinSP2_Mat;
    std::vector<Engine::Vector4> KernelArray;
    Engine::Handle<Engine::Renderer> sourceRenderer;
    bool allTrue = false;
    Engine::Handle<Engine::Transform> camtransform;
    float objDistanceCam = 0;
    std::shared_ptr<Engine::Shader> skinShader;
};

}  // namespace GameFramework
