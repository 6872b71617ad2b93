#pragma once

#include <memory>

#include "client/platform/quality/QualityEnum.h"
#include "engine/base/Color.h"
#include "engine/graphics/RenderHooks.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
class CommandList;
class Material;
class RenderTexture;
class Shader;
class Transform;
}  // namespace Engine

namespace GameFramework {

/// The city's light shafts: a command list that the camera runs before its transparent queue blurs the picture's
/// bright parts radially round the sun into the global "_ColorBuffer", which the sun object's own material reads
/// when it is drawn. On the sun object, which the city parents to the main camera and shows at Perfect only.
class SunShaftBuffer : public Engine::ScriptComponent, public Engine::VisibilityHooks {
public:
    enum class SunShaftsResolution { Low, Normal, High };
    static constexpr int kRadialPass = 1, kDepthPrefilterPass = 2, kPrefilterPass = 3;

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnWillRender(Engine::Camera& camera) override;

    void SetCamera(Engine::Handle<Engine::Camera> camera);
    /// Reads the current quality, whatever it is given; the new size counts from the next recording, which also
    /// follows the camera's picture to its size then.
    void ChangeQuality(QualityEnum quality);
    bool Initialized() const { return inited; }
    int BufferWidth() const { return rtW; }
    int BufferHeight() const { return rtH; }
    const std::shared_ptr<Engine::CommandList>& Commands() const { return commandBuffer; }

    SunShaftsResolution resolution = SunShaftsResolution::Normal;
    Engine::Handle<Engine::Transform> sunTransform;
    int radialBlurIterations = 1;
    Engine::Color sunColor{1, 0.882f, 0.737f, 1};
    Engine::Color sunThreshold{0, 0, 0, 1};
    float sunShaftBlurRadius = 2;
    float maxRadius = 1.74f;
    bool useDepthTexture = false;
    std::shared_ptr<Engine::Material> sunShaftMat;
    std::shared_ptr<Engine::Shader> shader;
    Engine::Vector2 alphaCenter{1, 1};
    float alphaRadius = 1, alphaStr = 1;
    Engine::Vector2 colorCenter{0.5f, 0.5f};
    float colorRadius = 1, colorStr = 1;

private:
    void Init();
    void UpdateParams();
    void CreateCommandBuffer();
    void CreateSunEffect();
    void SetSize(QualityEnum quality);
    /// The buffer's size from the camera's picture as it is now, at the resolution chosen.
    void FitToCamera();
    Engine::Material* GetMaterial();

    Engine::Handle<Engine::Camera> mCamera;
    /// The camera that the list was added to, which may differ from a later `SetCamera`.
    Engine::Handle<Engine::Camera> m_listCamera;
    Engine::Vector4 vBlurRadius4{1, 1, 0, 0};
    std::shared_ptr<Engine::Material> m_Material;
    float ofs = 0;
    int rtW = 0, rtH = 0;
    std::shared_ptr<Engine::CommandList> commandBuffer;
    std::shared_ptr<Engine::RenderTexture> mRT;
    bool inited = false;
    bool m_listening = false;
};

}  // namespace GameFramework
