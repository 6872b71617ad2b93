#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/graphics/RenderHooks.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
class Material;
class Renderer;
class RenderTexture;
}  // namespace Engine

namespace GameFramework {

enum class QualityEnum : std::int32_t;

/// A planar mirror on the water: whenever a camera is about to draw the water, the scene is rendered mirrored about
/// the water plane, as `sceneCam` sees it, into a square texture that the water materials read as "_MirrorTex".
/// Only at the two upper quality levels. The texture and the hidden reflection cameras are made at the first render
/// and kept until the component is disabled.
class BakeMirror : public Engine::ScriptComponent, public Engine::VisibilityHooks {
public:
    /// Never drawn into a reflection.
    static constexpr int kHiddenLayer = 4;
    static constexpr int kSkyQueueDuringReflection = 1900;
    static constexpr int kSkyQueue = 2499;

    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnWillRender(Engine::Camera& camera) override;
    /// The reflection is read only by the water: sent ahead of the camera's picture, it is drawn by the time the
    /// water reads it. Below High there is nothing to render, and the hook is called with the culling: a hand-over
    /// before it would only cut the driver's work in two.
    bool IsCalledBeforeThePicture() const override { return isEnable; }

    void ChangeQuality(QualityEnum quality);
    void SetSceneCamera(Engine::Handle<Engine::Camera> camera) { sceneCam = camera; }
    /// Gives the water's shared material the reflection's clear colour as "_MMirrorColor".
    void SetSeaColor();

    /// The plane (normal, distance) that the mirror reflects about, in world space.
    Engine::Vector4 MirrorPlane() const;
    /// The reflection about a plane (normal, distance).
    static Engine::Matrix4 ReflectionMatrix(const Engine::Vector4& plane);
    /// `projection` with its near plane replaced by `clipPlane`, given in view space.
    static Engine::Matrix4 ObliqueProjection(Engine::Matrix4 projection, const Engine::Vector4& clipPlane);
    /// The part of `sceneCam`'s viewport (in fractions of it) where the water can show, with a margin for its waves,
    /// in whole texels of a reflection `textureSize` wide; all of it when the water reaches behind the eye or lies
    /// outside.
    static Engine::Rect WaterOnScreen(const Engine::Camera& scene, const Engine::Bounds& water, int textureSize);
    /// `projection` narrowed to a part of its viewport, which it then fills: what it shows there stays in place.
    static Engine::Matrix4 Narrowed(const Engine::Matrix4& projection, const Engine::Rect& part);

    const std::shared_ptr<Engine::RenderTexture>& ReflectionTexture() const { return m_ReflectionTexture; }
    Engine::Handle<Engine::Camera> ReflectionCamera() const { return reflectionCamera; }
    /// Whether a reflection render is under way, in any mirror.
    static bool InsideRendering() { return s_InsideRendering; }

    bool IsOrthographic = true;
    int m_TextureSize = 1024;
    float m_ClipPlaneOffset = 0.07f;
    float m_WaterHeight = 0;
    uint32_t m_ReflectLayers = ~0u;
    Engine::Color rtCameraColor{0.6156863f, 0.7058824f, 1.2611111f, 1};
    std::shared_ptr<Engine::Material> skyMat;
    Engine::Handle<Engine::Renderer> renderer1;
    Engine::Handle<Engine::Camera> sceneCam;
    bool isEnable = true;

private:
    void MakeReflectionObjects();
    void CopyCameraModes(Engine::Camera& reflection);
    void RenderReflection(Engine::Camera& reflection);
    void SetSkyQueue(int queue) const;
    void ClearMirrorTextures(Engine::Renderer& renderer) const;

    std::vector<std::pair<Engine::Handle<Engine::Camera>, Engine::Handle<Engine::Camera>>> m_ReflectionCameras;
    std::shared_ptr<Engine::RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;
    Engine::Handle<Engine::Camera> reflectionCamera;
    bool m_listening = false;

    static inline bool s_InsideRendering = false;
};

/// The prepared reflection model of the water, shown at the middle levels (and with the true mirror at High).
class WaterReflectionModel : public Engine::ScriptComponent {
public:
    void OnCreate() override;
    void OnDestroy() override;
    void ChangeQuality(QualityEnum quality);

private:
    bool m_listening = false;
};

}  // namespace GameFramework
