#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/graphics/RenderHooks.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Material;
}

namespace GameFramework {

/// A full-screen filter that the camera controller can add to the main camera. `layerWithoutBlur` holds a layer
/// index, not a mask: the layer that a filter keeps out of its blur. A material left in `_material` dies with it.
class CameraFilterBase : public Engine::ScriptComponent, public Engine::ImageEffect {
public:
    virtual void Init() {}
    /// A template of either filter may give `layerWithoutBlur`.
    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    int layerWithoutBlur() const { return m_layerWithoutBlur; }
    void SetlayerWithoutBlur(int layer) { m_layerWithoutBlur = layer; }
    /// Kept for the scripts; no filter reads it.
    const Engine::Vector3& TargetPosition() const { return m_targetPosition; }
    void SetTargetPosition(const Engine::Vector3& position) { m_targetPosition = position; }

protected:
    std::shared_ptr<Engine::Material> _material;

private:
    int m_layerWithoutBlur = 0;
    Engine::Vector3 m_targetPosition{0};
};

/// A sharp band across the picture, blurred above and below it. Made on the main camera at the top quality only, and
/// closes itself at a frame drawn at any other.
class TiltShift : public CameraFilterBase {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;
    void OnStart() override;
    /// The game has ended, and with it the scripts that would have closed the blur: the main camera, which outlives
    /// the game, draws the next one sharp until its scripts open the blur again.
    void OnReturnLogin() { SetEnabled(false); }
    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override;

    Engine::Vector2 OffsetPos{0, 0};  ///< Of the band's centre, from -1 to 1.
    float BlurFactor = 0.4f;
    float Area = 0.27f;  ///< The band's half height, as a fraction of the picture.
    int Samples = 4;
    std::shared_ptr<Engine::Material> Xmaterial;
};

/// Down-sampling and a separable Gaussian blur with a material from the bundles, which arrives after `Init`.
class GaussianFilter : public CameraFilterBase {
public:
    static constexpr int kMaxIterations = 10;

    void Reflect(Engine::Fields& fields) override;
    void Init() override;
    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override;

    /// A pooled texture `lod` halvings smaller than the source, and never below a pixel; the caller releases it.
    static std::shared_ptr<Engine::RenderTexture> DownSample(const std::shared_ptr<Engine::RenderTexture>& src, int lod,
                                                             Engine::Material& material);
    static void Blur(const std::shared_ptr<Engine::RenderTexture>& src,
                     const std::shared_ptr<Engine::RenderTexture>& dst, int nIterations, Engine::Material& material);

    int nIterations = 3;
    int lod = 1;

private:
    std::shared_ptr<Engine::Material> m_material;
};

}  // namespace GameFramework
